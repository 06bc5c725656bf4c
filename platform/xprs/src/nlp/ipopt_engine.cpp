// Continuous nonlinear models, and convex quadratic programs, through Ipopt's TNLP interface.
#include <algorithm>
#include <cmath>
#include <coin/IpIpoptApplication.hpp>
#include <coin/IpTNLP.hpp>
#include <functional>

#include "nlp/ipopt_journal.hpp"
#include "nlp/iteration_clock.hpp"
#include "nlp/nlp_engine.hpp"
#include "nlp/nlp_problem.hpp"

namespace xprs::standin {

namespace {

// What every run asks of a problem beside its model: the start, the stop between iterations, and
// the answer. Base answers sizes, bounds and evaluations. Ipopt looks at no clock while it
// factorizes, which may take seconds: the run stops on its time limit before an iteration that
// the time left cannot hold.
template <class Base>
class IpoptRun final : public Base {
 public:
  using Index = Ipopt::Index;
  using Number = Ipopt::Number;

  template <class... Args>
  IpoptRun(RunContext& ctx, const std::vector<double>& start, Args&&... args)
      : Base(std::forward<Args>(args)...), ctx_(ctx), start_(start), clock_(ctx.elapsed()) {}

  bool get_starting_point(Index, bool initX, Number* x, bool initZ, Number*, Number*, Index,
                          bool initLambda, Number*) override {
    if (initX) std::copy(start_.begin(), start_.end(), x);
    return !initZ && !initLambda;
  }
  bool intermediate_callback(Ipopt::AlgorithmMode, Index iter, Number, Number, Number, Number,
                             Number, Number, Number, Number, Index, const Ipopt::IpoptData*,
                             Ipopt::IpoptCalculatedQuantities*) override {
    iterations_ = iter;
    clock_.lap(ctx_.elapsed());
    try {
      if (const int reason = pollStop(ctx_); reason != XPRS_STOP_NONE) {
        stop_ = reason;
        return false;
      }
      if (ctx_.stopBeforeStep(clock_.nextSeconds())) {
        stop_ = XPRS_STOP_TIMELIMIT;
        return false;
      }
    } catch (...) {
      // A failing callback of the host stops the run; Ipopt must not see the exception.
      stop_ = XPRS_STOP_GENERICERROR;
      return false;
    }
    return true;
  }
  void finalize_solution(Ipopt::SolverReturn, Index n, const Number* x, const Number*,
                         const Number*, Index m, const Number*, const Number* lambda, Number,
                         const Ipopt::IpoptData*, Ipopt::IpoptCalculatedQuantities*) override {
    if (x) x_.assign(x, x + n);
    if (lambda) lambda_.assign(lambda, lambda + m);
  }

  RunContext& ctx_;
  const std::vector<double>& start_;
  IterationClock clock_;
  int iterations_ = 0;
  int stop_ = XPRS_STOP_NONE;
  std::vector<double> x_, lambda_;
};

// A convex quadratic program in the engine's form, minimising ½x'Qx + c'x over its rows and
// column bounds: constant derivatives, read straight from its arrays.
class QuadraticProblem : public Ipopt::TNLP {
 public:
  using Index = Ipopt::Index;
  using Number = Ipopt::Number;

  explicit QuadraticProblem(const EngineModel& e) : e_(e) {}

