#include "tests/support/checker/answer_checker.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace qel_check {
namespace {

using ColumnType = vopRec::ColumnType;
constexpr double kInf = vopRec::kInfinity;

template <class... T>
std::string text(const T&... parts) {
  std::ostringstream out;
  out.precision(10);
  (out << ... << parts);
  return out.str();
}

double scaled(double tolerance, double magnitude) {
  return tolerance * std::max(1.0, std::fabs(magnitude));
}

double at(std::span<const double> x, int column) { return x[static_cast<std::size_t>(column)]; }

double activity(const vopRec::Row& row, std::span<const double> x) {
  double value = 0.0;
  for (const vopRec::Term& t : row.terms) value += t.coef * at(x, t.column);
  for (const vopRec::QuadTerm& q : row.quadratic)
    value += q.coef * at(x, q.first) * at(x, q.second);
  return value;
}

// The sum of the magnitudes of a row's terms at x: where they are large and cancel, the
// activity is known only to a rounding error of about 1e-16 times that.
double magnitude(const vopRec::Row& row, std::span<const double> x) {
  double sum = 0.0;
  for (const vopRec::Term& t : row.terms) sum += std::fabs(t.coef * at(x, t.column));
  for (const vopRec::QuadTerm& q : row.quadratic)
    sum += std::fabs(q.coef * at(x, q.first) * at(x, q.second));
  return sum;
}

bool isIntegral(double v, const Tolerances& tol) {
  return std::fabs(v - std::round(v)) <= tol.integrality;
}

void checkRow(const std::string& what, const vopRec::Row& row, std::span<const double> x,
              const Tolerances& tol, std::vector<std::string>& out) {
  const double a = activity(row, x);
  const double rounding = 1e-12 * magnitude(row, x);
  if (a < row.lower - scaled(tol.feasibility, row.lower) - rounding ||
      a > row.upper + scaled(tol.feasibility, row.upper) + rounding) {
    out.push_back(text(what, " has activity ", a, " outside [", row.lower, ", ", row.upper, "]"));
  }
}

// How far x lies beyond the record's bounds and rows (indicator rows where they apply), summed
// in the record's own units. The tolerances scale with a side's magnitude, and a row whose side
// is the sum of large constants (a ball far from the origin: 2e8 for a radius of 1) holds within
// them at points well outside it: a point shows a model feasible only where this is small too.
double violation(const vopRec& m, std::span<const double> x) {
  const auto beyond = [](double v, double lower, double upper) {
    return std::max({0.0, lower - v, v - upper});
  };
  double sum = 0.0;
  for (std::size_t j = 0; j < x.size(); ++j) {
    const vopRec::Column& c = m.columns[j];
    const bool semi = c.type == ColumnType::kSemiContinuous || c.type == ColumnType::kSemiInteger;
    if (!(semi && x[j] == 0.0)) sum += beyond(x[j], c.lower, c.upper);
  }
  for (const vopRec::Row& row : m.rows) sum += beyond(activity(row, x), row.lower, row.upper);
  for (const vopRec::Indicator& ind : m.indicators) {
    if ((std::round(at(x, ind.column)) == 1.0) == ind.whenOne) {
      sum += beyond(activity(ind.row, x), ind.row.lower, ind.row.upper);
    }
  }
  return sum;
}

// Whether x is a point of the record beyond doubt: within the tolerances, and at most a hundred
// times the feasibility tolerance beyond its sides in all.
bool clearlyFeasible(const vopRec& m, std::span<const double> x, const Tolerances& tol) {
  return infeasibilities(m, x, tol).empty() && violation(m, x) <= 100 * tol.feasibility;
}

bool modelIsContinuous(const vopRec& m) {
  for (const vopRec::Column& c : m.columns) {
    if (c.type != ColumnType::kContinuous) return false;
  }
  return m.sets.empty() && m.indicators.empty();
}

bool hasQuadraticRows(const vopRec& m) {
  return std::any_of(m.rows.begin(), m.rows.end(),
                     [](const vopRec::Row& r) { return !r.quadratic.empty(); });
}

std::optional<double> optionValue(const vopRec& m, const std::string& name) {
  for (const vopRec::Option& o : m.options) {
    std::string lower = o.name;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    if (lower == name) return std::stod(o.value);
  }
  return std::nullopt;
}

// A limit (iterations, time, nodes, solutions, work, memory, interrupt) stopped the solve.
// The solution status of a point that holds but is not shown optimal.
constexpr int kFeasibleSolution = 6;

bool isLimit(int status) { return (status >= 5 && status <= 10) || status == 16; }

double sense(const vopRec& m) { return m.objectives.front().maximize ? -1.0 : 1.0; }

double levelTolerance(const Level& level, double optimum) {
  return std::max(level.absoluteTolerance, level.relativeTolerance * std::fabs(optimum));
}

// What the answer's level values may exceed the reference optima by, in the problem's sense:
// the level's own tolerance for every level but the last, plus the checker's slack.
std::vector<std::string> compareLevels(const vopRec& m, const std::vector<Level>& levels,
                                       std::span<const double> optima, std::span<const double> x,
                                       double slack, const Tolerances& tol,
                                       const std::string& how) {
  std::vector<std::string> out;
  const double s = sense(m);
  for (std::size_t k = 0; k < levels.size(); ++k) {
    const double v = levelValue(m, levels[k], x);
    const double allowed = (k + 1 < levels.size() ? levelTolerance(levels[k], optima[k]) : 0.0) +
                           scaled(tol.optimality, optima[k]) + slack;
    if (s * (v - optima[k]) > allowed) {
      out.push_back(text("objective level ", k, " (priority ", levels[k].priority, ") is ", v,
                         " at the answer, but ", optima[k], " ", how));
    }
  }
  return out;
}

// ---- enumeration of pure-integer models

struct Enumeration {
  std::vector<std::vector<double>> feasible;
};

// The values column c can take, or nothing when they are not a small finite set.
std::optional<std::vector<double>> domainOf(const vopRec::Column& c, long limit) {
  std::vector<double> values;
  const bool integral = c.type == ColumnType::kInteger || c.type == ColumnType::kSemiInteger;
  const bool semi = c.type == ColumnType::kSemiContinuous || c.type == ColumnType::kSemiInteger;
  if (!std::isfinite(c.lower) || !std::isfinite(c.upper)) return std::nullopt;
  if (!integral && c.lower != c.upper) return std::nullopt;
  if (c.upper - c.lower > static_cast<double>(limit)) return std::nullopt;
  if (semi && !(c.lower <= 0.0 && 0.0 <= c.upper)) values.push_back(0.0);
  if (integral) {
    for (double v = std::ceil(c.lower); v <= c.upper; v += 1.0) values.push_back(v);
  } else {
    values.push_back(c.lower);
  }
  std::sort(values.begin(), values.end());
  return values;
}

std::optional<Enumeration> enumerate(const vopRec& m, const Tolerances& tol) {
  if (m.columns.empty()) return std::nullopt;
  std::vector<std::vector<double>> domains;
  double count = 1;
  for (const vopRec::Column& c : m.columns) {
    auto d = domainOf(c, tol.enumerationLimit);
    if (!d) return std::nullopt;
    count *= static_cast<double>(std::max<std::size_t>(d->size(), 1));
    if (count > static_cast<double>(tol.enumerationLimit)) return std::nullopt;
    domains.push_back(std::move(*d));
  }
  Enumeration e;
  for (const auto& d : domains) {
    if (d.empty()) return e;
  }
  std::vector<std::size_t> at(domains.size(), 0);
  std::vector<double> x(domains.size());
  while (true) {
    for (std::size_t j = 0; j < x.size(); ++j) x[j] = domains[j][at[j]];
    if (infeasibilities(m, x, tol).empty()) e.feasible.push_back(x);
    std::size_t j = 0;
    while (j < at.size() && ++at[j] == domains[j].size()) at[j++] = 0;
    if (j == at.size()) break;
  }
  return e;
}

// The optimum of every level over the feasible points, each level restricted to the points
// within the earlier levels' tolerances.
std::vector<double> lexicographicOptima(const vopRec& m, const std::vector<Level>& levels,
                                        std::vector<std::vector<double>> points) {
  std::vector<double> optima;
  const double s = sense(m);
  for (const Level& level : levels) {
    double best = kInf;
    for (const auto& x : points) best = std::min(best, s * levelValue(m, level, x));
    best *= s;
    optima.push_back(best);
    const double keep = levelTolerance(level, best) + 1e-9 * std::max(1.0, std::fabs(best));
    std::erase_if(points,
                  [&](const auto& x) { return s * (levelValue(m, level, x) - best) > keep; });
  }
  return optima;
}

double objectiveSlack(const vopRec& m, double perUnit) {
  double sum = 0.0;
  for (const vopRec::Objective& o : m.objectives) {
    for (const vopRec::Term& t : o.terms) sum += std::fabs(t.coef);
    for (const vopRec::QuadTerm& q : o.quadratic) sum += std::fabs(q.coef) * 10;
  }
  return perUnit * sum;
}

// ---- the dual certificate of continuous models with one objective and linear rows

// The objective's gradient at x and, in `size`, the sum of the magnitudes of its terms.
std::vector<double> gradient(const vopRec::Objective& o, std::span<const double> x,
                             std::vector<double>& size) {
  std::vector<double> g(x.size(), 0.0);
  size.assign(x.size(), 0.0);
  const auto add = [&](int j, double v) {
    g[static_cast<std::size_t>(j)] += v;
    size[static_cast<std::size_t>(j)] += std::fabs(v);
  };
  for (const vopRec::Term& t : o.terms) add(t.column, t.coef);
  for (const vopRec::QuadTerm& q : o.quadratic) {
    add(q.first, q.coef * at(x, q.second));
    add(q.second, q.coef * at(x, q.first));
  }
  return g;
}

// Whether sign * (the Hessian of the products) is positive semidefinite (Cholesky with a small
// shift).
bool convex(const std::vector<vopRec::QuadTerm>& products, std::size_t n, double sign) {
  std::vector<std::vector<double>> h(n, std::vector<double>(n, 0.0));
  for (const vopRec::QuadTerm& q : products) {
    const auto i = static_cast<std::size_t>(q.first), j = static_cast<std::size_t>(q.second);
    h[i][j] += sign * q.coef;
    h[j][i] += sign * q.coef;
  }
  for (std::size_t k = 0; k < n; ++k) {
    h[k][k] += 1e-9;
    for (std::size_t p = 0; p < k; ++p) h[k][k] -= h[k][p] * h[k][p];
    if (h[k][k] < 0) return false;
    h[k][k] = std::sqrt(h[k][k]);
    for (std::size_t i = k + 1; i < n; ++i) {
      for (std::size_t p = 0; p < k; ++p) h[i][k] -= h[i][p] * h[k][p];
      h[i][k] /= h[k][k];
    }
  }
  return true;
}

// Checks one multiplier: positive (in the minimising sense) only at a finite lower bound,
// negative only at a finite upper bound. An interior-point answer stops short of its bounds, so
// a value off its bound by more than the feasibility tolerance fails only when the product of
// the multiplier and that distance passes `zero`; multipliers within `zero` count as zero. Where
// constraints are degenerate the multipliers are not unique and may be huge, with the value at
// its bound. A value that is the sum of large terms counts as at its bound within 1e-12 of their
// magnitudes (rounding).
void checkMultiplier(const std::string& what, double multiplier, double value, double lower,
                     double upper, double zero, double feasibility, std::vector<std::string>& out,
                     double terms = 0.0) {
  const double m = multiplier;
  if (std::fabs(m) <= zero) return;
  const double bound = m > 0 ? lower : upper;
  const double distance = std::isfinite(bound) ? std::fabs(value - bound) : vopRec::kInfinity;
  const bool atBound = std::isfinite(bound) &&
                       distance <= feasibility * std::max(1.0, std::fabs(bound)) + 1e-12 * terms;
  if (!atBound && std::fabs(m) * distance > zero) {
    out.push_back(text(what, " has multiplier ", m, " (minimising sense) at ", value, " within [",
                       lower, ", ", upper, "]"));
  }
}

// The bound a multiplier's sign selects (in the minimising sense the lower one for a positive
// multiplier, the upper one for a negative), or the value itself, which adds nothing to the
// duality gap, for a multiplier within `zero`: as in the sign checks it counts as zero (an
// interior-point answer leaves such noise on rows far from their bounds). A larger multiplier
// facing an infinite bound has failed its sign check.
double boundOfSign(double multiplier, double value, double lower, double upper, double zero) {
  if (std::fabs(multiplier) <= zero) return value;
  return multiplier > 0 ? lower : upper;
}

// The sum of the products coef * x_a * x_b.
double products(const std::vector<vopRec::QuadTerm>& quadratic, std::span<const double> x) {
  double value = 0.0;
  for (const vopRec::QuadTerm& q : quadratic) value += q.coef * at(x, q.first) * at(x, q.second);
  return value;
}

// The dual objective of the answer's multipliers.
struct DualObjective {
  double value = 0.0;
  double size = 0.0;  // the magnitudes of the terms of the dual objective and of f - D
  double zero = 0.0;  // multipliers within it count as zero
  // What values beyond their bounds, within the feasibility tolerance, take off f - D.
  double beyond = 0.0;
  // A multiplier y of a row or column whose value is made up of terms of magnitude `terms`:
  // it adds y * bound to the dual objective, and to f - D the product y * (value - bound),
  // which is negative where the value lies beyond the bound.
  void add(double y, double value, double terms, double lower, double upper, double s) {
    const double bound = boundOfSign(s * y, value, lower, upper, zero);
    this->value += y * bound;
    size += std::fabs(y) * (std::fabs(bound) + terms);
    beyond += std::max(0.0, -s * y * (value - bound));
  }
};

// Compares the primal objective f with the dual objective D of the answer's multipliers. For
// min f(x) = q(x) + c'x + k (q the quadratic part) over rows l <= Ax <= u, column bounds and
// one quadratic row lh <= g'x + p(x) <= uh, the Lagrangian dual at a stationary point x is
//   D = k - q(x) + sum_i y_i b_i + sum_j d_j e_j + mu (bh + p(x)),
// where b_i, e_j and bh are the bounds the multipliers' signs select. Then f - D is the sum of
// the complementarity products y_i (a_i x - b_i), d_j (x_j - e_j) and mu (h(x) - bh), which the
// checks above hold one by one; over many rows an interior-point answer can keep each of them
// within its tolerance while their sum, the duality gap, is far from 0.
// The gap may be `tol.dualityGap` times the objective's scale, max(1, |k| + the magnitudes of
// its terms at x), which is at least max(1, |f|): where the terms cancel f is far smaller than
// they are, and an optimum is known only to a fraction of them (an interior-point answer
// accurate to 1e-9 in x leaves a gap of 1e-8 on an objective of 0.08 made of terms of 8). At
// 1e-7 it keeps Ipopt's optima (within 1e-8 of their scale, its tolerance, summed over the
// bounds: 1.5e-8 on an elastic form of sum 1) and rejects LISWET11's interior point (a gap of
// 4e-4 of its objective) and PRIMALC2's (3e-5). To that comes 1e-12 of the magnitudes of the
// terms of D and of the products: a row's activity counts as at its bound within 1e-12 of the
// magnitudes of its terms, so each product is known to that much. A simplex vertex, whose
// complementarity is exact, leaves no more than that rounding; an interior point leaves its
// complementarity summed over every bound. A point may pass its bounds by the feasibility
// tolerance, and a product of a value beyond its bound lowers f - D by as much: the gap may be
// that much more (Ipopt's optimum of a model with a quadratic row, within the tolerance beyond
// its side, was 8e-5 below its dual objective).
void checkDualityGap(const vopRec& m, const vopRec::Results& r, double mu,
                     std::optional<std::size_t> quadraticRow, double zero, CheckResult& result,
                     const Tolerances& tol) {
  const vopRec::Objective& o = m.objectives.front();
  const std::span<const double> x = r.values;
  const double s = sense(m);
  DualObjective dual;
  dual.zero = zero;
  dual.value = o.constant - products(o.quadratic, x);
  double objectiveScale = std::fabs(o.constant);
  for (const vopRec::Term& t : o.terms) objectiveScale += std::fabs(t.coef * at(x, t.column));
  for (const vopRec::QuadTerm& q : o.quadratic)
    objectiveScale += std::fabs(q.coef * at(x, q.first) * at(x, q.second));
  dual.size = objectiveScale;
  for (std::size_t j = 0; j < x.size(); ++j) {
    dual.add(r.reducedCosts[j], x[j], std::fabs(x[j]), m.columns[j].lower, m.columns[j].upper, s);
  }
  for (std::size_t i = 0; i < m.rows.size(); ++i) {
    const vopRec::Row& row = m.rows[i];
    if (!row.quadratic.empty() || (!std::isfinite(row.lower) && !std::isfinite(row.upper))) {
      continue;
    }
    dual.add(*r.duals[i], activity(row, x), magnitude(row, x), row.lower, row.upper, s);
  }
  if (quadraticRow) {
    const vopRec::Row& row = m.rows[*quadraticRow];
    dual.add(mu, activity(row, x), magnitude(row, x), row.lower, row.upper, s);
    dual.value += mu * products(row.quadratic, x);
  }
  const double f = objectiveValue(o, x);
  const double gap = s * (f - dual.value);
  const double allowed = scaled(tol.dualityGap, objectiveScale) + 1e-12 * dual.size + dual.beyond;
  if (std::fabs(gap) > allowed) {
    result.failures.push_back(text("the primal objective ", f, " and the dual objective ",
                                   dual.value, " of the multipliers differ: a duality gap of ", gap,
                                   ", more than ", allowed));
  }
}

void qualificationOrRelaxation(const vopRec& m, const vopRec::Results& r, std::size_t row,
                               CheckResult& result, const Resolver& resolve, const Tolerances& tol);

void dualCertificate(const vopRec& m, const vopRec::Results& r, CheckResult& result,
                     const Resolver& resolve, const Tolerances& tol) {
  const vopRec::Objective& o = m.objectives.front();
  const std::size_t n = m.columns.size();
  if (!convex(o.quadratic, n, m.objectives.front().maximize ? -1.0 : 1.0)) {
    result.uncertified = "the objective is not convex";
    return;
  }
  std::optional<std::size_t> quadraticRow;
  for (std::size_t i = 0; i < m.rows.size(); ++i) {
    const vopRec::Row& row = m.rows[i];
    if (row.quadratic.empty()) continue;
    if (quadraticRow) {
      result.uncertified = "more than one quadratic row";
      return;
    }
    quadraticRow = i;
    if ((std::isfinite(row.upper) && !convex(row.quadratic, n, 1.0)) ||
        (std::isfinite(row.lower) && !convex(row.quadratic, n, -1.0))) {
      result.uncertified = "a quadratic row is not convex";
      return;
    }
  }
  // The host link reads the duals of the linear rows it passed on (free rows it does not);
  // without one the list stays empty.
  const bool linearRows = std::any_of(m.rows.begin(), m.rows.end(), [](const vopRec::Row& row) {
    return row.quadratic.empty() && (std::isfinite(row.lower) || std::isfinite(row.upper));
  });
  if (r.duals.size() != (linearRows ? m.rows.size() : 0) ||
      r.reducedCosts.size() != m.columns.size()) {
    result.failures.push_back(text("a continuous model without ", r.duals.size(), " duals for ",
                                   m.rows.size(), " rows or ", r.reducedCosts.size(),
                                   " reduced costs for ", m.columns.size(), " columns"));
    return;
  }
  const std::span<const double> x = r.values;
  const double s = sense(m);
  std::vector<double> scale;
  std::vector<double> residual = gradient(o, x, scale);
  // Multipliers are as exact as the gradient's terms are large: an interior-point answer
  // leaves noise of that order.
  // Held to the same measure as the stationarity residuals below.
  double zero = 1.0;
  for (double size : scale) zero = std::max(zero, size);
  zero *= 10 * tol.optimality;
  for (std::size_t j = 0; j < x.size(); ++j) {
    scale[j] = std::max({1.0, scale[j], std::fabs(r.reducedCosts[j])});
    residual[j] -= r.reducedCosts[j];
    checkMultiplier(text("column ", j), s * r.reducedCosts[j], x[j], m.columns[j].lower,
                    m.columns[j].upper, zero, tol.feasibility, result.failures);
  }
  for (std::size_t i = 0; i < m.rows.size(); ++i) {
    const vopRec::Row& row = m.rows[i];
    const bool free = !std::isfinite(row.lower) && !std::isfinite(row.upper);
    if (!row.quadratic.empty() || free) continue;
    if (!r.duals[i]) {
      result.failures.push_back(text("row ", i, " has no dual"));
      continue;
    }
    const double y = *r.duals[i];
    for (const vopRec::Term& t : row.terms) {
      const auto j = static_cast<std::size_t>(t.column);
      residual[j] -= t.coef * y;
      scale[j] = std::max(scale[j], std::fabs(t.coef * y));
    }
    checkMultiplier(text("row ", i), s * y, activity(row, x), row.lower, row.upper, zero,
                    tol.feasibility, result.failures);
  }
  double mu = 0.0;
  if (quadraticRow) {
    // The host link passes no multiplier of a quadratic row, but the reduced costs hold it
    // (d = grad f - J'y over every row): what the linear rows leave over is mu * grad h(x) of
    // the quadratic row, and mu is fitted to it.
    const vopRec::Row& row = m.rows[*quadraticRow];
    vopRec::Objective h;
    h.terms = row.terms;
    h.quadratic = row.quadratic;
    std::vector<double> size;
    const std::vector<double> g = gradient(h, x, size);
    double gg = 0.0, gr = 0.0;
    for (std::size_t j = 0; j < x.size(); ++j) gg += g[j] * g[j], gr += g[j] * residual[j];
    mu = gg > 0.0 ? gr / gg : 0.0;
    for (std::size_t j = 0; j < x.size(); ++j) {
      residual[j] -= mu * g[j];
      scale[j] = std::max(scale[j], std::fabs(mu * g[j]));
    }
    checkMultiplier(text("quadratic row ", *quadraticRow), s * mu, activity(row, x), row.lower,
                    row.upper, zero, tol.feasibility, result.failures, magnitude(row, x));
  }
  for (std::size_t j = 0; j < x.size(); ++j) {
    if (std::fabs(residual[j]) > tol.optimality * 10 * scale[j]) {
      result.failures.push_back(
          text("column ", j, ": the objective's gradient differs from A'y + d by ", residual[j]));
    }
  }
  if (result.failures.empty()) checkDualityGap(m, r, mu, quadraticRow, zero, result, tol);
  if (!result.failures.empty() && quadraticRow) {
    qualificationOrRelaxation(m, r, *quadraticRow, result, resolve, tol);
    return;
  }
  if (result.failures.empty()) {
    result.certificate = o.quadratic.empty() && !quadraticRow ? "duals" : "kkt";
  }
}

// ---- re-solves

vopRec copyModel(const vopRec& m) {
  vopRec copy;
  copy.name = m.name;
  copy.columns = m.columns;
  copy.rows = m.rows;
  copy.objectives = m.objectives;
  copy.sets = m.sets;
  copy.indicators = m.indicators;
  copy.nonlinearRows = m.nonlinearRows;
  copy.options = m.options;
  return copy;
}

// ---- optima of convex models where multipliers need not exist

// Whether `value` lies at `bound`: within ten times the feasibility tolerance (an interior-point
// answer stops short of its bounds) and the rounding of terms of magnitude `terms`.
bool atBound(double value, double bound, double terms, const Tolerances& tol) {
  return std::isfinite(bound) &&
         std::fabs(value - bound) <= scaled(10 * tol.feasibility, bound) + 1e-12 * terms;
}

// A row's gradient at x.
std::vector<double> rowGradient(const vopRec::Row& row, std::span<const double> x) {
  vopRec::Objective h;
  h.terms = row.terms;
  h.quadratic = row.quadratic;
  std::vector<double> size;
  return gradient(h, x, size);
}

// Solves `problem` through the resolver and checks its answer; the answer's failures are the
// checked answer's, prefixed by `what`. Returns whether it is a certified optimum.
bool certifiedResolve(vopRec& problem, const std::string& what, CheckResult& result,
                      const Resolver& resolve, const Tolerances& tol, std::string& why) {
  std::string log;
  const int call = resolve(problem, log);
  const CheckResult check = checkAnswer(problem, call, log, resolve, tol);
  for (const std::string& f : check.failures) result.failures.push_back(what + ": " + f);
  if (!check.ok()) return false;
  if (problem.results.status != 0 || check.certificate.empty()) {
    why = text(what, " ended with status ", problem.results.status,
               check.uncertified.empty() ? "" : ", " + check.uncertified);
    return false;
  }
  return true;
}

// Multipliers of a convex model exist at its optimum where a direction d keeps every active
// linear row and bound and enters the active quadratic row, grad h(x)'d < 0 (the
// Arrow-Hurwicz-Uzawa qualification: linear constraints need none). The least grad h(x)'d over
// such d in [-1, 1]^n, certified, is the qualification's margin. It holds when that is below
// -1e-3 of the gradient's 1-norm: nearer to 0, multipliers may exist but grow as one over the
// margin, beyond what an answer's duals are accurate to. Returns nothing where the linear
// program's answer is not certified (`why` says why).
std::optional<bool> qualificationHolds(const vopRec& m, std::span<const double> x,
                                       std::span<const double> g, CheckResult& result,
                                       const Resolver& resolve, const Tolerances& tol,
                                       std::string& why) {
  vopRec directions;
  directions.options = m.options;
  directions.objectives.emplace_back().name = "qualification";
  double norm = 0.0;
  for (std::size_t j = 0; j < x.size(); ++j) {
    const vopRec::Column& c = m.columns[j];
    const double terms = std::fabs(x[j]);
    vopRec::Column& d = directions.columns.emplace_back();
    d.lower = atBound(x[j], c.lower, terms, tol) ? 0.0 : -1.0;
    d.upper = atBound(x[j], c.upper, terms, tol) ? 0.0 : 1.0;
    if (g[j] != 0.0) directions.objectives.front().terms.push_back({static_cast<int>(j), g[j]});
    norm += std::fabs(g[j]);
  }
  for (const vopRec::Row& row : m.rows) {
    if (!row.quadratic.empty()) continue;
    const double a = activity(row, x), terms = magnitude(row, x);
    const bool low = atBound(a, row.lower, terms, tol), high = atBound(a, row.upper, terms, tol);
    if (!low && !high) continue;
    vopRec::Row& kept = directions.rows.emplace_back();
    kept.lower = low ? 0.0 : -kInf;
    kept.upper = high ? 0.0 : kInf;
    kept.terms = row.terms;
  }
  if (!certifiedResolve(directions, "the qualification's linear program", result, resolve, tol,
                        why)) {
    return std::nullopt;
  }
  return objectiveValue(directions.objectives.front(), directions.results.values) < -1e-3 * norm;
}

// The tangent cut of a convex quadratic row at y: h(y) + grad h(y)'(x - y) on the row's finite
// side, which every point of the row keeps.
vopRec::Row tangentCut(const vopRec::Row& row, std::span<const double> y) {
  const std::vector<double> g = rowGradient(row, y);
  double constant = activity(row, y);
  vopRec::Row cut;
  cut.name = text("cut", row.name);
  for (std::size_t j = 0; j < g.size(); ++j) {
    constant -= g[j] * y[j];
    if (g[j] != 0.0) cut.terms.push_back({static_cast<int>(j), g[j]});
  }
  cut.lower = row.lower - constant;
  cut.upper = row.upper - constant;
  return cut;
}

// Shows a point optimal without multipliers: the linear rows, the bounds and tangent cuts of
// the convex quadratic row make a relaxation whose optimum bounds the model's. The first cut
// touches the row at the point; each further one the row at the relaxation's last optimum,
// while that breaks the row (Kelley's cutting planes: where the row pins the feasible set to a
// face, each cut halves the distance to it). Where no qualification holds, points within a
// tolerance t of the row can be better than the optimum by the square root of t, and a linear
// program's tolerance of 1e-7 stops the cuts at about that distance: the point counts as optimal
// when a relaxation's certified optimum meets its objective within the square root of the
// feasibility tolerance (1e-3) of the objective's terms at the point, and an optimum that keeps
// the quadratic row exactly and the other rows within their tolerances, better by more, shows
// the answer wrong. Returns whether the point is shown optimal; `why` says why not when nothing
// is shown.
bool relaxationMeets(const vopRec& m, std::span<const double> x, std::size_t row,
                     CheckResult& result, const Resolver& resolve, const Tolerances& tol,
                     std::string& why) {
  constexpr int kCuts = 60;
  const vopRec::Objective& o = m.objectives.front();
  const vopRec::Row& h = m.rows[row];
  const double s = sense(m), f = objectiveValue(o, x);
  double objectiveScale = std::fabs(o.constant);
  for (const vopRec::Term& t : o.terms) objectiveScale += std::fabs(t.coef * at(x, t.column));
  for (const vopRec::QuadTerm& q : o.quadratic)
    objectiveScale += std::fabs(q.coef * at(x, q.first) * at(x, q.second));
  vopRec relaxation = copyModel(m);
  relaxation.rows[row] = tangentCut(h, x);
  double gap = kInf;
  for (int k = 0; k < kCuts; ++k) {
    relaxation.results = {};
    relaxation.messages.clear();
    if (!certifiedResolve(relaxation, text("the relaxation of ", k + 1, " cuts"), result, resolve,
                          tol, why)) {
      return false;
    }
    const std::vector<double>& y = relaxation.results.values;
    gap = s * (f - objectiveValue(o, y));
    if (gap <= scaled(std::sqrt(tol.feasibility), objectiveScale)) return true;
    const double hy = activity(h, y);
    if (hy >= h.lower && hy <= h.upper) {
      if (clearlyFeasible(m, y, tol)) {
        std::ostringstream point;
        for (double v : y) point << ' ' << v;
        result.failures.push_back(text("the objective is ", f, " at the answer, but ",
                                       objectiveValue(o, y),
                                       " at this point of the model:", point.str()));
      } else {
        why = "the relaxation's optimum keeps the quadratic row, but not clearly the others";
      }
      return false;
    }
    relaxation.rows.push_back(tangentCut(h, y));
  }
  why = text("the relaxation of ", kCuts, " tangent cuts is still ", gap, " better");
  return false;
}

// A continuous convex model's answer failed its multipliers' tests at a point where its one
// quadratic row may bind. Where the qualification holds multipliers exist, and the failures
// stand. Where it does not (the row's gradient vanishes, or the active linear rows keep every
// direction out of the row: a rank-one row whose feasible set is a segment), an optimum may have
// none, and the point is shown optimal by a relaxation of tangent cuts, or left uncertified.
void qualificationOrRelaxation(const vopRec& m, const vopRec::Results& r, std::size_t row,
                               CheckResult& result, const Resolver& resolve,
                               const Tolerances& tol) {
  const std::span<const double> x = r.values;
  const vopRec::Row& h = m.rows[row];
  const double a = activity(h, x), terms = magnitude(h, x);
  const bool upper = atBound(a, h.upper, terms, tol);
  if (!upper && !atBound(a, h.lower, terms, tol)) return;
  // The gradient turned to point out of the row's feasible side.
  std::vector<double> g = rowGradient(h, x);
  if (!upper) std::transform(g.begin(), g.end(), g.begin(), std::negate<>());
  std::vector<std::string> multipliers = std::move(result.failures);
  result.failures.clear();
  std::string why;
  const auto holds = qualificationHolds(m, x, g, result, resolve, tol, why);
  if (!result.ok() || (holds && *holds)) {
    result.failures.insert(result.failures.begin(), multipliers.begin(), multipliers.end());
    return;
  }
  if (!holds) {
    result.uncertified = text("the multipliers fail (", multipliers.front(),
                              ") and whether multipliers exist is not shown: ", why);
    return;
  }
  if (relaxationMeets(m, x, row, result, resolve, tol, why)) {
    result.certificate = "cuts";
  } else if (result.ok()) {
    result.uncertified =
        text("no constraint qualification holds at the point, so multipliers need not exist (",
             multipliers.front(), "), and ", why);
  }
}

vopRec::Objective blended(const vopRec& m, const Level& level) {
  vopRec::Objective o;
  o.name = text("level", level.priority);
  o.maximize = m.objectives.front().maximize;
  for (const auto& [k, w] : level.weighted) {
    for (const vopRec::Term& t : m.objectives[k].terms) o.terms.push_back({t.column, w * t.coef});
    o.constant += w * m.objectives[k].constant;
  }
  return o;
}

// Holds a level's objective within its tolerance of `optimum`, as the optimizer does before it
// moves on to the next level: exactly so, slack here would let the later levels reach beyond
// the answer's.
void holdLevel(vopRec& problem, const Level& level, double optimum, double s) {
  vopRec::Row hold;
  hold.name = text("hold", problem.rows.size());
  hold.terms = problem.objectives.front().terms;
  const double bound = optimum - problem.objectives.front().constant;
  const double slack = levelTolerance(level, optimum);
  if (s > 0) {
    hold.upper = bound + slack;
  } else {
    hold.lower = bound - slack;
  }
  problem.rows.push_back(std::move(hold));
}

// Solves every level alone with the earlier levels held within their tolerances, certifies
// each of those answers, and compares the answer's levels with their optima.
void levelCertificate(const vopRec& m, const vopRec::Results& r, CheckResult& result,
                      const Resolver& resolve, const Tolerances& tol) {
  const std::vector<Level> levels = objectiveLevels(m);
  std::vector<double> optima;
  vopRec sub = copyModel(m);
  for (std::size_t k = 0; k < levels.size(); ++k) {
    sub.objectives = {blended(m, levels[k])};
    sub.results = {};
    sub.messages.clear();
    std::string subLog;
    const int call = resolve(sub, subLog);
    CheckResult check = checkAnswer(sub, call, subLog, resolve, tol);
    for (std::string& f : check.failures) {
      result.failures.push_back(text("solving level ", k, " alone: ", f));
    }
    if (!check.ok()) return;
    if (check.certificate.empty() || sub.results.values.empty()) {
      result.uncertified = text(
          "level ", k, " alone: ", check.uncertified.empty() ? "no optimum" : check.uncertified);
      return;
    }
    const double v = objectiveValue(sub.objectives.front(), sub.results.values);
    optima.push_back(v);
    holdLevel(sub, levels[k], v, sense(m));
  }
  auto failures = compareLevels(m, levels, optima, r.values, 0.0, tol, "solving levels alone");
  result.failures.insert(result.failures.end(), failures.begin(), failures.end());
  if (result.failures.empty()) result.certificate = "levels";
}

// The optimum of `problem`'s single objective with every infinite bound replaced by +-box, and
// whether an opened bound holds it there; `point` receives the optimum's point. A box reported
// without a point (its answer checked like any other) sets `empty` to that status, 1 or 2, and
// leaves the report uncertified: a model's points may all lie beyond a small box.
std::optional<double> boxedOptimum(const vopRec& problem, double box, CheckResult& result,
                                   const Resolver& resolve, const Tolerances& tol, bool* onBoundary,
                                   int* empty, std::vector<double>* point) {
  *empty = 0;
  vopRec boxed = copyModel(problem);
  std::vector<bool> opened(problem.columns.size(), false);
  for (std::size_t j = 0; j < problem.columns.size(); ++j) {
    vopRec::Column& c = boxed.columns[j];
    if (!std::isfinite(c.lower)) c.lower = -box, opened[j] = true;
    if (!std::isfinite(c.upper)) c.upper = box, opened[j] = true;
  }
  std::string boxedLog;
  const int call = resolve(boxed, boxedLog);
  if (call == 0 && boxed.results.status == 11) {
    // The box makes a model of its own, with terms of box^2 in its quadratic rows.
    result.uncertified = text("within +-", box, " the engine failed numerically");
    return std::nullopt;
  }
  CheckResult check = checkAnswer(boxed, call, boxedLog, resolve, tol);
  for (std::string& f : check.failures) result.failures.push_back(text("within +-", box, ": ", f));
  if (!check.ok()) return std::nullopt;
  if (boxed.results.status == 1 || boxed.results.status == 2) {
    result.uncertified = text("no point within +-", box, " (status ", boxed.results.status, ")");
    *empty = boxed.results.status;
    return std::nullopt;
  }
  if (isLimit(boxed.results.status)) {
    result.uncertified =
        text("within +-", box, " the solve stopped at a limit (status ", boxed.results.status, ")");
    return std::nullopt;
  }
  if (boxed.results.status != 0 || boxed.results.values.empty()) {
    result.failures.push_back(
        text("within +-", box, " the model has no optimum (status ", boxed.results.status, ")"));
    return std::nullopt;
  }
  if (check.certificate.empty()) result.uncertified = "within the box: " + check.uncertified;
  // Integer columns tied by rows can keep the optimum a few units off the box: within 1e-3 of
  // its size it still stands on it.
  const std::vector<double>& x = boxed.results.values;
  *onBoundary = false;
  for (std::size_t j = 0; j < x.size(); ++j) {
    *onBoundary = *onBoundary || (opened[j] && std::fabs(std::fabs(x[j]) - box) <= 1e-3 * box);
  }
  *point = x;
  return objectiveValue(problem.objectives.front(), x);
}

// One level is unbounded: level by level, each solved alone within both boxes with the earlier
// levels held at their boxed optima, the first level whose optimum lies on the larger box and
// beyond the smaller box's shows it. Solving all levels at once would not: the later levels may
// pull the answer off the box within the earlier levels' tolerances.
void unboundedCertificate(const vopRec& m, CheckResult& result, const Resolver& resolve,
                          const Tolerances& tol) {
  const bool quadratic = hasQuadraticRows(m) || !m.objectives.front().quadratic.empty();
  if (quadratic && !modelIsContinuous(m)) {
    // Branch and bound over the nonlinear engine takes minutes on boxes of +-1e6.
    result.uncertified = "unbounded with discrete entities and quadratic parts";
    return;
  }
  // A quadratic row within a box holds terms of box^2; at +-1e6 an interior-point answer keeps
  // its rows and multipliers only to the rounding of terms of 1e13, so such models take smaller
  // boxes.
  double nearBox = hasQuadraticRows(m) ? 1e2 : 1e3;
  const double farBox = hasQuadraticRows(m) ? 1e4 : 1e6;
  const std::vector<Level> levels = objectiveLevels(m);
  vopRec near = copyModel(m);
  vopRec far = copyModel(m);
  for (std::size_t k = 0; k < levels.size(); ++k) {
    // One objective is boxed as it stands (it may be quadratic); several, even at one priority,
    // are the level's blend of weighted linear objectives.
    if (m.objectives.size() > 1) near.objectives = far.objectives = {blended(m, levels[k])};
    bool small = false, large = false;
    int empty = 0;
    std::vector<double> nearPoint, farPoint;
    auto nearOptimum =
        boxedOptimum(near, nearBox, result, resolve, tol, &small, &empty, &nearPoint);
    // The points of a model may all lie beyond the near box (a quadratic row met only far out):
    // the first level grows it tenfold while it holds none and stays below the far box. Later
    // levels keep it, their earlier levels held within it.
    while (k == 0 && empty && nearBox * 10 < farBox) {
      nearBox *= 10;
      result.uncertified.clear();
      nearOptimum = boxedOptimum(near, nearBox, result, resolve, tol, &small, &empty, &nearPoint);
    }
    if (!nearOptimum) return;
    const auto farOptimum =
        boxedOptimum(far, farBox, result, resolve, tol, &large, &empty, &farPoint);
    if (empty == 1 && clearlyFeasible(m, nearPoint, tol)) {
      // The far box holds the near box's point. A local engine's "no point found" (status 2)
      // claims nothing.
      result.uncertified.clear();
      result.failures.push_back(text("within +-", farBox,
                                     " reported without a point, but within +-", nearBox,
                                     " the optimum ", *nearOptimum, " has one"));
    }
    if (!farOptimum) return;
    if (large && sense(m) * (*farOptimum - *nearOptimum) <= -1.0) {
      if (result.uncertified.empty()) result.certificate = "box";
      return;
    }
    if (k + 1 == levels.size()) {
      result.failures.push_back(
          text("reported unbounded, but ",
               levels.size() > 1 ? "no level grows with the box, and at the last one the " : "the ",
               "optimum within +-", farBox, " (", *farOptimum, large ? "" : ", inside the box",
               ") is no better than within +-", nearBox, " (", *nearOptimum, ")"));
      return;
    }
    holdLevel(near, levels[k], *nearOptimum, sense(m));
    holdLevel(far, levels[k], *farOptimum, sense(m));
  }
}

// ---- the elastic form of models reported infeasible

// How the elastic form decides a model reported infeasible.
enum class Elastic { kInfeasible, kFeasible, kUndecided };

// The record's largest finite bound or coefficient, at least 1.
double recordScale(const vopRec& m) {
  double scale = 1.0;
  const auto take = [&scale](double v) {
    if (std::isfinite(v)) scale = std::max(scale, std::fabs(v));
  };
  const auto takeRow = [&take](const vopRec::Row& row) {
    take(row.lower), take(row.upper);
    for (const vopRec::Term& t : row.terms) take(t.coef);
    for (const vopRec::QuadTerm& q : row.quadratic) take(q.coef);
  };
  for (const vopRec::Column& c : m.columns) take(c.lower), take(c.upper);
  for (const vopRec::Row& row : m.rows) takeRow(row);
  for (const vopRec::Indicator& ind : m.indicators) takeRow(ind.row);
  return scale;
}

// The least and the largest value a linear row's activity takes over the columns' bounds
// (semi-continuous columns taking 0 as well).
std::pair<double, double> activityRange(const vopRec& m, const vopRec::Row& row) {
  double low = 0.0, high = 0.0;
  for (const vopRec::Term& t : row.terms) {
    if (t.coef == 0.0) continue;
    const vopRec::Column& c = m.columns[static_cast<std::size_t>(t.column)];
    const bool semi = c.type == ColumnType::kSemiContinuous || c.type == ColumnType::kSemiInteger;
    const double a = t.coef * (semi ? std::min(c.lower, 0.0) : c.lower);
    const double b = t.coef * (semi ? std::max(c.upper, 0.0) : c.upper);
    low += std::min(a, b);
    high += std::max(a, b);
  }
  return {low, high};
}

// The model's elastic form: the same columns first, then penalised nonnegative slacks, the
// objective their sum (minimised). Every finite side of a row gets a slack, and a row whose
// sides cross is split in two, so that every row holds whatever the columns. A column keeps the
// bounds it can take, widened to hold both when they cross, to hold 0 when it is in a set (so
// that every set holds with its columns at 0) and to integers when it is integral; a finite
// bound so widened becomes a row with a slack. A semi-continuous column keeps its type and
// bounds (0 is always one of its values), or is fixed at 0 when they cross. An indicator's row
// gets slacks bounded by its activity's range over the columns' bounds: an indicator must imply
// a finite bound on the row. Integrality, sets and indicators stay, so the elastic form always
// has a point, its optimum is finite, and a point at an optimum of 0 is a point of the model.
vopRec elasticForm(const vopRec& m) {
  vopRec e = copyModel(m);
  e.objectives.assign(1, {});
  e.objectives.front().name = "elastic";
  const auto slack = [&e](double upper) {
    const int column = static_cast<int>(e.columns.size());
    e.columns.emplace_back().name = text("slack", column);
    e.columns.back().upper = upper;
    e.objectives.front().terms.push_back({column, 1.0});
    return column;
  };
  // The row with a slack on each finite side, the sides split apart when they cross.
  const auto soften = [&slack](vopRec::Row row, double lowerNeed, double upperNeed) {
    std::vector<vopRec::Row> parts;
    if (row.lower > row.upper) {
      vopRec::Row upperPart = row;
      upperPart.lower = -kInf;
      row.upper = kInf;
      parts.push_back(std::move(upperPart));
    }
    parts.insert(parts.begin(), std::move(row));
    for (vopRec::Row& part : parts) {
      if (std::isfinite(part.lower)) part.terms.push_back({slack(lowerNeed), 1.0});
      if (std::isfinite(part.upper)) part.terms.push_back({slack(upperNeed), -1.0});
    }
    return parts;
  };
  std::vector<bool> inSet(m.columns.size(), false);
  for (const vopRec::Set& set : m.sets) {
    for (int j : set.columns) inSet[static_cast<std::size_t>(j)] = true;
  }
  std::vector<vopRec::Row> rows;
  for (const vopRec::Row& row : m.rows) {
    const bool free = !std::isfinite(row.lower) && !std::isfinite(row.upper);
    for (vopRec::Row& part : free ? std::vector{row} : soften(row, kInf, kInf)) {
      rows.push_back(std::move(part));
    }
  }
  for (std::size_t j = 0; j < m.columns.size(); ++j) {
    vopRec::Column& c = e.columns[j];
    const bool semi = c.type == ColumnType::kSemiContinuous || c.type == ColumnType::kSemiInteger;
    if (semi) {
      if (c.lower > c.upper) c.type = ColumnType::kContinuous, c.lower = c.upper = 0.0;
      continue;
    }
    double lower = std::min(c.lower, c.upper), upper = std::max(c.lower, c.upper);
    if (inSet[j]) lower = std::min(lower, 0.0), upper = std::max(upper, 0.0);
    if (c.type == ColumnType::kInteger) lower = std::floor(lower), upper = std::ceil(upper);
    const int column = static_cast<int>(j);
    if (lower < c.lower) {
      rows.emplace_back().lower = c.lower;
      rows.back().terms = {{column, 1.0}};
    }
    if (upper > c.upper) {
      rows.emplace_back().upper = c.upper;
      rows.back().terms = {{column, 1.0}};
    }
    c.lower = lower, c.upper = upper;
  }
  for (std::size_t i = m.rows.size(); i < rows.size(); ++i) {
    rows[i] = soften(std::move(rows[i]), kInf, kInf).front();
  }
  e.rows = std::move(rows);
  e.indicators.clear();
  for (const vopRec::Indicator& ind : m.indicators) {
    const auto [low, high] = activityRange(e, ind.row);
    for (vopRec::Row& part :
         soften(ind.row, std::max(0.0, ind.row.lower - low), std::max(0.0, high - ind.row.upper))) {
      e.indicators.push_back(ind);
      e.indicators.back().row = std::move(part);
    }
  }
  return e;
}

// Solves the elastic form of a model reported infeasible. The report holds when the least sum
// of slacks (by the point, or the bound the solve proved when lower) clearly passes 0: a hundred
// times the feasibility and integrality tolerances (the checker's or the record's, the larger)
// at the record's scale. The model is feasible when the point's own columns clearly satisfy it.
// Between the two, and when the elastic form's solve fails or stops at a limit, nothing is decided;
// a wrong answer of that solve (a point off the elastic form, wrong duals, "infeasible") fails.
// `point` receives the feasible point.
Elastic elasticVerdict(const vopRec& m, CheckResult& result, const Resolver& resolve,
                       const Tolerances& tol, std::vector<double>& point) {
  const std::size_t n = m.columns.size();
  if (!m.nonlinearRows.empty()) {
    result.uncertified = "infeasible with nonlinear rows";
    return Elastic::kUndecided;
  }
  for (const vopRec::Row& row : m.rows) {
    if ((std::isfinite(row.upper) && !convex(row.quadratic, n, 1.0)) ||
        (std::isfinite(row.lower) && !convex(row.quadratic, n, -1.0))) {
      result.uncertified = "infeasible with a quadratic row that is not convex";
      return Elastic::kUndecided;
    }
  }
  const bool quadraticIndicator =
      std::any_of(m.indicators.begin(), m.indicators.end(),
                  [](const vopRec::Indicator& ind) { return !ind.row.quadratic.empty(); });
  if (quadraticIndicator || (hasQuadraticRows(m) && !modelIsContinuous(m))) {
    // Branch and bound over the nonlinear engine takes minutes.
    result.uncertified = "infeasible with discrete entities and quadratic rows";
    return Elastic::kUndecided;
  }
  vopRec e = elasticForm(m);
  std::string log;
  const int call = resolve(e, log);
  const vopRec::Results& r = e.results;
  if (call == 0 && r.solved && r.status >= 1 && r.status <= 4) {
    result.failures.push_back(text("the elastic form, which has points and a sum of slacks of at ",
                                   "least 0, is reported with status ", r.status));
    return Elastic::kUndecided;
  }
  if (call != 0 || !r.solved || r.status != 0) {
    result.uncertified = call != 0 || !r.solved
                             ? "the elastic form's solve failed"
                             : text("the elastic form's solve ended with status ", r.status);
    return Elastic::kUndecided;
  }
  const CheckResult check = checkAnswer(e, call, log, resolve, tol);
  for (const std::string& f : check.failures) result.failures.push_back("the elastic form: " + f);
  if (!check.ok()) return Elastic::kUndecided;
  point.assign(r.values.begin(), r.values.begin() + static_cast<std::ptrdiff_t>(n));
  if (clearlyFeasible(m, point, tol)) return Elastic::kFeasible;
  double optimum = objectiveValue(e.objectives.front(), r.values);
  if (r.bound) optimum = std::min(optimum, *r.bound);
  const double feasibility = std::max(tol.feasibility, optionValue(m, "feastol").value_or(0.0));
  const double integrality = std::max(tol.integrality, optionValue(m, "miptol").value_or(0.0));
  const double clear = 100 * (feasibility + integrality) * recordScale(m);
  if (optimum > clear) return Elastic::kInfeasible;
  result.uncertified = text("infeasible, but the elastic form's optimum ", optimum,
                            " is too close to 0 to tell (", clear, ")");
  return Elastic::kUndecided;
}

}  // namespace

