#include "nlp/convex_program.hpp"

#include <algorithm>
#include <cmath>
#include <coin/ClpSimplex.hpp>
#include <coin/CoinFinite.hpp>
#include <cstddef>
#include <memory>
#include <optional>

#include "engine/clp_checks.hpp"
#include "engine/clp_settings.hpp"
#include "engine/coin_log.hpp"
#include "engine/coin_status.hpp"
#include "engine/convex_qp.hpp"
#include "engine/precheck.hpp"
#include "engine/qp_polish.hpp"

namespace xprs::standin {

namespace {

using Index = std::size_t;
using RowMatrix = ConvexProof::RowMatrix;

// Rounds of the polish of an optimum, and of tangent cuts (more while a run's time limit lasts).
constexpr int kPolishRounds = 5;
constexpr int kCutRounds = 50;
// A model is infeasible when every point of its linear rows and bounds passes some quadratic row
// by more than this many times the reporting tolerance of the row.
constexpr double kMargin = 2.0;
// Beyond this a point is far out along a ray (as the convex QP path takes it).
constexpr double kFarOut = 1e8;

bool finite(double bound) { return std::fabs(bound) < COIN_DBL_MAX; }

// The quadratic part of every row that has one, merged: Q_ij = Q_ji = v for each triplet.
std::map<int, RowMatrix> rowMatrices(const ModelRecord& m) {
  std::map<int, RowMatrix> rows;
  for (Index k = 0; k < m.qVal.size(); ++k) {
    const int a = std::min(m.qCol1[k], m.qCol2[k]);
    const int b = std::max(m.qCol1[k], m.qCol2[k]);
    rows[m.qRow[k]][{a, b}] += m.qVal[k];
  }
  return rows;
}

// Calls fn(i, j, v) for both entries Q_ij and Q_ji of each off-diagonal entry of q, once for a
// diagonal one.
template <class Fn>
void forEachEntry(const RowMatrix& q, Fn&& fn) {
  for (const auto& [key, v] : q) {
    fn(key.first, key.second, v);
    if (key.first != key.second) fn(key.second, key.first, v);
  }
}

// x'Qx and its gradient 2Qx.
double quadraticAt(const RowMatrix& q, const std::vector<double>& x, std::vector<double>* grad) {
  double value = 0.0;
  forEachEntry(q, [&](int i, int j, double v) {
    const auto a = static_cast<Index>(i);
    const auto b = static_cast<Index>(j);
    value += v * x[a] * x[b];
    if (grad) (*grad)[a] += 2 * v * x[b];
  });
  return value;
}

// A row of a linear program, by column.
using SparseRow = std::vector<std::pair<int, double>>;

// Moves the nonzero entries of the dense vector grad at the columns of q and of extra to out, as
// (column, value), and leaves grad zero there.
void takeGradient(const RowMatrix& q, const SparseRow& extra, std::vector<double>& grad,
                  SparseRow& out) {
  const auto take = [&](int j) {
    double& g = grad[static_cast<Index>(j)];
    if (g != 0.0) out.emplace_back(j, g);
    g = 0.0;
  };
  for (const auto& entry : q) {
    take(entry.first.first);
    take(entry.first.second);
  }
  for (const auto& entry : extra) take(entry.first);
}

// Adds the row to lp with bounds [lo, up].
void addRow(LinearProgram& lp, const SparseRow& row, double lo, double up) {
  const auto at = static_cast<int>(lp.rowLb.size());
  for (const auto& [j, v] : row) lp.columns[static_cast<Index>(j)].emplace_back(at, v);
  lp.rowLb.push_back(lo);
  lp.rowUb.push_back(up);
}

// Loads lp into clp, logging through log, with the simplex's settings and the run's time left as
// its limit.
void loadTimed(ClpSimplex& clp, const LinearProgram& lp, CoinLog& log, RunContext& ctx) {
  clp.passInMessageHandler(&log);
  lp.load(clp);
  tuneSimplex(clp);
  if (const double left = timeLeft(ctx); left > 0) clp.setMaximumWallSeconds(left);
}

}  // namespace

bool convexProgram(const ModelRecord& m) {
  if (!m.formulas.empty()) return false;
  if (!m.objQ.empty() && hessianShape(m) == HessianShape::Indefinite) return false;
  for (const auto& [row, q] : rowMatrices(m)) {
    const auto r = static_cast<Index>(row);
    const char type = m.rowType[r];
    if (type == 'N') continue;
    if (r < m.indicatorComplement.size() && m.indicatorComplement[r] != 0) return false;
    // Rows of type 'E' and 'R' hold no quadratic terms (XPRSaddqmatrix64 refuses them).
    // A tangent cut holds every point of the row only where the row is convex: no allowance for
    // the rounding of its data, unlike the objective's.
    if (matrixShape(q, type == 'L' ? 1 : -1) != HessianShape::SemiDefinite) return false;
  }
  return true;
}

ConvexProof::ConvexProof(RunContext& ctx, const ModelRecord& m, NlpModel& model)
    : ctx_(ctx), m_(m), model_(model), base_(assemble(m, /*mip=*/false)) {
  if (base_.sense < 0) {
    for (double& c : base_.obj) c = -c;
    for (double& q : base_.qValue) q = -q;
    base_.sense = 1;
  }
  for (auto& [row, q] : rowMatrices(m)) {
    if (m.rowType[static_cast<Index>(row)] != 'N') rows_.emplace(row, std::move(q));
  }
}

std::vector<double> ConvexProof::rowDuals(const std::vector<double>& lambda) const {
  std::vector<double> y(static_cast<Index>(base_.nrows), 0.0);
  for (int c = 0; c < model_.constraints(); ++c) {
    y[static_cast<Index>(model_.conRow(c))] -= lambda[static_cast<Index>(c)];
  }
  if (model_.objectiveRow() >= 0) {
    y[static_cast<Index>(model_.objectiveRow())] = model_.sense() * model_.objectiveRowDual();
  }
  return y;
}

EngineModel ConvexProof::tangents(const std::vector<double>& x) const {
  EngineModel e = base_;
  const auto n = static_cast<Index>(e.ncols);
  std::vector<SparseRow> columns(n);
  forEachMatrixEntry(
      base_, [&](Index i, Index j, double a) { columns[j].emplace_back(static_cast<int>(i), a); });
  std::vector<double> grad(n);
  SparseRow entries;
  for (const auto& [row, q] : rows_) {
    const double shift = quadraticAt(q, x, &grad);
    const auto r = static_cast<Index>(row);
    if (finite(e.rowLb[r])) e.rowLb[r] += shift;
    if (finite(e.rowUb[r])) e.rowUb[r] += shift;
    entries.clear();
    takeGradient(q, {}, grad, entries);
    for (const auto& [j, g] : entries) columns[static_cast<Index>(j)].emplace_back(row, g);
  }
  auto matrix = std::make_shared<ColumnMatrix>();
  matrix->start.push_back(0);
  for (SparseRow& column : columns) {
    std::sort(column.begin(), column.end());
    for (Index k = 0; k < column.size(); ++k) {
      if (k > 0 && column[k].first == column[k - 1].first) {
        matrix->value.back() += column[k].second;
      } else {
        matrix->index.push_back(column[k].first);
        matrix->value.push_back(column[k].second);
      }
    }
    matrix->start.push_back(static_cast<int>(matrix->index.size()));
  }
  e.start = matrix->start;
  e.index = matrix->index;
  e.value = matrix->value;
  e.matrix = std::move(matrix);
  return e;
}

bool ConvexProof::measuresOptimal(const std::vector<double>& x, const std::vector<double>& y) {
  const EngineModel e = tangents(x);
  QpPoint p{x, y, {}};
  completeReducedCosts(e, p);
  const RunSettings& s = ctx_.settings();
  return qpOptimal(measureQpPoint(e, p), s.feasTol, s.optTol);
}

bool ConvexProof::optimum(NlpResult& r) {
  if (!r.duals || r.x.size() != static_cast<Index>(model_.cols()) ||
      r.lambda.size() != static_cast<Index>(model_.constraints())) {
    return false;
  }
  QpPoint p{r.x, rowDuals(r.lambda), {}};
  model_.completePoint(p.x.data());
  if (measuresOptimal(p.x, p.y)) return true;
  if (std::optional<std::vector<double>> y = multipliersAt(p.x)) {
    const QpPoint found{p.x, std::move(*y), {}};
    if (measuresOptimal(found.x, found.y) &&
        takes(r, found, "The optimum's multipliers were found by a linear program")) {
      return true;
    }
  }
  const RunSettings& s = ctx_.settings();
  const auto stop = [&] { return pollStop(ctx_) != XPRS_STOP_NONE; };
  for (int round = 0; round < kPolishRounds && !stop(); ++round) {
    // The tangents' program with the Hessian of the Lagrangian F - y'g, whose gradient at the
    // point is the objective's: Q_F - sum of y_i times each row's 2Q_i.
    EngineModel e = tangents(p.x);
    std::map<std::pair<Index, Index>, double> hessian;  // (column, row), row >= column
    forEachHessianEntry(base_, [&](Index i, Index j, double q) { hessian[{j, i}] += q; });
    for (const auto& [row, q] : rows_) {
      const double yr = p.y[static_cast<Index>(row)];
      if (yr == 0.0) continue;
      for (const auto& [key, v] : q) {
        hessian[{static_cast<Index>(key.first), static_cast<Index>(key.second)}] -= 2 * yr * v;
      }
    }
    e.qStart.assign(1, 0);
    e.qIndex.clear();
    e.qValue.clear();
    auto entry = hessian.begin();
    for (Index j = 0; j < static_cast<Index>(e.ncols); ++j) {
      for (; entry != hessian.end() && entry->first.first == j; ++entry) {
        e.qIndex.push_back(static_cast<int>(entry->first.second));
        e.qValue.push_back(entry->second);
      }
      e.qStart.push_back(static_cast<int>(e.qIndex.size()));
    }
    const std::vector<double> trueGradient = gradientOf(base_, p.x.data());
    e.obj = trueGradient;
    forEachHessianEntry(e, [&](Index i, Index j, double q) {
      e.obj[i] -= q * p.x[j];
      if (i != j) e.obj[j] -= q * p.x[i];
    });
    completeReducedCosts(e, p);
    std::optional<QpPoint> polished = polishOnActiveSet(e, p, s.feasTol, s.optTol, stop);
    if (!polished) return false;
    p = std::move(*polished);
    if (measuresOptimal(p.x, p.y)) {
      return takes(r, p, "The interior point's optimum was polished onto its active set");
    }
  }
  return false;
}

std::optional<std::vector<double>> ConvexProof::multipliersAt(const std::vector<double>& x) {
  const EngineModel e = tangents(x);
  const std::vector<double> act = activityOf(e, x.data());
  const std::vector<double> gradient = gradientOf(e, x.data());
  const double tol = ctx_.settings().feasTol;
  const auto at = [&](double v, double bound) {
    return finite(bound) && std::fabs(v - bound) <= tol * std::max(1.0, std::fabs(bound));
  };
  // Rows: A'y + d + r+ - r- = the gradient, one per column.
  LinearProgram lp;
  lp.rowLb = gradient;
  lp.rowUb = gradient;
  const auto add = [&](double lo, double up, double cost) {
    lp.columns.emplace_back();
    lp.colLb.push_back(lo);
    lp.colUb.push_back(up);
    lp.obj.push_back(cost);
    return static_cast<int>(lp.columns.size()) - 1;
  };
  // A held side's multiplier: free at both sides (an equality), of the side's sign at one.
  const auto multiplier = [&](double v, double lo, double up) {
    const bool low = at(v, lo);
    const bool high = at(v, up);
    if (!low && !high) return -1;
    return add(high ? -COIN_DBL_MAX : 0.0, low ? COIN_DBL_MAX : 0.0, 0.0);
  };
  std::vector<int> rowVar(act.size());
  for (Index i = 0; i < act.size(); ++i) rowVar[i] = multiplier(act[i], e.rowLb[i], e.rowUb[i]);
  forEachMatrixEntry(e, [&](Index i, Index j, double a) {
    if (rowVar[i] >= 0) lp.columns[static_cast<Index>(rowVar[i])].emplace_back(j, a);
  });
  for (Index j = 0; j < x.size(); ++j) {
    const int d = multiplier(x[j], e.colLb[j], e.colUb[j]);
    if (d >= 0) lp.columns[static_cast<Index>(d)].emplace_back(j, 1.0);
    lp.columns[static_cast<Index>(add(0.0, COIN_DBL_MAX, 1.0))].emplace_back(j, 1.0);
    lp.columns[static_cast<Index>(add(0.0, COIN_DBL_MAX, 1.0))].emplace_back(j, -1.0);
  }
  CoinLog quiet = CoinLog::quiet(&ctx_);
  ClpSimplex clp;
  clp.passInMessageHandler(&quiet);
  lp.load(clp);
  tuneSimplex(clp);
  clp.primal();
  if (clpOutcome(clp) != ClpOutcome::Optimal) return std::nullopt;
  std::vector<double> y(act.size(), 0.0);
  for (Index i = 0; i < y.size(); ++i) {
    if (rowVar[i] >= 0) y[i] = clp.getColSolution()[rowVar[i]];
  }
  return y;
}

bool ConvexProof::takes(NlpResult& r, const QpPoint& p, const char* how) {
  NlpResult answer = r;
  answer.x = p.x;
  for (int c = 0; c < model_.constraints(); ++c) {
    answer.lambda[static_cast<Index>(c)] = -p.y[static_cast<Index>(model_.conRow(c))];
  }
  if (!measuresOptimal(p.x, rowDuals(answer.lambda))) return false;
  ctx_.message(how, XPRS_MSG_INFO);
  r = std::move(answer);
  return true;
}

EngineModel ConvexProof::linearOnly() const {
  EngineModel e = base_;
  for (const auto& entry : rows_) {
    e.rowLb[static_cast<Index>(entry.first)] = -COIN_DBL_MAX;
    e.rowUb[static_cast<Index>(entry.first)] = COIN_DBL_MAX;
  }
  return e;
}

bool ConvexProof::infeasible(const std::vector<double>& from, std::vector<double>* found) {
  const auto n = static_cast<Index>(base_.ncols);
  if (from.size() != n) return false;
  LinearProgram lp = linearPart(linearOnly());
  std::map<int, SparseRow> linear;  // the linear parts of the quadratic rows
  forEachMatrixEntry(base_, [&](Index i, Index j, double a) {
    if (rows_.count(static_cast<int>(i)) != 0) {
      linear[static_cast<int>(i)].emplace_back(static_cast<int>(j), a);
    }
  });
  // The largest violation t of the cuts, in reporting tolerances of their rows.
  const auto t = static_cast<int>(n);
  lp.columns.emplace_back();
  lp.colLb.push_back(0.0);
  lp.colUb.push_back(COIN_DBL_MAX);
  lp.obj.push_back(1.0);
  const double tol = ctx_.settings().reportFeasTol;
  CoinLog quiet = CoinLog::quiet(&ctx_);
  // Cuts at a point far out along a ray (a diverging run's) have coefficients no program can
  // take: the cuts then start at a point of the linear rows and bounds.
  std::vector<double> p = from;
  if (!std::all_of(p.begin(), p.end(), [](double v) { return std::fabs(v) <= kFarOut; })) {
    LinearPoint linear = findLinearPoint(linearOnly(), ctx_.settings().answerTol, quiet);
    if (linear.verdict == LinearPoint::Verdict::None) {
      ctx_.message("The model is infeasible: its linear rows and bounds have no point",
                   XPRS_MSG_INFO);
      return true;
    }
    if (linear.verdict != LinearPoint::Verdict::Found) return false;
    p = std::move(linear.x);
  }
  std::vector<double> grad(n);
  const bool timed = ctx_.settings().timeLimit > 0;
  for (int round = 0; round < kCutRounds || (timed && !ctx_.pastTimeLimit()); ++round) {
    int cuts = 0;
    for (const auto& [row, q] : rows_) {
      const double pqp = quadraticAt(q, p, &grad);
      double value = pqp;
      const SparseRow& lin = linear[row];
      for (const auto& [j, a] : lin) {
        value += a * p[static_cast<Index>(j)];
        grad[static_cast<Index>(j)] += a;
      }
      // The tangent at p, g(p) + grad'(x - p) = grad'x - p'Qp, holds every point of the row.
      SparseRow cut;
      takeGradient(q, lin, grad, cut);
      const auto r = static_cast<Index>(row);
      const bool upper = finite(base_.rowUb[r]);
      const double bound = upper ? base_.rowUb[r] : base_.rowLb[r];
      const double allowance = tol * std::max(1.0, std::fabs(bound));
      const double violation = upper ? value - bound : bound - value;
      if (round > 0 && violation <= allowance) continue;
      cut.emplace_back(t, upper ? -allowance : allowance);
      addRow(lp, cut, upper ? -COIN_DBL_MAX : bound + pqp, upper ? bound + pqp : COIN_DBL_MAX);
      ++cuts;
    }
    // Every quadratic row holds at p, a point of the linear rows and bounds.
    if (cuts == 0) {
      if (found) *found = std::move(p);
      return false;
    }
    ClpSimplex clp;
    loadTimed(clp, lp, quiet, ctx_);
    clp.primal();
    // t is free upward: the program has no point only when the linear rows and bounds have
    // none, which their own program decides.
    if (clpOutcome(clp) == ClpOutcome::Infeasible) {
      const bool none = findLinearPoint(linearOnly(), ctx_.settings().answerTol, quiet).verdict ==
                        LinearPoint::Verdict::None;
      if (none) {
        ctx_.message("The model is infeasible: its linear rows and bounds have no point",
                     XPRS_MSG_INFO);
      }
      return none;
    }
    if (clpOutcome(clp) != ClpOutcome::Optimal) return false;
    if (clp.objectiveValue() > kMargin) {
      ctx_.message(text("The model is infeasible: tangent cuts of its quadratic rows leave every "
                        "point of its linear rows and bounds ",
                        clp.objectiveValue(), " times the feasibility tolerance beyond a row"),
                   XPRS_MSG_INFO);
      return true;
    }
    p.assign(clp.getColSolution(), clp.getColSolution() + n);
    if (pollStop(ctx_) != XPRS_STOP_NONE) return false;
  }
  return false;
}

bool ConvexProof::unbounded(const std::vector<double>& start,
                            const std::function<bool(const std::vector<double>&)>& holds) {
  LinearProgram lp = recessionProgram(base_);
  // Q d = 0 for each quadratic row: one row per column of its Q.
  for (const auto& entry : rows_) {
    std::map<int, SparseRow> byColumn;
    forEachEntry(entry.second, [&](int i, int j, double v) { byColumn[i].emplace_back(j, v); });
    for (const auto& [col, row] : byColumn) addRow(lp, row, 0.0, 0.0);
  }
  CoinLog quiet = CoinLog::quiet(&ctx_);
  ClpSimplex clp;
  loadTimed(clp, lp, quiet, ctx_);
  clp.dual();
  if (clpOutcome(clp) != ClpOutcome::Optimal) return false;
  double scale = 1.0;
  for (double c : base_.obj) scale = std::max(scale, std::fabs(c));
  if (clp.objectiveValue() >= -ctx_.settings().answerTol * scale) return false;
  // A point of the model: the one nearest to start, which Ipopt finds as the minimum of
  // |x - start|^2 / 2. Without an objective its iterates wander far out along the ray, where the
  // rows' huge terms leave their values unknown.
  ModelRecord points = m_;
  points.sense = 1;
  points.objectives.front().rhs = 0.0;
  points.objQCol1.clear();
  points.objQCol2.clear();
  points.objQVal.clear();
  points.objQ.clear();
  std::vector<double>& c = points.objectives.front().coef;
  c.assign(start.size(), 0.0);
  for (Index j = 0; j < start.size(); ++j) {
    const int col = static_cast<int>(j);
    points.objQ[{col, col}] = 1.0;
    c[j] = -start[j];
  }
  NlpModel feasibility(points, /*integers=*/false);
  std::vector<double> from = start;
  for (Index j = 0; j < from.size(); ++j) {
    from[j] = std::clamp(from[j], feasibility.colLb()[j], feasibility.colUb()[j]);
  }
  const NlpResult found = runIpopt(ctx_, feasibility, from);
  return holds(found.x);
}

}  // namespace xprs::standin
