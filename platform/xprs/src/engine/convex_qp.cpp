#include "engine/convex_qp.hpp"

#include <algorithm>
#include <cmath>
#include <coin/CoinFinite.hpp>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/clp_settings.hpp"
#include "engine/qp_polish.hpp"
#include "nlp/nlp_engine.hpp"

namespace xprs::standin {

namespace {

using Index = std::size_t;

bool finite(double bound) { return std::fabs(bound) < COIN_DBL_MAX; }

}  // namespace

QpMeasure measureQpPoint(const EngineModel& e, const QpPoint& p) {
  QpMeasure m;
  const std::vector<double> act = activityOf(e, p.x.data());
  std::vector<double> size(act.size(), 0.0);
  forEachMatrixEntry(e, [&](Index i, Index j, double a) { size[i] += std::fabs(a * p.x[j]); });
  const double scale = gradientScale(e, p.x);
  forEachHessianEntry(e, [&](Index i, Index j, double q) {
    m.objective += (i == j ? 0.5 : 1.0) * q * p.x[i] * p.x[j];
  });
  // The violations of one bound pair and its share of the gap, for a value v known to about
  // 1e-14 of magnitude, with multiplier mult.
  auto add = [&](double v, double magnitude, double mult, double lo, double up) {
    const double below = finite(lo) ? (lo - v) / std::max(1.0, std::fabs(lo)) : 0.0;
    const double above = finite(up) ? (v - up) / std::max(1.0, std::fabs(up)) : 0.0;
    m.primal = std::max({m.primal, below, above});
    if (mult == 0) return;
    const double bound = mult > 0 ? lo : up;
    if (!finite(bound)) {
      m.dual = std::max(m.dual, std::fabs(mult) / scale);
      return;
    }
    m.gap += mult * (v - bound);
    m.rounding += 1e-14 * std::fabs(mult) * (magnitude + std::fabs(bound));
  };
  for (Index j = 0; j < p.x.size(); ++j) {
    m.objective += e.obj[j] * p.x[j];
    add(p.x[j], std::fabs(p.x[j]), p.d[j], e.colLb[j], e.colUb[j]);
  }
  for (Index i = 0; i < act.size(); ++i) add(act[i], size[i], p.y[i], e.rowLb[i], e.rowUb[i]);
  return m;
}

bool qpOptimal(const QpMeasure& m, double feasTol, double optTol) {
  constexpr double kGapTol = 1e-8;
  return m.primal <= feasTol && m.dual <= optTol &&
         m.gap <= kGapTol * std::max(1.0, std::fabs(m.objective)) + m.rounding;
}

LinearProgram recessionProgram(const EngineModel& e) {
  LinearProgram lp = linearPart(e);
  const auto n = static_cast<std::size_t>(e.ncols);
  const auto m = static_cast<std::size_t>(e.nrows);
  for (std::size_t j = 0; j < n; ++j) {
    lp.colLb[j] = e.colLb[j] > -COIN_DBL_MAX ? 0.0 : -1.0;
    lp.colUb[j] = e.colUb[j] < COIN_DBL_MAX ? 0.0 : 1.0;
  }
  for (std::size_t i = 0; i < m; ++i) {
    lp.rowLb[i] = e.rowLb[i] > -COIN_DBL_MAX ? 0.0 : -COIN_DBL_MAX;
    lp.rowUb[i] = e.rowUb[i] < COIN_DBL_MAX ? 0.0 : COIN_DBL_MAX;
  }
  // e holds the lower triangle column-wise: column j lists Q_ij for i >= j.
  for (std::size_t j = 0; j < n && !e.qStart.empty(); ++j) {
    for (auto k = static_cast<std::size_t>(e.qStart[j]);
         k < static_cast<std::size_t>(e.qStart[j + 1]); ++k) {
      const auto i = static_cast<std::size_t>(e.qIndex[k]);
      lp.columns[j].emplace_back(static_cast<int>(m + i), e.qValue[k]);
      if (i != j) lp.columns[i].emplace_back(static_cast<int>(m + j), e.qValue[k]);
    }
  }
  lp.rowLb.resize(m + n, 0.0);
  lp.rowUb.resize(m + n, 0.0);
  lp.obj = e.obj;
  return lp;
}

namespace {

// A program of the model holding the quadratic engine's point p as Clp's solution, with status.
std::unique_ptr<ClpSimplex> holding(const FreshModel& fresh, const EngineModel& e, const QpPoint& p,
                                    ClpOutcome status) {
  std::unique_ptr<ClpSimplex> clp = fresh();
  std::copy(p.x.begin(), p.x.end(), clp->primalColumnSolution());
  const std::vector<double> act = activityOf(e, p.x.data());
  std::copy(act.begin(), act.end(), clp->primalRowSolution());
  std::copy(p.y.begin(), p.y.end(), clp->dualRowSolution());
  std::copy(p.d.begin(), p.d.end(), clp->dualColumnSolution());
  clp->setProblemStatus(clpStatusOf(status));
  return clp;
}

// True when x lies beyond 1e8 on a column side without a bound: a point of the interior point
// along a ray of an unbounded model, where the rounding of the objective's terms (1e15 at
// 1e14) hides its slope and its duality gap. It is no optimum, and the linear programs decide.
bool alongRay(const EngineModel& e, const std::vector<double>& x) {
  constexpr double kRay = 1e8;
  for (std::size_t j = 0; j < x.size(); ++j) {
    if ((e.colLb[j] <= -COIN_DBL_MAX && x[j] < -kRay) ||
        (e.colUb[j] >= COIN_DBL_MAX && x[j] > kRay)) {
      return true;
    }
  }
  return false;
}

// The interior point's answer r as a point of e, with its rows' duals and reduced costs.
QpPoint pointOf(const EngineModel& e, const NlpResult& r) {
  QpPoint p;
  p.x = r.x;
  p.y.assign(static_cast<std::size_t>(e.nrows), 0.0);
  // Ipopt's Lagrangian is f + lambda'g: a row's dual is -lambda.
  if (r.lambda.size() == p.y.size()) {
    std::transform(r.lambda.begin(), r.lambda.end(), p.y.begin(), std::negate<>());
  }
  completeReducedCosts(e, p);
  return p;
}

// One convex quadratic run: the interior point's attempts, each polished and measured, the
// answer one of them decides, and the best feasible point found on the way.
class ConvexQpRun {
 public:
  ConvexQpRun(RunContext& ctx, const EngineModel& e, const FreshModel& fresh)
      : ctx_(ctx), settings_(ctx.settings()), e_(e), fresh_(fresh) {
    out_.algorithm = XPRS_ALG_BARRIER;
    out_.basis = false;
  }

