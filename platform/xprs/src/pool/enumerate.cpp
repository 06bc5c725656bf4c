/*
 * Enumerates the integer solutions of a linear MIP in order of objective, best first, handing each
 * to a solution handler and storing the accepted ones in a solution pool. Search loads the model
 * into a Clp solver once, then solves each region (bounds on the integer columns) with Cbc to
 * optimality and keeps the region optima in a heap ordered by minimisation-sense objective. Taking
 * the best from the heap, it delivers that solution and splits the rest of its region into
 * disjoint child regions that exclude it. A cutoff, which the handler may tighten, bounds both the
 * heap and each Cbc solve. runEnumeration checks the handles and the model, marks everything busy
 * through RunGuard, runs the Search and records statuses and errors on the problem and the
 * enumerator.
 */
#include "pool/enumerate.hpp"

#include <algorithm>
#include <cmath>
#include <coin/CbcEventHandler.hpp>
#include <coin/CbcHeuristic.hpp>
#include <coin/CbcModel.hpp>
#include <coin/CoinError.hpp>
#include <coin/CoinFinite.hpp>
#include <coin/OsiClpSolverInterface.hpp>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/clp_events.hpp"
#include "engine/coin_log.hpp"
#include "engine/coin_status.hpp"
#include "engine/cut_generators.hpp"
#include "engine/engine.hpp"
#include "engine/mip_model.hpp"
#include "engine/precheck.hpp"

namespace xprs::standin {

namespace {

constexpr const char* kFunction = "XPRS_mse_opt";

// Each matching feature overwrites `what`, so the message names only the last one found in this
// order; fail ends the call with that message.
void checkEnumerable(const ModelRecord& m) {
  const char* what = nullptr;
  if (!m.formulas.empty()) what = "nonlinear formulas";
  if (!m.qRow.empty()) what = "quadratic constraints";
  if (!m.objQ.empty()) what = "a quadratic objective";
  if (std::any_of(m.indicatorComplement.begin(), m.indicatorComplement.end(),
                  [](int c) { return c != 0; })) {
    what = "indicator constraints";
  }
  if (m.objectives.size() > 1) what = "multiple objectives";
  if (m.sets() > 0) what = "special ordered sets";
  if (std::any_of(m.colType.begin(), m.colType.end(),
                  [](char t) { return t == 'S' || t == 'R' || t == 'P'; })) {
    what = "semi-continuous, semi-integer or partial integer columns";
  }
  if (what) fail("the solution enumerator cannot enumerate a model with ", what);
}

// Objectives within this (relative) distance count as equal: ties with the cutoff are kept.
double tolerance(double v) { return 1e-6 * std::max(1.0, std::fabs(v)); }

// Bounds of the integer columns that delimit one region of the search.
struct Region {
  std::vector<double> lb, ub;
};

// The optimum of a region, waiting in the queue.
struct Found {
  double key = 0.0;  // objective in the minimisation sense
  long long seq = 0;
  std::vector<double> x;
  Region region;
};

// Heap order: the smallest key (then the earliest found) on top.
bool later(const Found& a, const Found& b) {
  // Used as the comparator of push_heap/pop_heap, this turns the default max-heap into a min-heap
  // on key. The seq tiebreak hands out equal objectives in the order they were found, which keeps
  // the enumeration order deterministic.
  return a.key > b.key || (a.key == b.key && a.seq > b.seq);
}

enum class Outcome { Optimal, Infeasible, Unbounded, Stopped, Failed };

struct SubResult {
  explicit SubResult(Outcome o, int reason = 0) : outcome(o), stop(reason) {}
  Outcome outcome;
  int stop;  // Stopped: the stop reason
  std::vector<double> x;
};

// Cbc minimises the objective times the sense: its bounds come back in the problem's sense.
class EnumEvents final : public CbcEventHandler {
 public:
  // nodesBefore carries the node count of the regions solved earlier, so reported node numbers
  // keep growing across regions. Cbc's bound times the sense, minus the objective constant rhs,
  // gives the bound in the problem's sense.
  EnumEvents(RunContext* ctx, int nodesBefore, int sense, double rhs)
      : ctx_(ctx), nodesBefore_(nodesBefore), sense_(sense), rhs_(rhs) {}
  // clone copies the handler, and the copy shares the same run context pointer.
  EnumEvents(const EnumEvents&) = default;
  EnumEvents& operator=(const EnumEvents&) = delete;
  CbcEventHandler* clone() const override { return new EnumEvents(*this); }
  CbcAction event(CbcEvent e) override {
    if (e == node) {
      ctx_->node(nodesBefore_ + model_->getNodeCount(),
                 sense_ * model_->getBestPossibleObjValue() - rhs_);
    }
    return ctx_->poll() ? stop : noAction;
  }

