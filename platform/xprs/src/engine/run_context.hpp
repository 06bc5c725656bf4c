// What an engine run sees of the library: the clock and the time limit, interrupts, and the
// problem's callbacks, always called with a callback problem handle that is valid for the
// duration of the run.
#ifndef XPRS_RUN_CONTEXT_HPP_
#define XPRS_RUN_CONTEXT_HPP_

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <vector>

#include "engine/run_settings.hpp"
#include "library.hpp"

namespace xprs::standin {

class RunContext {
 public:
  explicit RunContext(Problem& problem);
  ~RunContext();
  RunContext(const RunContext&) = delete;
  RunContext& operator=(const RunContext&) = delete;

  [[nodiscard]] Problem& problem() { return problem_; }
  // The problem's controls, as read when the run started.
  [[nodiscard]] const RunSettings& settings() const { return settings_; }
  [[nodiscard]] CallbackView& view() { return view_; }
  [[nodiscard]] double elapsed() const;

  // A log line (without trailing line feed) with an XPRS message type, filtered by OUTPUTLOG:
  // the one sink of every line of the run, the engines' included.
  void message(const std::string& text, int type);
  // True when the log is on (OUTPUTLOG is not 0): an engine with a log of its own writes it only
  // then, and the sink filters its lines by type.
  [[nodiscard]] bool logOn() const { return outputLog_ != 0; }
  // True when the run must stop: the time limit passed, an XPRSinterrupt arrived, or a
  // check-time callback asked for it (checked no more often than CALLBACKCHECKTIMEDELAY
  // milliseconds). Every engine polls it between its iterations or nodes.
  bool poll();
  // True when the run has a time limit and has used it up.
  [[nodiscard]] bool pastTimeLimit() const;
  // True when a step of the engine that may take seconds, begun now, could end past the time
  // limit by more than half of what a run may overrun it (max(1 s, 3 %) of the limit; the other
  // half is for the work after the stop). The run then stops now, on its time limit.
  bool stopBeforeStep(double seconds);
  void checkTime();
  void node(int nodes, double bound);
  void intSol(double objective, const std::vector<double>& x);
  // A run over several objectives hands the engine other objectives than the problem's, and a
  // nonlinear run with entities a model with more columns: its incumbents are then reported in
  // the columns and with objective 0 of model, the problem's own, and a level's start (the
  // incumbent reported last) is not reported again.
  void reportObjectiveOf(const ModelRecord& model) { reported_ = &model; }
  [[nodiscard]] int stopReason() const;
  [[nodiscard]] int incumbents() const { return incumbents_; }
  // While one lives, Clp's solves run to their end whatever the run's stop from the end of Cbc's
  // search (searchEnded, at its end-of-search event) on: Cbc confirms a preprocessed search's best
  // solution, and the front end maps it back to the model's columns, by solving relaxations with
  // the integer columns fixed, and one stopped halfway loses the solution. Before the end, the
  // stop ends the search's solves. Ended however its scope ends, a raised error included.
  class SolvesFinishingAfterSearch {
   public:
    explicit SolvesFinishingAfterSearch(RunContext& ctx) : ctx_(ctx) {
      ctx_.finishAfterSearch_ = true;
    }
    ~SolvesFinishingAfterSearch() {
      ctx_.finishAfterSearch_ = false;
      ctx_.solvesFinish_ = false;
    }
    SolvesFinishingAfterSearch(const SolvesFinishingAfterSearch&) = delete;
    SolvesFinishingAfterSearch& operator=(const SolvesFinishingAfterSearch&) = delete;

   private:
    RunContext& ctx_;
  };
  void searchEnded() {
    if (finishAfterSearch_) solvesFinish_ = true;
  }
  [[nodiscard]] bool solvesFinish() const { return solvesFinish_; }

 private:
  template <class Fn, class... Args>
  void callAll(CallbackKind kind, Args... args);

  Problem& problem_;
  CallbackView view_;
  Problem* cbProblem_ = nullptr;
  std::recursive_mutex mutex_;  // serialises callbacks when the engine runs threads
  std::chrono::steady_clock::time_point start_;
  // When the check-time callbacks last ran. Cbc's threads poll at once: whichever moves it on
  // runs the callbacks of that round.
  std::atomic<std::chrono::steady_clock::time_point> lastCheck_;
  const RunSettings settings_;
  int outputLog_ = 1;
  int incumbents_ = 0;
  const ModelRecord* reported_ = nullptr;
  bool finishAfterSearch_ = false;
  std::atomic<bool> solvesFinish_{false};
};

// Seconds left of the run's time limit (at least a millisecond), or -1 without a limit. A run
// may solve several models in turn; together they keep to the limit.
[[nodiscard]] double timeLeft(RunContext& ctx);

// Records a model found infeasible before an engine ran (reason says why) as a completed run.
void reportInfeasible(RunContext& ctx, RunRecord& run, bool mip, const std::string& reason);

// Sends one message to the problem's message callbacks outside a run.
void emitMessage(Problem& problem, const std::string& text, int type);

// The log level of the problem's runs (OUTPUTLOG), for lines sent outside a run.
[[nodiscard]] int outputLogOf(const ProblemRecord& rec);
// Sends one message outside a run as a run's sink would at the log level outputLog.
void emitLogged(Problem& problem, const std::string& text, int type, int outputLog);
// Lets only the warnings and errors of the next runs of rec pass (a tuner's trials, beside the
// tuner's own log at level outputLog); with output off, nothing.
void passOnlyWarnings(ProblemRecord& rec, int outputLog);

}  // namespace xprs::standin

#endif  // XPRS_RUN_CONTEXT_HPP_
