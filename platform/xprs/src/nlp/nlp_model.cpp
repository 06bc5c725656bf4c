/*
 * Turns a ModelRecord into the form both nonlinear engines read. Column bounds go into the
 * engine's sense, with integer bounds rounded inward. Linear entries are merged into per-row
 * start/column/value arrays, quadratic row entries become product terms, formulas are compiled,
 * and rows become a list of constraints: some rows are dropped and indicator rows become big-M
 * constraints. The constructor's steps run in a fixed order because each one reads the counts and
 * slots of the one before. At evaluation time, at(x) caches the point and the formula values, and
 * objective, objectiveGradient, constraintValues, jacobian and hessian all read that cache, so at
 * must come first.
 */
#include "nlp/nlp_model.hpp"

#include <xprs.h>

#include <algorithm>
#include <cmath>
#include <coin/CoinFinite.hpp>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "engine/engine.hpp"
#include "library.hpp"
#include "validate.hpp"

namespace xprs::standin {

namespace {

// a fills the high 32 bits and b the low 32, each cast through uint32 so that negative values keep
// distinct keys; (1, 2) gives 2^32 + 2. The pair is ordered, so (2, 1) is a different key.
std::uint64_t pairKey(int a, int b) {
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32) |
         static_cast<std::uint32_t>(b);
}

// Returns true when n is 0.
bool allFinite(const double* v, std::size_t n) {
  return std::all_of(v, v + n, [](double e) { return std::isfinite(e); });
}

// The engine's bounds of row i of m; nothing for a free row, which is no constraint.
std::optional<std::pair<double, double>> rowBounds(const ModelRecord& m, std::size_t i) {
  // A range row keeps rhs as its upper side and takes rhs - |range| as its lower side, so rhs 10
  // with range 4 gives [6, 10], and an infinite range leaves no lower side. Every finite value
  // passes through toEngine.
  const double rhs = m.rowRhs[i];
  switch (m.rowType[i]) {
    case 'L':
      return std::pair(-COIN_DBL_MAX, toEngine(rhs));
    case 'G':
      return std::pair(toEngine(rhs), COIN_DBL_MAX);
    case 'E':
      return std::pair(toEngine(rhs), toEngine(rhs));
    case 'R':
      return std::pair(
          isInfinite(m.rowRange[i]) ? -COIN_DBL_MAX : toEngine(rhs - std::fabs(m.rowRange[i])),
          toEngine(rhs));
    default:
      return std::nullopt;
  }
}

}  // namespace

