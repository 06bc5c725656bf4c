/*
 * Builds a run's settings from the problem's controls. Derived tolerances and limits are clamped
 * to usable ranges, and a setting keeps its default when its control is out of range.
 */
#include "engine/run_settings.hpp"

#include <algorithm>
#include <cstdlib>

#include "controls.hpp"

namespace xprs::standin {

RunSettings readRunSettings(const ProblemRecord& rec) {
  RunSettings s;
  s.feasTol = dblControl(rec, XPRS_FEASTOL);
  s.optTol = dblControl(rec, XPRS_OPTIMALITYTOL);
  // Example: a feasibility tolerance of 1e-7 gives an answer tolerance of 1e-6.
  s.answerTol = std::max(1e-6, s.feasTol);
  s.reportFeasTol = s.feasTol * 10;
  s.reportOptTol = s.optTol * 10;
  s.intTol = std::max(1e-9, dblControl(rec, XPRS_MIPTOL));

  // A finite positive TIMELIMIT wins. Otherwise a nonzero MAXTIME gives its magnitude, so -60
  // means 60 s; with neither, the default stays.
  if (const double t = dblControl(rec, XPRS_TIMELIMIT); t < XPRS_PLUSINFINITY && t > 0) {
    s.timeLimit = t;
  } else if (const int maxTime = intControl(rec, XPRS_MAXTIME); maxTime != 0) {
    s.timeLimit = std::abs(maxTime);
  }
  s.checkTimeDelayMs = intControl(rec, XPRS_CALLBACKCHECKTIMEDELAY);

  s.defaultAlg = intControl(rec, XPRS_DEFAULTALG);
  s.presolve = intControl(rec, XPRS_PRESOLVE) != 0;
  s.crossover = intControl(rec, XPRS_CROSSOVER) != 0;
  s.lpIterLimit = std::max(0, intControl(rec, XPRS_LPITERLIMIT));
  s.barIterLimit = intControl(rec, XPRS_BARITERLIMIT);

  // Node counts outside [0, XPRS_MAXINT) leave maxNodes at its default.
  if (const int n = intControl(rec, XPRS_MAXNODE); n >= 0 && n < XPRS_MAXINT) s.maxNodes = n;
  s.maxSolutions = std::max(0, intControl(rec, XPRS_MAXMIPSOL));
  s.relGap = std::max(0.0, dblControl(rec, XPRS_MIPRELSTOP));
  s.absGap = std::max(0.0, dblControl(rec, XPRS_MIPABSSTOP));
  // MIPADDCUTOFF is negated: -1e-5 gives 1e-5, and any positive value gives 0.
  s.cutoffIncrement = std::max(0.0, -dblControl(rec, XPRS_MIPADDCUTOFF));
  // The cutoff is set only when the control was explicitly set.
  if (rec.dblControls.count(XPRS_MIPABSCUTOFF)) s.cutoff = dblControl(rec, XPRS_MIPABSCUTOFF);
  s.threads = intControl(rec, XPRS_MIPTHREADS);
  // A MIPTHREADS value of 0 or less falls back to THREADS.
  if (s.threads <= 0) s.threads = intControl(rec, XPRS_THREADS);
  s.deterministic = intControl(rec, XPRS_DETERMINISTIC) != 0;
  s.cuts = intControl(rec, XPRS_CUTSTRATEGY) != 0;
  s.heuristics = intControl(rec, XPRS_HEUREMPHASIS) != 0;

  s.tunerMaxTime = dblControl(rec, XPRS_TUNERMAXTIME);
  s.tunerOutput = intControl(rec, XPRS_TUNEROUTPUT) != 0;
  s.tunerSessionName = strControl(rec, XPRS_TUNERSESSIONNAME);
  s.tunerOutputPath = strControl(rec, XPRS_TUNEROUTPUTPATH);
  return s;
}

}  // namespace xprs::standin
