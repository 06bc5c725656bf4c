/*
 * Builds the engine's column-wise model from the model record and measures points in it. The
 * matrix is either the record's settled matrix, shared, or built again from the raw entries:
 * counted per column, bucketed, sorted, duplicates summed and zeros dropped. Bounds are translated
 * to the engine's infinities, row types become row bounds, and the Hessian's lower triangle is
 * laid out by column. settleModel stores the settled matrix on the record, so that later calls to
 * assemble can share it rather than rebuild it. ColumnsAside frees the column arrays and rebuilds
 * them from the record, keeping only the columns whose values differ from what assemble gives.
 */
#include "engine/engine_model.hpp"

#include <algorithm>
#include <cmath>
#include <coin/CoinFinite.hpp>
#include <limits>
#include <utility>

#include "validate.hpp"

namespace xprs::standin {

namespace {

// Coefficients below this magnitude enter the engine as zeros: Clp's barrier aborts the process
// on an objective coefficient of 1e-100, and no model means anything by such a number.
constexpr double kNegligible = 1e-30;

// The matrix of m's entries, settled and raw, by column: each column's rows in order, the
// entries of a row and column summed in the order given, zero sums left out.
ColumnMatrix matrixOf(const ModelRecord& m) {
  const auto nc = static_cast<std::size_t>(m.cols());
  const std::size_t total = m.elems();
  // Column starts are stored as int, so a total past INT_MAX could not be indexed.
  if (total > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    fail("the matrix has more nonzeros than the engine can hold");
  }
  ColumnMatrix a;
  a.start.assign(nc + 1, 0);
  // Counts each column's entries into start[col + 1]; the prefix sum below turns the counts into
  // starts. For example, columns with 2, 0 and 3 entries give counts [0, 2, 0, 3] and then starts
  // [0, 2, 2, 5].
  m.forEachElem([&](int, int col, double) { ++a.start[static_cast<std::size_t>(col) + 1]; });
  for (std::size_t j = 0; j < nc; ++j) a.start[j + 1] += a.start[j];
  a.index.resize(total);
  a.value.resize(total);
  {
    // A write cursor per column, beginning at that column's start.
    std::vector<int> next(a.start.begin(), a.start.end() - 1);
    m.forEachElem([&](int row, int col, double v) {
      const auto k = static_cast<std::size_t>(next[static_cast<std::size_t>(col)]++);
      a.index[k] = row;
      a.value[k] = v;
    });
  }
  // Each column sorted by row, its duplicates summed and its zero sums left out, moved down to
  // where the columns before it ended. Most columns come in order already.
  std::size_t kept = 0;
  // Writes at kept, which never passes the entry being read, because each column writes at most as
  // many entries as it read. The compaction can therefore work in the same arrays.
  const auto keep = [&](int row, std::size_t j, double sum) {
    if (isInfinite(sum)) {
      fail("the coefficients of row ", row, " and column ", j, " add up to ", sum,
           ", which is infinite");
    }
    if (sum == 0.0) return;
    a.index[kept] = row;
    a.value[kept] = sum;
    ++kept;
  };
  std::vector<std::pair<int, double>> column;
  auto begin = static_cast<std::size_t>(a.start[0]);
  for (std::size_t j = 0; j < nc; ++j) {
    const auto end = static_cast<std::size_t>(a.start[j + 1]);
    // start[j + 1] was read into end before this write, and begin carries the old start, so
    // overwriting start[j] loses nothing still needed.
    a.start[j] = static_cast<int>(kept);
    bool ordered = true;
    // The test is strict, so a column with a repeated row takes the sorting path, where its
    // entries are summed.
    for (std::size_t k = begin + 1; k < end && ordered; ++k) ordered = a.index[k - 1] < a.index[k];
    if (ordered) {
      for (std::size_t k = begin; k < end; ++k) keep(a.index[k], j, a.value[k]);
    } else {
      column.clear();
      for (std::size_t k = begin; k < end; ++k) column.emplace_back(a.index[k], a.value[k]);
      // A stable sort keeps the given order among equal rows, so duplicates are summed in the
      // order they were given.
      std::stable_sort(column.begin(), column.end(),
                       [](const auto& x, const auto& y) { return x.first < y.first; });
      for (auto it = column.begin(); it != column.end();) {
        const int row = it->first;
        double sum = 0.0;
        for (; it != column.end() && it->first == row; ++it) sum += it->second;
        keep(row, j, sum);
      }
    }
    begin = end;
  }
  a.start[nc] = static_cast<int>(kept);
  if (kept < total) {
    a.index.resize(kept);
    a.value.resize(kept);
    a.index.shrink_to_fit();
    a.value.shrink_to_fit();
  }
  return a;
}

void assembleMatrix(const ModelRecord& m, EngineModel& e) {
  const auto nc = static_cast<std::size_t>(e.ncols);
  std::shared_ptr<const ColumnMatrix> a = m.settled;
  // Builds the matrix again when no settled matrix exists, when raw entries remain (settleModel
  // kept them because a sum was infinite, and matrixOf now reports it), or when the settled matrix
  // has another column count.
  if (!a || !m.elemVal.empty() || a->start.size() != nc + 1) {
    a = std::make_shared<const ColumnMatrix>(matrixOf(m));
  }
  const auto negligible = [](double v) { return std::fabs(v) < kNegligible; };
  // A copy is made only when some value is negligible; otherwise the settled matrix is shared as
  // it is.
  if (std::any_of(a->value.begin(), a->value.end(), negligible)) {
    auto kept = std::make_shared<ColumnMatrix>();
    kept->start.push_back(0);
    for (std::size_t j = 0; j < nc; ++j) {
      for (auto k = static_cast<std::size_t>(a->start[j]);
           k < static_cast<std::size_t>(a->start[j + 1]); ++k) {
        if (negligible(a->value[k])) continue;
        kept->index.push_back(a->index[k]);
        kept->value.push_back(a->value[k]);
      }
      kept->start.push_back(static_cast<int>(kept->index.size()));
    }
    a = std::move(kept);
  }
  // The spans point into *a, which matrix keeps alive for as long as e holds it.
  e.matrix = a;
  e.start = a->start;
  e.index = a->index;
  e.value = a->value;
}

// Column j's bounds and objective coefficient as assemble gives them.
double assembledLb(const ModelRecord& m, bool mip, std::size_t j) {
  const double lb = toEngine(m.colLb[j]);
  const char t = m.colType[j];
  // Semi-continuous columns enter with their zero branch; the lot-size object adds the rest.
  return mip && (t == 'S' || t == 'R') ? std::min(0.0, lb) : lb;
}

double assembledUb(const ModelRecord& m, std::size_t j) { return toEngine(m.colUb[j]); }

double assembledObj(const ModelRecord& m, std::size_t j) {
  const double c = m.objectives.front().coef[j];
  // Uses the same threshold as the matrix, so no coefficient below 1e-30 reaches the engine.
  return std::fabs(c) < kNegligible ? 0.0 : c;
}

void assembleColumns(const ModelRecord& m, bool mip, EngineModel& e) {
  const auto nc = static_cast<std::size_t>(e.ncols);
  e.colLb.resize(nc);
  e.colUb.resize(nc);
  e.obj.resize(nc);
  for (std::size_t j = 0; j < nc; ++j) {
    e.colLb[j] = assembledLb(m, mip, j);
    e.colUb[j] = assembledUb(m, j);
    e.obj[j] = assembledObj(m, j);
  }
}

void assembleRows(const ModelRecord& m, EngineModel& e) {
  const auto nr = static_cast<std::size_t>(e.nrows);
  e.rowLb.resize(nr);
  e.rowUb.resize(nr);
  for (std::size_t i = 0; i < nr; ++i) {
    const double rhs = m.rowRhs[i];
    switch (m.rowType[i]) {
      case 'L':
        e.rowLb[i] = -COIN_DBL_MAX, e.rowUb[i] = toEngine(rhs);
        break;
      case 'G':
        e.rowLb[i] = toEngine(rhs), e.rowUb[i] = COIN_DBL_MAX;
        break;
      case 'E':
        e.rowLb[i] = toEngine(rhs), e.rowUb[i] = toEngine(rhs);
        break;
      case 'R':
        // For a range row, rhs is the upper side and rhs - |range| the lower one. For example, rhs
        // 10 with range -4 gives [6, 10]. An infinite range leaves the row unbounded below.
        e.rowLb[i] =
            isInfinite(m.rowRange[i]) ? -COIN_DBL_MAX : toEngine(rhs - std::fabs(m.rowRange[i]));
        e.rowUb[i] = toEngine(rhs);
        break;
      default:
        // Any other row type enters as a free row.
        e.rowLb[i] = -COIN_DBL_MAX, e.rowUb[i] = COIN_DBL_MAX;
    }
  }
}

void assembleHessian(const ModelRecord& m, EngineModel& e) {
  if (m.objQ.empty()) return;
  const auto nc = static_cast<std::size_t>(e.ncols);
  e.qStart.assign(nc + 1, 0);
  for (const auto& [key, v] : m.objQ) {
    // Counts are taken per key.first, the column. The map's order by (i, j) keeps each column's
    // entries together, so the push order below matches these starts.
    if (std::fabs(v) >= kNegligible) ++e.qStart[static_cast<std::size_t>(key.first) + 1];
  }
  for (std::size_t j = 0; j < nc; ++j) e.qStart[j + 1] += e.qStart[j];
  // The map is ordered by (i, j) with i <= j: column i lists rows j >= i (lower triangle).
  for (const auto& [key, v] : m.objQ) {
    // Skips exactly the entries the count skipped, so qIndex stays aligned with qStart.
    if (std::fabs(v) < kNegligible) continue;
    e.qIndex.push_back(key.second);
    e.qValue.push_back(v);
  }
}

}  // namespace

void settleModel(ModelRecord& m) {
  for (NameList* names : {&m.rowNames, &m.colNames, &m.setNames, &m.objNames}) names->shrink();
  if (m.elemVal.empty()) return;
  // matrixOf raises ApiError on an infinite sum. The raw entries then stay, so that assemble
  // rebuilds the matrix and reports the error in its run.
  try {
    m.settled = std::make_shared<const ColumnMatrix>(matrixOf(m));
  } catch (const ApiError&) {
    return;
  }
  // Assigning empty vectors releases their memory, which clear would keep.
  m.elemRow = std::vector<int>();
  m.elemCol = std::vector<int>();
  m.elemVal = std::vector<double>();
}

void ColumnsAside::setAside() {
  changed_.clear();
  for (std::size_t j = 0; j < e_.colLb.size(); ++j) {
    // Compares against a fresh computation from m, so only the columns a run changed after
    // assemble are kept aside.
    if (e_.colLb[j] != assembledLb(m_, mip_, j) || e_.colUb[j] != assembledUb(m_, j) ||
        e_.obj[j] != assembledObj(m_, j)) {
      changed_.push_back({j, e_.colLb[j], e_.colUb[j], e_.obj[j]});
    }
  }
  e_.colLb = std::vector<double>();
  e_.colUb = std::vector<double>();
  e_.obj = std::vector<double>();
}

void ColumnsAside::bringBack() {
  // Rebuilds every column from m, then restores the changed values over them.
  assembleColumns(m_, mip_, e_);
  for (const Changed& c : changed_) {
    e_.colLb[c.col] = c.lb;
    e_.colUb[c.col] = c.ub;
    e_.obj[c.col] = c.obj;
  }
  changed_ = std::vector<Changed>();
}

double toEngine(double v) {
  // Values at or beyond the library's infinities map to the engine's largest double.
  if (v >= XPRS_PLUSINFINITY) return COIN_DBL_MAX;
  if (v <= XPRS_MINUSINFINITY) return -COIN_DBL_MAX;
  return v;
}

EngineModel assemble(const ModelRecord& m, bool mip) {
  EngineModel e;
  e.ncols = m.cols();
  e.nrows = m.rows();
  e.sense = m.sense;
  e.rhs = m.objectives.front().rhs;
  assembleMatrix(m, e);
  assembleColumns(m, mip, e);
  assembleRows(m, e);
  assembleHessian(m, e);
  return e;
}

double objectiveOf(const ModelRecord& m, const double* x) {
  const ObjectiveRecord& obj = m.objectives.front();
  // The objective's rhs is a constant that is subtracted from the value.
  double v = -obj.rhs;
  for (std::size_t j = 0; j < obj.coef.size(); ++j) v += obj.coef[j] * x[j];
  for (const auto& [key, q] : m.objQ) {
    const double xi = x[key.first];
    const double xj = x[key.second];
    // Each (i, j) key with i <= j is stored once: a diagonal entry adds half of q·xi², an
    // off-diagonal entry adds the full q·xi·xj. For example, q = 2 at (0, 0) with x0 = 3 adds 9,
    // and q = 1 at (0, 1) with x = (3, 2) adds 6.
    v += key.first == key.second ? 0.5 * q * xi * xi : q * xi * xj;
  }
  return v;
}

std::vector<double> slacksOf(const ModelRecord& m, const double* activity) {
  std::vector<double> s(static_cast<std::size_t>(m.rows()));
  // Uses the record's rhs for every row type; for a range row this is the upper side.
  for (std::size_t i = 0; i < s.size(); ++i) s[i] = m.rowRhs[i] - activity[i];
  return s;
}

ColumnMatrix withoutFreeRows(const EngineModel& e) {
  ColumnMatrix a;
  a.start.reserve(static_cast<std::size_t>(e.ncols) + 1);
  a.index.reserve(e.index.size());
  a.value.reserve(e.value.size());
  a.start.push_back(0);
  for (std::size_t j = 0; j < static_cast<std::size_t>(e.ncols); ++j) {
    for (auto k = static_cast<std::size_t>(e.start[j]);
         k < static_cast<std::size_t>(e.start[j + 1]); ++k) {
      const auto i = static_cast<std::size_t>(e.index[k]);
      // A row infinite on both sides constrains nothing, so its entries are left out.
      if (e.rowLb[i] <= -COIN_DBL_MAX && e.rowUb[i] >= COIN_DBL_MAX) continue;
      a.index.push_back(e.index[k]);
      a.value.push_back(e.value[k]);
    }
    a.start.push_back(static_cast<int>(a.index.size()));
  }
  return a;
}

std::vector<double> activityOf(const EngineModel& e, const double* x) {
  std::vector<double> act(static_cast<std::size_t>(e.nrows), 0.0);
  for (int j = 0; j < e.ncols; ++j) {
    for (int k = e.start[static_cast<std::size_t>(j)]; k < e.start[static_cast<std::size_t>(j) + 1];
         ++k) {
      act[static_cast<std::size_t>(e.index[static_cast<std::size_t>(k)])] +=
          e.value[static_cast<std::size_t>(k)] * x[j];
    }
  }
  return act;
}

std::vector<double> gradientOf(const EngineModel& e, const double* x) {
  std::vector<double> g = e.obj;
  forEachHessianEntry(e, [&](std::size_t i, std::size_t j, double q) {
    g[i] += q * x[j];
    // Only one triangle is stored, so an off-diagonal q adds to both gradient entries, and a
    // diagonal one adds once.
    if (i != j) g[j] += q * x[i];
  });
  return g;
}

void primalInfeasibilities(const EngineModel& e, const double* x, const double* activity,
                           double tol, ResultRecord& r, double* sum) {
  r.primalInfeasCols.clear();
  r.primalInfeasRows.clear();
  *sum = 0.0;
  for (int j = 0; j < e.ncols; ++j) {
    const auto u = static_cast<std::size_t>(j);
    // v is the larger of the distance below lb and the distance above ub, and is negative inside
    // the bounds. Only a violation beyond tol is recorded and counted in the sum.
    const double v = std::max(e.colLb[u] - x[j], x[j] - e.colUb[u]);
    if (v > tol) r.primalInfeasCols.push_back(j), *sum += v;
  }
  for (int i = 0; i < e.nrows; ++i) {
    const auto u = static_cast<std::size_t>(i);
    const double v = std::max(e.rowLb[u] - activity[i], activity[i] - e.rowUb[u]);
    if (v > tol) r.primalInfeasRows.push_back(i), *sum += v;
  }
}

}  // namespace xprs::standin