// With integers false, integer and binary columns keep their bounds unrounded and integer_ stays
// all 0. Each fail call ends construction.
NlpModel::NlpModel(const ModelRecord& m, bool integers) : sense_(m.sense) {
  if (m.objectives.size() > 1) {
    fail("several objectives cannot be solved together with quadratic rows or formulas");
  }
  const auto nc = static_cast<std::size_t>(m.cols());
  const auto nr = static_cast<std::size_t>(m.rows());
  colLb_.resize(nc);
  colUb_.resize(nc);
  integer_.assign(nc, 0);
  for (std::size_t j = 0; j < nc; ++j) {
    double lb = toEngine(m.colLb[j]);
    double ub = toEngine(m.colUb[j]);
    if (integers && (m.colType[j] == 'I' || m.colType[j] == 'B')) {
      integer_[j] = 1;
      // Rounds inward with a 1e-9 allowance, so lb 1.3 becomes 2 while lb 2.0000000001 stays 2.
      // Infinite bounds are skipped so that they stay at ±COIN_DBL_MAX.
      if (lb > -COIN_DBL_MAX && lb < COIN_DBL_MAX) lb = std::ceil(lb - 1e-9);
      if (ub > -COIN_DBL_MAX && ub < COIN_DBL_MAX) ub = std::floor(ub + 1e-9);
    }
    colLb_[j] = lb;
    colUb_[j] = ub;
    // Only the first conflict is kept. Rounding can create one: an integer column with bounds
    // [0.3, 0.7] becomes [1, 0].
    if (boundConflict_.empty() && (lb > ub || lb == COIN_DBL_MAX || ub == -COIN_DBL_MAX)) {
      boundConflict_ = text("column ", j, " has no value within its bounds");
    }
  }

  // Linear entries merged per row and column; zeros dropped.
  {
    // Sorting by (row, column) brings duplicates together and makes linCol_ and linValue_ come out
    // in row order, so that counts alone can give the row starts.
    std::vector<std::tuple<int, int, double>> entries;
    entries.reserve(m.elems());
    m.forEachElem([&](int row, int col, double v) { entries.emplace_back(row, col, v); });
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
      return std::tie(std::get<0>(a), std::get<1>(a)) < std::tie(std::get<0>(b), std::get<1>(b));
    });
    linStart_.assign(nr + 1, 0);
    for (std::size_t k = 0; k < entries.size();) {
      const auto [row, col, first] = entries[k];
      double sum = 0.0;
      for (; k < entries.size() && std::get<0>(entries[k]) == row && std::get<1>(entries[k]) == col;
           ++k) {
        sum += std::get<2>(entries[k]);
      }
      // Entries that cancel to 0 are dropped, so a row can end up with no linear entries.
      if (sum == 0.0) continue;
      linCol_.push_back(col);
      linValue_.push_back(sum);
      ++linStart_[static_cast<std::size_t>(row) + 1];
    }
    // Prefix sum of the per-row counts stored at row + 1. Counts [0, 2, 0, 1] for three rows give
    // starts [0, 2, 2, 3].
    for (std::size_t i = 0; i < nr; ++i) linStart_[i + 1] += linStart_[i];
  }

  // x'Qx of the rows as product terms w x_a x_b, duplicates summed. A triplet (i, j, v) names
  // Q_ij of the symmetric Q, whichever triangle it is given in: with i != j it also stands for
  // Q_ji, so its product term is 2v x_i x_j; on the diagonal it is v x_i^2.
  {
    // Keyed by (row, larger column, smaller column). Because the map is ordered, quad_ comes out
    // sorted by row, then a, then b, always with a >= b. Triplets (r, 1, 2, 3) and (r, 2, 1, 3)
    // share the key (r, 2, 1), and each adds 6.
    std::map<std::tuple<int, int, int>, double> merged;
    for (std::size_t k = 0; k < m.qVal.size(); ++k) {
      const int a = std::max(m.qCol1[k], m.qCol2[k]);
      const int b = std::min(m.qCol1[k], m.qCol2[k]);
      merged[{m.qRow[k], a, b}] += a == b ? m.qVal[k] : 2.0 * m.qVal[k];
    }
    for (const auto& [key, v] : merged) {
      if (v != 0.0) quad_.push_back({std::get<0>(key), std::get<1>(key), std::get<2>(key), v});
    }
  }

  // The check above leaves at most one objective, and front takes it. The constant is the negated
  // rhs.
  const ObjectiveRecord& obj = m.objectives.front();
  objCoef_ = obj.coef;
  objConstant_ = -obj.rhs;
  // Each key's parts are stored swapped, as i and j. objective() weighs a diagonal entry by one
  // half and an off-diagonal entry in full.
  for (const auto& [key, q] : m.objQ) {
    objQ_.push_back({key.second, key.first, q});
  }

  terms_.reserve(m.formulas.size());
  for (const FormulaRecord& rec : m.formulas) {
    // A formula with row < 0 belongs to the objective and gets objScale 1. Any other formula gets
    // 0 until substituteObjectiveRow may set it.
    Formula f = Formula::compile(rec.type, rec.value, m.cols());
    FormulaHessian h(f);
    terms_.push_back(
        {std::move(f), std::move(h), rec.row, rec.row < 0 ? 1.0 : 0.0, {}, {}, {}, 0.0});
  }
  // Must run before buildConstraints, which skips objRow_, and before buildHessian, which gives
  // slots to quadratic terms that have objScale set.
  substituteObjectiveRow(m);

  buildConstraints(m);
  buildJacobian();
  buildHessian();
  x_.assign(nc, 0.0);
  grad_.assign(nc, 0.0);
}

