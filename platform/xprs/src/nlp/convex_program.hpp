// Models whose quadratic rows are all convex on their finite side, with a convex objective and no
// formulas: convex programs, whose verdicts the engine proves rather than finds locally.
//
// - An optimum stands when the convex quadratic program of the rows' tangents at the point (the
//   objective kept) has the point as its optimum, measured as the convex QP path measures its
//   answers: its conditions and its duality gap with the rows' multipliers. The tangents hold
//   every point of the model, so the program's optimum bounds the model's from below. Where the
//   interior point leaves a gap, the point is polished onto its active set on the program of the
//   tangents with the Hessian of the Lagrangian (a Newton step of the conditions) and measured
//   again.
// - Infeasibility stands when the linear program of tangent cuts of the quadratic rows, the linear
//   rows and the bounds has no point within twice the reporting tolerance of the rows: the cuts
//   hold every point of a convex row on its finite side. The cuts start where the run's violation
//   is least and are added at the program's own point, round by round (Kelley's method).
// - Unboundedness stands with a point of the model and a direction of the rows' recession cone
//   (Q d = 0 and b'd <= 0 for a row x'Qx + b'x <= r, every linear row and bound kept along d)
//   along which the objective falls without its Hessian curving (Q0 d = 0).
#ifndef XPRS_CONVEX_PROGRAM_HPP_
#define XPRS_CONVEX_PROGRAM_HPP_

#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "engine/engine_model.hpp"
#include "engine/qp_polish.hpp"
#include "engine/run_context.hpp"
#include "library.hpp"
#include "nlp/nlp_engine.hpp"
#include "nlp/nlp_model.hpp"

namespace xprs::standin {

// True when m is a convex program: no formulas, a convex objective (within the rounding of its
// data, as for a QP), and every row with a quadratic part convex on its one finite side: its Q
// positive semi-definite below an upper side ('L'), negative semi-definite above a lower one
// ('G'), to the factorization's shift alone. A quadratic indicator row is none (its big-M form is
// left to the local path).
[[nodiscard]] bool convexProgram(const ModelRecord& m);

// The proofs for the continuous convex program m, the model the engine solved as model.
class ConvexProof {
 public:
  ConvexProof(RunContext& ctx, const ModelRecord& m, NlpModel& model);

  // True when r's point and multipliers are an optimum (see the file comment). A polished
  // optimum replaces r's point and multipliers, and is measured again as r reports it.
  bool optimum(NlpResult& r);
  // True when the model has no point: tangent cuts from the point from (any point of the
  // columns), round after round while the run's time limit lasts, until the program's point keeps
  // every row. That point, a point of the model, then goes to *found.
  bool infeasible(const std::vector<double>& from, std::vector<double>* found = nullptr);
  // True when the objective falls without bound along a direction of the recession cone and the
  // model has a point, which an Ipopt run without the objective from start looks for once a
  // linear program has found the direction.
  bool unbounded(const std::vector<double>& start,
                 const std::function<bool(const std::vector<double>&)>& holds);

  // A row's quadratic part: entries (i, j), i <= j, of its symmetric Q in x'Qx.
  using RowMatrix = std::map<std::pair<int, int>, double>;

 private:
  // The model's rows' duals in the minimised sense from Ipopt's multipliers.
  [[nodiscard]] std::vector<double> rowDuals(const std::vector<double>& lambda) const;
  // The program of the rows' tangents at x (the quadratic rows replaced by them), minimising.
  [[nodiscard]] EngineModel tangents(const std::vector<double>& x) const;
  // The linear rows and bounds: the quadratic rows freed.
  [[nodiscard]] EngineModel linearOnly() const;
  // Multipliers of the rows at the point x from a linear program: the rows and bounds x holds at
  // a side (within the feasibility tolerance) take multipliers of that side's sign, the others
  // none, and the program minimises the stationarity they leave unmet. At a degenerate optimum
  // (more sides held than columns) Ipopt's own multipliers leave a gap. Nothing when the program
  // has no optimum.
  [[nodiscard]] std::optional<std::vector<double>> multipliersAt(const std::vector<double>& x);
  // Takes the point p (x and the rows' duals) as r's answer when, read back through Ipopt's
  // multipliers as r reports them, it still measures as an optimum; how goes to the log.
  bool takes(NlpResult& r, const QpPoint& p, const char* how);
  // True when (x, y) measures as an optimum of the tangents' program at x.
  [[nodiscard]] bool measuresOptimal(const std::vector<double>& x, const std::vector<double>& y);

  RunContext& ctx_;
  const ModelRecord& m_;
  NlpModel& model_;
  EngineModel base_;  // m minimising, each quadratic row with its linear part
  std::map<int, RowMatrix> rows_;
};

}  // namespace xprs::standin

#endif  // XPRS_CONVEX_PROGRAM_HPP_
