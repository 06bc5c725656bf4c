/*
 * Carries one engine run's access to the library: it reads the run's settings once at
 * construction, holds a callback problem handle from creation until the destructor releases it,
 * and sends log lines, node reports, incumbents and check-time callbacks to the problem's
 * registered callbacks under one recursive mutex. Every stop is recorded in the problem's
 * interruptReason by a compare-exchange from 0, so the first reason set (time limit or user)
 * stands and later ones are dropped. Engines call poll() between steps. emitMessage and emitLogged
 * deliver lines outside a run.
 */
#include "engine/run_context.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "controls.hpp"
#include "engine/engine_model.hpp"
#include "pool/pool.hpp"

namespace xprs::standin {

namespace {

using Clock = std::chrono::steady_clock;

// The problem's callbacks of one kind, highest priority first. A copy: a callback may add or
// remove registrations.
std::vector<CallbackRecord> callbacksOf(const ProblemRecord& rec, CallbackKind kind) {
  std::vector<CallbackRecord> callbacks;
  for (const CallbackRecord& c : rec.callbacks) {
    if (c.kind == kind) callbacks.push_back(c);
  }
  // stable_sort keeps registration order among callbacks of equal priority.
  std::stable_sort(callbacks.begin(), callbacks.end(),
                   [](const auto& a, const auto& b) { return a.priority > b.priority; });
  return callbacks;
}

// True when a line of the type passes at the log level outputLog: 0 lets none through, 1 all, 2
// and 3 warnings and errors, 4 errors.
bool passes(int outputLog, int type) {
  // Example: at level 3 a warning passes (the level is not 0, the type is not info, and 3 < 4),
  // while an info line is dropped.
  if (outputLog == 0) return false;
  if (outputLog >= 2 && type == XPRS_MSG_INFO) return false;
  if (outputLog >= 4 && type == XPRS_MSG_WARNING) return false;
  return true;
}

}  // namespace

double timeLeft(RunContext& ctx) {
  const double t = ctx.settings().timeLimit;
  // Example: with a 10 s limit and 9.9995 s elapsed the result is 0.001, never 0 or negative, so a
  // caller cannot mistake it for -1, which means no limit.
  return t > 0 ? std::max(1e-3, t - ctx.elapsed()) : -1.0;
}

void reportInfeasible(RunContext& ctx, RunRecord& run, bool mip, const std::string& reason) {
  run.solveStatus = XPRS_SOLVESTATUS_COMPLETED;
  run.solStatus = XPRS_SOLSTATUS_INFEASIBLE;
  run.lpStatus = XPRS_LP_INFEAS;
  if (mip) run.mipStatus = XPRS_MIP_INFEAS;
  // Clears the stored results so that no earlier solution stands beside the infeasible status.
  ctx.problem().rec.results = ResultRecord{};
  ctx.message(text("The problem is infeasible: ", reason), XPRS_MSG_INFO);
}

RunContext::RunContext(Problem& problem)
    : problem_(problem),
      start_(Clock::now()),
      lastCheck_(start_),
      settings_(readRunSettings(problem.rec)) {
  outputLog_ = outputLogOf(problem.rec);
  view_.intAttribs[XPRS_OPTIMIZETYPEUSED] = XPRS_OPTIMIZETYPE_NONE;
  view_.intAttribs[XPRS_NODES] = 0;
  cbProblem_ = &Library::instance().createCallbackProblem(problem, view_);
}

RunContext::~RunContext() { Library::instance().destroyCallbackProblem(*cbProblem_); }

double RunContext::elapsed() const {
  return std::chrono::duration<double>(Clock::now() - start_).count();
}

template <class Fn, class... Args>
void RunContext::callAll(CallbackKind kind, Args... args) {
  for (const CallbackRecord& c : callbacksOf(problem_.rec, kind)) {
    reinterpret_cast<Fn>(c.function)(cbProblem_->handle, c.data, args...);
  }
}

void RunContext::message(const std::string& text, int type) {
  if (!passes(outputLog_, type)) return;
  std::lock_guard lock(mutex_);
  // Keeps at most XPRS_MAXMESSAGELENGTH - 1 characters of the line.
  std::string line = text.substr(0, XPRS_MAXMESSAGELENGTH - 1);
  callAll<XPRSmessagecb>(CallbackKind::Message, line.c_str(), static_cast<int>(line.size()), type);
}

bool RunContext::pastTimeLimit() const {
  return settings_.timeLimit > 0 && elapsed() >= settings_.timeLimit;
}

bool RunContext::stopBeforeStep(double seconds) {
  if (settings_.timeLimit <= 0) return false;
  // Example: with a 100 s limit the allowance is max(1, 3) = 3 s. A 2 s step begun at 99.6 s would
  // end at 101.6 s, past 101.5 s, so the run stops now.
  const double allowance = std::max(1.0, 0.03 * settings_.timeLimit);
  if (elapsed() + seconds <= settings_.timeLimit + allowance / 2) return false;
  int expected = 0;
  // Records the time limit only when no stop reason is set yet, so an earlier interrupt keeps its
  // reason.
  problem_.interruptReason.compare_exchange_strong(expected, XPRS_STOP_TIMELIMIT);
  return true;
}

bool RunContext::poll() {
  const auto now = Clock::now();
  if (settings_.timeLimit > 0 &&
      std::chrono::duration<double>(now - start_).count() >= settings_.timeLimit) {
    int expected = 0;
    problem_.interruptReason.compare_exchange_strong(expected, XPRS_STOP_TIMELIMIT);
  }
  auto last = lastCheck_.load();
  // When several threads poll at once, only the one whose compare-exchange moves lastCheck_ runs
  // this round's callbacks; the others see the exchange fail.
  if (now - last >= std::chrono::milliseconds(settings_.checkTimeDelayMs) &&
      lastCheck_.compare_exchange_strong(last, now)) {
    checkTime();
  }
  return stopReason() != 0;
}

void RunContext::checkTime() {
  std::lock_guard lock(mutex_);
  for (const CallbackRecord& c : callbacksOf(problem_.rec, CallbackKind::CheckTime)) {
    // Any callback returning nonzero asks for a user stop; the remaining callbacks still run.
    if (reinterpret_cast<XPRSchecktimecb>(c.function)(cbProblem_->handle, c.data) != 0) {
      int expected = 0;
      problem_.interruptReason.compare_exchange_strong(expected, XPRS_STOP_USER);
    }
  }
}

void RunContext::node(int nodes, double bound) {
  std::lock_guard lock(mutex_);
  view_.intAttribs[XPRS_NODES] = nodes;
  view_.intAttribs[XPRS_CURRENTNODE] = nodes;
  view_.dblAttribs[XPRS_BESTBOUND] = bound;
  int infeasible = 0;
  callAll<XPRSoptnodecb>(CallbackKind::OptNode, &infeasible);
}

void RunContext::intSol(double objective, const std::vector<double>& x) {
  // The engine's model extends the problem's by columns of its own, which the problem never sees.
  if (reported_ != nullptr && x.size() > static_cast<std::size_t>(reported_->cols())) {
    // The truncated vector has exactly cols() entries, so the nested call goes past this branch.
    intSol(objective, std::vector<double>(x.begin(), x.begin() + reported_->cols()));
    return;
  }
  std::lock_guard lock(mutex_);
  if (reported_ != nullptr) {
    // Drops an incumbent equal, within 1e-9 relative, to the last one reported. The two-range
    // std::equal also requires equal lengths.
    if (incumbents_ > 0 &&
        std::equal(x.begin(), x.end(), view_.x.begin(), view_.x.end(), [](double a, double b) {
          return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(a));
        })) {
      return;
    }
    // The engine's objective is replaced by the reported model's objective at x.
    objective = objectiveOf(*reported_, x.data());
  }
  ++incumbents_;
  offerIncumbent(problem_, objective, x);
  view_.dblAttribs[XPRS_MIPOBJVAL] = objective;
  view_.intAttribs[XPRS_MIPSOLS] = incumbents_;
  view_.x = x;
  callAll<XPRSintsolcb>(CallbackKind::IntSol);
}