// Replaces an objective c·z with the single equality row that defines z. This applies only when
// there is no quadratic objective, z is the only column with a nonzero objective coefficient, z is
// continuous and free, there is no objective formula, z appears in no formula or quadratic term,
// and z appears in exactly one row. Any failed condition returns with nothing changed.
void NlpModel::substituteObjectiveRow(const ModelRecord& m) {
  if (!objQ_.empty()) return;
  int z = -1;
  for (std::size_t j = 0; j < objCoef_.size(); ++j) {
    if (objCoef_[j] == 0.0) continue;
    if (z >= 0) return;
    z = static_cast<int>(j);
  }
  if (z < 0) return;
  const auto zu = static_cast<std::size_t>(z);
  if (m.colType[zu] != 'C' || colLb_[zu] != -COIN_DBL_MAX || colUb_[zu] != COIN_DBL_MAX) return;
  for (const Term& t : terms_) {
    const std::vector<int>& cols = t.formula.columns();
    // binary_search needs each formula's columns() in ascending order.
    if (t.row < 0 || std::binary_search(cols.begin(), cols.end(), z)) return;
  }
  for (const QuadTerm& q : quad_) {
    if (q.a == z || q.b == z) return;
  }
  int row = -1;
  double a = 0.0;
  for (std::size_t r = 0; r + 1 < linStart_.size(); ++r) {
    for (int k = linStart_[r]; k < linStart_[r + 1]; ++k) {
      if (linCol_[static_cast<std::size_t>(k)] != z) continue;
      if (row >= 0) return;
      row = static_cast<int>(r);
      a = linValue_[static_cast<std::size_t>(k)];
    }
  }
  // The row must be a plain equality: neither an indicator row nor an inequality.
  if (row < 0 || m.rowType[static_cast<std::size_t>(row)] != 'E' ||
      m.indicatorComplement[static_cast<std::size_t>(row)] != 0) {
    return;
  }
  const double rhs = m.rowRhs[static_cast<std::size_t>(row)];
  if (std::fabs(rhs) >= XPRS_PLUSINFINITY) return;
  // objective = c z with z = (rhs - rest) / a: constant c rhs / a, the rest scaled by -c / a.
  const double c = objCoef_[zu];
  // Example: minimise 3z subject to 2z + x - y = 4. Then c = 3 and a = 2, so scale = -1.5, the
  // constant grows by 6, x gets -1.5 and y gets +1.5: the objective becomes 6 - 1.5x + 1.5y.
  const double scale = -c / a;
  objConstant_ += c * rhs / a;
  objCoef_[zu] = 0.0;
  for (int k = linStart_[static_cast<std::size_t>(row)];
       k < linStart_[static_cast<std::size_t>(row) + 1]; ++k) {
    const int j = linCol_[static_cast<std::size_t>(k)];
    if (j != z)
      objCoef_[static_cast<std::size_t>(j)] += scale * linValue_[static_cast<std::size_t>(k)];
  }
  for (QuadTerm& q : quad_) {
    if (q.row == row) q.objScale = scale;
  }
  for (Term& t : terms_) {
    if (t.row == row) t.objScale = scale;
  }
  objRow_ = row;
  objCol_ = z;
  objRowCoef_ = a;
  // c / a, which is 1.5 in the example above.
  objRowDual_ = c / a;
  rhsOfObjRow_ = rhs;
  // The engines keep a fixed column as a constant; completePoint gives it its value.
  colLb_[zu] = colUb_[zu] = 0.0;
}

// Recomputes z from its row. z is set to 0, at() evaluates the point (z is in no formula), and the
// row's activity without z gives z = (rhs - activity) / a. Afterwards the cache holds the point
// with z at 0, not the completed one.
void NlpModel::completePoint(double* x) {
  if (objCol_ < 0) return;
  x[objCol_] = 0.0;
  at(x);
  std::vector<double> act(rowFirst_.size());
  rowActivities(act.data());
  // rowActivities covers every row, including the objective row, which has no constraint.
  x[objCol_] = (rhsOfObjRow_ - act[static_cast<std::size_t>(objRow_)]) / objRowCoef_;
}

// Parallel arrays indexed by constraint. An extraCol of -1 means the constraint has no added
// column.
void NlpModel::addConstraint(int row, double lb, double ub, int extraCol, double extraCoef) {
  conRow_.push_back(row);
  conLb_.push_back(lb);
  conUb_.push_back(ub);
  conExtraCol_.push_back(extraCol);
  conExtraCoef_.push_back(extraCoef);
}

// True when row r is f times row k, entry by entry, with f = a[0] / b[0]. Both rows must have the
// same count, the same columns in the same order and exactly equal scaled coefficients. Example: k
// is x + 2y <= 4 and r is -2x - 4y >= -8. Then f = -2, so the bounds swap: lo -8 matches -2·4 and
// hi +inf matches klo's infinity. A row with no entries never repeats.
bool NlpModel::repeatsRow(int r, double lo, double hi, int k, double klo, double khi) const {
  const auto ru = static_cast<std::size_t>(r), ku = static_cast<std::size_t>(k);
  const int n = linStart_[ru + 1] - linStart_[ru];
  if (n == 0 || n != linStart_[ku + 1] - linStart_[ku]) return false;
  const double* a = linValue_.data() + linStart_[ru];
  const double* b = linValue_.data() + linStart_[ku];
  const double f = a[0] / b[0];
  for (int e = 0; e < n; ++e) {
    if (linCol_[static_cast<std::size_t>(linStart_[ru] + e)] !=
            linCol_[static_cast<std::size_t>(linStart_[ku] + e)] ||
        a[e] != f * b[e]) {
      return false;
    }
  }
  // A bound of this row against f times the matching bound of row k; infinite with infinite.
  auto same = [f](double mine, double theirs) {
    const bool infinite = std::fabs(theirs) >= COIN_DBL_MAX;
    return infinite ? std::fabs(mine) >= COIN_DBL_MAX : mine == f * theirs;
  };
  return f > 0 ? same(lo, klo) && same(hi, khi) : same(lo, khi) && same(hi, klo);
}

