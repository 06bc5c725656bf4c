// The model as Clp and Cbc take it, built from the library's model record, and the measures of a
// point in it that every run reports: row activities, slacks and primal infeasibilities.
#ifndef XPRS_ENGINE_MODEL_HPP_
#define XPRS_ENGINE_MODEL_HPP_

#include <cstddef>
#include <memory>
#include <span>
#include <type_traits>
#include <vector>

#include "library.hpp"

namespace xprs::standin {

// The model in the engine's column-wise form: duplicates summed, zeros dropped, infinities
// translated to the engine's own, row types turned into row bounds.
struct EngineModel {
  int ncols = 0;
  int nrows = 0;
  // The matrix, by column: most often the model record's settled matrix itself.
  std::shared_ptr<const ColumnMatrix> matrix;
  std::span<const int> start, index;
  std::span<const double> value;
  std::vector<double> colLb, colUb, obj, rowLb, rowUb;
  std::vector<int> qStart, qIndex;  // lower triangle of the objective Q, column-wise
  std::vector<double> qValue;
  double rhs = 0.0;
  int sense = 1;
};

// The matrix of e without the entries of its free rows, for a tree search. Cbc's mixed-integer
// rounding cuts read a free row as a constraint and cut off feasible points; a free row (a
// neutral row, or an indicator row whose big-M form stands in its place) constrains nothing.
[[nodiscard]] ColumnMatrix withoutFreeRows(const EngineModel& e);

// Before a run: settles the raw matrix entries of m (see ModelRecord), unless they add up to an
// infinite coefficient somewhere (then they stay as they are, and assemble reports it), and
// gives back the room the names' text grew into.
void settleModel(ModelRecord& m);

// Sets the column arrays of e (bounds and objective) aside while an engine that holds its own
// copy of them solves, and builds them again afterwards from the model m that e was assembled
// from (mip as given to assemble): only the columns whose values differ from those assemble
// gives (settled, evened, negated) are kept aside.
class ColumnsAside {
 public:
  ColumnsAside(EngineModel& e, const ModelRecord& m, bool mip) : e_(e), m_(m), mip_(mip) {}
  void setAside();
  void bringBack();

 private:
  struct Changed {
    std::size_t col;
    double lb, ub, obj;
  };
  EngineModel& e_;
  const ModelRecord& m_;
  bool mip_;
  std::vector<Changed> changed_;
};

// Builds the engine form of objective 0 of the model. With mip, semi-continuous columns get
// a zero lower bound (their other branch is the engine's lot-size object).
[[nodiscard]] EngineModel assemble(const ModelRecord& m, bool mip);
[[nodiscard]] double toEngine(double v);
// The objective value of x in the model (objective 0, with its constant and Hessian).
[[nodiscard]] double objectiveOf(const ModelRecord& m, const double* x);
// The row activities Ax of a point x of e.
[[nodiscard]] std::vector<double> activityOf(const EngineModel& e, const double* x);
// The gradient c + Qx of e's objective at x.
[[nodiscard]] std::vector<double> gradientOf(const EngineModel& e, const double* x);

// Calls fn(row, column, value) for each matrix entry of e, fn(k, row, column, value) with its
// place k in the column-wise arrays.
template <class Fn>
void forEachMatrixEntry(const EngineModel& e, Fn&& fn) {
  for (std::size_t j = 0; j < static_cast<std::size_t>(e.ncols); ++j) {
    for (auto k = static_cast<std::size_t>(e.start[j]);
         k < static_cast<std::size_t>(e.start[j + 1]); ++k) {
      if constexpr (std::is_invocable_v<Fn, std::size_t, std::size_t, std::size_t, double>) {
        fn(k, static_cast<std::size_t>(e.index[k]), j, e.value[k]);
      } else {
        fn(static_cast<std::size_t>(e.index[k]), j, e.value[k]);
      }
    }
  }
}

// Calls fn(i, j, q) for each entry Q_ij (i >= j) of the lower triangle of e's Hessian.
template <class Fn>
void forEachHessianEntry(const EngineModel& e, Fn&& fn) {
  for (std::size_t j = 0; j + 1 < e.qStart.size(); ++j) {
    for (auto k = static_cast<std::size_t>(e.qStart[j]);
         k < static_cast<std::size_t>(e.qStart[j + 1]); ++k) {
      fn(static_cast<std::size_t>(e.qIndex[k]), j, e.qValue[k]);
    }
  }
}
// Slacks rhs - activity, the Xpress convention for every row type.
[[nodiscard]] std::vector<double> slacksOf(const ModelRecord& m, const double* activity);
// Records in r the columns outside their bounds and the rows outside their range by more than
// tol at x; their total violation goes to *sum.
void primalInfeasibilities(const EngineModel& e, const double* x, const double* activity,
                           double tol, ResultRecord& r, double* sum);

}  // namespace xprs::standin

#endif  // XPRS_ENGINE_MODEL_HPP_
