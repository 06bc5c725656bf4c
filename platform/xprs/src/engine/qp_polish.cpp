#include "engine/qp_polish.hpp"

#include <Eigen/SparseCholesky>
#include <algorithm>
#include <cmath>
#include <coin/CoinFinite.hpp>
#include <cstddef>
#include <limits>

namespace xprs::standin {

namespace {

using Index = std::size_t;

// Where a column or row stands in the active set: off its bounds, or held at one of them.
enum class Side : unsigned char { Off, Lower, Upper };

bool finite(double bound) { return std::fabs(bound) < COIN_DBL_MAX; }

// The side a bound pair is held at, for a value v with multiplier m (positive: lower side).
// An interior point leaves the slack s and the multiplier with s m near zero; the one that is
// larger names the side.
Side sideOf(double v, double m, double lo, double up) {
  if (lo == up) return Side::Lower;
  if (finite(lo) && m > 0 && m > v - lo) return Side::Lower;
  if (finite(up) && m < 0 && -m > up - v) return Side::Upper;
  return Side::Off;
}

// The equality-constrained problem on one active set: the free columns F and the held rows R,
// with the held columns at their bounds. Its optimality conditions form the symmetric system
//
//   [ Q_FF  A_RF' ] [ x_F ]   [ -c_F - Q_FX x_X ]
//   [ A_RF   0    ] [  w  ] = [  b_R - A_RX x_X ]     (y_R = -w)
//
// solved after a symmetric scaling to entries of at most 1, with a small regularisation that
// makes it quasi-definite (so an LDL' factorization needs no pivoting), and refined against the
// exact system.
class ActiveSetSystem {
 public:
  ActiveSetSystem(const EngineModel& e, const std::vector<Side>& col, const std::vector<Side>& row)
      : e_(e), col_(col), row_(row) {}

  // Solves the system from the guess p, exactly where it is well posed; false when it has no
  // finite solution.
  bool solve(QpPoint& p) {
    number();
    assemble(p.x);
    if (!factorize()) return false;
    Eigen::VectorXd z(static_cast<Eigen::Index>(size_));
    for (Index j = 0; j < static_cast<Index>(e_.ncols); ++j) {
      if (colPos_[j] != kNone) z[pos(colPos_[j])] = p.x[j] / scale_[colPos_[j]];
    }
    for (Index i = 0; i < static_cast<Index>(e_.nrows); ++i) {
      if (rowPos_[i] != kNone) z[pos(rowPos_[i])] = -p.y[i] / scale_[rowPos_[i]];
    }
    if (!refine(z)) return false;
    for (Index j = 0; j < static_cast<Index>(e_.ncols); ++j) {
      if (colPos_[j] != kNone) {
        p.x[j] = z[pos(colPos_[j])] * scale_[colPos_[j]];
      } else {
        p.x[j] = col_[j] == Side::Upper ? e_.colUb[j] : e_.colLb[j];
      }
    }
    for (Index i = 0; i < static_cast<Index>(e_.nrows); ++i) {
      p.y[i] = rowPos_[i] != kNone ? -z[pos(rowPos_[i])] * scale_[rowPos_[i]] : 0.0;
    }
    return true;
  }

 private:
  static constexpr Index kNone = static_cast<Index>(-1);
  // Relative to the scaled entries (at most 1): small enough that refinement converges in a few
  // steps, large enough that every pivot stays clear of zero.
  static constexpr double kRegularisation = 1e-8;
  static constexpr int kRefinements = 30;

  static Eigen::Index pos(Index k) { return static_cast<Eigen::Index>(k); }

  void number() {
    colPos_.assign(static_cast<Index>(e_.ncols), kNone);
    rowPos_.assign(static_cast<Index>(e_.nrows), kNone);
    size_ = 0;
    for (Index j = 0; j < colPos_.size(); ++j) {
      if (col_[j] == Side::Off) colPos_[j] = size_++;
    }
    free_ = size_;
    for (Index i = 0; i < rowPos_.size(); ++i) {
      if (row_[i] != Side::Off) rowPos_[i] = size_++;
    }
  }