int RunContext::stopReason() const { return problem_.interruptReason.load(); }

int outputLogOf(const ProblemRecord& rec) { return intControl(rec, XPRS_OUTPUTLOG); }

void emitLogged(Problem& problem, const std::string& text, int type, int outputLog) {
  if (passes(outputLog, type)) emitMessage(problem, text, type);
}

void passOnlyWarnings(ProblemRecord& rec, int outputLog) {
  // Example: level 1 becomes 3, level 4 stays 4, and 0 stays off.
  if (outputLog != 0) rec.intControls[XPRS_OUTPUTLOG] = std::max(outputLog, 3);
}

void emitMessage(Problem& problem, const std::string& text, int type) {
  // The callbacks may call back in: while they run, the problem counts as busy, so that they
  // cannot destroy or change it under this call, and the messages of what they call are not
  // delivered (a callback answering a refusal with the refused call would never end).
  static thread_local int depth = 0;
  // depth is per thread: a message sent while this thread is inside a message callback is dropped.
  if (depth > 0) return;
  Problem& owner = problem.target();
  struct Busy {
    Problem& owner;
    bool solving;
    ~Busy() {
      owner.solving = solving;
      --depth;
    }
  } busy{owner, owner.solving};
  owner.solving = true;
  ++depth;
  for (const CallbackRecord& c : callbacksOf(problem.target().rec, CallbackKind::Message)) {
    reinterpret_cast<XPRSmessagecb>(c.function)(problem.handle, c.data, text.c_str(),
                                                static_cast<int>(text.size()), type);
  }
}

}  // namespace xprs::standin
