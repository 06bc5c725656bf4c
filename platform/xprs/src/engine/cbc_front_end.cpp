#include "engine/cbc_front_end.hpp"

#include <coin/CbcModel.hpp>
#include <coin/CbcSolver.hpp>
#include <exception>
#include <mutex>
#include <string>
#include <vector>

#include "validate.hpp"

namespace xprs::standin {

namespace {

// The front end's command reader and its signal handler's model are process-wide.
std::mutex& frontEndLock() {
  static std::mutex lock;
  return lock;
}

struct Hooks {
  const std::function<void(CbcModel&)>* beforeSearch;
  const std::function<void(CbcModel&)>* afterSearch;
  std::exception_ptr raised;
};

thread_local Hooks* activeHooks = nullptr;

// The front end's call back: 3 just before its branch and bound, 4 just after. Nonzero stops
// the front end; nothing may be thrown through it.
int frontEndCallBack(CbcModel* model, int whereFrom) {
  Hooks& hooks = *activeHooks;
  const std::function<void(CbcModel&)>* hook = whereFrom == 3   ? hooks.beforeSearch
                                               : whereFrom == 4 ? hooks.afterSearch
                                                                : nullptr;
  if (hook == nullptr || hooks.raised) return hooks.raised ? 1 : 0;
  try {
    (*hook)(*model);
  } catch (...) {
    hooks.raised = std::current_exception();
    return 1;
  }
  return 0;
}

}  // namespace

bool cbcFrontEndBusy() { return activeHooks != nullptr; }

void runCbcFrontEnd(CbcModel& cbc, const FrontEndSettings& settings,
                    const std::function<void(CbcModel&)>& beforeSearch,
                    const std::function<void(CbcModel&)>& afterSearch) {
  if (activeHooks != nullptr) fail("a MIP search cannot start inside another one");
  const std::lock_guard lock(frontEndLock());
  std::vector<const char*> args{"qel", "-log", settings.log ? "1" : "0"};
  if (!settings.preprocess) args.insert(args.end(), {"-preprocess", "off"});
  const std::string seconds = std::to_string(settings.timeLimit);
  if (settings.timeLimit > 0) {
    args.insert(args.end(), {"-timeMode", "elapsed", "-seconds", seconds.c_str()});
  }
  if (!settings.cuts) args.insert(args.end(), {"-cuts", "off"});
  if (!settings.heuristics) args.insert(args.end(), {"-heuristics", "off"});
  args.insert(args.end(), {"-solve", "-quit"});
  CbcSolverUsefulData data;
  data.noPrinting_ = !settings.log;
  // SIGINT stays the host's: the run's own handlers stop the search.
  data.useSignalHandler_ = false;
  CbcMain0(cbc, data);
  Hooks hooks{&beforeSearch, &afterSearch, nullptr};
  struct Active {
    explicit Active(Hooks* h) { activeHooks = h; }
    ~Active() { activeHooks = nullptr; }
    Active(const Active&) = delete;
    Active& operator=(const Active&) = delete;
  } active(&hooks);
  CbcMain1(static_cast<int>(args.size()), args.data(), cbc, frontEndCallBack, data);
  if (hooks.raised) std::rethrow_exception(hooks.raised);
}

}  // namespace xprs::standin
