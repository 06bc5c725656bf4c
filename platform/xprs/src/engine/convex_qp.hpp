// A convex quadratic program from start to answer. Ipopt's interior point solves it, its point
// is polished onto its active set (qp_polish), and an answer is optimal only when its duality
// gap closes. Without an optimum, two linear programs decide whether the model is infeasible or
// unbounded; a model with a point and a bounded objective is solved again by Ipopt's own method,
// with its safeguards, from a feasible point. A run never reports a point worse than a feasible
// one it has found: when no attempt reaches an optimum, the best of those stands, as feasible.
#ifndef XPRS_CONVEX_QP_HPP_
#define XPRS_CONVEX_QP_HPP_

#include <vector>

#include "engine/clp_checks.hpp"
#include "engine/engine_model.hpp"
#include "engine/lp_methods.hpp"
#include "engine/run_context.hpp"

namespace xprs::standin {

// What two linear programs tell about a convex quadratic model before it is solved.
enum class QpShape { Bounded, Infeasible, Unbounded, Stopped, Failed };

struct QpShapeResult {
  QpShape shape = QpShape::Failed;
  std::vector<double> point;  // a feasible point, when the model is feasible
  int iterations = 0;
  LpOutcome stop;  // how the program that stopped the decision ended (status and stop)
};

// Decides whether the model has a feasible point (a linear program without objective) and, if
// so, whether the objective falls without bound along a direction d of its recession cone with
// Qd = 0 and c'd < 0 (maximising: > 0), which a convex quadratic objective has exactly when it
// is unbounded. tol is the feasibility tolerance.
[[nodiscard]] QpShapeResult shapeOfQuadratic(const EngineModel& e, const ClpSetup& setup,
                                             double tol);

// Solves the convex quadratic model e (minimising) as the file comment says. A run stopped by a
// limit or an interrupt keeps the better of Ipopt's last point and the best feasible one found.
[[nodiscard]] LpOutcome solveConvexQp(RunContext& ctx, const EngineModel& e, const ClpSetup& setup,
                                      const FreshModel& fresh, double tol);

}  // namespace xprs::standin

#endif  // XPRS_CONVEX_QP_HPP_
