/*
 * Maps the status numbers of ClpSimplex and CbcModel to named outcomes and to the optimizer's stop
 * codes. clpStatusOf inverts clpOutcome, except that Clp's status 4 and unknown numbers both
 * become Failed, which maps back to 4.
 */
#include "engine/coin_status.hpp"

#include <coin/CbcModel.hpp>
#include <coin/ClpSimplex.hpp>

#include "library.hpp"

namespace xprs::standin {

ClpOutcome clpOutcome(const ClpSimplex& clp) {
  switch (clp.status()) {
    case 0:
      return ClpOutcome::Optimal;
    case 1:
      return ClpOutcome::Infeasible;
    case 2:
      return ClpOutcome::Unbounded;
    case 3:
      return ClpOutcome::Limit;
    case 5:
      return ClpOutcome::Interrupted;
    default:
      return ClpOutcome::Failed;
  }
}

int clpStatusOf(ClpOutcome outcome) {
  switch (outcome) {
    case ClpOutcome::Optimal:
      return 0;
    case ClpOutcome::Infeasible:
      return 1;
    case ClpOutcome::Unbounded:
      return 2;
    case ClpOutcome::Limit:
      return 3;
    case ClpOutcome::Interrupted:
      return 5;
    case ClpOutcome::Failed:
      break;
  }
  // Reached after the switch, so a value outside the enum also gets 4.
  return 4;
}

bool clpStoppedOnTime(const ClpSimplex& clp) {
  // Status 3 covers both the iteration and the time limit; only secondary status 9 marks the time
  // limit.
  constexpr int kStoppedOnTime = 9;
  return clp.status() == 3 && clp.secondaryStatus() == kStoppedOnTime;
}

CbcOutcome cbcOutcome(const CbcModel& cbc) {
  switch (cbc.status()) {
    case 0:
      return CbcOutcome::Finished;
    case 1:
      return CbcOutcome::Stopped;
    case 5:
      return CbcOutcome::Interrupted;
    default:
      return CbcOutcome::Failed;
  }
}

int cbcStopReason(const CbcModel& cbc) {
  // Only 3, 4 and 6 name a limit; any other secondary status gives XPRS_STOP_NONE.
  switch (cbc.secondaryStatus()) {
    case 3:
      return XPRS_STOP_NODELIMIT;
    case 4:
      return XPRS_STOP_TIMELIMIT;
    case 6:
      return XPRS_STOP_SOLLIMIT;
    default:
      return XPRS_STOP_NONE;
  }
}

}  // namespace xprs::standin
