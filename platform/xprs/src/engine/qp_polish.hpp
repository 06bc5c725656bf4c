// The answer of a convex quadratic program taken from an interior point to its optimum: an
// interior point leaves every inequality a little slack and every multiplier a little off, and
// over many rows those small amounts add up to a duality gap that moves the objective. The
// polish names the point's active set, solves the optimality conditions on that set exactly (one
// sparse factorization of their system), corrects the set where the solution breaks a bound or
// a multiplier's sign, and repeats until the set holds.
#ifndef XPRS_QP_POLISH_HPP_
#define XPRS_QP_POLISH_HPP_

#include <functional>
#include <optional>
#include <vector>

#include "engine/engine_model.hpp"

namespace xprs::standin {

// A primal-dual point of a quadratic program in the engine's form, minimising ½x'Qx + c'x:
// y holds the rows' duals (the objective's change per unit of a row's bound: y >= 0 at a lower
// side), d the reduced costs c + Qx - A'y.
struct QpPoint {
  std::vector<double> x, y, d;
};

// Gives p its reduced costs from its x and y.
void completeReducedCosts(const EngineModel& e, QpPoint& p);

// How far p is from an optimum of e: the largest violation of a bound or row (relative to
// max(1, |bound|)), the largest multiplier facing a side that cannot bind (an infinite bound;
// relative to max(1, largest gradient entry)), and the duality gap, the primal objective less the
// dual one: the sum of each multiplier times its value's distance to the bound it faces. Where
// multipliers are large, that sum cannot be known better than the rounding of its terms, which
// goes apart.
struct QpMeasure {
  double primal = 0.0;
  double dual = 0.0;
  double gap = 0.0;
  double rounding = 0.0;
  double objective = 0.0;
};
[[nodiscard]] QpMeasure measureQpPoint(const EngineModel& e, const QpPoint& p);

// True when p is an optimum of e: primal within feasTol, dual within optTol, and a gap within
// 1e-8 of max(1, |objective|) beyond its rounding.
[[nodiscard]] bool qpOptimal(const QpMeasure& m, double feasTol, double optTol);
inline constexpr double kQpGapTol = 1e-8;

// Polishes the interior point p onto its active set (see the file comment). Returns the polished
// point when it is an optimum by qpOptimal; nothing when the set does not settle, its system
// cannot be solved, or stop() asks to end.
[[nodiscard]] std::optional<QpPoint> polishOnActiveSet(const EngineModel& e, const QpPoint& p,
                                                       double feasTol, double optTol,
                                                       const std::function<bool()>& stop);

}  // namespace xprs::standin

#endif  // XPRS_QP_POLISH_HPP_
