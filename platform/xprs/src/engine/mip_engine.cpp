#include "engine/mip_engine.hpp"

#include <algorithm>
#include <cmath>
#include <coin/CbcHeuristic.hpp>
#include <coin/CbcModel.hpp>
#include <coin/CoinFinite.hpp>
#include <coin/CoinTime.hpp>
#include <coin/OsiClpSolverInterface.hpp>
#include <optional>

#include "engine/box_rule.hpp"
#include "engine/cbc_events.hpp"
#include "engine/cbc_front_end.hpp"
#include "engine/clp_events.hpp"
#include "engine/coin_log.hpp"
#include "engine/coin_status.hpp"
#include "engine/cut_generators.hpp"
#include "engine/lone_columns.hpp"
#include "engine/mip_model.hpp"
#include "engine/precheck.hpp"
#include "engine/run_context.hpp"
#include "validate.hpp"

namespace xprs::standin {

namespace {

// The search stops at the wall-clock time left of the run, counted from now: set just before
// branchAndBound, so that the root's time counts. Cbc keeps the start its root solve took, in
// processor time, unless it is set here.
void limitSearchTime(RunContext& ctx, CbcModel& cbc) {
  if (const double t = timeLeft(ctx); t > 0) {
    cbc.setUseElapsedTime(true);
    cbc.setDblParam(CbcModel::CbcStartSeconds, CoinGetTimeOfDay());
    cbc.setMaximumSeconds(t);
  }
}

// The limits, tolerances, cutoff and threads of the search from the run's settings.
void setSearchLimits(RunContext& ctx, CbcModel& cbc, const EngineModel& e) {
  const RunSettings& settings = ctx.settings();
  if (settings.maxNodes >= 0) cbc.setMaximumNodes(settings.maxNodes);
  if (settings.maxSolutions > 0) cbc.setMaximumSolutions(settings.maxSolutions);
  cbc.setAllowableFractionGap(settings.relGap);
  cbc.setAllowableGap(settings.absGap);
  // Cbc's own tolerance (1e-6) where MIPTOL allows more: its heuristics and preprocessing are
  // tuned to it (bell5, preprocessed, took 30 s at 5e-6 against 1.7 s at 1e-6).
  cbc.setIntegerTolerance(std::min(cbc.getIntegerTolerance(), settings.intTol));
  cbc.setCutoffIncrement(settings.cutoffIncrement);
  if (settings.cutoff) {
    // Cbc works in the minimisation sense.
    cbc.setCutoff(e.sense * (*settings.cutoff + e.rhs));
  }
  if (const int threads = settings.threads; threads > 1) {
    // Cbc's opportunistic threads make the search order, and with it the time, a matter of
    // chance: on some models four threads took ten times as long as one. Its deterministic mode
    // runs the same search each time; DETERMINISTIC=0 asks for the opportunistic threads.
    cbc.setNumberThreads(threads);
    cbc.setThreadMode(settings.deterministic ? 1 : 0);
  }
}

void markUnbounded(RunRecord& run) {
  run.lpStatus = XPRS_LP_UNBOUNDED;
  run.mipStatus = XPRS_MIP_UNBOUNDED;
  run.solStatus = XPRS_SOLSTATUS_UNBOUNDED;
  run.solveStatus = XPRS_SOLVESTATUS_COMPLETED;
}

// Solves the relaxation at the root; true when it was solved, else run holds why not. The
// relaxation honours the time limit and interrupts like any linear program, and so do the
// relaxations of the search, its strong branching and its heuristics, which copy the root's
// event handler: one of them stopped halfway may read as infeasible to Cbc, so a search that
// stopped proves nothing (see searchTree).
bool solveRoot(RunContext& ctx, CbcModel& cbc, RunRecord& run, const EngineModel& e) {
  ClpSimplex* root = dynamic_cast<OsiClpSolverInterface&>(*cbc.solver()).getModelPtr();
  ClpEvents rootEvents(&ctx);
  root->passInEventHandler(&rootEvents);
  if (const double t = timeLeft(ctx); t > 0) root->setMaximumWallSeconds(t);
  solveRelaxation(cbc, ctx.settings().answerTol);
  root->setMaximumWallSeconds(-1.0);
  run.algorithm = XPRS_ALG_DUAL;
  if (stopped(clpOutcome(*root))) {
    run.lpStatus = XPRS_LP_UNFINISHED;
    run.mipStatus = XPRS_MIP_LP_NOT_OPTIMAL;
    run.solStatus = XPRS_SOLSTATUS_NOTFOUND;
    run.solveStatus = XPRS_SOLVESTATUS_STOPPED;
    run.stopStatus = ctx.stopReason() ? ctx.stopReason() : XPRS_STOP_TIMELIMIT;
    run.iterations = root->numberIterations();
    run.bestBound = -e.sense * XPRS_PLUSINFINITY;  // stopped before the root: nothing proved
  } else if (cbc.isInitialSolveProvenPrimalInfeasible()) {
    run.lpStatus = XPRS_LP_INFEAS;
    run.mipStatus = XPRS_MIP_INFEAS;
    run.solStatus = XPRS_SOLSTATUS_INFEASIBLE;
    run.solveStatus = XPRS_SOLVESTATUS_COMPLETED;
  } else if (cbc.isInitialSolveProvenDualInfeasible() ||
             clpOutcome(*root) == ClpOutcome::Unbounded) {
    markUnbounded(run);
  } else {
    run.lpStatus = XPRS_LP_OPTIMAL;
    run.lpObjVal = e.sense * cbc.solver()->getObjValue() - e.rhs;
    return true;
  }
  return false;
}

// Searches the model without its objective for a point that keeps its integrality, sets and
// indicators: true when one is found, false when the search proves there is none, nothing when
// it stopped first.
std::optional<bool> searchPoint(RunContext& ctx, const ModelRecord& m, const EngineModel& e,
                                const IndicatorForm& indicators,
                                const std::vector<double>& lotLimit) {
  OsiClpSolverInterface si;
  CoinLog quiet = CoinLog::quiet(&ctx);
  static_cast<void>(loadSolver(si, quiet, m, e, indicators));
  const std::vector<double> noObjective(static_cast<std::size_t>(e.ncols), 0.0);
  si.setObjective(noObjective.data());
  CbcModel cbc(si);
  cbc.passInMessageHandler(&quiet);
  cbc.solver()->passInMessageHandler(&quiet);
  // The search stops with the run, its relaxations too; its events report nothing.
  ClpEvents lpEvents(&ctx);
  dynamic_cast<OsiClpSolverInterface&>(*cbc.solver()).getModelPtr()->passInEventHandler(&lpEvents);
  CbcEvents events(&ctx, &m, nullptr);
  cbc.passInEventHandler(&events);
  addBranchingObjects(cbc, m, e, lotLimit);
  cbc.setMaximumSolutions(1);
  solveRelaxation(cbc, ctx.settings().answerTol);
  if (cbc.isInitialSolveProvenPrimalInfeasible()) return false;
  limitSearchTime(ctx, cbc);
  cbc.branchAndBound();
  if (cbc.bestSolution() != nullptr) return true;
  // Cbc's search ends without a point some models have when an integer column has an infinite
  // bound: its "none" then proves nothing, and the search runs again with such bounds at 1e6.
  EngineModel boxed = e;
  bool unboundedInteger = false;
  for (int j = 0; j < e.ncols; ++j) {
    const auto u = static_cast<std::size_t>(j);
    if (!si.isInteger(j)) continue;
    if (si.getColLower()[j] <= -COIN_DBL_MAX) boxed.colLb[u] = -1e6, unboundedInteger = true;
    if (si.getColUpper()[j] >= COIN_DBL_MAX) boxed.colUb[u] = 1e6, unboundedInteger = true;
  }
  if (cbcOutcome(cbc) != CbcOutcome::Finished) return std::nullopt;
  if (!unboundedInteger) return false;
  return searchPoint(ctx, m, boxed, indicators, lotLimit);
}

// An unbounded relaxation makes the model unbounded only if the model has a point at all. False
// when a search for one proves there is none.
bool mayHavePoint(RunContext& ctx, const ModelRecord& m, const EngineModel& e,
                  const IndicatorForm& indicators, const std::vector<double>& lotLimit) {
  return searchPoint(ctx, m, e, indicators, lotLimit).value_or(true);
}

// Stop after the relaxation: its bound is known, no integer solution is.
void stopAfterRelaxation(CbcModel& cbc, RunRecord& run) {
  run.solveStatus = XPRS_SOLVESTATUS_STOPPED;
  run.mipStatus = XPRS_MIP_LP_OPTIMAL;
  run.solStatus = XPRS_SOLSTATUS_NOTFOUND;
  run.bestBound = run.lpObjVal;
  run.iterations = cbc.solver()->getIterationCount();
}

// The start with each settled column moved to where the run fixed it, when the start kept it
// within its bounds: no constraint holds it, so the move keeps the start a point of the model and
// makes it no worse.
MipSolRecord startWithSettledColumns(MipSolRecord start, const EngineModel& e,
                                     const LoneColumns& lone, double tol) {
  for (std::size_t k = 0; k < start.values.size(); ++k) {
    const int j = start.cols.empty() ? static_cast<int>(k) : start.cols[k];
    const auto settled = std::find_if(lone.settled.begin(), lone.settled.end(),
                                      [j](const LoneColumns::Column& c) { return c.col == j; });
    if (settled == lone.settled.end()) continue;
    double& v = start.values[k];
    if (!isInfinite(v) && v >= settled->lb - tol && v <= settled->ub + tol) {
      v = e.colLb[static_cast<std::size_t>(j)];
    }
  }
  return start;
}

// Hands Cbc the latest usable MIP start, if any.
void offerMipStart(RunContext& ctx, CbcModel& cbc, const ModelRecord& m, const EngineModel& e,
                   const IndicatorForm& indicators, const LoneColumns& lone) {
  const Problem& problem = ctx.problem();
  std::vector<double> start;
  const double tol = ctx.settings().reportFeasTol;
  for (auto it = problem.pendingMipSols.rbegin(); it != problem.pendingMipSols.rend(); ++it) {
    if (usableMipStart(m, e, indicators, startWithSettledColumns(*it, e, lone, tol), tol, &start)) {
      cbc.setBestSolution(start.data(), e.ncols, e.sense * (objectiveOf(m, start.data()) + e.rhs),
                          false);
      ctx.message("MIP start accepted", XPRS_MSG_INFO);
      return;
    }
  }
}

// The statuses of a finished search; x is its best solution or null.
void setSearchStatus(RunContext& ctx, const CbcModel& cbc, RunRecord& run, const double* x) {
  const CbcOutcome outcome = cbcOutcome(cbc);
  if (outcome == CbcOutcome::Finished) {
    run.solveStatus = XPRS_SOLVESTATUS_COMPLETED;
    run.mipStatus = x ? XPRS_MIP_OPTIMAL : XPRS_MIP_INFEAS;
    run.solStatus = x ? XPRS_SOLSTATUS_OPTIMAL : XPRS_SOLSTATUS_INFEASIBLE;
  } else if (outcome == CbcOutcome::Stopped || outcome == CbcOutcome::Interrupted) {
    run.solveStatus = XPRS_SOLVESTATUS_STOPPED;
    const int limit = outcome == CbcOutcome::Stopped ? cbcStopReason(cbc) : XPRS_STOP_NONE;
    run.stopStatus = limit != XPRS_STOP_NONE ? limit
                     : ctx.stopReason()      ? ctx.stopReason()
                                             : XPRS_STOP_USER;
    run.mipStatus = x ? XPRS_MIP_SOLUTION : XPRS_MIP_NO_SOL_FOUND;
    run.solStatus = x ? XPRS_SOLSTATUS_FEASIBLE : XPRS_SOLSTATUS_NOTFOUND;
  } else {
    run.solveStatus = XPRS_SOLVESTATUS_FAILED;
    run.mipStatus = x ? XPRS_MIP_SOLUTION : XPRS_MIP_NO_SOL_FOUND;
    run.solStatus = x ? XPRS_SOLSTATUS_FEASIBLE : XPRS_SOLSTATUS_NOTFOUND;
    run.stopStatus = XPRS_STOP_NUMERICALERROR;
  }
}

// The results of cbc's tree search; returns its best solution, or null. A search that stopped
// may have ended relaxations halfway, which Cbc reads as infeasible nodes: it proves nothing
// then, and its bound is the last one it reported before the stop.
const double* readSearch(RunContext& ctx, CbcModel& cbc, RunRecord& run, const EngineModel& e) {
  // Cbc works with its own copy of the handler.
  auto* installed = dynamic_cast<CbcEvents*>(cbc.getEventHandler());
  if (installed) installed->reportIncumbent();
  const double* x = cbc.bestSolution();
  run.nodes = cbc.getNodeCount();
  run.iterations = cbc.getIterationCount();
  setSearchStatus(ctx, cbc, run, x);
  double bound = cbc.getBestPossibleObjValue();
  if (const int reason = ctx.stopReason(); reason != 0) {
    if (run.solveStatus == XPRS_SOLVESTATUS_COMPLETED) {
      run.solveStatus = XPRS_SOLVESTATUS_STOPPED;
      run.stopStatus = reason;
      run.mipStatus = x ? XPRS_MIP_SOLUTION : XPRS_MIP_NO_SOL_FOUND;
      run.solStatus = x ? XPRS_SOLSTATUS_FEASIBLE : XPRS_SOLSTATUS_NOTFOUND;
    }
    const double root = e.sense * (run.lpObjVal + e.rhs);
    bound = installed ? std::max(root, installed->boundBeforeStop()) : root;
    if (x) bound = std::min(bound, cbc.getObjValue());
  }
  run.bestBound = e.sense * bound - e.rhs;
  return x;
}

// The tree search of cbc as set up here; returns its best solution, or null.
const double* searchTree(RunContext& ctx, CbcModel& cbc, RunRecord& run, const EngineModel& e) {
  limitSearchTime(ctx, cbc);
  cbc.branchAndBound();
  return readSearch(ctx, cbc, run, e);
}

// With a capped semi-continuous column, "infeasible" or a value at the cap proves nothing.
void refuseCappedAnswer(const ModelRecord& m, const EngineModel& e, const RunRecord& run,
                        const double* x) {
  bool untrusted = run.solStatus == XPRS_SOLSTATUS_INFEASIBLE;
  for (int j = 0; x && j < e.ncols; ++j) {
    const auto u = static_cast<std::size_t>(j);
    const char t = m.colType[u];
    if ((t == 'S' || t == 'R') && e.colUb[u] > kSemiContinuousCap &&
        x[j] >= kSemiContinuousCap * (1 - 1e-9)) {
      untrusted = true;
    }
  }
  if (untrusted) {
    fail("a semi-continuous column's upper bound exceeds the engine's limit ", kSemiContinuousCap);
  }
}

void keepMipSolution(RunContext& ctx, RunRecord& run, const ModelRecord& m, const EngineModel& e,
                     const IndicatorForm& indicators, const double* x) {
  ProblemRecord& rec = ctx.problem().rec;
  ResultRecord& r = rec.results;
  r.primalAvail =
      run.mipStatus == XPRS_MIP_OPTIMAL ? XPRS_SOLAVAILABLE_OPTIMAL : XPRS_SOLAVAILABLE_FEASIBLE;
  r.x.assign(x, x + e.ncols);
  const std::vector<double> act = activityOf(e, x);
  const double tol = ctx.settings().reportFeasTol;
  // Cbc accepts an indicator column within its integer tolerance of the enforcing value, where
  // a large big-M can leave the row violated by much more than the feasibility tolerance.
  if (const int row = violatedIndicator(indicators, x, act.data(), tol); row >= 0) {
    fail("indicator row ", row,
         " is violated by the engine's solution: its big-M form is numerically unreliable");
  }
  r.slack = slacksOf(m, act.data());
  double sumInf = 0.0;
  primalInfeasibilities(e, x, act.data(), tol, r, &sumInf);
  run.sumPrimalInf = sumInf;
  run.objVal = run.mipObjVal = objectiveOf(m, x);
  if (run.mipStatus == XPRS_MIP_OPTIMAL) {
    run.bestBound =
        e.sense > 0 ? std::min(run.bestBound, run.objVal) : std::max(run.bestBound, run.objVal);
  }
}

// Cuts and heuristics of a search the front end does not set up (see solveMip), as CUTSTRATEGY
// and HEUREMPHASIS ask: 0 means none. The feasibility pump takes no set or lot-size objects and
// is left out.
struct SearchAids {
  explicit SearchAids(CbcModel& cbc) : rounding(cbc) {
    cuts.probing.setMaxPass(3);
    cuts.probing.setMaxProbe(100);
    cuts.probing.setMaxLook(50);
  }
  void addTo(CbcModel& cbc, const RunSettings& settings, const MipShape& shape) {
    // Probing tightens column bounds, which Cbc's lot-size branching cannot follow.
    if (settings.cuts) cuts.addTo(cbc, /*withProbing=*/!shape.semiContinuous);
    if (settings.heuristics) cbc.addHeuristic(&rounding);
  }
  CutGenerators cuts;
  CbcRounding rounding;
};

// Cbc searches the subtrees of a small model (fewer than 500 rows and columns) with Clp's own
// depth-first branch and bound, where a node costs a fraction of one of Cbc's. That search
// branches on simple integer columns only, its nodes reach no node callback, and Cbc's threads
// do not run it: with a node callback or indicator rows every node is Cbc's, and otherwise a
// small model is searched on one thread where the threads are deterministic (bell5: 1.7 s on one
// thread, 6 s on four). Opportunistic threads run as Cbc's front end runs them: they take their
// chances (pp08a: 1.5 s on four against 4.2 s on one; bell5 anywhere from 0.6 s to 14 s).
constexpr int kSmallModel = 500;

void placeNodes(RunContext& ctx, const IndicatorForm& indicators, const EngineModel& e,
                CbcModel& search) {
  const ProblemRecord& rec = ctx.problem().rec;
  const bool nodeCallback =
      std::any_of(rec.callbacks.begin(), rec.callbacks.end(),
                  [](const CallbackRecord& c) { return c.kind == CallbackKind::OptNode; });
  if (nodeCallback || indicators.rows() > 0) {
    search.setFastNodeDepth(-1);
  } else if (e.nrows + e.ncols < kSmallModel && search.getNumberThreads() > 1 &&
             (search.getThreadMode() & 1) != 0) {
    search.setNumberThreads(0);
    search.setThreadMode(0);
    ctx.message(
        "The search runs on one thread: on a model this small, Clp's depth-first subtrees, "
        "which Cbc's threads do not run, do most of its work",
        XPRS_MSG_INFO);
  }
}

// Our event handler in search (a copy of the run's model) reports that search's events from now.
void reportEventsOf(CbcModel& search) {
  if (auto* events = dynamic_cast<CbcEvents*>(search.getEventHandler())) events->follow(&search);
}

// True when x, the solution of a preprocessed search mapped back to the model's columns, is a
// point of the model, or when there is none.
bool mappedBack(RunContext& ctx, const ModelRecord& m, const EngineModel& e,
                const IndicatorForm& indicators, const double* x) {
  if (x == nullptr) return true;
  MipSolRecord found;
  found.values.assign(x, x + e.ncols);
  std::vector<double> point;
  return usableMipStart(m, e, indicators, found, ctx.settings().reportFeasTol, &point);
}

// Why Cbc's preprocessing cannot run on this model, or empty when it can: its search runs on a
// model of other columns and rows, whose incumbents, nodes, start, directives and cutoff are not
// the user's.
std::string preprocessingExcluded(RunContext& ctx, const ProblemRecord& rec) {
  for (const CallbackRecord& c : rec.callbacks) {
    if (c.kind == CallbackKind::IntSol) return "an integer-solution callback";
    if (c.kind == CallbackKind::OptNode) return "a node callback";
  }
  if (Library::instance().poolOf(ctx.problem().handle) != nullptr) return "a solution pool";
  if (!ctx.problem().pendingMipSols.empty()) return "a MIP start";
  if (!rec.warmStart.dirs.empty()) return "branching directives";
  if (ctx.settings().cutoff) return "a cutoff";
  return {};
}

// Preprocessing solves the relaxation again, and mapping its search's solution back solves
// relaxations of the model to their end, after a stop too (see SolvesFinishingAfterSearch): on
// dano3mip, whose relaxation takes 4 s, that took 10 s after a Ctrl-C. Preprocessing runs where
// the root's relaxation took at most this share of the time left, and at most
// kPreprocessedRootSeconds, so that a stop still ends the run within a second.
constexpr double kPreprocessedRootShare = 0.02;
constexpr double kPreprocessedRootSeconds = 0.25;

// The tree search of a model without sets or semi-continuous columns, run as Cbc's front end
// runs it on a copy of cbc, with the run's limits, directives, start and events; returns its best
// solution, kept in best, or null, and nothing when the front end ended before its search. With
// PRESOLVE on, a copy of the model is preprocessed first where the model and the time left allow;
// should preprocessing end the front end before its search, or map its solution back off the model,
// the model is searched without it.
std::optional<const double*> searchAsFrontEnd(RunContext& ctx, CbcModel& cbc, RunRecord& run,
                                              const ModelRecord& m, const EngineModel& e,
                                              const IndicatorForm& indicators,
                                              const LoneColumns& lone, double rootSeconds,
                                              std::vector<double>& best) {
  const ProblemRecord& rec = ctx.problem().rec;
  FrontEndSettings settings;
  settings.cuts = ctx.settings().cuts;
  settings.heuristics = ctx.settings().heuristics;
  settings.log = ctx.logOn();
  settings.timeLimit = std::max(0.0, timeLeft(ctx));
  bool searched = false;
  if (ctx.settings().presolve) {
    const double left = timeLeft(ctx);
    if (const std::string excluded = preprocessingExcluded(ctx, rec); !excluded.empty()) {
      ctx.message("Cbc's preprocessing is off: its search cannot carry " + excluded, XPRS_MSG_INFO);
    } else if (left > 0 && rootSeconds > kPreprocessedRootShare * left) {
      ctx.message("Cbc's preprocessing is off: the relaxation takes too long for the time left",
                  XPRS_MSG_INFO);
    } else if (rootSeconds > kPreprocessedRootSeconds) {
      ctx.message(
          "Cbc's preprocessing is off: the relaxation takes too long for a stop to keep the "
          "search's solution at once",
          XPRS_MSG_INFO);
    } else {
      CbcModel preprocessed(cbc);
      settings.preprocess = true;
      {
        const RunContext::SolvesFinishingAfterSearch finishing(ctx);
        runCbcFrontEnd(
            preprocessed, settings,
            [&](CbcModel& search) {
              search.messageHandler()->setPrefix(true);
              setSearchLimits(ctx, search, e);
              placeNodes(ctx, indicators, e, search);
              limitSearchTime(ctx, search);
            },
            [&](CbcModel&) { searched = true; });
      }
      if (searched && !mappedBack(ctx, m, e, indicators, preprocessed.bestSolution())) {
        ctx.message("Cbc's preprocessing mapped its solution back to a point off the model",
                    XPRS_MSG_WARNING);
        searched = false;
      }
      if (searched) {
        // Only the final solution is in the model's columns: it is the one incumbent reported.
        reportEventsOf(preprocessed);
        if (const double* x = readSearch(ctx, preprocessed, run, e)) best.assign(x, x + e.ncols);
        return best.empty() ? nullptr : best.data();
      }
      ctx.message("The model is searched again without Cbc's preprocessing", XPRS_MSG_INFO);
      settings.preprocess = false;
    }
  }
  CbcModel front(cbc);
  runCbcFrontEnd(
      front, settings,
      [&](CbcModel& search) {
        reportEventsOf(search);
        // The front end drops the message numbers its search prints; the run's log keeps them.
        search.messageHandler()->setPrefix(true);
        setSearchLimits(ctx, search, e);
        applyDirectives(search, m, rec.warmStart.dirs);
        placeNodes(ctx, indicators, e, search);
        offerMipStart(ctx, search, m, e, indicators, lone);
        limitSearchTime(ctx, search);
      },
      [&](CbcModel& search) {
        searched = true;
        if (const double* x = readSearch(ctx, search, run, e)) best.assign(x, x + e.ncols);
      });
  if (!searched) return std::nullopt;
  return best.empty() ? nullptr : best.data();
}

// The engine form of a MIP, checked for what makes it infeasible without a search (then
// reported, and nothing returned).
std::optional<EngineModel> prepareMip(RunContext& ctx, RunRecord& run, const ModelRecord& m,
                                      std::vector<double>& lotLimit, IndicatorForm& indicators,
                                      LoneColumns& lone) {
  ProblemRecord& rec = ctx.problem().rec;
  if (!m.objQ.empty())
    fail("a quadratic objective with MIP entities cannot be solved by this library");
  EngineModel e = assemble(m, /*mip=*/true);
  rec.results = ResultRecord{};
  const RunSettings& settings = ctx.settings();
  lotLimit = semiContinuousLimits(m, e, settings.intTol);
  // The indicator rows are freed in e before the checks: they need not hold.
  indicators = reformulateIndicators(m, e);
  if (const std::string reason =
          provenInfeasible(e, m, /*mip=*/true, settings.feasTol, settings.intTol);
      !reason.empty()) {
    reportInfeasible(ctx, run, /*mip=*/true, reason);
    return std::nullopt;
  }
  lone = settleLoneColumns(e, m, &indicators);
  // Cbc always minimises here: on a maximisation its search turns the cutoff around, and a start
  // then cuts off every better solution. A maximisation enters as the minimisation of its
  // negated objective; Cbc's objective values and bounds are those times the sense.
  if (e.sense < 0) {
    for (double& c : e.obj) c = -c;
  }
  return e;
}

// With sets, semi-continuous columns or indicators an unbounded relaxation proves nothing: they
// may keep every point of the model off the relaxation's ray. The model is then decided within
// boxes of 1e6 and 1e8 on its infinite column sides (see BoxRule). False when neither decided.
bool decideInBoxes(RunContext& ctx, RunRecord& run, const std::string& flags,
                   const ModelRecord& m) {
  BoxRule rule(m);
  int infeasible = 0;
  for (const double box : {1e6, 1e8}) {
    RunRecord r = run;
    solveMip(ctx, r, flags, rule.within(box));
    if (r.solStatus == XPRS_SOLSTATUS_INFEASIBLE && ++infeasible == 2) {
      run = r;
      return true;
    }
    if (r.solStatus == XPRS_SOLSTATUS_INFEASIBLE) continue;
    if (r.solStatus != XPRS_SOLSTATUS_OPTIMAL) return false;
    if (!rule.atSide(ctx.problem().rec.results.x, box)) {
      run = r;
      return true;
    }
    if (rule.improvesOnLastBox(m.sense * r.objVal)) {
      ctx.problem().rec.results = ResultRecord{};
      markUnbounded(run);
      return true;
    }
  }
  return false;
}

}  // namespace

std::optional<bool> mipHasPoint(RunContext& ctx, const ModelRecord& m) {
  const RunSettings& settings = ctx.settings();
  EngineModel e = assemble(m, /*mip=*/true);
  const std::vector<double> lotLimit = semiContinuousLimits(m, e, settings.intTol);
  const IndicatorForm indicators = reformulateIndicators(m, e);
  if (!provenInfeasible(e, m, /*mip=*/true, settings.feasTol, settings.intTol).empty()) {
    return false;
  }
  return searchPoint(ctx, m, e, indicators, lotLimit);
}

void solveMip(RunContext& ctx, RunRecord& run, const std::string& flags, const ModelRecord& m) {
  const ProblemRecord& rec = ctx.problem().rec;
  std::vector<double> lotLimit;
  IndicatorForm indicators;
  LoneColumns lone;
  const std::optional<EngineModel> prepared = prepareMip(ctx, run, m, lotLimit, indicators, lone);
  if (!prepared) return;
  const EngineModel& e = *prepared;
  OsiClpSolverInterface si;
  // The search's relaxations log nothing, unless Cbc raises their level to show one it could not
  // solve (after a stop, say): those lines are the run's too.
  CoinLog quiet = CoinLog::quiet(&ctx);
  const MipShape shape = loadSolver(si, quiet, m, e, indicators);
  CbcModel cbc(si);
  CoinLog log(&ctx, CoinLog::Typing::ByNumber);
  cbc.passInMessageHandler(&log);
  cbc.solver()->passInMessageHandler(&quiet);
  // The front end runs one search at a time on a thread: a search started from a callback of
  // another, like one with sets or semi-continuous columns, has Cbc set up here.
  const bool frontEnd = !shape.special && !cbcFrontEndBusy();
  SearchAids aids(cbc);
  const auto setUpHere = [&] {
    addBranchingObjects(cbc, m, e, lotLimit);
    applyDirectives(cbc, m, rec.warmStart.dirs);
    aids.addTo(cbc, ctx.settings(), shape);
    setSearchLimits(ctx, cbc, e);
  };
  if (!frontEnd) setUpHere();
  CbcEvents events(&ctx, &m, &cbc);
  cbc.passInEventHandler(&events);
  std::vector<double> best;
  const double* x = nullptr;
  if (lone.unbounded >= 0) {
    // The objective improves without limit along a column no constraint holds: the model is
    // unbounded when it has a point at all.
    ctx.message(text("Column ", lone.unbounded,
                     " is in no constraint and its objective improves without limit"),
                XPRS_MSG_INFO);
    if (!mayHavePoint(ctx, m, e, indicators, lotLimit)) {
      reportInfeasible(ctx, run, /*mip=*/true,
                       "no point keeps the rows, bounds, integrality, sets and indicators");
      return;
    }
    markUnbounded(run);
  } else if (const double rootStart = ctx.elapsed(); solveRoot(ctx, cbc, run, e)) {
    if (flags.find('l') != std::string::npos) {
      stopAfterRelaxation(cbc, run);
      return;
    }
    std::optional<const double*> found;
    if (frontEnd) {
      found =
          searchAsFrontEnd(ctx, cbc, run, m, e, indicators, lone, ctx.elapsed() - rootStart, best);
      if (!found) {
        ctx.message("Cbc's front end ended before its search: Cbc is set up by the library",
                    XPRS_MSG_INFO);
        setUpHere();
      }
    }
    if (!found) {
      if (!shape.special) offerMipStart(ctx, cbc, m, e, indicators, lone);
      found = searchTree(ctx, cbc, run, e);
    }
    x = *found;
  } else if (run.solStatus == XPRS_SOLSTATUS_UNBOUNDED &&
             (shape.special || indicators.rows() > 0) && decideInBoxes(ctx, run, flags, m)) {
    return;
  } else if (run.solStatus == XPRS_SOLSTATUS_UNBOUNDED &&
             !mayHavePoint(ctx, m, e, indicators, lotLimit)) {
    reportInfeasible(ctx, run, /*mip=*/true,
                     "the relaxation is unbounded, but no point keeps "
                     "the integrality, sets and indicators");
    return;
  }
  if (run.solStatus == XPRS_SOLSTATUS_UNBOUNDED && ctx.stopReason() != 0) {
    // The search for a point that makes the relaxation's ray a verdict was stopped: it proves
    // nothing.
    run.solveStatus = XPRS_SOLVESTATUS_STOPPED;
    run.stopStatus = ctx.stopReason();
    run.mipStatus = XPRS_MIP_NO_SOL_FOUND;
    run.solStatus = XPRS_SOLSTATUS_NOTFOUND;
  }
  run.mipSols = ctx.incumbents();
  if (shape.capped) refuseCappedAnswer(m, e, run, x);
  if (x) keepMipSolution(ctx, run, m, e, indicators, x);
}

}  // namespace xprs::standin