// rowFirst_ is set for every row, including dropped ones. A row's constraints are always
// rowFirst_[i] up to rowFirst_[i] + rowCount_[i], with a count of 0 for the objective row, free
// rows and dropped rows.
void NlpModel::buildConstraints(const ModelRecord& m) {
  const auto nr = static_cast<std::size_t>(m.rows());
  rowFirst_.assign(nr, 0);
  rowCount_.assign(nr, 0);
  std::vector<char> hasFormula(nr, 0);
  for (const Term& t : terms_) {
    if (t.row >= 0) hasFormula[static_cast<std::size_t>(t.row)] = 1;
  }
  std::vector<char> nonlinear = hasFormula;
  for (const QuadTerm& q : quad_) nonlinear[static_cast<std::size_t>(q.row)] = 1;
  // A linear row that repeats an earlier one, bounds included (up to a factor), becomes no
  // constraint: the rank-deficient Jacobian of repeated equalities made Ipopt's restoration
  // phase give up near the answer. Rows are grouped by their columns and coefficients relative
  // to the first; the repeat keeps its activity and slack, and a dual of 0.
  std::unordered_multimap<std::size_t, int> linearRows;
  // Hashes columns and coefficients relative to the first, so scaled copies usually collide. Equal
  // keys are only candidates and repeatsRow decides. This reads linStart_[i], so it is called only
  // for rows with entries.
  auto signature = [&](std::size_t i) {
    std::size_t h = 0;
    const double first = linValue_[static_cast<std::size_t>(linStart_[i])];
    for (int k = linStart_[i]; k < linStart_[i + 1]; ++k) {
      const auto u = static_cast<std::size_t>(k);
      h = h * 1000003u ^ std::hash<int>()(linCol_[u]);
      h = h * 1000003u ^ std::hash<double>()(linValue_[u] / first);
    }
    return h;
  };
  for (std::size_t i = 0; i < nr; ++i) {
    const int row = static_cast<int>(i);
    rowFirst_[i] = static_cast<int>(conRow_.size());
    if (row == objRow_) continue;
    const std::optional<std::pair<double, double>> bounds = rowBounds(m, i);
    if (!bounds) continue;
    const auto [lo, hi] = *bounds;
    const bool empty = lo > hi || lo == COIN_DBL_MAX || hi == -COIN_DBL_MAX;
    const int complement = m.indicatorComplement[i];
    if (complement == 0) {
      if (boundConflict_.empty() && empty) {
        boundConflict_ = text("row ", row, " has an infinite right-hand side on its binding side");
      }
      // A row without entries that admits 0 holds at every point and is no constraint. As an
      // equality it would make Ipopt take a model with as many equalities as columns for a
      // square system, and drop the objective.
      const bool noEntries = !nonlinear[i] && std::all_of(linValue_.begin() + linStart_[i],
                                                          linValue_.begin() + linStart_[i + 1],
                                                          [](double v) { return v == 0.0; });
      // All zeros were dropped earlier, so all_of is true here only for a row with no linear
      // entries at all. Such a row that excludes 0 stays as a constraint that cannot hold.
      if (noEntries && lo <= 0.0 && hi >= 0.0) continue;
      if (!nonlinear[i] && !empty && linStart_[i + 1] > linStart_[i]) {
        const std::size_t key = signature(i);
        const auto [from, to] = linearRows.equal_range(key);
        const bool repeat = std::any_of(from, to, [&](const auto& seen) {
          // Only plain linear rows with exactly one constraint enter linearRows, so rowFirst_ of
          // an earlier row indexes that row's constraint and its stored bounds.
          const auto c = static_cast<std::size_t>(rowFirst_[static_cast<std::size_t>(seen.second)]);
          return repeatsRow(row, lo, hi, seen.second, conLb_[c], conUb_[c]);
        });
        if (repeat) continue;
        linearRows.emplace(key, row);
      }
      addConstraint(row, lo, hi, -1, 0.0);
      rowCount_[i] = 1;
      continue;
    }
    // An indicator row adds zero, one or two constraints, depending on which sides can bind.
    addIndicatorConstraints(m, row, lo, hi, hasFormula[i] != 0);
    rowCount_[i] = static_cast<int>(conRow_.size()) - rowFirst_[i];
  }
}