std::vector<Level> objectiveLevels(const vopRec& m) {
  std::map<int, Level, std::greater<>> byPriority;
  const bool first = m.objectives.empty() || m.objectives.front().maximize;
  const auto absOption = optionValue(m, "objnabstol");
  const auto relOption = optionValue(m, "objnreltol");
  for (std::size_t k = 0; k < m.objectives.size(); ++k) {
    const vopRec::Objective& o = m.objectives[k];
    const int priority = m.objectives.size() > 1 ? o.priority.value_or(0) : 0;
    Level& level = byPriority[priority];
    level.priority = priority;
    const double weight = m.objectives.size() > 1 ? o.weight.value_or(1.0) : 1.0;
    level.weighted.emplace_back(k, o.maximize == first ? weight : -weight);
    level.absoluteTolerance =
        std::max(level.absoluteTolerance, o.absoluteTolerance.value_or(absOption.value_or(0.0)));
    level.relativeTolerance =
        std::max(level.relativeTolerance, o.relativeTolerance.value_or(relOption.value_or(0.0)));
  }
  std::vector<Level> levels;
  for (auto& [p, level] : byPriority) levels.push_back(std::move(level));
  return levels;
}

double objectiveValue(const vopRec::Objective& o, std::span<const double> x) {
  double value = o.constant;
  for (const vopRec::Term& t : o.terms) value += t.coef * at(x, t.column);
  for (const vopRec::QuadTerm& q : o.quadratic) value += q.coef * at(x, q.first) * at(x, q.second);
  return value;
}