  bool get_nlp_info(Index& n, Index& m, Index& nnzJac, Index& nnzHess,
                    IndexStyleEnum& style) override {
    n = e_.ncols;
    m = e_.nrows;
    nnzJac = static_cast<Index>(e_.value.size());
    nnzHess = static_cast<Index>(e_.qValue.size());
    style = C_STYLE;
    return true;
  }
  bool get_bounds_info(Index, Number* xl, Number* xu, Index, Number* gl, Number* gu) override {
    std::copy(e_.colLb.begin(), e_.colLb.end(), xl);
    std::copy(e_.colUb.begin(), e_.colUb.end(), xu);
    std::copy(e_.rowLb.begin(), e_.rowLb.end(), gl);
    std::copy(e_.rowUb.begin(), e_.rowUb.end(), gu);
    return true;
  }
  bool eval_f(Index, const Number* x, bool, Number& value) override {
    value = 0.0;
    forEachHessianEntry(e_, [&](std::size_t i, std::size_t j, double q) {
      value += (i == j ? 0.5 : 1.0) * q * x[i] * x[j];
    });
    for (std::size_t j = 0; j < e_.obj.size(); ++j) value += e_.obj[j] * x[j];
    return std::isfinite(value);
  }
  bool eval_grad_f(Index, const Number* x, bool, Number* g) override {
    const std::vector<double> gradient = gradientOf(e_, x);
    std::copy(gradient.begin(), gradient.end(), g);
    return true;
  }
  bool eval_g(Index, const Number* x, bool, Index, Number* g) override {
    const std::vector<double> activity = activityOf(e_, x);
    std::copy(activity.begin(), activity.end(), g);
    return true;
  }
  bool eval_jac_g(Index, const Number*, bool, Index, Index, Index* rows, Index* cols,
                  Number* values) override {
    forEachMatrixEntry(e_, [&](std::size_t k, std::size_t row, std::size_t j, double a) {
      if (values) {
        values[k] = a;
      } else {
        rows[k] = static_cast<Index>(row);
        cols[k] = static_cast<Index>(j);
      }
    });
    return true;
  }
  bool eval_h(Index, const Number*, bool, Number objFactor, Index, const Number*, bool, Index,
              Index* rows, Index* cols, Number* values) override {
    std::size_t k = 0;
    forEachHessianEntry(e_, [&](std::size_t i, std::size_t j, double q) {
      if (values) {
        values[k] = objFactor * q;
      } else {
        rows[k] = static_cast<Index>(i);
        cols[k] = static_cast<Index>(j);
      }
      ++k;
    });
    return true;
  }