// For each finite side, bigM is how far the row's activity can go past that side; when it cannot
// go past, no constraint is added. With complement 1, the constraint binds when b = 1. Example:
// maximum activity 10 and hi 4 give bigM 6 and activity + 6b <= 10, so b = 1 forces activity <= 4
// and b = 0 leaves it free. Any other nonzero complement uses activity - 6b <= 4, which binds at b
// = 0.
void NlpModel::addIndicatorConstraints(const ModelRecord& m, int row, double lo, double hi,
                                       bool formula) {
  const auto i = static_cast<std::size_t>(row);
  const int b = m.indicatorCol[i];
  const auto bu = static_cast<std::size_t>(b);
  // Uses the record's own bounds for an integer column, not the rounded ones.
  const bool binary =
      m.colType[bu] == 'B' || (m.colType[bu] == 'I' && m.colLb[bu] >= 0.0 && m.colUb[bu] <= 1.0);
  if (!binary) fail("indicator column ", b, " of row ", row, " is not binary");
  if (formula) fail("indicator rows with formulas cannot be solved by this library");
  if (lo > hi || lo == COIN_DBL_MAX || hi == -COIN_DBL_MAX) {
    fail("indicator row ", row, " has an infinite right-hand side on its binding side");
  }
  const bool onOne = m.indicatorComplement[i] == 1;
  if (hi < COIN_DBL_MAX) {
    const double bigM = activityBound(row, /*upper=*/true) - hi;
    if (bigM > 0) {
      addConstraint(row, -COIN_DBL_MAX, onOne ? hi + bigM : hi, b, onOne ? bigM : -bigM);
    }
  }
  if (lo > -COIN_DBL_MAX) {
    const double bigM = lo - activityBound(row, /*upper=*/false);
    if (bigM > 0) {
      addConstraint(row, onOne ? lo - bigM : lo, COIN_DBL_MAX, b, onOne ? -bigM : bigM);
    }
  }
}

// The largest (upper) or smallest possible value of the row's linear and quadratic parts over the
// column bounds. Any infinite bound needed reaches fail. Formula terms need no bound here, because
// addIndicatorConstraints refuses indicator rows with formulas before it calls this.
double NlpModel::activityBound(int row, bool upper) const {
  auto unbounded = [&](int j) {
    fail("indicator row ", row, " has no finite implied bound: column ", j, " is unbounded ",
         colUb_[static_cast<std::size_t>(j)] >= COIN_DBL_MAX ? "above" : "below");
  };
  auto finite = [&](int j) {
    const auto u = static_cast<std::size_t>(j);
    return colLb_[u] > -COIN_DBL_MAX && colUb_[u] < COIN_DBL_MAX;
  };
  double sum = 0.0;
  const auto r = static_cast<std::size_t>(row);
  for (int k = linStart_[r]; k < linStart_[r + 1]; ++k) {
    const int j = linCol_[static_cast<std::size_t>(k)];
    const double a = linValue_[static_cast<std::size_t>(k)];
    const double bound = (a > 0) == upper ? colUb_[static_cast<std::size_t>(j)]
                                          : colLb_[static_cast<std::size_t>(j)];
    if (std::fabs(bound) >= COIN_DBL_MAX) unbounded(j);
    sum += a * bound;
  }
  for (const QuadTerm& q : quad_) {
    if (q.row != row) continue;
    if (!finite(q.a)) unbounded(q.a);
    if (!finite(q.b)) unbounded(q.b);
    const double la = colLb_[static_cast<std::size_t>(q.a)];
    const double ua = colUb_[static_cast<std::size_t>(q.a)];
    const double lb = colLb_[static_cast<std::size_t>(q.b)];
    const double ub = colUb_[static_cast<std::size_t>(q.b)];
    double lo = 0.0;
    double hi = 0.0;
    if (q.a == q.b) {
      // A square's range: x in [-2, 3] gives [0, 9], since the interval contains 0.
      lo = la >= 0 ? la * la : ua <= 0 ? ua * ua : 0.0;
      hi = std::max(la * la, ua * ua);
    } else {
      // A product's extremes lie at the corners of the box: x in [-1, 2] and y in [3, 4] give -3,
      // -4, 6 and 8, so the range is [-4, 8].
      const double p[] = {la * lb, la * ub, ua * lb, ua * ub};
      lo = *std::min_element(std::begin(p), std::end(p));
      hi = *std::max_element(std::begin(p), std::end(p));
    }
    sum += (q.value > 0) == upper ? q.value * hi : q.value * lo;
  }
  return sum;
}

