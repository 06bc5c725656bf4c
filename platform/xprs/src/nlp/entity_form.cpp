/*
 * Writes a model's semi-continuous and semi-integer columns and special ordered sets as binary
 * columns and linear rows, and checks an answer for the extended model against the original
 * entities. withEntitiesAsBinaries copies the model, clears its sets and appends binaries and rows
 * through an Extension. Semi-continuous columns go first because they rewrite upper bounds that
 * each set's rows then read as coefficients. keepOwnResults cuts a result back to the model's own
 * columns and rows and rejects a point that breaks an entity. orderedMembers serves both the
 * writing and the check, so both refuse the same malformed sets.
 */
#include "nlp/entity_form.hpp"

#include <algorithm>
#include <cmath>
#include <coin/CoinFinite.hpp>
#include <numeric>

#include "engine/engine_model.hpp"
#include "engine/mip_model.hpp"

namespace xprs::standin {

namespace {

// 'S' and 'R' are the two types that the later message calls semi-continuous and semi-integer.
bool semiContinuous(char t) { return t == 'S' || t == 'R'; }

// "column 3 (X3)", or "column 3" for an unnamed one.
std::string named(const char* kind, const NameList& names, int i) {
  // A negative i wraps to a huge size here, so it falls through to the unnamed form.
  const auto u = static_cast<std::size_t>(i);
  if (u < names.size() && !names[u].empty()) return text(kind, " ", i, " (", names[u], ")");
  return text(kind, " ", i);
}

// The members of set s in the order of their reference values. Refuses what the MIP engine's
// sets refuse: repeated reference values or columns, and negative lower bounds.
std::vector<int> orderedMembers(const ModelRecord& m, int s) {
  // Set s holds the entries from setStart[s] up to, but not including, setStart[s + 1].
  const auto b = static_cast<std::size_t>(m.setStart[static_cast<std::size_t>(s)]);
  const auto e = static_cast<std::size_t>(m.setStart[static_cast<std::size_t>(s) + 1]);
  std::vector<std::size_t> order(e - b);
  std::iota(order.begin(), order.end(), b);
  std::sort(order.begin(), order.end(),
            [&](std::size_t p, std::size_t q) { return m.setRef[p] < m.setRef[q]; });
  // After sorting, equal reference values sit side by side, so one adjacent pass finds any repeat.
  const auto same =
      std::adjacent_find(order.begin(), order.end(),
                         [&](std::size_t p, std::size_t q) { return m.setRef[p] == m.setRef[q]; });
  if (same != order.end()) fail(named("set", m.setNames, s), " has duplicate reference values");
  std::vector<int> members;
  for (const std::size_t k : order) members.push_back(m.setCol[k]);
  // members stays in reference order; the sorted copy only exposes a column listed twice.
  std::vector<int> sorted = members;
  std::sort(sorted.begin(), sorted.end());
  if (auto twice = std::adjacent_find(sorted.begin(), sorted.end()); twice != sorted.end()) {
    fail(named("set", m.setNames, s), " lists column ", *twice, " more than once");
  }
  for (const int j : members) {
    if (const double lower = m.colLb[static_cast<std::size_t>(j)]; lower < 0.0) {
      fail(named("set", m.setNames, s), " holds ", named("column", m.colNames, j),
           " with a negative lower bound (", lower, "): sets take nonnegative columns only");
    }
  }
  return members;
}

// Grows an extended model by binary columns and linear rows.
class Extension {
 public:
  explicit Extension(ModelRecord& m) : m_(m) {}

  int addBinary() {
    m_.colLb.push_back(0.0);
    m_.colUb.push_back(1.0);
    m_.colType.push_back('B');
    // colLimit is extended only when it is already filled, so an empty one stays empty.
    if (!m_.colLimit.empty()) m_.colLimit.push_back(0.0);
    // Every objective gets a zero coefficient so its vector keeps one entry per column.
    for (ObjectiveRecord& obj : m_.objectives) obj.coef.push_back(0.0);
    return m_.cols() - 1;
  }
  // The row sum of value * column `type` rhs.
  void addRow(const std::vector<std::pair<int, double>>& terms, char type, double rhs) {
    // The new row's index is the row count before it is appended.
    const int row = m_.rows();
    for (const auto& [col, value] : terms) {
      m_.elemRow.push_back(row);
      m_.elemCol.push_back(col);
      m_.elemVal.push_back(value);
    }
    m_.rowType.push_back(type);
    m_.rowRhs.push_back(rhs);
    // The range and indicator entries keep every per-row array as long as the row list.
    m_.rowRange.push_back(0.0);
    m_.indicatorCol.push_back(-1);
    m_.indicatorComplement.push_back(0);
  }