 private:
  RunContext* ctx_;
  int nodesBefore_;
  int sense_;
  double rhs_;
};

class Search {
 public:
  // The initialisers depend on the declaration order of the fields: m_ reads problem_, and e_ is
  // assembled from m_. Reordering those fields would use them before they are built.
  Search(RunContext& ctx, Enumerator& mse, XPRSprob prob, Pool& pool, XPRSmsesolhandler handler,
         void* context, int* nMaxSols)
      : ctx_(ctx),
        problem_(ctx.problem()),
        m_(problem_.rec.model),
        e_(assemble(m_, /*mip=*/true)),
        mse_(mse),
        prob_(prob),
        pool_(pool),
        handler_(handler),
        context_(context),
        nMaxSols_(nMaxSols),
        quiet_(CoinLog::quiet(&ctx)) {
    const RunSettings& settings = ctx.settings();
    // Cbc aborts on some models whose infeasibility shows without solving: they never reach it.
    infeasible_ = provenInfeasible(e_, m_, /*mip=*/true, settings.feasTol, settings.intTol);
    // Cbc reads a maximisation's cutoff in the problem's sense, while the search keeps its cutoff
    // in the minimisation sense: a maximisation enters Cbc as the minimisation of its negated
    // objective, whose values, bounds and cutoffs are the problem's times the sense.
    if (e_.sense < 0) {
      for (double& c : e_.obj) c = -c;
    }
    base_.passInMessageHandler(&quiet_);
    // The Clp model is loaded once here; solve clones it for each region instead of reloading it.
    const ColumnMatrix a = withoutFreeRows(e_);
    base_.loadProblem(e_.ncols, e_.nrows, a.start.data(), a.index.data(), a.value.data(),
                      e_.colLb.data(), e_.colUb.data(), e_.obj.data(), e_.rowLb.data(),
                      e_.rowUb.data());
    // checkEnumerable has refused the other column types, so every non-continuous column here is
    // integer or binary. Position k in intCols_ is position k in every Region.
    for (int j = 0; j < e_.ncols; ++j) {
      if (m_.colType[static_cast<std::size_t>(j)] != 'C') {
        base_.setInteger(j);
        intCols_.push_back(j);
      }
    }
    base_.setHintParam(OsiDoReducePrint, true, OsiHintTry);
    timeLimit_ = settings.timeLimit;
    maxNodes_ = settings.maxNodes;
    maxSols_ = settings.maxSolutions;
    // For example, maximising with a cutoff of 10 stores -10, so worse solutions always have
    // larger keys.
    if (settings.cutoff) cutoff_ = e_.sense * *settings.cutoff;
  }

