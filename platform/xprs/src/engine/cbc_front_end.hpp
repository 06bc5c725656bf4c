// Cbc's search as its own command-line front end sets it up: its cut generators with their
// settings, its heuristics, its root cut passes, its strong branching and its depth-first
// subtrees, through the library the front end itself runs (CbcMain0/CbcMain1).
#ifndef XPRS_CBC_FRONT_END_HPP_
#define XPRS_CBC_FRONT_END_HPP_

#include <functional>

class CbcModel;

namespace xprs::standin {

struct FrontEndSettings {
  bool cuts = true;
  bool heuristics = true;
  // Cbc's preprocessing: its search then runs on a model of other columns and rows, and only
  // the copy's final solution is in the model's own columns.
  bool preprocess = false;
  bool log = false;
  // Wall-clock seconds left for preprocessing, 0 for no limit.
  double timeLimit = 0;
};

// True while this thread runs the front end: a search started from one of its callbacks must
// set Cbc up itself.
[[nodiscard]] bool cbcFrontEndBusy();

// Runs the front end's branch and cut on a copy of cbc, whose root relaxation should be solved.
// beforeSearch gets that copy just before its tree search starts, to set the run's limits,
// handlers and start; afterSearch gets it when the search has ended, to read its results: the
// copy is gone when this returns. After a search, cbc holds its status and best solution; when
// neither function was called, the front end ended before a search. The front end keeps state of
// its own across a run, so runs take turns in the process; one started from a callback of another
// is refused (ApiError). What the two functions raise is raised here, after the front end has
// ended.
void runCbcFrontEnd(CbcModel& cbc, const FrontEndSettings& settings,
                    const std::function<void(CbcModel&)>& beforeSearch,
                    const std::function<void(CbcModel&)>& afterSearch);

}  // namespace xprs::standin

#endif  // XPRS_CBC_FRONT_END_HPP_