  void assemble(const std::vector<double>& x) {
    std::vector<double> held(x.size());
    for (Index j = 0; j < held.size(); ++j) {
      held[j] = col_[j] == Side::Off ? 0.0 : col_[j] == Side::Upper ? e_.colUb[j] : e_.colLb[j];
    }
    rhs_.assign(size_, 0.0);
    entries_.clear();
    for (Index j = 0; j < colPos_.size(); ++j) {
      if (colPos_[j] != kNone) rhs_[colPos_[j]] = -e_.obj[j];
    }
    for (Index i = 0; i < rowPos_.size(); ++i) {
      if (rowPos_[i] != kNone)
        rhs_[rowPos_[i]] = row_[i] == Side::Upper ? e_.rowUb[i] : e_.rowLb[i];
    }
    forEachHessianEntry(e_, [&](Index i, Index j, double q) {
      const Index a = colPos_[i];
      const Index b = colPos_[j];
      if (a != kNone && b != kNone) {
        entries_.push_back({std::max(a, b), std::min(a, b), q});
      } else {
        if (a != kNone) rhs_[a] -= q * held[j];
        if (b != kNone && i != j) rhs_[b] -= q * held[i];
      }
    });
    forEachMatrixEntry(e_, [&](Index i, Index j, double v) {
      if (rowPos_[i] == kNone) return;
      if (colPos_[j] != kNone) {
        entries_.push_back({rowPos_[i], colPos_[j], v});
      } else {
        rhs_[rowPos_[i]] -= v * held[j];
      }
    });
    // One pass of symmetric equilibration: every row and column of the scaled system has its
    // largest entry at 1.
    std::vector<double> largest(size_, 0.0);
    for (const Entry& t : entries_) {
      largest[t.row] = std::max(largest[t.row], std::fabs(t.value));
      largest[t.col] = std::max(largest[t.col], std::fabs(t.value));
    }
    scale_.resize(size_);
    for (Index k = 0; k < size_; ++k) scale_[k] = largest[k] > 0 ? 1 / std::sqrt(largest[k]) : 1.0;
  }

  bool factorize() {
    std::vector<Eigen::Triplet<double>> triplets;
    triplets.reserve(entries_.size() + size_);
    for (const Entry& t : entries_) {
      triplets.emplace_back(pos(t.row), pos(t.col), t.value * scale_[t.row] * scale_[t.col]);
    }
    exact_.resize(pos(size_), pos(size_));
    exact_.setFromTriplets(triplets.begin(), triplets.end());
    for (Index k = 0; k < size_; ++k) {
      triplets.emplace_back(pos(k), pos(k), k < free_ ? kRegularisation : -kRegularisation);
    }
    Eigen::SparseMatrix<double> regularised(pos(size_), pos(size_));
    regularised.setFromTriplets(triplets.begin(), triplets.end());
    factor_.compute(regularised);
    return factor_.info() == Eigen::Success;
  }

  // Iterative refinement of the scaled system from the guess z: each step solves the
  // regularised system for the exact system's residual, until the residual reaches the rounding
  // of the system's terms or stops falling. On a nearly singular system it stops falling early,
  // and the regularised solution stands: close to the guess, and solving the system as nearly as
  // its data allows. False when the residual is not finite.
  bool refine(Eigen::VectorXd& z) {
    Eigen::VectorXd b(pos(size_));
    for (Index k = 0; k < size_; ++k) b[pos(k)] = rhs_[k] * scale_[k];
    double last = std::numeric_limits<double>::infinity();
    Eigen::VectorXd best = z;
    for (int step = 0; step < kRefinements; ++step) {
      const Eigen::VectorXd r = b - exact_.selfadjointView<Eigen::Lower>() * z;
      const double residual = r.lpNorm<Eigen::Infinity>();
      if (!std::isfinite(residual)) return false;
      const double size = std::max(1.0, b.lpNorm<Eigen::Infinity>() + z.lpNorm<Eigen::Infinity>());
      if (residual > 0.5 * last) {
        // Rounding or a near singularity has the last step: the one before stands.
        z = best;
        return true;
      }
      if (residual <= 1e-15 * size) return true;
      last = residual;
      best = z;
      z += factor_.solve(r);
    }
    return std::isfinite(z.lpNorm<Eigen::Infinity>());
  }