  // One run of the interior point from start: true when it decided (an optimum, or a stop that
  // the user's limits or interrupt asked for).
  bool attempt(const std::vector<double>& start, const QuadraticRun& how) {
    const double begun = ctx_.elapsed();
    const NlpResult r = runIpoptQuadratic(ctx_, e_, start, how);
    out_.iterations += r.iterations;
    iterationSeconds_ = (ctx_.elapsed() - begun) / (r.iterations + 1);
    iterationLimit_ = r.stopStatus == XPRS_STOP_ITERLIMIT;
    const bool stopped = r.solveStatus == XPRS_SOLVESTATUS_STOPPED && !iterationLimit_;
    std::optional<QpPoint> interior;
    if (r.x.size() == start.size()) {
      interior = pointOf(e_, r);
      last_ = *interior;
    }
    const QpMeasure measure = interior ? keep(*interior) : QpMeasure{};
    const bool multipliers = r.lambda.size() == static_cast<std::size_t>(e_.nrows);
    if (stopped) {
      // Stopped before an iteration that the time left could not hold, the last iterate may
      // already name the optimum's active set: the polish, a few factorizations, takes it there
      // while the time lasts.
      const auto late = [&] { return ctx_.pastTimeLimit(); };
      if (r.stopStatus == XPRS_STOP_TIMELIMIT && !late() && interior && multipliers &&
          !alongRay(e_, interior->x) && polishedOptimum(*interior, late)) {
        return true;
      }
      stop(r.stopStatus, interior);
      return true;
    }
    if (!interior || !multipliers) return false;
    if (alongRay(e_, interior->x)) {
      why_ = "its iterates ran out along a ray";
      return false;
    }
    const auto asked = [&] { return pollStop(ctx_) != XPRS_STOP_NONE; };
    if (polishedOptimum(*interior, asked)) return true;
    if (qpOptimal(measure, settings_.feasTol, settings_.optTol)) return optimal(*interior);
    why_ = text("its best point leaves a duality gap of ", measure.gap, " at the objective ",
                measure.objective);
    return false;
  }

