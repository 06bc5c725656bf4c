// The ways Clp solves a linear program of a run: a warm start from a loaded basis, the simplex
// with or without presolve, and the barrier where it is safe.
#ifndef XPRS_LP_METHODS_HPP_
#define XPRS_LP_METHODS_HPP_

#include <coin/ClpSimplex.hpp>
#include <functional>
#include <memory>

#include "engine/clp_checks.hpp"
#include "engine/coin_status.hpp"
#include "engine/engine_model.hpp"
#include "engine/run_context.hpp"

namespace xprs::standin {

// The run of a linear or quadratic model through Clp: the program holding the answer (none when
// the answer came without solving the model itself) and how it ended.
struct LpOutcome {
  std::unique_ptr<ClpSimplex> solved;
  ClpOutcome status = ClpOutcome::Failed;
  int iterations = 0;
  int algorithm = XPRS_ALG_DUAL;
  bool basis = true;  // false when the answer came from an interior point
  // Why a run stopped on a limit, where it is known: the time limit Clp reported, or what the
  // quadratic engine stopped on. XPRS_STOP_NONE leaves it to the run.
  int stopStatus = XPRS_STOP_NONE;

  // Takes how clp ended.
  void endedAs(const ClpSimplex& clp) {
    status = clpOutcome(clp);
    stopStatus = clpStoppedOnTime(clp) ? XPRS_STOP_TIMELIMIT : XPRS_STOP_NONE;
  }
};

// A new program of the model, loaded and set up, for each attempt at it.
using FreshModel = std::function<std::unique_ptr<ClpSimplex>()>;

// A warm start of the simplex (primal when alg asks for it, else dual) from a basis that fits
// the model.
[[nodiscard]] LpOutcome solveWarm(RunContext& ctx, const EngineModel& e, const ModelRecord& m,
                                  const BasisRecord& basis, int alg, const FreshModel& fresh);
// The primal simplex when alg asks for it, else the dual simplex, through Clp's presolve when
// presolve is on. The columns of the engine form that fresh loads, when given, are set aside
// while Clp solves.
[[nodiscard]] LpOutcome solveSimplex(const FreshModel& fresh, int alg, bool presolve,
                                     ColumnsAside* aside = nullptr);
// The barrier on a linear model, where it is safe: on finite column bounds and rows with
// entries, when a factorization fits the time left, and with its answer checked; otherwise the
// dual simplex.
[[nodiscard]] LpOutcome solveBarrier(RunContext& ctx, const EngineModel& e, const FreshModel& fresh,
                                     double tol);
}  // namespace xprs::standin

#endif  // XPRS_LP_METHODS_HPP_