  struct Entry {
    Index row, col;  // row >= col
    double value;
  };

  const EngineModel& e_;
  const std::vector<Side>& col_;
  const std::vector<Side>& row_;
  std::vector<Index> colPos_, rowPos_;
  Index size_ = 0;
  Index free_ = 0;
  std::vector<Entry> entries_;
  std::vector<double> rhs_, scale_;
  Eigen::SparseMatrix<double> exact_;
  Eigen::SimplicialLDLT<Eigen::SparseMatrix<double>, Eigen::Lower> factor_;
};

// Moves the active set toward the one the point p (solved on it) shows: a free column or an
// inactive row outside its bounds is held at the bound it passes, a held one whose multiplier
// has the wrong sign is let go. True when anything changed.
bool correct(const EngineModel& e, const QpPoint& p, const std::vector<double>& act, double feasTol,
             double optTol, std::vector<Side>& col, std::vector<Side>& row) {
  bool changed = false;
  auto past = [&](double v, double bound) {
    return std::fabs(v - bound) > feasTol * std::max(1.0, std::fabs(bound));
  };
  auto update = [&](Side& side, double v, double m, double lo, double up) {
    if (lo == up) return;
    Side next = side;
    if (side == Side::Off) {
      if (finite(lo) && v < lo && past(v, lo)) next = Side::Lower;
      if (finite(up) && v > up && past(v, up)) next = Side::Upper;
    } else if ((side == Side::Lower && m < -optTol) || (side == Side::Upper && m > optTol)) {
      next = Side::Off;
    }
    changed = changed || next != side;
    side = next;
  };
  for (Index j = 0; j < col.size(); ++j) update(col[j], p.x[j], p.d[j], e.colLb[j], e.colUb[j]);
  for (Index i = 0; i < row.size(); ++i) update(row[i], act[i], p.y[i], e.rowLb[i], e.rowUb[i]);
  return changed;
}

}  // namespace

void completeReducedCosts(const EngineModel& e, QpPoint& p) {
  p.d = gradientOf(e, p.x.data());
  forEachMatrixEntry(e, [&](Index i, Index j, double a) { p.d[j] -= a * p.y[i]; });
}

double gradientScale(const EngineModel& e, const std::vector<double>& x) {
  double scale = 1.0;
  for (double g : gradientOf(e, x.data())) scale = std::max(scale, std::fabs(g));
  return scale;
}

std::optional<QpPoint> polishOnActiveSet(const EngineModel& e, const QpPoint& p, double feasTol,
                                         double optTol, const std::function<bool()>& stop) {
  constexpr int kRounds = 25;
  std::vector<Side> col(static_cast<Index>(e.ncols));
  std::vector<Side> row(static_cast<Index>(e.nrows));
  const std::vector<double> act = activityOf(e, p.x.data());
  for (Index j = 0; j < col.size(); ++j) col[j] = sideOf(p.x[j], p.d[j], e.colLb[j], e.colUb[j]);
  for (Index i = 0; i < row.size(); ++i) row[i] = sideOf(act[i], p.y[i], e.rowLb[i], e.rowUb[i]);
  QpPoint q = p;
  for (int round = 0; round < kRounds && !stop(); ++round) {
    ActiveSetSystem system(e, col, row);
    if (!system.solve(q)) return std::nullopt;
    completeReducedCosts(e, q);
    const double dualTol = optTol * gradientScale(e, q.x);
    if (!correct(e, q, activityOf(e, q.x.data()), feasTol, dualTol, col, row)) return q;
  }
  return std::nullopt;
}

}  // namespace xprs::standin
