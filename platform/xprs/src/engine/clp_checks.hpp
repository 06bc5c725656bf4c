// Ways of running Clp that keep the process alive and its answers right. Clp's barrier aborts or
// never returns on some infeasible and unbounded models, and its dual simplex calls some feasible
// or unbounded programs infeasible or optimal. So a barrier runs only on linear programs with
// finite column bounds and only when one factorization fits the time left, its answer is checked
// before it is taken, and Clp's verdicts "infeasible" and "optimal" are checked again.
#ifndef XPRS_CLP_CHECKS_HPP_
#define XPRS_CLP_CHECKS_HPP_

#include <coin/ClpSimplex.hpp>
#include <functional>
#include <utility>
#include <vector>

#include "engine/engine_model.hpp"

namespace xprs::standin {

// Sets up a linear or quadratic program before it runs: handlers, tolerances, limits.
using ClpSetup = std::function<void(ClpSimplex&)>;

// Loads e into clp, with its Hessian when quadratic.
void loadModel(ClpSimplex& clp, const EngineModel& e, bool quadratic);

// True when no column has an infinite bound and every row has an entry: Clp's barrier aborts
// on some models with empty rows, feasible ones among them.
[[nodiscard]] bool barrierShaped(const EngineModel& e);

// Estimated seconds of one factorization of the barrier's normal equations of the model loaded
// in clp, from the size of Clp's symbolic factor (dense factors cost about n³/3 operations).
[[nodiscard]] double factorSeconds(ClpSimplex& clp);

// True when an answer of the barrier can be taken: optimal, every column and row activity within
// its bounds of e (tol relative to sizes beyond 1), and an objective below 1e15 in magnitude.
[[nodiscard]] bool interiorAnswerHolds(const ClpSimplex& clp, const EngineModel& e, double tol);

// Checks Clp's verdict "infeasible" on the linear program in clp (its status 1) by the primal
// simplex from a slack basis over the same rows and bounds without objective: Clp's dual simplex
// calls some feasible programs with free columns infeasible. When the check finds a point within
// tol (relative to sizes beyond 1) of every bound of clp, the program is solved again by the
// primal simplex from that point's basis, and clp holds that answer; otherwise clp is left as
// it was.
void recheckInfeasible(ClpSimplex& clp, double tol);

// Checks Clp's verdict "optimal" on the linear program in clp (its status 0): its dual simplex
// calls some programs with free columns optimal while their reduced costs point away from where
// the columns stand (unbounded programs among them), and its primal simplex takes that basis as
// it is. Such a program is solved again by the primal simplex from a slack basis, and clp holds
// that answer. True when it was.
bool recheckOptimal(ClpSimplex& clp);

// A linear program over the columns of a model, with rows, objective and bounds of its own.
struct LinearProgram {
  std::vector<std::vector<std::pair<int, double>>> columns;
  std::vector<double> colLb, colUb, obj, rowLb, rowUb;

  void load(ClpSimplex& clp) const;
};

// The rows and bounds of e, without objective.
[[nodiscard]] LinearProgram linearPart(const EngineModel& e);

// What Clp finds of the rows and bounds of a model without its objective.
struct LinearPoint {
  enum class Verdict { Found, None, Undecided };
  Verdict verdict = Verdict::Undecided;
  std::vector<double> x;  // the point, when found
};

// Searches the rows and bounds of e for a point within tol: Clp's dual simplex, its verdict
// "infeasible" checked as recheckInfeasible does. Clp's lines go to log.
[[nodiscard]] LinearPoint findLinearPoint(const EngineModel& e, double tol,
                                          CoinMessageHandler& log);

}  // namespace xprs::standin

#endif  // XPRS_CLP_CHECKS_HPP_