// Builds the constraint Jacobian pattern. Each constraint's columns are the union of its row's
// linear columns, its extra column, its quadratic columns and its formula columns. The lists are
// sorted and deduplicated, and entries are laid out in constraint order with columns ascending.
// Every source of a derivative then records its slot in that layout.
void NlpModel::buildJacobian() {
  const std::size_t nc = conRow_.size();
  std::vector<std::vector<int>> cols(nc);
  for (std::size_t c = 0; c < nc; ++c) {
    const auto r = static_cast<std::size_t>(conRow_[c]);
    cols[c].assign(linCol_.begin() + linStart_[r], linCol_.begin() + linStart_[r + 1]);
    if (conExtraCol_[c] >= 0) cols[c].push_back(conExtraCol_[c]);
  }
  // Every constraint of a row holds the row's terms.
  auto eachCon = [&](int row, auto&& fn) {
    if (row < 0) return;
    const auto r = static_cast<std::size_t>(row);
    // Objective terms (row < 0) and rows with no constraint visit nothing.
    for (int s = 0; s < rowCount_[r]; ++s) fn(s, rowFirst_[r] + s);
  };
  for (const QuadTerm& q : quad_) {
    eachCon(q.row, [&](int, int c) {
      cols[static_cast<std::size_t>(c)].push_back(q.a);
      cols[static_cast<std::size_t>(c)].push_back(q.b);
    });
  }
  for (const Term& t : terms_) {
    eachCon(t.row, [&](int, int c) {
      auto& list = cols[static_cast<std::size_t>(c)];
      list.insert(list.end(), t.formula.columns().begin(), t.formula.columns().end());
    });
  }
  // base[c] is the first Jacobian entry of constraint c, so slot(c, j) is base[c] plus j's
  // position in the sorted list.
  std::vector<int> base(nc + 1, 0);
  for (std::size_t c = 0; c < nc; ++c) {
    std::sort(cols[c].begin(), cols[c].end());
    cols[c].erase(std::unique(cols[c].begin(), cols[c].end()), cols[c].end());
    base[c + 1] = base[c] + static_cast<int>(cols[c].size());
    for (int j : cols[c]) {
      jacRow_.push_back(static_cast<int>(c));
      jacCol_.push_back(j);
    }
  }
  auto slot = [&](int c, int j) {
    const auto& list = cols[static_cast<std::size_t>(c)];
    return base[static_cast<std::size_t>(c)] +
           static_cast<int>(std::lower_bound(list.begin(), list.end(), j) - list.begin());
  };
  // Two slots per entry, one for each constraint of its row: a row yields at most two constraints.
  // An unused slot stays -1.
  linSlot_.assign(linCol_.size(), Slots{-1, -1});
  for (std::size_t r = 0; r < rowFirst_.size(); ++r) {
    for (int k = linStart_[r]; k < linStart_[r + 1]; ++k) {
      const auto u = static_cast<std::size_t>(k);
      eachCon(static_cast<int>(r), [&](int s, int c) {
        linSlot_[u][static_cast<std::size_t>(s)] = slot(c, linCol_[u]);
      });
    }
  }
  conExtraSlot_.assign(nc, -1);
  for (std::size_t c = 0; c < nc; ++c) {
    if (conExtraCol_[c] >= 0) conExtraSlot_[c] = slot(static_cast<int>(c), conExtraCol_[c]);
  }
  nonlinearCon_.assign(nc, 0);
  for (QuadTerm& q : quad_) {
    eachCon(q.row, [&](int s, int c) {
      q.jacA[static_cast<std::size_t>(s)] = slot(c, q.a);
      q.jacB[static_cast<std::size_t>(s)] = slot(c, q.b);
      nonlinearCon_[static_cast<std::size_t>(c)] = 1;
    });
  }
  for (Term& t : terms_) {
    eachCon(t.row, [&](int, int c) {
      // Formula rows have at most one constraint, because indicator rows with formulas are
      // refused. So t.jac holds one slot per formula column, in the order of columns().
      for (int j : t.formula.columns()) t.jac.push_back(slot(c, j));
      // A formula without second derivatives (a sum of columns, say) still counts as
      // nonlinear: its value need not be an affine function (abs, min, max).
      nonlinearCon_[static_cast<std::size_t>(c)] = 1;
    });
  }
}