  void run() {
    if (!infeasible_.empty()) {
      ctx_.message(text("The problem is infeasible: ", infeasible_), XPRS_MSG_INFO);
      lpStatus_ = XPRS_LP_INFEAS;
      complete_ = true;
      return;
    }
    Region root;
    for (int j : intCols_) {
      const auto u = static_cast<std::size_t>(j);
      // Finite bounds are rounded inwards, with 1e-9 of slack against noise: 2.3 becomes 3,
      // 2.0000000001 stays 2, and an upper bound of 4.7 becomes 4. Infinite bounds are kept as
      // they are.
      const double lb = e_.colLb[u] > -COIN_DBL_MAX ? std::ceil(e_.colLb[u] - 1e-9) : e_.colLb[u];
      const double ub = e_.colUb[u] < COIN_DBL_MAX ? std::floor(e_.colUb[u] + 1e-9) : e_.colUb[u];
      // An empty integer range ends the run as complete with no solution, which finish reports as
      // an infeasible MIP.
      if (lb > ub) {
        complete_ = true;
        return;
      }
      root.lb.push_back(lb);
      root.ub.push_back(ub);
    }
    SubResult first = solve(root);
    // Unboundedness counts as an outcome only for the root; keep treats an unbounded child region
    // as a failure.
    if (first.outcome == Outcome::Unbounded) {
      unbounded_ = true;
      complete_ = true;
      return;
    }
    if (!keep(std::move(first), std::move(root))) return;
    while (!queue_.empty()) {
      if (ctx_.poll()) {
        stop_ = ctx_.stopReason();
        return;
      }
      std::pop_heap(queue_.begin(), queue_.end(), later);
      Found top = std::move(queue_.back());
      queue_.pop_back();
      // The cutoff may have tightened since this entry was queued (through the handler's
      // updateCutoff), so it is checked again here.
      if (worseThanCutoff(top.key)) continue;
      if (!deliver(top.x)) return;
      Region rest = std::move(top.region);
      // Partition example: region x0 in [0,3], x1 in [0,2] with solution (1,2) yields x0 in [0,0]
      // and x0 in [2,3]. With x0 then fixed at 1, it yields x1 in [0,1]; no up child exists
      // because 3 > 2. What remains is the single point (1,2), which has been delivered, so every
      // other integer point falls in exactly one child.
      for (std::size_t k = 0; k < intCols_.size(); ++k) {
        const double v = top.x[static_cast<std::size_t>(intCols_[k])];
        // solve has rounded v, so these comparisons and v ± 1 are exact integers.
        if (v - 1 >= rest.lb[k]) {
          Region down = rest;
          down.ub[k] = v - 1;
          SubResult r = solve(down);
          if (!keep(std::move(r), std::move(down))) return;
        }
        if (v + 1 <= rest.ub[k]) {
          Region up = rest;
          up.lb[k] = v + 1;
          SubResult r = solve(up);
          if (!keep(std::move(r), std::move(up))) return;
        }
        rest.lb[k] = rest.ub[k] = v;
      }
    }
    complete_ = true;
  }