 private:
  const EngineModel& e_;
};

using IpoptOptions = std::function<void(Ipopt::OptionsList&)>;

// MUMPS's pivot tolerance (Ipopt's default), held for the whole run of a convex QP.
constexpr double kPivotTolerance = 1e-6;

template <class Problem>
NlpResult runProblem(RunContext& ctx, Ipopt::SmartPtr<Problem> problem, int cols, int constraints,
                     double cpuSeconds, const IpoptOptions& more) {
  Ipopt::SmartPtr<Ipopt::IpoptApplication> app = new Ipopt::IpoptApplication(false);
  if (ctx.logOn()) {
    app->Jnlst()->AddJournal(new MessageJournal(ctx, Ipopt::J_ITERSUMMARY));
  }
  Ipopt::OptionsList& options = *app->Options();
  options.SetStringValue("sb", "yes");
  // Magnitudes of 1e20 and more are infinite, as everywhere in the library.
  options.SetNumericValue("nlp_lower_bound_inf", -1e20);
  options.SetNumericValue("nlp_upper_bound_inf", 1e20);
  options.SetNumericValue("constr_viol_tol", ctx.settings().feasTol);
  // Ipopt relaxes every bound by 1e-8 of its size and projects its answer back at the end, which
  // moves a column at 1e6 by 0.01 and breaks the rows the relaxed point held.
  options.SetNumericValue("bound_relax_factor", 0.0);
  if (cpuSeconds > 0) options.SetNumericValue("max_cpu_time", cpuSeconds);
  if (more) more(options);
  // Initialize() would read an ipopt.opt in the working directory; the empty name reads none.
  if (app->Initialize("") != Ipopt::Solve_Succeeded) fail("Ipopt cannot be initialised");
  const Ipopt::ApplicationReturnStatus status = app->OptimizeTNLP(problem);

  NlpResult r;
  r.iterations = problem->iterations_;
  r.x = std::move(problem->x_);
  r.lambda = std::move(problem->lambda_);
  const bool point = r.x.size() == static_cast<std::size_t>(cols);
  const bool multipliers = r.lambda.size() == static_cast<std::size_t>(constraints);
  r.solveStatus = XPRS_SOLVESTATUS_COMPLETED;
  // A run stopped by a limit or a request keeps its point as a candidate.
  const auto stopped = [&](int reason) {
    r.solveStatus = XPRS_SOLVESTATUS_STOPPED;
    r.stopStatus = reason;
    r.candidate = point;
  };
  switch (status) {
    case Ipopt::Solve_Succeeded:
      r.solStatus = XPRS_SOLSTATUS_OPTIMAL;
      r.duals = point && multipliers;
      break;
    case Ipopt::Solved_To_Acceptable_Level:
    case Ipopt::Feasible_Point_Found:
      r.candidate = point;
      r.duals = point && multipliers;
      break;
    case Ipopt::Infeasible_Problem_Detected:
      r.solStatus = XPRS_SOLSTATUS_INFEASIBLE;
      break;
    case Ipopt::Diverging_Iterates:
      r.solStatus = XPRS_SOLSTATUS_UNBOUNDED;
      break;
    case Ipopt::User_Requested_Stop:
      stopped(problem->stop_ != XPRS_STOP_NONE ? problem->stop_ : XPRS_STOP_USER);
      break;
    case Ipopt::Maximum_Iterations_Exceeded:
      stopped(XPRS_STOP_ITERLIMIT);
      break;
    case Ipopt::Maximum_CpuTime_Exceeded:
      stopped(XPRS_STOP_TIMELIMIT);
      break;
    case Ipopt::Search_Direction_Becomes_Too_Small:
    case Ipopt::Restoration_Failed:
    case Ipopt::Error_In_Step_Computation:
      r.stopStatus = XPRS_STOP_NUMERICALERROR;
      r.candidate = point;
      break;
    case Ipopt::Invalid_Number_Detected:
      r.solveStatus = XPRS_SOLVESTATUS_FAILED;
      r.stopStatus = XPRS_STOP_NUMERICALERROR;
      ctx.message("Ipopt: a formula has no finite value or derivative at a point it needs",
                  XPRS_MSG_WARNING);
      break;
    case Ipopt::Not_Enough_Degrees_Of_Freedom:
      fail("Ipopt cannot solve a model with more equality rows than free columns");
    case Ipopt::Insufficient_Memory:
      r.solveStatus = XPRS_SOLVESTATUS_FAILED;
      r.stopStatus = XPRS_STOP_MEMORYERROR;
      break;
    default:
      fail("Ipopt failed with status ", static_cast<int>(status));
  }
  return r;
}

}  // namespace

NlpResult runIpopt(RunContext& ctx, NlpModel& model, const std::vector<double>& start) {
  Ipopt::SmartPtr<IpoptRun<NlpProblem<Ipopt::TNLP>>> problem =
      new IpoptRun<NlpProblem<Ipopt::TNLP>>(ctx, start, model);
  // The run's time limit is Ipopt's own processor-time limit too.
  NlpResult r = runProblem(ctx, problem, model.cols(), model.constraints(),
                           ctx.settings().timeLimit, nullptr);
  r.evaluations = problem->eval_.evaluations();
  r.evalSeconds = problem->eval_.seconds();
  return r;
}

NlpResult runIpoptQuadratic(RunContext& ctx, const EngineModel& e, const std::vector<double>& start,
                            const QuadraticRun& how) {
  NlpRunLock lock;
  Ipopt::SmartPtr<IpoptRun<QuadraticProblem>> problem =
      new IpoptRun<QuadraticProblem>(ctx, start, e);
  const auto quadratic = [&](Ipopt::OptionsList& options) {
    options.SetStringValue("hessian_constant", "yes");
    options.SetStringValue("jac_c_constant", "yes");
    options.SetStringValue("jac_d_constant", "yes");
    // Close to the optimum the answer is polished on its active set; a tighter interior point
    // names that set more surely.
    options.SetNumericValue("tol", 1e-10);
    options.SetIntegerValue("max_iter", how.iterationLimit);
    // METIS is asked for, but Debian's MUMPS has none and picks an ordering of its own: Scotch
    // on the larger systems (CVXQP3_L), with less fill than the ordering it picks when left to
    // choose (AMF) or than AMD and QAMD (5.5 million entries in the first factor against 10.2
    // and 12.5), and QAMD on the small ones (KSIP).
    options.SetIntegerValue("mumps_pivot_order", 5);
    // Near the optimum of a degenerate program the rows' block of the system turns singular and
    // the inertia comes out wrong. Ipopt would first raise MUMPS's pivot tolerance and factorize
    // again, which does not help there, and only then perturb the block, which does: on
    // CVXQP3_L three factorizations for each of the last iterations, each slower than the one
    // before. Held, the tolerance leaves at most two per iteration (17 factorizations in place
    // of 20 for the run), which is what the time limit's guess of the next iteration counts on.
    options.SetNumericValue("mumps_pivtol", kPivotTolerance);
    options.SetNumericValue("mumps_pivtolmax", kPivotTolerance);
    if (how.mehrotra) {
      options.SetStringValue("mehrotra_algorithm", "yes");
      // Iterates that diverge on a model without a point overflow the objective, and the
      // evaluation errors send Ipopt into its restoration phase. That phase is a run of its own
      // which builds no affine step, and the corrector's step reads one: it dereferenced a null
      // pointer there. The restoration phase takes Ipopt's plain step.
      options.SetStringValue("resto.mehrotra_algorithm", "no");
    }
  };
  // A convex program's runs stop on the wall clock alone.
  return runProblem(ctx, problem, e.ncols, e.nrows, /*cpuSeconds=*/-1.0, quadratic);
}

}  // namespace xprs::standin
