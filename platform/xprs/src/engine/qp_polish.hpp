// The answer of a convex quadratic program taken from an interior point to its optimum: an
// interior point leaves every inequality a little slack and every multiplier a little off, and
// over many rows those small amounts add up to a duality gap that moves the objective. The
// polish names the point's active set, solves the optimality conditions on that set exactly (one
// sparse factorization of their system), corrects the set where the solution breaks a bound or
// a multiplier's sign, and repeats until the set holds. Where the set holds rows that are nearly
// dependent (a semi-infinite program's neighbouring rows), its system is nearly singular and is
// solved only approximately; the corrections then let those rows go, and the system on the set
// that remains is solved exactly.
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

// The largest gradient entry of the objective at x, at least 1: the scale of the multipliers.
[[nodiscard]] double gradientScale(const EngineModel& e, const std::vector<double>& x);

// Polishes the interior point p onto its active set (see the file comment). Returns the point
// solved on the set where it settled, for the caller to measure; nothing when the set does not
// settle, its system has no finite solution, or stop() asks to end. A held side lets go when its
// multiplier's sign is wrong by more than optTol, relative to the largest gradient entry.
[[nodiscard]] std::optional<QpPoint> polishOnActiveSet(const EngineModel& e, const QpPoint& p,
                                                       double feasTol, double optTol,
                                                       const std::function<bool()>& stop);

}  // namespace xprs::standin

#endif  // XPRS_QP_POLISH_HPP_
