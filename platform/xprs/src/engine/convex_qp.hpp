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
#include "engine/qp_polish.hpp"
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

// How far p is from an optimum of e (minimising): the largest violation of a bound or row
// (relative to max(1, |bound|)), the largest multiplier facing a side that cannot bind (an
// infinite bound; relative to max(1, largest gradient entry)), and the duality gap, the primal
// objective less the dual one: the sum of each multiplier times its value's distance to the bound
// it faces. Where multipliers are large, that sum cannot be known better than the rounding of its
// terms, which goes apart.
struct QpMeasure {
  double primal = 0.0;
  double dual = 0.0;
  double gap = 0.0;
  double rounding = 0.0;
  double objective = 0.0;
};
[[nodiscard]] QpMeasure measureQpPoint(const EngineModel& e, const QpPoint& p);

// True when the measure shows an optimum: primal within feasTol, dual within optTol, and a gap
// within 1e-8 of max(1, |objective|) beyond its rounding.
[[nodiscard]] bool qpOptimal(const QpMeasure& m, double feasTol, double optTol);

// Directions d in [-1, 1] of the recession cone of e with Qd = 0 (one row per column after e's
// rows), with e's objective: a linear program over the columns of e.
[[nodiscard]] LinearProgram recessionProgram(const EngineModel& e);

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