  // The run's statuses and the best solution found become the problem's.
  void finish(RunRecord& run, ResultRecord& results) const {
    run.optType = XPRS_OPTIMIZETYPE_MIP;
    run.algorithm = XPRS_ALG_DUAL;
    run.nodes = nodes_;
    run.iterations = iterations_;
    run.mipSols = ctx_.incumbents();
    run.time = ctx_.elapsed();
    run.lpStatus = lpStatus_;
    const bool found = best_.has_value();
    if (handlerFailed_ || failed_) {
      run.solveStatus = XPRS_SOLVESTATUS_FAILED;
      run.stopStatus = handlerFailed_ ? XPRS_STOP_GENERICERROR : XPRS_STOP_NUMERICALERROR;
      run.mipStatus = found ? XPRS_MIP_SOLUTION : XPRS_MIP_NO_SOL_FOUND;
      run.solStatus = found ? XPRS_SOLSTATUS_FEASIBLE : XPRS_SOLSTATUS_NOTFOUND;
    } else if (!complete_) {
      run.solveStatus = XPRS_SOLVESTATUS_STOPPED;
      // When no stop reason was recorded, the stop is reported as a user stop.
      run.stopStatus = stop_ ? stop_ : XPRS_STOP_USER;
      run.mipStatus = found ? XPRS_MIP_SOLUTION : XPRS_MIP_NO_SOL_FOUND;
      run.solStatus = found ? XPRS_SOLSTATUS_FEASIBLE : XPRS_SOLSTATUS_NOTFOUND;
    } else if (unbounded_) {
      run.solveStatus = XPRS_SOLVESTATUS_COMPLETED;
      run.mipStatus = XPRS_MIP_UNBOUNDED;
      run.solStatus = XPRS_SOLSTATUS_UNBOUNDED;
    } else {
      run.solveStatus = XPRS_SOLVESTATUS_COMPLETED;
      run.mipStatus = found ? XPRS_MIP_OPTIMAL : XPRS_MIP_INFEAS;
      run.solStatus = found ? XPRS_SOLSTATUS_OPTIMAL : XPRS_SOLSTATUS_INFEASIBLE;
    }
    results = ResultRecord{};
    if (!found) return;
    const std::vector<double>& x = *best_;
    // best_ is the first delivered solution, the root optimum, so the objective and the bound
    // coincide.
    run.objVal = run.mipObjVal = run.bestBound = objectiveOf(m_, x.data());
    results.primalAvail =
        run.mipStatus == XPRS_MIP_OPTIMAL ? XPRS_SOLAVAILABLE_OPTIMAL : XPRS_SOLAVAILABLE_FEASIBLE;
    results.x = x;
    // Row activities come from e_'s column matrix; each slack is the right-hand side minus the
    // activity, for example rhs 10 and activity 7 give 3.
    std::vector<double> activity(static_cast<std::size_t>(e_.nrows), 0.0);
    for (int j = 0; j < e_.ncols; ++j) {
      const auto u = static_cast<std::size_t>(j);
      for (int k = e_.start[u]; k < e_.start[u + 1]; ++k) {
        activity[static_cast<std::size_t>(e_.index[static_cast<std::size_t>(k)])] +=
            e_.value[static_cast<std::size_t>(k)] * x[u];
      }
    }
    results.slack.resize(activity.size());
    for (std::size_t i = 0; i < activity.size(); ++i) {
      results.slack[i] = m_.rowRhs[i] - activity[i];
    }
  }

  [[nodiscard]] int handlerResult() const { return handlerResult_; }

 private:
  [[nodiscard]] bool worseThanCutoff(double key) const {
    // Ties are kept: with a cutoff of 100, keys up to 100.0001 pass.
    return cutoff_ && key > *cutoff_ + tolerance(*cutoff_);
  }

  // Queues the optimum of a region; false when the search must end.
  bool keep(SubResult r, Region region) {
    switch (r.outcome) {
      case Outcome::Optimal: {
        // The key is in the minimisation sense and includes the objective constant, matching
        // cutoff_.
        const double key = e_.sense * objectiveOf(m_, r.x.data());
        if (!worseThanCutoff(key)) {
          queue_.push_back({key, seq_++, std::move(r.x), std::move(region)});
          std::push_heap(queue_.begin(), queue_.end(), later);
        }
        return true;
      }
      case Outcome::Infeasible:
        return true;
      case Outcome::Stopped:
        stop_ = r.stop;
        return false;
      case Outcome::Unbounded:  // a region of a bounded problem: the engine went wrong
      case Outcome::Failed:
        failed_ = true;
        return false;
    }
    return false;
  }

