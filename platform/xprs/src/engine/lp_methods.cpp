#include "engine/lp_methods.hpp"

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <coin/ClpSolve.hpp>
#include <coin/CoinFinite.hpp>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "controls.hpp"
#include "engine/basis_map.hpp"
#include "engine/clp_settings.hpp"
#include "engine/qp_polish.hpp"
#include "nlp/nlp_engine.hpp"

namespace xprs::standin {

namespace {

// Matrix entries from which a model counts as large for giving freed memory back.
constexpr int kLargeModelEntries = 100000;

LpOutcome outcomeOf(std::unique_ptr<ClpSimplex> clp, int algorithm, int iterations = 0) {
  LpOutcome out;
  out.status = clp->status();
  out.secondary = clp->secondaryStatus();
  out.iterations = iterations + clp->numberIterations();
  out.algorithm = algorithm;
  out.solved = std::move(clp);
  return out;
}

LpOutcome solveDual(const FreshModel& fresh, int iterations = 0) {
  std::unique_ptr<ClpSimplex> clp = fresh();
  tuneSimplex(*clp);
  clp->dual();
  return outcomeOf(std::move(clp), XPRS_ALG_DUAL, iterations);
}

// Runs the barrier on clp. Clp's barrier counts its iterations against the iteration limit when
// that is below 1000 (and stops at 200 otherwise). It prints its factor size to standard output
// unless its log is off.
void runBarrier(const ProblemRecord& rec, ClpSimplex& clp, bool crossover) {
  clp.setMaximumIterations(std::clamp(intControl(rec, XPRS_BARITERLIMIT), 0, 999));
  clp.setLogLevel(0);
  clp.barrier(crossover);
}

// True when one factorization of the barrier would take longer than the time left.
bool barrierTooSlow(RunContext& ctx, ClpSimplex& clp) {
  const double left = timeLeft(ctx);
  return left > 0 && factorSeconds(clp) > left;
}

// The answer of the two linear programs that check a quadratic model, when they decided it;
// nothing when the model is feasible and bounded.
std::optional<LpOutcome> decidedByShape(const QpShapeResult& shape) {
  LpOutcome out;
  out.algorithm = XPRS_ALG_BARRIER;
  out.iterations = shape.iterations;
  switch (shape.shape) {
    case QpShape::Infeasible:
      out.status = 1;
      return out;
    case QpShape::Unbounded:
      out.status = 2;
      return out;
    case QpShape::Stopped:
      out.status = shape.status;
      out.secondary = shape.secondary;
      return out;
    case QpShape::Failed:
      out.status = 4;
      return out;
    case QpShape::Bounded:
      break;
  }
  return std::nullopt;
}

// A program of the model holding the quadratic engine's point p as Clp's solution, with status.
std::unique_ptr<ClpSimplex> holding(const FreshModel& fresh, const EngineModel& e, const QpPoint& p,
                                    int status) {
  std::unique_ptr<ClpSimplex> clp = fresh();
  std::copy(p.x.begin(), p.x.end(), clp->primalColumnSolution());
  const std::vector<double> act = activityOf(e, p.x.data());
  std::copy(act.begin(), act.end(), clp->primalRowSolution());
  std::copy(p.y.begin(), p.y.end(), clp->dualRowSolution());
  std::copy(p.d.begin(), p.d.end(), clp->dualColumnSolution());
  clp->setProblemStatus(status);
  return clp;
}

// True when x lies beyond 1e8 on a column side without a bound: a point of the interior point
// along a ray of an unbounded model, where the rounding of the objective's terms (1e15 at
// 1e14) hides its slope and its duality gap. It is no optimum, and the linear programs decide.
bool alongRay(const EngineModel& e, const std::vector<double>& x) {
  constexpr double kRay = 1e8;
  for (std::size_t j = 0; j < x.size(); ++j) {
    if ((e.colLb[j] <= -COIN_DBL_MAX && x[j] < -kRay) ||
        (e.colUb[j] >= COIN_DBL_MAX && x[j] > kRay)) {
      return true;
    }
  }
  return false;
}

}  // namespace

LpOutcome solveWarm(RunContext& ctx, const EngineModel& e, const ModelRecord& m,
                    const BasisRecord& basis, int alg, const FreshModel& fresh) {
  std::unique_ptr<ClpSimplex> clp = fresh();
  for (int j = 0; j < e.ncols; ++j) {
    const auto u = static_cast<std::size_t>(j);
    clp->setColumnStatus(j, colStatusToClp(basis.colStat[u], e.colLb[u], e.colUb[u]));
  }
  for (int i = 0; i < e.nrows; ++i) {
    const auto u = static_cast<std::size_t>(i);
    clp->setRowStatus(i, rowStatusToClp(basis.rowStat[u], m.rowType[u]));
  }
  ctx.message("Warm start from the loaded basis", XPRS_MSG_INFO);
  tuneSimplex(*clp);
  if (alg == XPRS_ALG_PRIMAL) {
    clp->primal();
  } else {
    clp->dual();
  }
  return outcomeOf(std::move(clp), alg == XPRS_ALG_PRIMAL ? XPRS_ALG_PRIMAL : XPRS_ALG_DUAL);
}

LpOutcome solveSimplex(const FreshModel& fresh, int alg, bool presolve, ColumnsAside* aside) {
  std::unique_ptr<ClpSimplex> clp = fresh();
  tuneSimplex(*clp);
  ClpSolve options;
  options.setSolveType(alg == XPRS_ALG_PRIMAL ? ClpSolve::usePrimal : ClpSolve::useDual);
  options.setPresolveType(presolve ? ClpSolve::presolveOn : ClpSolve::presolveOff);
  if (presolve) tunePresolve(options, *clp);
  // Clp would take SIGINT for the run and end it as an iteration limit; the host's handler
  // stays, and its interrupt reaches the run through the events.
  options.setSpecialOption(2, 1);
  if (aside) aside->setAside();
  // What loading a large model left free lies among memory in use (the raw entries, the engine
  // form's columns): given back now, it does not stay beside Clp's work arrays. On a small model
  // there is little to give back, and a pass over a large process's heap would cost more.
  if (clp->getNumElements() >= kLargeModelEntries) malloc_trim(0);
  clp->initialSolve(options);
  if (aside) aside->bringBack();
  return outcomeOf(std::move(clp), alg == XPRS_ALG_PRIMAL ? XPRS_ALG_PRIMAL : XPRS_ALG_DUAL);
}

LpOutcome solveBarrier(RunContext& ctx, const EngineModel& e, const FreshModel& fresh, double tol) {
  if (!barrierShaped(e)) {
    ctx.message(
        "The barrier needs finite bounds on every column and an entry in every row: the dual "
        "simplex solves the model",
        XPRS_MSG_INFO);
    return solveDual(fresh);
  }
  std::unique_ptr<ClpSimplex> clp = fresh();
  if (barrierTooSlow(ctx, *clp)) {
    ctx.message(
        "One barrier factorization would outlast the time left: the dual simplex solves "
        "the model",
        XPRS_MSG_INFO);
    return solveDual(fresh);
  }
  runBarrier(ctx.problem().rec, *clp, intControl(ctx.problem().rec, XPRS_CROSSOVER) != 0);
  if (clp->status() == 3 || clp->status() == 5 || interiorAnswerHolds(*clp, e, tol)) {
    return outcomeOf(std::move(clp), XPRS_ALG_BARRIER);
  }
  ctx.message("The barrier found no answer that holds: the dual simplex solves the model",
              XPRS_MSG_INFO);
  return solveDual(fresh, clp->numberIterations());
}

LpOutcome solveQuadratic(RunContext& ctx, const EngineModel& e, const ClpSetup& setup,
                         const FreshModel& fresh, double tol) {
  const ProblemRecord& rec = ctx.problem().rec;
  NlpSettings settings;
  settings.feasTol = dblControl(rec, XPRS_FEASTOL);
  settings.log = intControl(rec, XPRS_OUTPUTLOG) != 0;
  const double optTol = dblControl(rec, XPRS_OPTIMALITYTOL);
  LpOutcome out;
  out.algorithm = XPRS_ALG_BARRIER;
  out.basis = false;
  std::string why = "the interior point ended without an answer";
  bool iterationLimit = false;
  // One run of the interior point from start: true when it decided (an optimum, or a stop that
  // the user's limits or interrupt asked for).
  const auto attempt = [&](const std::vector<double>& start, const QuadraticRun& how) {
    const NlpResult r = runIpoptQuadratic(ctx, e, start, settings, how);
    out.iterations += r.iterations;
    const bool point = r.x.size() == start.size();
    const bool multipliers = r.lambda.size() == static_cast<std::size_t>(e.nrows);
    QpPoint interior;
    interior.x = r.x;
    interior.y.assign(static_cast<std::size_t>(e.nrows), 0.0);
    // Ipopt's Lagrangian is f + lambda'g: a row's dual is -lambda.
    if (multipliers) {
      std::transform(r.lambda.begin(), r.lambda.end(), interior.y.begin(), std::negate<>());
    }
    if (point) completeReducedCosts(e, interior);
    iterationLimit = r.stopStatus == XPRS_STOP_ITERLIMIT;
    if (r.solveStatus == XPRS_SOLVESTATUS_STOPPED && !iterationLimit) {
      out.status = r.stopStatus == XPRS_STOP_TIMELIMIT ? 3 : 5;
      out.secondary = r.stopStatus == XPRS_STOP_TIMELIMIT ? 9 : 0;
      if (point) out.solved = holding(fresh, e, interior, out.status);
      return true;
    }
    if (iterationLimit && point) out.solved = holding(fresh, e, interior, 3);
    if (!point || !multipliers) return false;
    if (alongRay(e, interior.x)) {
      why = "its iterates ran out along a ray";
      return false;
    }
    const auto stop = [&] { return pollStop(ctx) != XPRS_STOP_NONE; };
    if (std::optional<QpPoint> polished =
            polishOnActiveSet(e, interior, settings.feasTol, optTol, stop)) {
      out.status = 0;
      out.solved = holding(fresh, e, *polished, 0);
      return true;
    }
    const QpMeasure measure = measureQpPoint(e, interior);
    if (qpOptimal(measure, settings.feasTol, optTol)) {
      out.status = 0;
      out.solved = holding(fresh, e, interior, 0);
      return true;
    }
    why = text("its best point leaves a duality gap of ", measure.gap, " at the objective ",
               measure.objective);
    return false;
  };
  QuadraticRun how;
  how.iterationLimit = std::max(1, intControl(rec, XPRS_BARITERLIMIT));
  std::vector<double> start(static_cast<std::size_t>(e.ncols), 0.0);
  for (std::size_t j = 0; j < start.size(); ++j) start[j] = std::clamp(0.0, e.colLb[j], e.colUb[j]);
  if (attempt(start, how)) return out;
  // No optimum: two linear programs tell whether the model has a point and an objective bounded
  // below.
  const QpShapeResult shape = shapeOfQuadratic(e, setup, tol);
  if (std::optional<LpOutcome> decided = decidedByShape(shape)) {
    decided->iterations += out.iterations;
    return std::move(*decided);
  }
  // It has both: Ipopt's own method, with its safeguards, from the point found.
  ctx.message(text("The predictor-corrector found no optimum (", why,
                   "): the interior point runs again from a feasible point"),
              XPRS_MSG_INFO);
  how.mehrotra = false;
  if (attempt(shape.point, how)) return out;
  if (iterationLimit) {
    out.status = 3;
    return out;
  }
  ctx.message(text("The quadratic engine found no optimum: ", why), XPRS_MSG_INFO);
  out.solved.reset();
  out.status = 4;
  return out;
}

}  // namespace xprs::standin