double levelValue(const vopRec& m, const Level& level, std::span<const double> x) {
  double value = 0.0;
  for (const auto& [k, w] : level.weighted) value += w * objectiveValue(m.objectives[k], x);
  return value;
}

std::vector<std::string> infeasibilities(const vopRec& m, std::span<const double> x,
                                         const Tolerances& tol) {
  std::vector<std::string> out;
  if (x.size() != m.columns.size()) {
    return {text(x.size(), " values for ", m.columns.size(), " columns")};
  }
  for (std::size_t j = 0; j < x.size(); ++j) {
    const vopRec::Column& c = m.columns[j];
    const double v = x[j];
    const bool semi = c.type == ColumnType::kSemiContinuous || c.type == ColumnType::kSemiInteger;
    const bool integral = c.type == ColumnType::kInteger || c.type == ColumnType::kSemiInteger;
    if (!std::isfinite(v)) {
      out.push_back(text("column ", j, " has value ", v));
      continue;
    }
    if (semi && std::fabs(v) <= tol.feasibility) continue;
    if (v < c.lower - scaled(tol.feasibility, c.lower) ||
        v > c.upper + scaled(tol.feasibility, c.upper)) {
      out.push_back(text("column ", j, " = ", v, " lies outside [", c.lower, ", ", c.upper, "]",
                         semi ? " and is not 0" : ""));
    }
    if (integral && !isIntegral(v, tol))
      out.push_back(text("column ", j, " = ", v, " is not integral"));
  }
  for (std::size_t i = 0; i < m.rows.size(); ++i) checkRow(text("row ", i), m.rows[i], x, tol, out);
  for (std::size_t k = 0; k < m.sets.size(); ++k) {
    const vopRec::Set& set = m.sets[k];
    std::vector<std::pair<double, int>> order;
    for (std::size_t p = 0; p < set.columns.size(); ++p) {
      const double w = set.weights.empty() ? static_cast<double>(p + 1) : set.weights[p];
      order.emplace_back(w, set.columns[p]);
    }
    std::sort(order.begin(), order.end());
    std::vector<std::size_t> nonzero;
    for (std::size_t p = 0; p < order.size(); ++p) {
      if (std::fabs(at(x, order[p].second)) > tol.feasibility) nonzero.push_back(p);
    }
    const bool holds = set.type == 1 ? nonzero.size() <= 1
                                     : nonzero.size() <= 1 ||
                                           (nonzero.size() == 2 && nonzero[1] == nonzero[0] + 1);
    if (!holds)
      out.push_back(text("set ", k, " (type ", set.type, ") has ", nonzero.size(),
                         " non-zero columns", set.type == 2 ? ", not adjacent" : ""));
  }
  for (std::size_t k = 0; k < m.indicators.size(); ++k) {
    const vopRec::Indicator& ind = m.indicators[k];
    const double b = at(x, ind.column);
    if (!isIntegral(b, tol)) {
      out.push_back(text("indicator ", k, ": its column is ", b, ", not 0 or 1"));
    } else if ((std::round(b) == 1.0) == ind.whenOne) {
      checkRow(text("indicator ", k, "'s row"), ind.row, x, tol, out);
    }
  }
  return out;
}

