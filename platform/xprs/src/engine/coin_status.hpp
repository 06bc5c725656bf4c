// Clp's and Cbc's outcomes by name. Each engine reports how it ended as bare numbers (Clp's
// status() 0 to 5 and its secondaryStatus(), Cbc's status() and secondaryStatus(), where one
// number means different things in each); they are converted here, once, and nowhere else.
#ifndef XPRS_COIN_STATUS_HPP_
#define XPRS_COIN_STATUS_HPP_

class CbcModel;
class ClpSimplex;

namespace xprs::standin {

// How a run of Clp ended.
enum class ClpOutcome {
  Optimal,      // 0
  Infeasible,   // 1: primal infeasible
  Unbounded,    // 2: dual infeasible
  Limit,        // 3: stopped on its iteration or time limit
  Failed,       // 4: stopped on errors
  Interrupted,  // 5: stopped by its event handler (the run's stop)
};

[[nodiscard]] ClpOutcome clpOutcome(const ClpSimplex& clp);
// The status Clp keeps for an outcome (for a program that holds another engine's answer).
[[nodiscard]] int clpStatusOf(ClpOutcome outcome);
// True when Clp stopped on its time limit (it says so only in its secondary status).
[[nodiscard]] bool clpStoppedOnTime(const ClpSimplex& clp);
// True when Clp stopped before an answer: on a limit, or by its event handler.
[[nodiscard]] inline bool stopped(ClpOutcome outcome) {
  return outcome == ClpOutcome::Limit || outcome == ClpOutcome::Interrupted;
}

// How a tree search of Cbc ended.
enum class CbcOutcome {
  Finished,     // 0: searched to its end
  Stopped,      // 1: stopped on a limit, a gap or the run's stop (see cbcStopReason)
  Failed,       // 2 and others: abandoned
  Interrupted,  // 5: stopped by its event handler
};

[[nodiscard]] CbcOutcome cbcOutcome(const CbcModel& cbc);
// Why a stopped search ended, as the optimizer's stop status where Cbc's limits said so (nodes,
// time, solutions); XPRS_STOP_NONE when Cbc does not say.
[[nodiscard]] int cbcStopReason(const CbcModel& cbc);

}  // namespace xprs::standin

#endif  // XPRS_COIN_STATUS_HPP_