  // The answer of the attempt that decided.
  LpOutcome decided() { return std::move(out_); }

  // The answer when the linear programs decided: infeasible, unbounded, stopped, or failed.
  LpOutcome decidedByShape(const QpShapeResult& shape) {
    out_.iterations += shape.iterations;
    switch (shape.shape) {
      case QpShape::Infeasible:
        out_.status = ClpOutcome::Infeasible;
        out_.solved.reset();
        break;
      case QpShape::Unbounded:
        out_.status = ClpOutcome::Unbounded;
        out_.solved.reset();
        break;
      case QpShape::Stopped:
        out_.status = shape.stop.status;
        out_.stopStatus = shape.stop.stopStatus;
        out_.solved = best_ ? holding(fresh_, e_, *best_, out_.status) : nullptr;
        break;
      case QpShape::Failed:
      case QpShape::Bounded:
        return undecided();
    }
    return std::move(out_);
  }

  // The answer when no attempt decided: the best feasible point found, stopped by the iteration
  // limit or a numerical failure; without one, the iteration limit's last point, or a failure.
  LpOutcome undecided() {
    if (best_) {
      ctx_.message(text("The quadratic engine found no optimum (", why_,
                        "): it reports the best feasible point it found"),
                   XPRS_MSG_INFO);
      out_.status = ClpOutcome::Limit;
      out_.stopStatus = iterationLimit_ ? XPRS_STOP_ITERLIMIT : XPRS_STOP_NUMERICALERROR;
      out_.solved = holding(fresh_, e_, *best_, out_.status);
    } else if (iterationLimit_) {
      out_.status = ClpOutcome::Limit;
      out_.stopStatus = XPRS_STOP_ITERLIMIT;
      out_.solved = last_ ? holding(fresh_, e_, *last_, out_.status) : nullptr;
    } else {
      ctx_.message(text("The quadratic engine found no optimum: ", why_), XPRS_MSG_INFO);
      out_.status = ClpOutcome::Failed;
      out_.solved.reset();
    }
    return std::move(out_);
  }

  [[nodiscard]] const std::string& why() const { return why_; }

  // True when another interior run, begun now, could not get through its set-up (an ordering and
  // a factorization, about as long as an iteration of the last run) within the time limit: the
  // run then stops on its time limit, with the best feasible point it found.
  bool noTimeForAnother() {
    if (!ctx_.stopBeforeStep(iterationSeconds_)) return false;
    stop(XPRS_STOP_TIMELIMIT, std::nullopt);
    return true;
  }

 private:
  // Measures p, and keeps it as the best point when it is feasible and better than the best.
  QpMeasure keep(const QpPoint& p) {
    const QpMeasure m = measureQpPoint(e_, p);
    if (m.primal <= settings_.feasTol && std::isfinite(m.objective) &&
        (!best_ || m.objective < bestObjective_)) {
      best_ = p;
      bestObjective_ = m.objective;
    }
    return m;
  }

  // True when the polish of the interior point p reaches an optimum, which the run then answers.
  bool polishedOptimum(const QpPoint& p, const std::function<bool()>& stop) {
    std::optional<QpPoint> polished =
        polishOnActiveSet(e_, p, settings_.feasTol, settings_.optTol, stop);
    return polished && qpOptimal(keep(*polished), settings_.feasTol, settings_.optTol) &&
           optimal(*polished);
  }

  bool optimal(const QpPoint& p) {
    out_.status = ClpOutcome::Optimal;
    out_.solved = holding(fresh_, e_, p, out_.status);
    return true;
  }