CheckResult checkAnswer(const vopRec& m, int callResult, std::string_view log,
                        const Resolver& resolve, const Tolerances& tol) {
  CheckResult result;
  const vopRec::Results& r = m.results;
  if (callResult != 0) {
    const bool named = std::any_of(m.messages.begin(), m.messages.end(), [](const std::string& s) {
      return s.rfind("error: ", 0) == 0 && s.size() > 7;
    });
    if (named) {
      result.certificate = "refused";
    } else {
      result.failures.push_back("the solve failed without saying what was refused");
    }
    return result;
  }
  if (!r.solved) {
    result.failures.push_back("the calls succeeded, but no results were read");
    return result;
  }
  const bool hasSolution = !r.values.empty();
  if (!hasSolution && r.objective) {
    result.failures.push_back(text("no solution, but the objective ", *r.objective));
  }
  if (m.objectives.empty()) {
    result.uncertified = "no objective";
    return result;
  }
  if (hasSolution) {
    result.failures = infeasibilities(m, r.values, tol);
    if (!result.failures.empty() && hasQuadraticRows(m)) {
      // The optimizer reports a point of a model with quadratic rows when it violates the model
      // by at most ten times the feasibility tolerance: such a point is no failure, nor shown.
      Tolerances reported = tol;
      reported.feasibility *= 10;
      if (infeasibilities(m, r.values, reported).empty()) {
        result.failures.clear();
        result.uncertified = "the point holds only within ten times the feasibility tolerance";
        return result;
      }
    }
    if (m.objectives.size() == 1 && r.objective) {
      const double v = objectiveValue(m.objectives.front(), r.values);
      if (std::fabs(v - *r.objective) > scaled(tol.optimality, v)) {
        result.failures.push_back(
            text("the objective is reported as ", *r.objective, " but is ", v, " at the point"));
      }
    }
    for (std::size_t i = 0; i < r.activities.size() && i < m.rows.size(); ++i) {
      if (!r.activities[i]) continue;
      const double a = activity(m.rows[i], r.values);
      if (std::fabs(a - *r.activities[i]) > scaled(tol.feasibility, a)) {
        result.failures.push_back(
            text("row ", i, "'s activity is reported as ", *r.activities[i], " but is ", a));
      }
    }
  }
  const int status = r.status;
  const auto enumeration = [&] { return enumerate(m, tol); };
  if (status == 0) {
    if (!hasSolution) {
      result.failures.push_back("status optimal without a solution");
      return result;
    }
    if (!result.ok()) return result;
    if (const auto e = enumeration()) {
      if (e->feasible.empty()) {
        result.failures.push_back("an answer, but no assignment is feasible");
        return result;
      }
      const std::vector<Level> levels = objectiveLevels(m);
      const auto optima = lexicographicOptima(m, levels, e->feasible);
      result.failures = compareLevels(m, levels, optima, r.values,
                                      objectiveSlack(m, tol.integrality), tol, "by enumeration");
      if (result.ok()) result.certificate = "enumeration";
    } else if (!modelIsContinuous(m)) {
      result.uncertified = "discrete entities with continuous columns, or too many to enumerate";
    } else if (r.solutionStatus == kFeasibleSolution) {
      // The point holds, and the answer does not claim more (an engine that ended short of its
      // optimality tolerances).
      result.uncertified = "a feasible point, not claimed optimal";
    } else if (m.objectives.size() > 1) {
      levelCertificate(m, r, result, resolve, tol);
    } else {
      dualCertificate(m, r, result, resolve, tol);
    }
    return result;
  }
  if (isLimit(status)) {
    result.uncertified = text("stopped at a limit (status ", status, ")");
    return result;
  }
  if (status == 1 || status == 2 || status == 4) {
    if (const auto e = enumeration()) {
      if (!e->feasible.empty()) {
        std::ostringstream point;
        for (double v : e->feasible.front()) point << ' ' << v;
        result.failures.push_back(text("reported infeasible (status ", status,
                                       "), but this assignment is feasible:", point.str()));
      } else {
        result.certificate = "enumeration";
      }
      return result;
    }
    std::vector<double> point;
    const Elastic verdict = elasticVerdict(m, result, resolve, tol, point);
    if (!result.ok()) return result;
    if (verdict == Elastic::kInfeasible) {
      result.certificate = "elastic";
      return result;
    }
    if (verdict == Elastic::kFeasible && status != 4) {
      std::ostringstream values;
      for (double v : point) values << ' ' << v;
      result.failures.push_back(
          text("reported infeasible (status ", status,
               "), but the elastic form's optimum is this point:", values.str()));
    }
    // "Infeasible or unbounded" of a model with a point is shown unbounded, or not, below.
    if (status != 4) return result;
    result.uncertified.clear();
  }
  if (status == 3 || status == 4) {
    unboundedCertificate(m, result, resolve, tol);
    return result;
  }
  const bool named = !hasSolution && (status == 11 || status == 13) &&
                     (log.rfind("XPRSoptimize: ", 0) == 0 ||
                      log.find("\nXPRSoptimize: ") != std::string_view::npos);
  if (named) {
    result.certificate = "refused";
  } else {
    result.failures.push_back(text("the solve ended with status ", status, ", nothing says why"));
  }
  return result;
}