  SubResult solve(const Region& region) {
    // Limits are checked before each region, and the remaining budgets are passed to Cbc below, so
    // the limits hold across the whole search.
    if (timeLimit_ > 0 && ctx_.elapsed() >= timeLimit_)
      return SubResult(Outcome::Stopped, XPRS_STOP_TIMELIMIT);
    if (maxNodes_ >= 0 && nodes_ >= maxNodes_)
      return SubResult(Outcome::Stopped, XPRS_STOP_NODELIMIT);
    // Each region starts from a fresh clone of the base model, so bounds set for one region never
    // leak into another.
    std::unique_ptr<OsiSolverInterface> si(base_.clone());
    for (std::size_t k = 0; k < intCols_.size(); ++k) {
      si->setColLower(intCols_[k], region.lb[k]);
      si->setColUpper(intCols_[k], region.ub[k]);
    }
    CbcModel cbc(*si);
    cbc.passInMessageHandler(&quiet_);
    cbc.solver()->passInMessageHandler(&quiet_);
    CutGenerators cuts;
    cuts.addTo(cbc);
    CbcRounding rounding(cbc);
    cbc.addHeuristic(&rounding);
    // Each region is solved to optimality: the order of the solutions depends on it.
    cbc.setAllowableFractionGap(0.0);
    cbc.setAllowableGap(0.0);
    cbc.setIntegerTolerance(ctx_.settings().intTol);
    if (cutoff_) {
      // Cbc works in the minimisation sense, without the objective constant.
      cbc.setCutoff(*cutoff_ + e_.sense * e_.rhs + tolerance(*cutoff_));
    }
    if (timeLimit_ > 0) {
      cbc.setUseElapsedTime(true);
      cbc.setMaximumSeconds(timeLimit_ - ctx_.elapsed());
    }
    if (maxNodes_ >= 0) cbc.setMaximumNodes(maxNodes_ - nodes_);
    EnumEvents events(&ctx_, nodes_, e_.sense, e_.rhs);
    cbc.passInEventHandler(&events);
    // The region's relaxations, and those of its search, stop with the run too.
    ClpEvents lpEvents(&ctx_);
    dynamic_cast<OsiClpSolverInterface&>(*cbc.solver())
        .getModelPtr()
        ->passInEventHandler(&lpEvents);
    solveRelaxation(cbc, ctx_.settings().answerTol);
    // Only the first relaxation solved, the root's, sets lpStatus_.
    const bool lpInfeasible = cbc.isInitialSolveProvenPrimalInfeasible();
    const bool lpUnbounded = !lpInfeasible && cbc.isInitialSolveProvenDualInfeasible();
    if (lpStatus_ == XPRS_LP_UNFINISHED) {
      lpStatus_ = lpInfeasible ? XPRS_LP_INFEAS : lpUnbounded ? XPRS_LP_UNBOUNDED : XPRS_LP_OPTIMAL;
    }
    if (lpInfeasible) return SubResult(Outcome::Infeasible);
    if (lpUnbounded) return SubResult(Outcome::Unbounded);
    cbc.branchAndBound();
    nodes_ += cbc.getNodeCount();
    iterations_ += cbc.getIterationCount();
    const double* x = cbc.bestSolution();
    switch (cbcOutcome(cbc)) {
      case CbcOutcome::Finished:
        // A finished search with no solution means the region holds no feasible point within the
        // cutoff.
        if (x == nullptr) return SubResult(Outcome::Infeasible);
        break;
      case CbcOutcome::Stopped:
        // Cbc's own node and time limits are reported as such; any other stop takes the run
        // context's reason, or a user stop when there is none.
        if (const int limit = cbcStopReason(cbc);
            limit == XPRS_STOP_NODELIMIT || limit == XPRS_STOP_TIMELIMIT) {
          return SubResult(Outcome::Stopped, limit);
        }
        return SubResult(Outcome::Stopped, ctx_.stopReason() ? ctx_.stopReason() : XPRS_STOP_USER);
      case CbcOutcome::Interrupted:
        return SubResult(Outcome::Stopped, ctx_.stopReason() ? ctx_.stopReason() : XPRS_STOP_USER);
      case CbcOutcome::Failed:
        return SubResult(Outcome::Failed);
    }
    SubResult r(Outcome::Optimal);
    r.x.assign(x, x + e_.ncols);
    // Integer columns are rounded, so run can partition on exact values.
    for (int j : intCols_)
      r.x[static_cast<std::size_t>(j)] = std::round(r.x[static_cast<std::size_t>(j)]);
    return r;
  }

