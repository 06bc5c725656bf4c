// The optimizer's controls as a run reads them: once, where the run starts, into named fields,
// with the tolerances the engines derive from them. The engines read only this record; the log
// level is the run context's alone (run_context.hpp), which filters every line.
#ifndef XPRS_RUN_SETTINGS_HPP_
#define XPRS_RUN_SETTINGS_HPP_

#include <optional>
#include <string>

#include "library.hpp"

namespace xprs::standin {

struct RunSettings {
  // Tolerances.
  double feasTol = 1e-6;  // FEASTOL: a point's bounds and rows
  double optTol = 1e-6;   // OPTIMALITYTOL: reduced costs
  // Within which an engine's answer, or a point of a relaxation, holds its bounds and rows:
  // FEASTOL, but never tighter than the 1e-6 that the engines' own answers reach.
  double answerTol = 1e-6;
  // Within which a point is reported feasible, and a MIP start or a mapped-back solution taken as
  // a point of the model: ten times FEASTOL, and ten times OPTIMALITYTOL for reduced costs.
  double reportFeasTol = 1e-5;
  double reportOptTol = 1e-5;
  double intTol = 5e-6;  // MIPTOL, never below 1e-9

  // The run's time limit in seconds: TIMELIMIT, else MAXTIME; -1 without one.
  double timeLimit = -1.0;
  int checkTimeDelayMs = 0;  // CALLBACKCHECKTIMEDELAY

  // Linear and quadratic programs.
  int defaultAlg = 0;     // DEFAULTALG
  bool presolve = true;   // PRESOLVE != 0
  bool crossover = true;  // CROSSOVER != 0
  int lpIterLimit = 0;    // LPITERLIMIT, at least 0
  int barIterLimit = 0;   // BARITERLIMIT

  // The tree search.
  int maxNodes = -1;             // MAXNODE; none when negative
  int maxSolutions = 0;          // MAXMIPSOL; none when 0
  double relGap = 0.0;           // MIPRELSTOP, at least 0
  double absGap = 0.0;           // MIPABSSTOP, at least 0
  double cutoffIncrement = 0.0;  // -MIPADDCUTOFF, at least 0
  std::optional<double> cutoff;  // MIPABSCUTOFF, when it was set
  int threads = 1;               // MIPTHREADS, else THREADS
  bool deterministic = true;     // DETERMINISTIC != 0
  bool cuts = true;              // CUTSTRATEGY != 0
  bool heuristics = true;        // HEUREMPHASIS != 0

  // The tuner.
  double tunerMaxTime = 0.0;  // TUNERMAXTIME; the run's time limit when not positive
  bool tunerOutput = true;    // TUNEROUTPUT != 0
  std::string tunerSessionName, tunerOutputPath;
};

[[nodiscard]] RunSettings readRunSettings(const ProblemRecord& rec);

}  // namespace xprs::standin

#endif  // XPRS_RUN_SETTINGS_HPP_