 private:
  ModelRecord& m_;
};

// The semi-continuous columns of m in the extended model ext: each with a positive limit gets
// its binary and rows, the others plain bounds.
void writeSemiContinuous(const ModelRecord& m, double intTol, ModelRecord& ext, Extension& grow) {
  EngineModel bounds;
  bounds.ncols = m.cols();
  for (std::size_t j = 0; j < m.colType.size(); ++j) {
    const double lb = toEngine(m.colLb[j]);
    // The lower bound is lowered to 0 so that x = 0 stays within bounds, for example [2, 5]
    // becomes [0, 5].
    bounds.colLb.push_back(semiContinuous(m.colType[j]) ? std::min(0.0, lb) : lb);
    bounds.colUb.push_back(toEngine(m.colUb[j]));
  }
  const std::vector<double> limits = semiContinuousLimits(m, bounds, intTol);
  for (std::size_t j = 0; j < m.colType.size(); ++j) {
    const char t = m.colType[j];
    if (!semiContinuous(t)) continue;
    const auto col = static_cast<int>(j);
    ext.colType[j] = t == 'R' ? 'I' : 'C';
    // The record keeps its own infinity.
    ext.colLb[j] = bounds.colLb[j];
    ext.colUb[j] = bounds.colUb[j] < COIN_DBL_MAX ? bounds.colUb[j] : m.colUb[j];
    // A zero limit leaves the column in [0, u] with no binary.
    if (limits[j] == 0.0) continue;
    if (bounds.colUb[j] >= COIN_DBL_MAX) {
      fail(t == 'S' ? "semi-continuous " : "semi-integer ", named("column", m.colNames, col),
           " has no finite upper bound: a nonlinear model takes it as a binary column times its "
           "bounds");
    }
    // For a semi-integer column the bounds snap inward to integers within intTol, for example a
    // limit of 2.3 gives 3 and an upper bound of 7.9999999 gives 8.
    const double low = t == 'R' ? std::ceil(limits[j] - intTol) : limits[j];
    const double high = t == 'R' ? std::floor(bounds.colUb[j] + intTol) : bounds.colUb[j];
    ext.colUb[j] = high;
    const int z = grow.addBinary();
    // When z = 0 the two rows force x = 0; when z = 1 they give low <= x <= high.
    grow.addRow({{col, 1.0}, {z, -high}}, 'L', 0.0);
    grow.addRow({{col, 1.0}, {z, -low}}, 'G', 0.0);
  }
}

// Set s of m in the extended model, whose column bounds (semi-continuous ones written already)
// give the members' coefficients.
void writeSet(const ModelRecord& m, int s, const ModelRecord& ext, Extension& grow) {
  const std::vector<int> members = orderedMembers(m, s);
  const auto n = members.size();
  const bool sos2 = m.setType[static_cast<std::size_t>(s)] == '2';
  // One member, or two adjacent ones, always keep the set.
  if (n <= (sos2 ? 2U : 1U)) return;
  // SOS2 takes one binary per segment between neighbours, so n members need n - 1 binaries.
  std::vector<int> binaries(sos2 ? n - 1 : n);
  std::vector<std::pair<int, double>> count;
  for (int& z : binaries) {
    z = grow.addBinary();
    count.emplace_back(z, 1.0);
  }
  grow.addRow(count, 'L', 1.0);
  for (std::size_t k = 0; k < n; ++k) {
    const int j = members[k];
    const double upper = ext.colUb[static_cast<std::size_t>(j)];
    if (upper >= XPRS_PLUSINFINITY || upper >= COIN_DBL_MAX) {
      fail(named("set", m.setNames, s), " holds ", named("column", m.colNames, j),
           " without a finite upper bound: a nonlinear model takes a set's members as binary "
           "columns times their bounds");
    }
    // Lower bounds are nonnegative here, so an upper bound of at most 0 already holds the member
    // at 0.
    if (upper <= 0.0) continue;
    std::vector<std::pair<int, double>> terms{{j, 1.0}};
    if (!sos2) terms.emplace_back(binaries[k], -upper);
    // For SOS2 a member sits in segments k - 1 and k, so with three members and binaries y0 and
    // y1: member 0 uses y0, member 1 uses both, member 2 uses y1.
    if (sos2 && k > 0) terms.emplace_back(binaries[k - 1], -upper);
    if (sos2 && k + 1 < n) terms.emplace_back(binaries[k], -upper);
    grow.addRow(terms, 'L', 0.0);
  }
}

// Empty, or which of m's entities x breaks by more than tol.
std::string brokenEntity(const ModelRecord& m, const std::vector<double>& x, double tol) {
  const auto nonzero = [&](int j) { return std::fabs(x[static_cast<std::size_t>(j)]) > tol; };
  for (std::size_t j = 0; j < m.colType.size(); ++j) {
    if (!semiContinuous(m.colType[j]) || !nonzero(static_cast<int>(j))) continue;
    const double limit = m.limitOf(j);
    // Above 1 the slack scales with the limit: with a limit of 100 and tol 1e-6, any x of at least
    // 99.9999 passes.
    if (x[j] < limit - tol * std::max(1.0, limit)) {
      return text(named("column", m.colNames, static_cast<int>(j)), " is ", x[j],
                  ", neither 0 nor at least its limit ", limit);
    }
  }
  for (int s = 0; s < m.sets(); ++s) {
    std::vector<std::size_t> held;
    const std::vector<int> members = orderedMembers(m, s);
    for (std::size_t k = 0; k < members.size(); ++k) {
      if (nonzero(members[k])) held.push_back(k);
    }
    const bool sos2 = m.setType[static_cast<std::size_t>(s)] == '2';
    // Only nonzero positions count: SOS2 allows two of them when they are neighbours in reference
    // order.
    const bool kept = held.size() <= 1 || (sos2 && held.size() == 2 && held[1] == held[0] + 1);
    if (!kept) return text(named("set", m.setNames, s), " has ", held.size(), " nonzero members");
  }
  return {};
}

}  // namespace

bool hasEntities(const ModelRecord& m) {
  return m.sets() > 0 || std::any_of(m.colType.begin(), m.colType.end(), semiContinuous);
}

ModelRecord withEntitiesAsBinaries(const ModelRecord& m, double intTol) {
  ModelRecord ext = m;
  ext.setType.clear();
  // A single zero start describes an empty set list.
  ext.setStart.assign(1, 0);
  ext.setCol.clear();
  ext.setRef.clear();
  Extension grow(ext);
  writeSemiContinuous(m, intTol, ext, grow);
  for (int s = 0; s < m.sets(); ++s) writeSet(m, s, ext, grow);
  settleModel(ext);
  return ext;
}

void keepOwnResults(const ModelRecord& m, double tol, ResultRecord& r) {
  const auto cols = static_cast<std::size_t>(m.cols());
  const auto rows = static_cast<std::size_t>(m.rows());
  // The resize only shrinks; shorter vectors are left as they are.
  const auto resize = [](std::vector<double>& v, std::size_t n) {
    if (v.size() > n) v.resize(n);
  };
  resize(r.x, cols);
  resize(r.dj, cols);
  resize(r.slack, rows);
  resize(r.dual, rows);
  std::erase_if(r.primalInfeasCols, [&](int j) { return static_cast<std::size_t>(j) >= cols; });
  std::erase_if(r.primalInfeasRows, [&](int i) { return static_cast<std::size_t>(i) >= rows; });
  std::erase_if(r.dualInfeasCols, [&](int j) { return static_cast<std::size_t>(j) >= cols; });
  std::erase_if(r.dualInfeasRows, [&](int i) { return static_cast<std::size_t>(i) >= rows; });
  // Without a point there is nothing to check against the entities.
  if (r.primalAvail == 0) return;
  if (const std::string broken = brokenEntity(m, r.x, tol); !broken.empty()) {
    fail("the engine's answer does not keep the model's entities: ", broken);
  }
}

}  // namespace xprs::standin