  // A stop the user's limits or interrupt asked for keeps the best feasible point, or else the
  // last one.
  void stop(int reason, const std::optional<QpPoint>& interior) {
    const bool time = reason == XPRS_STOP_TIMELIMIT;
    out_.status = time ? ClpOutcome::Limit : ClpOutcome::Interrupted;
    out_.stopStatus = time ? XPRS_STOP_TIMELIMIT : XPRS_STOP_NONE;
    const std::optional<QpPoint>& kept = best_ ? best_ : interior;
    out_.solved = kept ? holding(fresh_, e_, *kept, out_.status) : nullptr;
  }

  RunContext& ctx_;
  const RunSettings& settings_;
  const EngineModel& e_;
  const FreshModel& fresh_;
  LpOutcome out_;
  std::string why_ = "the interior point ended without an answer";
  bool iterationLimit_ = false;
  double iterationSeconds_ = 0.0;  // of the last interior run, its set-up counted as one
  std::optional<QpPoint> best_, last_;
  double bestObjective_ = 0.0;
};

}  // namespace

QpShapeResult shapeOfQuadratic(const EngineModel& e, const ClpSetup& setup, double tol) {
  QpShapeResult result;
  auto decided = [&](const ClpSimplex& clp, QpShape shape) {
    result.iterations += clp.numberIterations();
    result.stop.endedAs(clp);
    result.shape = shape;
  };
  ClpSimplex feasibility;
  linearPart(e).load(feasibility);
  setup(feasibility);
  tuneSimplex(feasibility);
  feasibility.dual();
  if (clpOutcome(feasibility) == ClpOutcome::Infeasible) recheckInfeasible(feasibility, tol);
  switch (clpOutcome(feasibility)) {
    case ClpOutcome::Optimal:
      break;
    case ClpOutcome::Infeasible:
      decided(feasibility, QpShape::Infeasible);
      return result;
    case ClpOutcome::Limit:
    case ClpOutcome::Interrupted:
      decided(feasibility, QpShape::Stopped);
      return result;
    case ClpOutcome::Unbounded:
    case ClpOutcome::Failed:
      decided(feasibility, QpShape::Failed);
      return result;
  }
  if (!interiorAnswerHolds(feasibility, e, tol)) {
    decided(feasibility, QpShape::Failed);
    return result;
  }
  result.iterations += feasibility.numberIterations();
  result.point.assign(feasibility.getColSolution(), feasibility.getColSolution() + e.ncols);

  ClpSimplex recession;
  recessionProgram(e).load(recession);
  recession.setOptimizationDirection(e.sense);
  setup(recession);
  tuneSimplex(recession);
  recession.dual();
  if (stopped(clpOutcome(recession))) {
    decided(recession, QpShape::Stopped);
    return result;
  }
  if (clpOutcome(recession) != ClpOutcome::Optimal) {
    decided(recession, QpShape::Failed);
    return result;
  }
  double scale = 1.0;
  for (double c : e.obj) scale = std::max(scale, std::fabs(c));
  const bool descends = e.sense * recession.objectiveValue() < -tol * scale;
  decided(recession, descends ? QpShape::Unbounded : QpShape::Bounded);
  return result;
}

LpOutcome solveConvexQp(RunContext& ctx, const EngineModel& e, const ClpSetup& setup,
                        const FreshModel& fresh, double tol) {
  ConvexQpRun run(ctx, e, fresh);
  QuadraticRun how;
  how.iterationLimit = std::max(1, ctx.settings().barIterLimit);
  std::vector<double> start(static_cast<std::size_t>(e.ncols), 0.0);
  for (std::size_t j = 0; j < start.size(); ++j) start[j] = std::clamp(0.0, e.colLb[j], e.colUb[j]);
  if (run.attempt(start, how)) return run.decided();
  // No optimum: two linear programs tell whether the model has a point and an objective bounded
  // below.
  const QpShapeResult shape = shapeOfQuadratic(e, setup, tol);
  if (shape.shape != QpShape::Bounded) return run.decidedByShape(shape);
  // It has both: Ipopt's own method, with its safeguards, from the point found.
  ctx.message(text("The predictor-corrector found no optimum (", run.why(),
                   "): the interior point runs again from a feasible point"),
              XPRS_MSG_INFO);
  how.mehrotra = false;
  if (run.noTimeForAnother() || run.attempt(shape.point, how)) return run.decided();
  return run.undecided();
}

}  // namespace xprs::standin