  // Hands one solution to the handler and stores it unless rejected; false when the search
  // must end.
  bool deliver(const std::vector<double>& x) {
    ++found_;
    ++mse_.rec.solutionsFound;
    const double objective = objectiveOf(m_, x.data());
    if (!best_) best_ = x;
    double modified = objective;
    int reject = 0;
    int updateCutoff = 0;
    if (handler_) {
      handlerResult_ = handler_(mse_.handle, prob_, pool_.handle, context_, nMaxSols_, x.data(),
                                e_.ncols, objective, &modified, &reject, &updateCutoff);
      if (handlerResult_ != 0) {
        handlerFailed_ = true;
        return false;
      }
    }
    if (reject) {
      ++mse_.rec.solutionsRejected;
    } else {
      storeSolution(pool_, problem_, x, objective);
    }
    if (updateCutoff) {
      std::optional<double> worst;
      // The new cutoff is the worst key among the pool's solutions for this model, taken only when
      // it is tighter. For example, keys 3, 7 and 5 with a cutoff of 9 give 7.
      for (const PoolSolutionRecord* s : solutionsFor(pool_, m_)) {
        const double key = e_.sense * objectiveOf(m_, s->x.data());
        if (!worst || key > *worst) worst = key;
      }
      if (worst && (!cutoff_ || *worst < *cutoff_)) cutoff_ = worst;
    }
    ctx_.intSol(objective, x);
    ctx_.message(text("Enumerated solution ", found_, " with objective ", objective,
                      reject ? ": rejected" : ": accepted"),
                 XPRS_MSG_INFO);
    if (ctx_.stopReason() != 0) {
      stop_ = ctx_.stopReason();
      return false;
    }
    // found_ counts rejected solutions too, so the solution limit applies to delivered solutions,
    // not to stored ones.
    if (maxSols_ > 0 && found_ >= maxSols_) {
      stop_ = XPRS_STOP_SOLLIMIT;
      return false;
    }
    return true;
  }

  RunContext& ctx_;
  Problem& problem_;
  // This refers into problem_.rec.model.
  const ModelRecord& m_;
  EngineModel e_;
  std::string infeasible_;  // why the model is infeasible without solving, or empty
  Enumerator& mse_;
  XPRSprob prob_;
  Pool& pool_;
  XPRSmsesolhandler handler_;
  void* context_;
  int* nMaxSols_;
  // Silent, unless Cbc raises the level to show a relaxation it could not solve.
  CoinLog quiet_;
  OsiClpSolverInterface base_;
  std::vector<int> intCols_;
  double timeLimit_ = -1.0;
  int maxNodes_ = -1;
  int maxSols_ = 0;
  std::optional<double> cutoff_;  // minimisation sense, with the objective constant
  std::vector<Found> queue_;
  long long seq_ = 0;
  int nodes_ = 0;
  int iterations_ = 0;
  int found_ = 0;
  std::optional<std::vector<double>> best_;
  int stop_ = 0;
  int handlerResult_ = 0;
  bool handlerFailed_ = false;
  bool failed_ = false;
  bool complete_ = false;
  bool unbounded_ = false;
  int lpStatus_ = XPRS_LP_UNFINISHED;  // of the first relaxation solved
};

// Marks the problem, the enumerator and the pool as busy for the duration of a run.
class RunGuard {
 public:
  // The flags are cleared in the destructor, so they reset even when the run throws.
  // runEnumeration checks that they are clear before a guard is made. The pool's busy flag is a
  // counter rather than a boolean.
  RunGuard(Problem& problem, Enumerator& mse, Pool& pool)
      : problem_(problem), mse_(mse), pool_(pool) {
    problem_.solving = problem_.enumerating = true;
    mse_.running = true;
    ++pool_.busy;
  }
  ~RunGuard() {
    problem_.solving = problem_.enumerating = false;
    mse_.running = false;
    --pool_.busy;
  }
  RunGuard(const RunGuard&) = delete;
  RunGuard& operator=(const RunGuard&) = delete;

