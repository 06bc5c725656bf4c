/*
 * Checks a model before it is solved and tightens it in place. provenInfeasible rounds integer
 * bounds, closes crossed bounds that lie within tolerance, and returns a message for the first
 * column, row, or row activity range that cannot be met; it returns an empty string when nothing
 * is proven. Callers are left with e's tightened bounds. matrixShape scales the quadratic
 * objective and tests whether it is semi-definite by sparse Cholesky factoring with a diagonal
 * shift. checkConvexObjective turns that shape into an info message or a failure.
 */
#include "engine/precheck.hpp"

#include <Eigen/SparseCholesky>
#include <algorithm>
#include <cmath>
#include <coin/CoinFinite.hpp>
#include <cstddef>
#include <map>
#include <utility>
#include <vector>

#include "validate.hpp"

namespace xprs::standin {

namespace {

// An engine value as the user knows it: the engine's infinities read as ±1e20.
double shown(double v) {
  if (v >= COIN_DBL_MAX) return XPRS_PLUSINFINITY;
  if (v <= -COIN_DBL_MAX) return XPRS_MINUSINFINITY;
  return v;
}

bool isIntegerType(char t) { return t == 'I' || t == 'B'; }

// Slack allowed when comparing against a bound: tol, relative to the bound's size.
double allowance(double bound, double tol) { return tol * std::max(1.0, std::fabs(bound)); }

// What the activity of each row can reach within the column bounds; an infinite contribution
// is counted apart, so that the finite part stays exact.
struct Reach {
  double lo = 0.0;
  double hi = 0.0;
  // Once a flag is set, the matching sum holds only the finite terms and bounds nothing by itself.
  bool loInfinite = false;
  bool hiInfinite = false;
};

std::vector<Reach> reachOf(const EngineModel& e) {
  std::vector<Reach> reach(static_cast<std::size_t>(e.nrows));
  for (std::size_t j = 0; j < static_cast<std::size_t>(e.ncols); ++j) {
    const double lb = e.colLb[j];
    const double ub = e.colUb[j];
    for (auto k = static_cast<std::size_t>(e.start[j]);
         k < static_cast<std::size_t>(e.start[j + 1]); ++k) {
      Reach& r = reach[static_cast<std::size_t>(e.index[k])];
      const double a = e.value[k];
      // A positive coefficient is lowest at the column's lower bound and a negative one at its
      // upper bound. For example, a = -2 with bounds [1, 3] adds -6 to lo and -2 to hi.
      const double low = a > 0 ? lb : ub;
      const double high = a > 0 ? ub : lb;
      if (std::fabs(low) >= COIN_DBL_MAX) {
        r.loInfinite = true;
      } else {
        r.lo += a * low;
      }
      if (std::fabs(high) >= COIN_DBL_MAX) {
        r.hiInfinite = true;
      } else {
        r.hi += a * high;
      }
    }
  }
  return reach;
}

}  // namespace

std::string provenInfeasible(EngineModel& e, const ModelRecord& m, bool mip, double tol,
                             double intTol) {
  for (std::size_t j = 0; j < static_cast<std::size_t>(e.ncols); ++j) {
    double& lb = e.colLb[j];
    double& ub = e.colUb[j];
    const char t = m.colType[j];
    // Semi-integer ('R') columns have only their upper bound rounded here. With intTol 1e-6, an
    // upper bound of 4.9999999 becomes floor(5.0000009) = 5, and 4.5 becomes 4.
    if (mip && (isIntegerType(t) || t == 'R') && ub < COIN_DBL_MAX) {
      ub = std::floor(ub + intTol);
    }
    if (mip && isIntegerType(t)) {
      if (lb > -COIN_DBL_MAX) lb = std::ceil(lb - intTol);
      // Bounds [2.3, 2.7] round to [3, 2], which holds no integer.
      if (lb > ub) {
        return text("integer column ", j, " has no integer value within its bounds [", m.colLb[j],
                    ", ", m.colUb[j], "]");
      }
    }
    // The allowance scales with the bound. With lb = 1000, ub = 999.9995 and tol 1e-6 the
    // allowance is 1e-3, so the column passes and is closed to the point 1000 below.
    if (lb >= COIN_DBL_MAX || ub <= -COIN_DBL_MAX || lb - ub > allowance(lb, tol)) {
      return text("column ", j, " has no value within its bounds [", m.colLb[j], ", ", m.colUb[j],
                  "]");
    }
    // Crossed bounds that lie within the allowance become a single point, so later steps see an
    // ordered interval.
    ub = std::max(lb, ub);
  }
  for (std::size_t i = 0; i < static_cast<std::size_t>(e.nrows); ++i) {
    const double lo = e.rowLb[i];
    const double up = e.rowUb[i];
    if (lo >= COIN_DBL_MAX || up <= -COIN_DBL_MAX || lo - up > allowance(lo, tol)) {
      return text("row ", i, " has no value within its range [", shown(lo), ", ", shown(up), "]");
    }
    e.rowUb[i] = std::max(lo, up);
  }
  // Reach is computed after the rounding above, so integer columns contribute their rounded
  // bounds.
  const std::vector<Reach> reach = reachOf(e);
  for (std::size_t i = 0; i < reach.size(); ++i) {
    const Reach& r = reach[i];
    const double lo = e.rowLb[i];
    const double up = e.rowUb[i];
    // A row is proven infeasible only when its finite reach misses the range; any infinite
    // contribution on that side proves nothing.
    const bool belowRange = lo > -COIN_DBL_MAX && !r.hiInfinite && r.hi < lo - allowance(lo, tol);
    const bool aboveRange = up < COIN_DBL_MAX && !r.loInfinite && r.lo > up + allowance(up, tol);
    if (belowRange || aboveRange) {
      return text("row ", i, " cannot reach its range [", shown(lo), ", ", shown(up),
                  "] within the column bounds (its activity lies within [",
                  r.loInfinite ? XPRS_MINUSINFINITY : r.lo, ", ",
                  r.hiInfinite ? XPRS_PLUSINFINITY : r.hi, "])");
    }
  }
  // An empty result means no infeasibility was proven, not that the model is feasible.
  return {};
}

HessianShape matrixShape(const std::map<std::pair<int, int>, double>& q, int sign) {
  // The columns the matrix holds, numbered from 0.
  std::vector<int> cols;
  for (const auto& [key, v] : q) {
    cols.push_back(key.first);
    cols.push_back(key.second);
  }
  std::sort(cols.begin(), cols.end());
  cols.erase(std::unique(cols.begin(), cols.end()), cols.end());
  // Maps a column to its dense index by binary search in the sorted, deduplicated list.
  auto pos = [&](int c) {
    return static_cast<int>(std::lower_bound(cols.begin(), cols.end(), c) - cols.begin());
  };
  const auto n = static_cast<int>(cols.size());
  // D^-1/2 H D^-1/2 with D the largest magnitude of each row: |h_ij| <= sqrt(d_i d_j), so every
  // entry is at most 1 and a huge entry cannot make a negative curvature beside it look small.
  std::vector<double> rowMax(cols.size(), 0.0);
  for (const auto& [key, v] : q) {
    const auto i = static_cast<std::size_t>(pos(key.first));
    const auto j = static_cast<std::size_t>(pos(key.second));
    rowMax[i] = std::max(rowMax[i], std::fabs(v));
    rowMax[j] = std::max(rowMax[j], std::fabs(v));
  }
  std::vector<Eigen::Triplet<double>> lower;
  lower.reserve(q.size() + cols.size());
  for (const auto& [key, v] : q) {
    // A zero entry (terms that cancel) curves nothing.
    if (v == 0.0) continue;
    int i = pos(key.first);
    int j = pos(key.second);
    // The factorisation reads only the lower triangle. If q holds both (i, j) and (j, i),
    // setFromTriplets sums them into one entry.
    if (i < j) std::swap(i, j);
    // Both rowMax values are nonzero here because v is nonzero. With sign -1 every entry flips, so
    // the same test checks negative semi-definiteness.
    const double scaled = sign * v / std::sqrt(rowMax[static_cast<std::size_t>(i)]) /
                          std::sqrt(rowMax[static_cast<std::size_t>(j)]);
    lower.emplace_back(i, j, scaled);
  }
  const std::size_t entries = lower.size();
  // H + shift I is positive definite exactly when every eigenvalue of H exceeds -shift.
  auto positiveDefiniteWith = [&](double shift) {
    // Drops the diagonal added by the previous call, so each call tests only its own shift.
    lower.resize(entries);
    for (int k = 0; k < n; ++k) lower.emplace_back(k, k, shift);
    Eigen::SparseMatrix<double> h(n, n);
    h.setFromTriplets(lower.begin(), lower.end());
    Eigen::SimplicialLLT<Eigen::SparseMatrix<double>, Eigen::Lower> factor(h);
    return factor.info() == Eigen::Success;
  };
  // The first shift under which the factorisation succeeds decides the shape.
  if (positiveDefiniteWith(kSemiDefiniteShift)) return HessianShape::SemiDefinite;
  if (positiveDefiniteWith(kRoundingShift)) return HessianShape::SemiDefiniteWithinRounding;
  return HessianShape::Indefinite;
}

HessianShape hessianShape(const ModelRecord& m) { return matrixShape(m.objQ, m.sense); }

void checkConvexObjective(RunContext& ctx, RunRecord& run, const ModelRecord& m) {
  const char* shape = m.sense == 1 ? "positive" : "negative";
  switch (hessianShape(m)) {
    case HessianShape::SemiDefinite:
      return;
    case HessianShape::SemiDefiniteWithinRounding:
      ctx.message(
          text("The objective Hessian is ", shape,
               " semi-definite only within the rounding of its data (eigenvalues down to -",
               kRoundingShift, " of its entries scaled to at most 1): it is solved as convex"),
          XPRS_MSG_INFO);
      return;
    case HessianShape::Indefinite:
      // The status is set before fail, so the run already records the objective as nonconvex.
      run.lpStatus = XPRS_LP_NONCONVEX;
      fail("the objective Hessian is not ", shape, " semi-definite");
  }
}

}  // namespace xprs::standin