// Collects Hessian entries as ordered column pairs, each given one slot when first seen. Quadratic
// terms always use (a, b) with a >= b.
void NlpModel::buildHessian() {
  std::unordered_map<std::uint64_t, int> slots;
  auto slot = [&](int a, int b) {
    const auto [it, fresh] = slots.try_emplace(pairKey(a, b), static_cast<int>(hessRow_.size()));
    if (fresh) {
      hessRow_.push_back(a);
      hessCol_.push_back(b);
    }
    return it->second;
  };
  for (ObjQTerm& q : objQ_) q.hess = slot(q.i, q.j);
  for (QuadTerm& q : quad_) {
    // A quadratic term of a row with no constraint and no objective share gets no Hessian slot.
    if (rowCount_[static_cast<std::size_t>(q.row)] > 0 || q.objScale != 0.0) {
      q.hess = slot(q.a, q.b);
    }
  }
  for (Term& t : terms_) {
    for (const auto& [a, b] : t.hessian.pattern()) t.hessSlots.push_back(slot(a, b));
  }
  // A column counts as nonlinear when it appears in any Hessian entry.
  nonlinearCol_.assign(colLb_.size(), 0);
  for (std::size_t k = 0; k < hessRow_.size(); ++k) {
    nonlinearCol_[static_cast<std::size_t>(hessRow_[k])] = 1;
    nonlinearCol_[static_cast<std::size_t>(hessCol_[k])] = 1;
  }
  // Columns inside piecewise-linear functions have no curvature but are not linear either.
  for (const Term& t : terms_) {
    for (const Formula::Node& n : t.formula.nodes()) {
      if (n.op == Formula::Op::Abs || n.op == Formula::Op::Min || n.op == Formula::Op::Max ||
          n.op == Formula::Op::Sign) {
        for (int j : t.formula.columns()) nonlinearCol_[static_cast<std::size_t>(j)] = 1;
        break;
      }
    }
  }
}

bool NlpModel::linearConstraint(int c) const { return !nonlinearCon_[static_cast<std::size_t>(c)]; }

bool NlpModel::linearColumn(int j) const { return !nonlinearCol_[static_cast<std::size_t>(j)]; }

// Compares the point bitwise with the cached one and skips all work on a match. With no columns,
// the first result is kept. Formula values and their per-node values go into each term, for the
// gradient and Hessian calls that follow.
bool NlpModel::at(const double* x) {
  const std::size_t n = x_.size();
  if (hasPoint_ && (n == 0 || std::memcmp(x, x_.data(), n * sizeof(double)) == 0)) return finite_;
  std::copy(x, x + n, x_.begin());
  hasPoint_ = true;
  finite_ = true;
  for (Term& t : terms_) {
    t.value = t.formula.evaluate(x_.data(), t.values);
    // Formulas of 'N' rows enter no engine, so their domain does not matter.
    const bool used =
        t.objScale != 0.0 || (t.row >= 0 && rowCount_[static_cast<std::size_t>(t.row)] > 0);
    // Only formulas are checked here. Linear and quadratic parts are not checked by at().
    if (used && !std::isfinite(t.value)) finite_ = false;
  }
  return finite_;
}

// Reads the point cached by at().
double NlpModel::objective() const {
  double v = objConstant_;
  for (std::size_t j = 0; j < objCoef_.size(); ++j) v += objCoef_[j] * x_[j];
  for (const ObjQTerm& q : objQ_) {
    const double xi = x_[static_cast<std::size_t>(q.i)];
    const double xj = x_[static_cast<std::size_t>(q.j)];
    // Each quadratic row term enters with its objScale. Its value already includes the factor 2
    // for an off-diagonal entry.
    v += q.i == q.j ? 0.5 * q.value * xi * xi : q.value * xi * xj;
  }
  for (const QuadTerm& q : quad_) {
    if (q.objScale != 0.0) {
      v += q.objScale * q.value * x_[static_cast<std::size_t>(q.a)] *
           x_[static_cast<std::size_t>(q.b)];
    }
  }
  for (const Term& t : terms_) {
    if (t.objScale != 0.0) v += t.objScale * t.value;
  }
  return v;
}

// Overwrites g with the linear coefficients, then adds each part's derivative. The formula
// gradient adds objScale times its gradient into g, using adjoints_ as scratch.
void NlpModel::objectiveGradient(double* g) {
  std::copy(objCoef_.begin(), objCoef_.end(), g);
  for (const ObjQTerm& q : objQ_) {
    const double xi = x_[static_cast<std::size_t>(q.i)];
    const double xj = x_[static_cast<std::size_t>(q.j)];
    if (q.i == q.j) {
      g[q.i] += q.value * xi;
    } else {
      g[q.i] += q.value * xj;
      g[q.j] += q.value * xi;
    }
  }
  for (const QuadTerm& q : quad_) {
    if (q.objScale == 0.0) continue;
    const double w = q.objScale * q.value;
    if (q.a == q.b) {
      g[q.a] += 2.0 * w * x_[static_cast<std::size_t>(q.a)];
    } else {
      g[q.a] += w * x_[static_cast<std::size_t>(q.b)];
      g[q.b] += w * x_[static_cast<std::size_t>(q.a)];
    }
  }
  for (const Term& t : terms_) {
    if (t.objScale != 0.0) t.formula.gradient(t.values, t.objScale, adjoints_, g);
  }
}

