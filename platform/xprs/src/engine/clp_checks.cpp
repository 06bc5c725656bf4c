/*
 * Wraps Clp to load an engine model or its linear part, estimate the time of a factorization, and
 * check Clp's answers against the model's bounds. When dual simplex reports infeasible,
 * recheckInfeasible solves again with a zero objective from a slack basis. If that finds a point,
 * it resumes primal simplex from it in the caller's program. recheckOptimal re-solves from a slack
 * basis when reduced costs contradict an optimal verdict. findLinearPoint chains these steps to
 * look for a point that meets the constraints.
 */
#include "engine/clp_checks.hpp"

#include <algorithm>
#include <cmath>
#include <coin/ClpCholeskyBase.hpp>
#include <coin/ClpEventHandler.hpp>
#include <coin/ClpInterior.hpp>
#include <coin/CoinFinite.hpp>
#include <cstddef>
#include <utility>

#include "engine/clp_settings.hpp"
#include "engine/coin_status.hpp"

namespace xprs::standin {

namespace {

// Floating-point operations per second assumed for a dense factorization.
constexpr double kFactorRate = 5e9;

// NaN never lies within. Each side is tested only when finite by Coin's measure, with a tolerance
// relative to the bound: with lo 200 and tol 1e-6, v is accepted down to 199.9998.
bool within(double v, double lo, double up, double tol) {
  if (std::isnan(v)) return false;
  if (lo > -COIN_DBL_MAX && v < lo - tol * std::max(1.0, std::fabs(lo))) return false;
  if (up < COIN_DBL_MAX && v > up + tol * std::max(1.0, std::fabs(up))) return false;
  return true;
}

// True when the point of clp lies within its column bounds and its rows' ranges.
bool pointHolds(const ClpSimplex& clp, double tol) {
  const double* x = clp.getColSolution();
  const double* act = clp.getRowActivity();
  for (int j = 0; j < clp.getNumCols(); ++j) {
    if (!within(x[j], clp.getColLower()[j], clp.getColUpper()[j], tol)) return false;
  }
  for (int i = 0; i < clp.getNumRows(); ++i) {
    if (!within(act[i], clp.getRowLower()[i], clp.getRowUpper()[i], tol)) return false;
  }
  return true;
}

}  // namespace

// Builds column-major arrays in which start[j] to start[j+1] indexes column j's entries. Columns
// {{(0,2)}, {}, {(1,3)}} give start {0, 1, 1, 2}.
void LinearProgram::load(ClpSimplex& clp) const {
  std::vector<int> start{0};
  std::vector<int> index;
  std::vector<double> value;
  for (const auto& column : columns) {
    for (const auto& [row, v] : column) {
      index.push_back(row);
      value.push_back(v);
    }
    start.push_back(static_cast<int>(index.size()));
  }
  clp.loadProblem(static_cast<int>(columns.size()), static_cast<int>(rowLb.size()), start.data(),
                  index.data(), value.data(), colLb.data(), colUb.data(), obj.data(), rowLb.data(),
                  rowUb.data());
}

// Copies the constraints and bounds but zeroes the objective, so a solve only looks for a feasible
// point. Assumes start holds ncols + 1 offsets.
LinearProgram linearPart(const EngineModel& e) {
  LinearProgram lp;
  const auto n = static_cast<std::size_t>(e.ncols);
  lp.columns.resize(n);
  for (std::size_t j = 0; j < n; ++j) {
    for (auto k = static_cast<std::size_t>(e.start[j]);
         k < static_cast<std::size_t>(e.start[j + 1]); ++k) {
      lp.columns[j].emplace_back(e.index[k], e.value[k]);
    }
  }
  lp.colLb = e.colLb;
  lp.colUb = e.colUb;
  lp.obj.assign(n, 0.0);
  lp.rowLb = e.rowLb;
  lp.rowUb = e.rowUb;
  return lp;
}

void loadModel(ClpSimplex& clp, const EngineModel& e, bool quadratic) {
  clp.loadProblem(e.ncols, e.nrows, e.start.data(), e.index.data(), e.value.data(), e.colLb.data(),
                  e.colUb.data(), e.obj.data(), e.rowLb.data(), e.rowUb.data());
  // An empty Hessian would still make Clp treat the model as quadratic.
  if (quadratic && !e.qValue.empty()) {
    clp.loadQuadraticObjective(e.ncols, e.qStart.data(), e.qIndex.data(), e.qValue.data());
  }
  clp.setOptimizationDirection(e.sense);
}

// True only when every column has two finite bounds and every row has at least one coefficient.
// One free column or one empty row gives false.
bool barrierShaped(const EngineModel& e) {
  for (std::size_t j = 0; j < static_cast<std::size_t>(e.ncols); ++j) {
    if (e.colLb[j] <= -COIN_DBL_MAX || e.colUb[j] >= COIN_DBL_MAX) return false;
  }
  std::vector<char> used(static_cast<std::size_t>(e.nrows), 0);
  for (int row : e.index) used[static_cast<std::size_t>(row)] = 1;
  return std::find(used.begin(), used.end(), 0) == used.end();
}

// Estimates the time from the size of the symbolic Cholesky: twice its entries, raised to 1.5,
// divided by 3, at kFactorRate. A size of 1e6 gives about 0.19 seconds; a failed ordering or
// symbolic step gives 0.
double factorSeconds(ClpSimplex& clp) {
  ClpInterior interior;
  interior.borrowModel(clp);
  // The borrowed handler points at a simplex model; the interior model is none.
  interior.eventHandler()->setSimplex(nullptr);
  auto* cholesky = new ClpCholeskyBase();
  interior.setCholesky(cholesky);
  // The symbolic factorization prints its size to standard output unless the log is off.
  const int logLevel = interior.logLevel();
  interior.setLogLevel(0);
  double seconds = 0.0;
  if (cholesky->order(&interior) == 0 && cholesky->symbolic() == 0) {
    const double entries = 2.0 * static_cast<double>(cholesky->size());
    seconds = std::pow(entries, 1.5) / 3.0 / kFactorRate;
  }
  // Restores the caller's log level before the model goes back to clp.
  interior.setLogLevel(logLevel);
  interior.returnModel(clp);
  return seconds;
}

// Accepts only an optimal answer whose objective is below 1e15 in size; a NaN objective fails the
// negated comparison. The point must also lie within the engine model's own bounds and ranges,
// rather than the ones Clp holds.
bool interiorAnswerHolds(const ClpSimplex& clp, const EngineModel& e, double tol) {
  if (clpOutcome(clp) != ClpOutcome::Optimal || !(std::fabs(clp.objectiveValue()) < 1e15)) {
    return false;
  }
  const double* x = clp.getColSolution();
  const double* act = clp.getRowActivity();
  for (std::size_t j = 0; j < static_cast<std::size_t>(e.ncols); ++j) {
    if (!within(x[j], e.colLb[j], e.colUb[j], tol)) return false;
  }
  for (std::size_t i = 0; i < static_cast<std::size_t>(e.nrows); ++i) {
    if (!within(act[i], e.rowLb[i], e.rowUb[i], tol)) return false;
  }
  return true;
}

void recheckInfeasible(ClpSimplex& clp, double tol) {
  // Works on a copy, so a failed attempt leaves clp's status and solution as they were.
  ClpSimplex probe(clp);
  const int n = probe.getNumCols();
  const std::vector<double> objective(probe.getObjCoefficients(), probe.getObjCoefficients() + n);
  for (int j = 0; j < n; ++j) probe.setObjectiveCoefficient(j, 0.0);
  // A slack start discards the basis that produced the infeasible verdict.
  probe.allSlackBasis(true);
  tuneSimplex(probe);
  probe.primal();
  // clp is left unchanged unless the zero-objective solve is optimal and its point holds within
  // tol.
  if (clpOutcome(probe) != ClpOutcome::Optimal || !pointHolds(probe, tol)) return;
  // Counts both the first solve and the probe; the resumed solve's iterations are added below.
  const int iterations = clp.numberIterations() + probe.numberIterations();
  // The basis of the point found is primal feasible: the primal simplex goes on from it with the
  // objective, in the program the caller holds.
  std::copy(probe.statusArray(), probe.statusArray() + n + probe.getNumRows(), clp.statusArray());
  std::copy(probe.primalColumnSolution(), probe.primalColumnSolution() + n,
            clp.primalColumnSolution());
  clp.primal(0, 0);
  clp.setNumberIterations(iterations + clp.numberIterations());
}

// Checks for a column whose reduced cost, taken in the minimising direction, could still improve
// it away from a bound. In that case it re-solves with primal simplex from a slack basis and
// returns true.
bool recheckOptimal(ClpSimplex& clp) {
  if (clpOutcome(clp) != ClpOutcome::Optimal) return false;
  // Ten times the dual tolerance of each column's cost; Clp itself does not count free columns.
  const double tol = clp.dualTolerance() * 10;
  const double* dj = clp.dualColumnSolution();
  const double* x = clp.primalColumnSolution();
  const double* lo = clp.columnLower();
  const double* up = clp.columnUpper();
  const double* c = clp.objective();
  bool infeasible = false;
  for (int j = 0; j < clp.getNumCols() && !infeasible; ++j) {
    const double d = clp.optimizationDirection() * dj[j];
    const double slack = 1e-9 * std::max(1.0, std::fabs(x[j]));
    const double size = tol * std::max(1.0, std::fabs(c[j]));
    // For example, with c 0 and tol 1e-6, d of -0.5 is below -1e-6. If x is more than the slack
    // below up, that column still lowers the objective by rising.
    infeasible = (d < -size && x[j] < up[j] - slack) || (d > size && x[j] > lo[j] + slack);
  }
  if (!infeasible) return false;
  clp.allSlackBasis(true);
  tuneSimplex(clp);
  clp.primal();
  return true;
}

// Returns Found with the point, or None when infeasibility remains after the recheck. Otherwise,
// such as when Clp stops without an optimal point or the point misses tol, the verdict keeps its
// default.
LinearPoint findLinearPoint(const EngineModel& e, double tol, CoinMessageHandler& log) {
  ClpSimplex clp;
  clp.passInMessageHandler(&log);
  linearPart(e).load(clp);
  tuneSimplex(clp);
  // Dual simplex runs first, and an infeasible verdict from it is rechecked before being reported.
  clp.dual();
  if (clpOutcome(clp) == ClpOutcome::Infeasible) recheckInfeasible(clp, tol);
  LinearPoint found;
  if (clpOutcome(clp) == ClpOutcome::Infeasible) {
    found.verdict = LinearPoint::Verdict::None;
  } else if (clpOutcome(clp) == ClpOutcome::Optimal && pointHolds(clp, tol)) {
    found.verdict = LinearPoint::Verdict::Found;
    found.x.assign(clp.getColSolution(), clp.getColSolution() + e.ncols);
  }
  return found;
}

}  // namespace xprs::standin