std::string describe(const vopRec& m) {
  static const char* const kTypes[] = {"C", "I", "SC", "SI"};
  std::ostringstream out;
  out.precision(10);
  const auto terms = [&](const std::vector<vopRec::Term>& ts,
                         const std::vector<vopRec::QuadTerm>& qs) {
    for (const auto& t : ts) out << ' ' << t.coef << "*x" << t.column;
    for (const auto& q : qs) out << ' ' << q.coef << "*x" << q.first << "*x" << q.second;
  };
  for (std::size_t j = 0; j < m.columns.size(); ++j) {
    const auto& c = m.columns[j];
    out << "x" << j << ' ' << kTypes[static_cast<int>(c.type)] << " [" << c.lower << ", " << c.upper
        << "]\n";
  }
  for (const auto& row : m.rows) {
    out << "row " << row.lower << " <=";
    terms(row.terms, row.quadratic);
    out << " <= " << row.upper << '\n';
  }
  for (const auto& o : m.objectives) {
    out << (o.maximize ? "max" : "min") << " p" << o.priority.value_or(0) << " w"
        << o.weight.value_or(1) << " tol " << o.absoluteTolerance.value_or(0) << '/'
        << o.relativeTolerance.value_or(0) << ": " << o.constant;
    terms(o.terms, o.quadratic);
    out << '\n';
  }
  for (const auto& s : m.sets) {
    out << "sos" << s.type << ':';
    for (std::size_t p = 0; p < s.columns.size(); ++p) {
      out << " x" << s.columns[p] << (s.weights.empty() ? "" : text("@", s.weights[p]));
    }
    out << '\n';
  }
  for (const auto& ind : m.indicators) {
    out << "x" << ind.column << " = " << ind.whenOne << " -> " << ind.row.lower << " <=";
    terms(ind.row.terms, ind.row.quadratic);
    out << " <= " << ind.row.upper << '\n';
  }
  const auto& r = m.results;
  out << "status " << r.status << ", objective "
      << (r.objective ? text(*r.objective) : std::string("none")) << ", values";
  for (double v : r.values) out << ' ' << v;
  out << '\n';
  for (const auto& msg : m.messages) out << msg << '\n';
  return out.str();
}

}  // namespace qel_check
