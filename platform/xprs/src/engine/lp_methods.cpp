#include "engine/lp_methods.hpp"

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <coin/ClpSolve.hpp>
#include <coin/CoinFinite.hpp>
#include <utility>
#include <vector>

#include "engine/basis_map.hpp"
#include "engine/clp_settings.hpp"

namespace xprs::standin {

namespace {

// Matrix entries from which a model counts as large for giving freed memory back.
constexpr int kLargeModelEntries = 100000;

LpOutcome outcomeOf(std::unique_ptr<ClpSimplex> clp, int algorithm, int iterations = 0) {
  LpOutcome out;
  out.endedAs(*clp);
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
void runBarrier(const RunSettings& settings, ClpSimplex& clp) {
  clp.setMaximumIterations(std::clamp(settings.barIterLimit, 0, 999));
  clp.setLogLevel(0);
  clp.barrier(settings.crossover);
}

// True when one factorization of the barrier would take longer than the time left.
bool barrierTooSlow(RunContext& ctx, ClpSimplex& clp) {
  const double left = timeLeft(ctx);
  return left > 0 && factorSeconds(clp) > left;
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
  runBarrier(ctx.settings(), *clp);
  if (stopped(clpOutcome(*clp)) || interiorAnswerHolds(*clp, e, tol)) {
    return outcomeOf(std::move(clp), XPRS_ALG_BARRIER);
  }
  ctx.message("The barrier found no answer that holds: the dual simplex solves the model",
              XPRS_MSG_INFO);
  return solveDual(fresh, clp->numberIterations());
}

}  // namespace xprs::standin
