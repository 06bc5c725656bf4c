// Answers about a model that need no engine, found before an engine runs: COIN-OR's Clp and Cbc
// abort the process (assertions) on some of these models and give wrong statuses on others.
#ifndef XPRS_PRECHECK_HPP_
#define XPRS_PRECHECK_HPP_

#include <map>
#include <string>
#include <utility>

#include "engine/engine_model.hpp"
#include "engine/run_context.hpp"
#include "library.hpp"

namespace xprs::standin {

// Looks for infeasibility visible without solving: a column or row whose bounds hold no value
// (a lower bound of +infinity, an upper bound of -infinity, or lower above upper by more than
// tol), an integer column whose bounds hold no integer, and a row whose range its activity cannot
// reach within the column bounds (an empty row among them). With mip the bounds of integer
// columns are first rounded inward (within the integer tolerance intTol); bounds crossing by
// less than tol are closed. Returns what makes the model infeasible, or an empty text.
[[nodiscard]] std::string provenInfeasible(EngineModel& e, const ModelRecord& m, bool mip,
                                           double tol, double intTol);

// How ½x'Qx stands against convexity (sense 1) or concavity (sense -1). The test factorizes the
// Hessian (sparse Cholesky) scaled symmetrically to entries of at most 1 in magnitude, which keeps
// its inertia, so that a tolerance cannot hide a negative curvature beside huge entries.
enum class HessianShape {
  SemiDefinite,                // no eigenvalue of the scaled Hessian below -kSemiDefiniteShift
  SemiDefiniteWithinRounding,  // none below -kRoundingShift: the rounding of printed data
  Indefinite,
};
inline constexpr double kSemiDefiniteShift = 1e-9;
inline constexpr double kRoundingShift = 1e-4;
[[nodiscard]] HessianShape hessianShape(const ModelRecord& m);
// The same test of sign times a symmetric matrix given by its entries (i, j), i <= j.
[[nodiscard]] HessianShape matrixShape(const std::map<std::pair<int, int>, double>& q, int sign);
// Refuses (ApiError, with run's LP status "non-convex") a quadratic objective that is not convex
// in the model's sense, and says in the log when it is so only within the rounding of its data.
void checkConvexObjective(RunContext& ctx, RunRecord& run, const ModelRecord& m);

}  // namespace xprs::standin

#endif  // XPRS_PRECHECK_HPP_