void NlpModel::rowActivities(double* act, bool sizes) const {
  // With sizes true, each term counts as its absolute value, so 3x - 2y at x = y = 1 gives 5
  // instead of 1.
  const auto term = [sizes](double v) { return sizes ? std::fabs(v) : v; };
  const std::size_t nr = rowFirst_.size();
  for (std::size_t r = 0; r < nr; ++r) {
    double v = 0.0;
    for (int k = linStart_[r]; k < linStart_[r + 1]; ++k) {
      v += term(linValue_[static_cast<std::size_t>(k)] *
                x_[static_cast<std::size_t>(linCol_[static_cast<std::size_t>(k)])]);
    }
    act[r] = v;
  }
  for (const QuadTerm& q : quad_) {
    act[q.row] +=
        term(q.value * x_[static_cast<std::size_t>(q.a)] * x_[static_cast<std::size_t>(q.b)]);
  }
  for (const Term& t : terms_) {
    if (t.row >= 0) act[t.row] += term(t.value);
  }
}

// The activity of the constraint's row plus its extra column's term, which is also made absolute
// when sizes is set.
void NlpModel::constraintValues(double* g, bool sizes) {
  act_.resize(rowFirst_.size());
  rowActivities(act_.data(), sizes);
  for (std::size_t c = 0; c < conRow_.size(); ++c) {
    g[c] = act_[static_cast<std::size_t>(conRow_[c])];
    if (conExtraCol_[c] >= 0) {
      const double extra = conExtraCoef_[c] * x_[static_cast<std::size_t>(conExtraCol_[c])];
      g[c] += sizes ? std::fabs(extra) : extra;
    }
  }
}

// Zeroes all values, then adds every derivative into its slot. Linear entries and extra
// coefficients are constant, and quadratic and formula parts are taken at the cached point.
// Returns false when any value is not finite.
bool NlpModel::jacobian(double* values) {
  std::fill(values, values + jacRow_.size(), 0.0);
  for (std::size_t k = 0; k < linSlot_.size(); ++k) {
    for (const int slot : linSlot_[k]) {
      if (slot >= 0) values[slot] += linValue_[k];
    }
  }
  for (std::size_t c = 0; c < conExtraSlot_.size(); ++c) {
    if (conExtraSlot_[c] >= 0) values[conExtraSlot_[c]] += conExtraCoef_[c];
  }
  for (const QuadTerm& q : quad_) {
    const double xa = x_[static_cast<std::size_t>(q.a)];
    const double xb = x_[static_cast<std::size_t>(q.b)];
    for (std::size_t s = 0; s < q.jacA.size(); ++s) {
      if (q.jacA[s] < 0) continue;
      if (q.a == q.b) {
        values[q.jacA[s]] += 2.0 * q.value * xa;
      } else {
        values[q.jacA[s]] += q.value * xb;
        values[q.jacB[s]] += q.value * xa;
      }
    }
  }
  for (const Term& t : terms_) {
    if (t.jac.empty()) continue;
    // The gradient adds into grad_. Each column it touches is reset to 0 right after it is read,
    // which keeps grad_ all zero between terms and between calls.
    t.formula.gradient(t.values, 1.0, adjoints_, grad_.data());
    const std::vector<int>& cols = t.formula.columns();
    for (std::size_t k = 0; k < cols.size(); ++k) {
      double& g = grad_[static_cast<std::size_t>(cols[k])];
      values[t.jac[k]] += g;
      g = 0.0;
    }
  }
  return allFinite(values, jacRow_.size());
}

// The Hessian of the Lagrangian: objWeight times the objective's second derivatives plus each
// constraint multiplier in lambda times its constraint's second derivatives, written into the
// pattern built by buildHessian.
bool NlpModel::hessian(double objWeight, const double* lambda, double* values) {
  std::fill(values, values + hessRow_.size(), 0.0);
  for (const ObjQTerm& q : objQ_) values[q.hess] += objWeight * q.value;
  // A term's weight: its share of the objective plus the multipliers of its row's constraints.
  auto weight = [&](int row, double objScale) {
    double w = objWeight * objScale;
    if (row < 0) return w;
    const auto r = static_cast<std::size_t>(row);
    for (int s = 0; s < rowCount_[r]; ++s) w += lambda[rowFirst_[r] + s];
    return w;
  };
  for (const QuadTerm& q : quad_) {
    if (q.hess < 0) continue;
    // v·x² has second derivative 2v. v·x_a·x_b has v in its one triangle entry. A term of an
    // indicator row takes the sum of the multipliers of both of its constraints.
    values[q.hess] += weight(q.row, q.objScale) * (q.a == q.b ? 2.0 * q.value : q.value);
  }
  for (Term& t : terms_) {
    t.hessian.accumulate(t.formula, t.values, weight(t.row, t.objScale), t.hessSlots.data(),
                         values);
  }
  return allFinite(values, hessRow_.size());
}

}  // namespace xprs::standin
