/*
 * Connects a host to a solver. LinkDef records which plugin features are switched on and the names
 * given to their settings, and Link pairs a solver with one definition and runs the host's model
 * record through it. A function-local State keeps process-wide data behind one mutex: initialise
 * and finalise counters, a map from each live link to its solver, and one-shot hooks that the
 * testing functions arm and the link consumes. A Link can only be built while there have been more
 * initialize calls than finalize calls. readyAPI stores the record, and callSolver then checks and
 * solves it, turning every failure into a message and a result of 1.
 */
#include "orla/link.hpp"

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "driver.hpp"
#include "interrupt_watch.hpp"
#include "number_check.hpp"
#include "nuv/opt/abstract_solver.hpp"
#include "orla/testing.hpp"
#include "orla/vop_rec.hpp"

namespace orla {
namespace {

using Raise = std::function<void(const std::shared_ptr<nuv::opt::AbstractSolver>&)>;

// Process-wide state of the library: the initialise count and the test hooks.
struct State {
  std::mutex mutex;
  std::atomic<int> initialized{0};
  std::atomic<int> finalized{0};
  std::map<const Link*, std::weak_ptr<nuv::opt::AbstractSolver>> live;
  Raise failNext;
  std::optional<LinkDef> lastDefinition;
  std::atomic<const vopRec*> lastModel{nullptr};
  std::optional<int> readyApiResult;
  std::optional<int> callSolverResult;
};

// A function-local static is built on first use, so it does not depend on the order in which other
// translation units initialise their statics.
State& state() {
  static State s;
  return s;
}

// A hook armed for one call: taken out, and so disarmed.
template <class T>
T takeHook(T State::*hook) {
  State& s = state();
  const std::lock_guard lock(s.mutex);
  // std::exchange returns the armed value and leaves an empty std::function or std::optional
  // behind, so each arming fires for exactly one call.
  return std::exchange(s.*hook, T());
}

void checkNumber(int number, int count, const char* what) {
  if (number < 0 || number >= count) {
    throw std::invalid_argument(std::string(what) + " " + std::to_string(number) +
                                " is not between 0 and " + std::to_string(count - 1));
  }
}

// Adds a message; losing it is better than letting an exception reach the host.
void report(vopRec& model, const char* prefix, const char* text) noexcept {
  try {
    model.messages.push_back(std::string(prefix) + text);
  } catch (...) {  // NOLINT(bugprone-empty-catch): see above
  }
}

}  // namespace

LinkDef::LinkDef() = default;

void LinkDef::enable(Plugin plugin) {
  const int number = static_cast<int>(plugin);
  checkNumber(number, kPluginCount, "feature");
  enabled_.set(static_cast<std::size_t>(number));
  // Every call is also appended to calls_ in order. Enabling the same plugin twice sets the bit
  // once but records two entries.
  calls_.push_back({true, number, {}});
}

void LinkDef::setName(PluginAttrib attrib, std::string name) {
  const int number = static_cast<int>(attrib);
  checkNumber(number, kAttribCount, "feature setting");
  names_[static_cast<std::size_t>(number)] = name;
  calls_.push_back({false, number, std::move(name)});
}

bool LinkDef::enabled(Plugin plugin) const {
  const int number = static_cast<int>(plugin);
  // Unlike enable, an out-of-range number does not throw here; it reads as not enabled.
  return number >= 0 && number < kPluginCount && enabled_.test(static_cast<std::size_t>(number));
}

const std::string& LinkDef::name(PluginAttrib attrib) const {
  // The static empty string gives an out-of-range attribute a reference that outlives the call.
  static const std::string none;
  const int number = static_cast<int>(attrib);
  if (number < 0 || number >= kAttribCount) return none;
  return names_[static_cast<std::size_t>(number)];
}

void Link::initialize() { ++state().initialized; }

void Link::finalize() { ++state().finalized; }

Link::Link(std::shared_ptr<nuv::opt::AbstractSolver> solver, LinkDef definition)
    : solver_(std::move(solver)), definition_(std::move(definition)) {
  // The hook is taken and its lock released before this call, so it runs without s.mutex held and
  // before the initialisation check. If it throws, the link is never added to live.
  if (const Raise raise = takeHook(&State::failNext)) raise(solver_);
  State& s = state();
  const std::lock_guard lock(s.mutex);
  // Example: two initialize calls and one finalize give 2 > 1, so the link is built. After a
  // second finalize, 2 <= 2 and construction throws.
  if (s.initialized <= s.finalized) {
    throw std::logic_error("the host link library is not initialised");
  }
  if (!solver_) throw std::invalid_argument("the host link needs a solver");
  s.lastDefinition = definition_;
  // The destructor removes this entry by the link's address.
  s.live.emplace(this, solver_);
}

Link::~Link() {
  State& s = state();
  const std::lock_guard lock(s.mutex);
  s.live.erase(this);
}

int Link::readyAPI(vopRec* model) noexcept {
  model_ = model;
  state().lastModel = model;
  // A result armed by nextReadyApiResult wins once. Otherwise a null model yields 1 and any other
  // model yields 0.
  return takeHook(&State::readyApiResult).value_or(model == nullptr ? 1 : 0);
}

int Link::callSolver() noexcept {
  // solveModel always runs, even when an armed result replaces its return code.
  const int result = solveModel();
  return takeHook(&State::callSolverResult).value_or(result);
}

int Link::solveModel() noexcept {
  if (model_ == nullptr) return 1;
  try {
    // Results and messages from an earlier solve are cleared first, so after a failed run only
    // that run's error remains.
    model_->results = {};
    model_->messages.clear();
    detail::refuseBadRecord(*model_);
    detail::InterruptWatch interrupts(*solver_);
    detail::drive(*solver_, definition_, *model_, interrupts);
    return 0;
  } catch (const std::exception& e) {
    report(*model_, "error: ", e.what());
  } catch (...) {
    report(*model_, "error: ", "the solver failed with an exception of unknown type");
  }
  // This line is reached only after an exception has been caught and reported.
  return 1;
}

namespace testing {

void failNextLink(Raise raise) {
  State& s = state();
  const std::lock_guard lock(s.mutex);
  s.failNext = std::move(raise);
}

void failNextLink(std::string message) {
  // The message is moved into the lambda, which throws it as std::runtime_error from the next Link
  // constructor.
  failNextLink([message = std::move(message)](const auto&) { throw std::runtime_error(message); });
}

int initializeCount() { return state().initialized; }

int finalizeCount() { return state().finalized; }

int liveLinks() {
  State& s = state();
  const std::lock_guard lock(s.mutex);
  return static_cast<int>(s.live.size());
}

std::weak_ptr<nuv::opt::AbstractSolver> solverOf(const void* link) {
  State& s = state();
  const std::lock_guard lock(s.mutex);
  const auto found = s.live.find(static_cast<const Link*>(link));
  return found == s.live.end() ? std::weak_ptr<nuv::opt::AbstractSolver>() : found->second;
}

std::optional<LinkDef> lastDefinition() {
  State& s = state();
  const std::lock_guard lock(s.mutex);
  return s.lastDefinition;
}

const vopRec* lastModel() { return state().lastModel; }

void nextReadyApiResult(int result) {
  State& s = state();
  const std::lock_guard lock(s.mutex);
  s.readyApiResult = result;
}

void nextCallSolverResult(int result) {
  State& s = state();
  const std::lock_guard lock(s.mutex);
  s.callSolverResult = result;
}

}  // namespace testing
}  // namespace orla