 private:
  Problem& problem_;
  Enumerator& mse_;
  Pool& pool_;
};

}  // namespace

int runEnumeration(Enumerator& mse, XPRSprob prob, XPRSmipsolpool msp, XPRSmsesolhandler handler,
                   void* context, int* nMaxSols) {
  Problem& problem = resolveProblem(prob);
  // These checks fail before any run is recorded; only a model the enumerator cannot handle
  // records a failed run below.
  if (problem.owner) fail("a callback problem cannot be enumerated");
  Pool* pool = Library::instance().findPool(msp);
  if (pool == nullptr) {
    Library::instance().countMisuse();
    fail(msp ? "unknown or destroyed solution pool handle" : "the solution pool handle is NULL");
  }
  if (mse.running) fail("the enumerator is already running");
  if (problem.solving) fail("the problem is being optimised");
  mse.rec.problem = prob;
  mse.rec.pool = msp;
  // The counters count this run only.
  mse.rec.solutionsFound = mse.rec.solutionsRejected = 0;
  ProblemRecord& rec = problem.rec;
  try {
    checkEnumerable(rec.model);
  } catch (const ApiError& e) {
    // A refused model still counts as a run with failed statuses and empty results, and the error
    // is rethrown to the caller.
    rec.run = failedRun();
    rec.results = ResultRecord{};
    ++rec.runs;
    setProblemError(problem, kFunction, e.what());
    throw;
  }
  // This clears any earlier interrupt so that it cannot stop this run.
  problem.interruptReason.store(0);
  RunRecord run;
  int rc = 0;
  {
    RunGuard guard(problem, mse, *pool);
    RunContext ctx(problem);
    ctx.view().intAttribs[XPRS_OPTIMIZETYPEUSED] = XPRS_OPTIMIZETYPE_MIP;
    int handlerResult = 0;
    std::optional<std::string> failure = runFailure([&] {
      ctx.checkTime();
      Search search(ctx, mse, prob, *pool, handler, context, nMaxSols);
      search.run();
      search.finish(run, rec.results);
      handlerResult = search.handlerResult();
      ctx.message(text("Enumeration finished: solve status ", run.solveStatus, ", solution status ",
                       run.solStatus, ", stop status ", run.stopStatus),
                  XPRS_MSG_INFO);
    });
    // A handler that returned nonzero makes the whole call fail, even though finish has already
    // recorded its statuses.
    if (!failure && handlerResult != 0) {
      failure = text("the solution handler returned ", handlerResult);
    }
    if (failure) {
      // When finish has already recorded a failure (a handler or engine failure), its statuses and
      // its best solution are kept; any other failure replaces them with a failed run and empty
      // results.
      if (run.solveStatus != XPRS_SOLVESTATUS_FAILED) {
        run = failedRun();
        rec.results = ResultRecord{};
      }
      setObjectError(mse, kFunction, *failure);
      setProblemError(problem, kFunction, *failure);
      rc = kErrorCode;
    }
  }
  // This runs after every enumeration, failed or not: pending warm-start data never carries over
  // to a later run.
  problem.pendingBasis.reset();
  problem.pendingMipSols.clear();
  rec.run = run;
  ++rec.runs;
  ++mse.rec.runs;
  sendObjectMessage(mse.rec.msgHandler, mse.rec.msgContext, mse.handle,
                    text("Solution enumeration: ", mse.rec.solutionsFound, " solutions found, ",
                         mse.rec.solutionsRejected, " rejected")
                        .c_str(),
                    XPRS_MSG_INFO);
  return rc;
}

}  // namespace xprs::standin
