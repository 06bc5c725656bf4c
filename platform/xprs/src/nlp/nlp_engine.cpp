#include "nlp/nlp_engine.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <coin/CoinFinite.hpp>
#include <mutex>
#include <numeric>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/box_rule.hpp"
#include "engine/clp_checks.hpp"
#include "engine/coin_log.hpp"
#include "engine/convex_qp.hpp"
#include "engine/engine_model.hpp"
#include "engine/lone_columns.hpp"
#include "engine/mip_engine.hpp"
#include "engine/precheck.hpp"
#include "nlp/convex_program.hpp"
#include "nlp/entity_form.hpp"

namespace xprs::standin {

namespace {

// Ipopt and Bonmin are not thread-safe (MUMPS keeps global state): one run at a time.
std::mutex& engineLock() {
  static std::mutex lock;
  return lock;
}
thread_local bool insideEngine = false;

bool hasIntegers(const ModelRecord& m) {
  return std::any_of(m.colType.begin(), m.colType.end(), [](char t) { return t != 'C'; });
}

// What the nonlinear engines refuse, before anything runs.
void checkNonlinearSolvable(RunContext& ctx, RunRecord& run, const ModelRecord& m) {
  // Without quadratic rows or formulas the model is a MIQP: its objective must be convex for
  // the branch and bound to prove anything, as for a QP.
  if (m.formulas.empty() && m.qRow.empty()) checkConvexObjective(ctx, run, m);
}

// Values from XPRSnlpsetinitval (later calls win), 0 for the other columns, inside the bounds.
std::vector<double> startingPoint(const ProblemRecord& rec, const NlpModel& model) {
  std::vector<double> x(static_cast<std::size_t>(model.cols()), 0.0);
  for (const InitValRecord& init : rec.warmStart.initVals) {
    for (std::size_t k = 0; k < init.cols.size(); ++k) {
      const double v = init.values[k];
      if (std::isfinite(v) && std::fabs(v) < XPRS_PLUSINFINITY) {
        x[static_cast<std::size_t>(init.cols[k])] = v;
      }
    }
  }
  for (std::size_t j = 0; j < x.size(); ++j) {
    x[j] = std::clamp(x[j], model.colLb()[j], model.colUb()[j]);
  }
  return x;
}

// Keeps the engine's point, with duals and reduced costs when it has multipliers.
void keepResults(const ModelRecord& m, NlpModel& model, const NlpResult& r, int avail,
                 ResultRecord& out, RunRecord& run) {
  model.at(r.x.data());
  const auto nr = static_cast<std::size_t>(m.rows());
  std::vector<double> act(nr);
  model.rowActivities(act.data());
  out.primalAvail = avail;
  out.x = r.x;
  out.slack.resize(nr);
  for (std::size_t i = 0; i < nr; ++i) out.slack[i] = m.rowRhs[i] - act[i];
  run.objVal = model.objective();
  // Branch and bound keeps no relaxation value to report.
  if (!r.mip) run.lpObjVal = run.objVal;
  if (!r.duals) return;
  // The engine minimises sense * objective with the Lagrangian f + lambda'g: the dual of a row
  // is the objective's change per unit of its right-hand side, -sense * lambda.
  out.dualAvail = avail;
  out.dual.assign(nr, 0.0);
  if (model.objectiveRow() >= 0) {
    out.dual[static_cast<std::size_t>(model.objectiveRow())] = model.objectiveRowDual();
  }
  for (int c = 0; c < model.constraints(); ++c) {
    out.dual[static_cast<std::size_t>(model.conRow(c))] +=
        -model.sense() * r.lambda[static_cast<std::size_t>(c)];
  }
  // Reduced costs from the gradients at the point, d = grad f - J'y, which also covers fixed
  // columns (Ipopt leaves their bound multipliers at 0).
  out.dj.assign(static_cast<std::size_t>(model.cols()), 0.0);
  model.objectiveGradient(out.dj.data());
  std::vector<double> jac(model.jacRows().size());
  model.jacobian(jac.data());
  for (std::size_t k = 0; k < jac.size(); ++k) {
    const int row = model.conRow(model.jacRows()[k]);
    out.dj[static_cast<std::size_t>(model.jacCols()[k])] -=
        jac[k] * out.dual[static_cast<std::size_t>(row)];
  }
}

// Columns and constraints of the point outside their bounds by more than tol; *measured, when
// given, tells whether a violation passes what the rounding of large terms explains.
bool feasible(NlpModel& model, const std::vector<double>& x, double tol, ResultRecord& out,
              double* sum, bool* measured = nullptr) {
  out.primalInfeasCols.clear();
  out.primalInfeasRows.clear();
  *sum = 0.0;
  bool beyond = false;
  if (!model.at(x.data())) return false;
  for (int j = 0; j < model.cols(); ++j) {
    // The substituted objective column is free.
    if (j == model.objectiveColumn()) continue;
    const auto u = static_cast<std::size_t>(j);
    const double v = std::max(model.colLb()[u] - x[u], x[u] - model.colUb()[u]);
    if (v > tol) out.primalInfeasCols.push_back(j), *sum += v, beyond = true;
  }
  std::vector<double> g(static_cast<std::size_t>(model.constraints()));
  std::vector<double> size(g.size());
  model.constraintValues(g.data());
  model.constraintValues(size.data(), /*sizes=*/true);
  for (int c = 0; c < model.constraints(); ++c) {
    const auto u = static_cast<std::size_t>(c);
    const double scale = std::max(1.0, std::fabs(g[u]));
    const double v = std::max(model.conLb()[u] - g[u], g[u] - model.conUb()[u]);
    // A value is known to about 1e-14 of its terms' magnitudes: where huge terms cancel (an
    // iterate far out along a ray of a quadratic row) that exceeds the tolerance, and the point
    // is not shown to keep the row.
    const bool unknown = 1e-14 * size[u] > tol * scale;
    if (v > tol * scale || std::isnan(g[u]) || unknown) {
      out.primalInfeasRows.push_back(model.conRow(c));
      *sum += std::isnan(v) ? 0.0 : std::max(v, 0.0);
      beyond = beyond || std::isnan(g[u]) || v > tol * scale + 1e-14 * size[u];
    }
  }
  if (measured) *measured = beyond;
  return out.primalInfeasCols.empty() && out.primalInfeasRows.empty();
}

// True when the engine's point x keeps the model to tol; *measured as feasible() sets it.
bool pointHolds(NlpModel& model, std::vector<double> x, double tol, bool* measured = nullptr) {
  if (x.size() != static_cast<std::size_t>(model.cols())) return false;
  model.completePoint(x.data());
  ResultRecord scratch;
  double sum = 0.0;
  return feasible(model, x, tol, scratch, &sum, measured);
}

// The boxes on the infinite column sides in which a model is solved where Ipopt's answer does
// not stand (see solveInBoxes).
constexpr double kBoxes[] = {1e4, 1e6, 1e8};

// True when r is an optimum whose point violates the model by more than tol, beyond what the
// rounding of large terms explains, or, beyond the largest box, is not shown to keep it: Ipopt
// can call a point far out along an unbounded ray optimal, where the rows' huge terms leave
// their values unknown.
bool optimumViolates(NlpModel& model, const NlpResult& r, double tol) {
  if (r.solStatus != XPRS_SOLSTATUS_OPTIMAL ||
      r.x.size() != static_cast<std::size_t>(model.cols())) {
    return false;
  }
  bool measured = false;
  if (pointHolds(model, r.x, tol, &measured)) return false;
  const std::vector<double>& x = r.x;
  const auto& lb = model.colLb();
  const auto& ub = model.colUb();
  bool far = false;
  for (std::size_t j = 0; j < x.size(); ++j) {
    if (static_cast<int>(j) == model.objectiveColumn()) continue;
    far = far || (lb[j] <= -XPRS_PLUSINFINITY && x[j] < -kBoxes[2]) ||
          (ub[j] >= XPRS_PLUSINFINITY && x[j] > kBoxes[2]);
  }
  return measured || far;
}

// A model whose columns are all fixed has one point: it decides without an engine. Ipopt crashes
// on such a model when a formula has no value there.
bool allFixed(const NlpModel& model) {
  for (std::size_t j = 0; j < static_cast<std::size_t>(model.cols()); ++j) {
    if (model.colLb()[j] != model.colUb()[j]) return false;
  }
  return true;
}

NlpResult onlyPoint(NlpModel& model, bool integers, double tol) {
  NlpResult r;
  r.x = model.colLb();
  if (!model.at(r.x.data())) {
    fail("the formulas have no finite value at the only point the column bounds allow");
  }
  ResultRecord check;
  double sum = 0.0;
  const bool ok = feasible(model, r.x, tol, check, &sum);
  r.solveStatus = XPRS_SOLVESTATUS_COMPLETED;
  r.solStatus = ok ? XPRS_SOLSTATUS_OPTIMAL : XPRS_SOLSTATUS_INFEASIBLE;
  // No column can move: every multiplier of a row may be 0, and the reduced costs are the
  // objective's gradient.
  r.duals = ok && !integers;
  if (r.duals) r.lambda.assign(static_cast<std::size_t>(model.constraints()), 0.0);
  if (integers) {
    r.mip = true;
    r.mipStatus = ok ? XPRS_MIP_OPTIMAL : XPRS_MIP_INFEAS;
    // Infeasible: no solution can be better than infinity in the problem's sense.
    r.bestBound = ok ? model.objective() : model.sense() * XPRS_PLUSINFINITY;
  }
  return r;
}

// True when the objective is constant: every term is 0 or on fixed columns (a settled column in
// no row is one). Every point is then optimal, with every multiplier 0.
bool constantObjective(const ModelRecord& m) {
  const auto fixed = [&](int j) {
    return m.colLb[static_cast<std::size_t>(j)] == m.colUb[static_cast<std::size_t>(j)];
  };
  if (m.objectives.size() != 1) return false;
  const std::vector<double>& c = m.objectives.front().coef;
  for (std::size_t j = 0; j < c.size(); ++j) {
    if (c[j] != 0.0 && !fixed(static_cast<int>(j))) return false;
  }
  return std::all_of(m.objQ.begin(), m.objQ.end(),
                     [&](const auto& q) {
                       return q.second == 0.0 || (fixed(q.first.first) && fixed(q.first.second));
                     }) &&
         std::none_of(m.formulas.begin(), m.formulas.end(),
                      [](const FormulaRecord& f) { return f.row < 0; });
}

// A completed run's point that keeps the model is an optimum when the objective is constant.
// Ipopt can end such a run short of its tolerances ("acceptable level") with multipliers of
// inactive constraints still nonzero; those are barrier noise, and the exact ones are all 0.
void constantObjectiveOptimum(NlpModel& model, bool integers, NlpResult& r) {
  r.solStatus = XPRS_SOLSTATUS_OPTIMAL;
  r.stopStatus = XPRS_STOP_NONE;
  r.candidate = false;
  r.duals = !integers;
  if (r.duals) r.lambda.assign(static_cast<std::size_t>(model.constraints()), 0.0);
  if (integers) {
    r.mip = true;
    r.mipStatus = XPRS_MIP_OPTIMAL;
    r.bestBound = model.objective();
  }
}

// The linear rows and bounds of m: rows with quadratic terms or formulas, and indicator rows,
// are freed.
EngineModel linearPartOf(const ModelRecord& m) {
  EngineModel e = assemble(m, /*mip=*/false);
  const auto freeRow = [&](int row) {
    if (row < 0) return;
    e.rowLb[static_cast<std::size_t>(row)] = -COIN_DBL_MAX;
    e.rowUb[static_cast<std::size_t>(row)] = COIN_DBL_MAX;
  };
  for (const int row : m.qRow) freeRow(row);
  for (const FormulaRecord& f : m.formulas) freeRow(f.row);
  for (std::size_t i = 0; i < m.indicatorComplement.size(); ++i) {
    if (m.indicatorComplement[i] != 0) freeRow(static_cast<int>(i));
  }
  return e;
}

// Ipopt's and Bonmin's "infeasible" is where their search ended, not a proof. It stands proven
// when the linear rows and bounds alone have no point (the LP engine decides). Where they have
// one, a continuous model is solved again from that point, and a model whose rows are all linear
// must have no point for the MIP engine either. True when the linear rows proved it.
bool checkInfeasible(RunContext& ctx, const ModelRecord& m, NlpModel& model, bool integers,
                     NlpResult& r) {
  CoinLog quiet = CoinLog::quiet(&ctx);
  const LinearPoint linear = findLinearPoint(linearPartOf(m), ctx.settings().answerTol, quiet);
  if (linear.verdict != LinearPoint::Verdict::Found)
    return linear.verdict == LinearPoint::Verdict::None;
  if (!integers) {
    std::vector<double> start = linear.x;
    for (std::size_t j = 0; j < start.size(); ++j) {
      start[j] = std::clamp(start[j], model.colLb()[j], model.colUb()[j]);
    }
    NlpResult again = runIpopt(ctx, model, start);
    if (again.solStatus == XPRS_SOLSTATUS_INFEASIBLE) return false;
    ctx.message("Ipopt found no point from its start; it ran again from a point of the linear rows",
                XPRS_MSG_INFO);
    again.iterations += r.iterations;
    again.evaluations += r.evaluations;
    again.evalSeconds += r.evalSeconds;
    r = std::move(again);
    return false;
  }
  if (!m.qRow.empty() || !m.formulas.empty()) return false;
  if (mipHasPoint(ctx, m).value_or(false)) {
    fail(
        "Bonmin found no point of the model, but the MIP engine found one without the "
        "objective: the engine cannot solve it");
  }
  return false;
}

// Ipopt stalls on some unbounded models, stops at its iteration limit, or lets its iterates
// diverge (on bounded models too), without a point that holds. The model is then decided within
// boxes of 1e4, 1e6 and 1e8 on its infinite column sides (see BoxRule; no point in any box makes
// it locally infeasible); a limit or interrupt in a box's run ends the run. An answer short of
// Ipopt's tolerances decides only inside a box. Nothing is decided otherwise.
std::optional<NlpResult> solveInBoxes(RunContext& ctx, const ModelRecord& m,
                                      const std::vector<double>& start) {
  BoxRule rule(m);
  int infeasible = 0;
  for (const double box : kBoxes) {
    if (!rule.reaches(box)) return std::nullopt;
    const ModelRecord boxed = rule.within(box);
    NlpModel model(boxed, /*integers=*/false);
    std::vector<double> from = start;
    for (std::size_t j = 0; j < from.size(); ++j) {
      from[j] = std::clamp(from[j], model.colLb()[j], model.colUb()[j]);
    }
    NlpResult r = runIpopt(ctx, model, from);
    // A limit or an interrupt ends the run.
    if (r.solveStatus == XPRS_SOLVESTATUS_STOPPED) {
      r.candidate = false;
      return r;
    }
    if (r.solStatus == XPRS_SOLSTATUS_INFEASIBLE && ++infeasible == 3) return r;
    if (r.solStatus == XPRS_SOLSTATUS_INFEASIBLE) continue;
    // An answer short of Ipopt's tolerances whose point holds decides only inside the box.
    const bool acceptable = r.solStatus != XPRS_SOLSTATUS_OPTIMAL && r.candidate &&
                            r.stopStatus == XPRS_STOP_NONE &&
                            pointHolds(model, r.x, ctx.settings().reportFeasTol);
    if (r.solStatus != XPRS_SOLSTATUS_OPTIMAL && !acceptable) return std::nullopt;
    model.completePoint(r.x.data());
    if (!rule.atSide(r.x, box)) return r;
    if (acceptable || !model.at(r.x.data())) return std::nullopt;
    if (rule.improvesOnLastBox(model.sense() * model.objective())) {
      NlpResult unbounded;
      unbounded.solveStatus = XPRS_SOLVESTATUS_COMPLETED;
      unbounded.solStatus = XPRS_SOLSTATUS_UNBOUNDED;
      return unbounded;
    }
  }
  return std::nullopt;
}

// The model with its settled columns fixed where the settling put them.
ModelRecord withSettledColumnsFixed(const ModelRecord& m, const EngineModel& e,
                                    const LoneColumns& lone) {
  ModelRecord settled = m;
  for (const LoneColumns::Column& c : lone.settled) {
    const auto j = static_cast<std::size_t>(c.col);
    settled.colLb[j] = settled.colUb[j] = e.colLb[j];
  }
  return settled;
}

// What the linear programs of a MIQP's relaxation show before the branch and bound: nothing
// when its relaxation is bounded (or the programs decided nothing), else the model's status. An
// unbounded relaxation makes the MIQP unbounded when it has an integer point: Bonmin answers
// such a model "optimal" far out along the unbounded direction.
std::optional<int> miqpShape(RunContext& ctx, const ModelRecord& m, EngineModel relaxation,
                             const EngineModel& settled, const LoneColumns& lone, double tol) {
  for (const LoneColumns::Column& c : lone.settled) {
    const auto j = static_cast<std::size_t>(c.col);
    relaxation.colLb[j] = relaxation.colUb[j] = settled.colLb[j];
  }
  CoinLog quiet = CoinLog::quiet(&ctx);
  const ClpSetup setup = [&](ClpSimplex& clp) {
    clp.passInMessageHandler(&quiet);
    if (const double t = timeLeft(ctx); t > 0) clp.setMaximumWallSeconds(t);
  };
  switch (shapeOfQuadratic(relaxation, setup, tol).shape) {
    case QpShape::Infeasible:
      return XPRS_SOLSTATUS_INFEASIBLE;
    case QpShape::Unbounded:
      return mipHasPoint(ctx, m).value_or(true) ? XPRS_SOLSTATUS_UNBOUNDED
                                                : XPRS_SOLSTATUS_INFEASIBLE;
    default:
      return std::nullopt;
  }
}

// A nonlinear run from its checks to its answer: the model the engines solve (the problem's, with
// the columns no constraint holds settled as for a linear model), where they start, and the
// verdicts found on the way.
struct NonlinearRun {
  // A model with entities runs as one with integers, whether or not they needed binaries.
  NonlinearRun(RunContext& c, RunRecord& r, const ModelRecord& model, bool entities = false)
      : ctx(c), run(r), m(model), integers(entities || hasIntegers(m)) {}

  // The model the engines solve: the problem's, or it with its settled columns fixed.
  [[nodiscard]] const ModelRecord& solved() const { return lone.settled.empty() ? m : settled; }
  // Records a verdict reached without an answer of the engines.
  void decide(int solStatus, const std::string& why) {
    ctx.message(why, XPRS_MSG_INFO);
    run.solStatus = solStatus;
    if (integers) {
      run.mipStatus = solStatus == XPRS_SOLSTATUS_INFEASIBLE ? XPRS_MIP_INFEAS : XPRS_MIP_UNBOUNDED;
    }
  }

  RunContext& ctx;
  RunRecord& run;
  const ModelRecord& m;
  const bool integers;
  bool convex = false;  // a convex program: its verdicts are proven (see convex_program.hpp)
  LoneColumns lone;
  ModelRecord settled;
  std::optional<NlpModel> model;
  std::vector<double> start;
};

// What the engines refuse, the infeasibility the bounds and linear rows show, the settled
// columns and a MIQP's relaxation, before an engine runs. False when the run was decided.
bool prepare(NonlinearRun& nr) {
  RunContext& ctx = nr.ctx;
  const ModelRecord& m = nr.m;
  checkNonlinearSolvable(ctx, nr.run, m);
  // Convex programs are continuous programs or, with integer columns, MIPs (Bonmin's search over
  // a convex model is exact); anything else is a local answer.
  const bool miqp = nr.integers && m.formulas.empty() && m.qRow.empty();
  nr.convex = convexProgram(m);
  nr.run.optType = !nr.convex    ? XPRS_OPTIMIZETYPE_LOCAL
                   : nr.integers ? XPRS_OPTIMIZETYPE_MIP
                                 : XPRS_OPTIMIZETYPE_LP;
  ctx.view().intAttribs[XPRS_OPTIMIZETYPEUSED] = nr.run.optType;
  ctx.problem().rec.results = ResultRecord{};
  nr.run.bestBound = m.sense > 0 ? XPRS_MINUSINFINITY : XPRS_PLUSINFINITY;
  nr.run.solveStatus = XPRS_SOLVESTATUS_COMPLETED;
  const RunSettings& settings = ctx.settings();
  EngineModel linear = linearPartOf(m);
  if (const std::string reason =
          provenInfeasible(linear, m, nr.integers, settings.feasTol, settings.intTol);
      !reason.empty()) {
    nr.decide(XPRS_SOLSTATUS_INFEASIBLE, text("The model is infeasible: ", reason));
    return false;
  }
  // Ipopt runs off to infinity along a column no constraint, quadratic term or formula holds and
  // whose objective improves without limit, whether or not the model has a point.
  EngineModel whole = assemble(m, /*mip=*/false);
  nr.lone = settleLoneColumns(whole, m, /*indicators=*/nullptr);
  if (!nr.lone.settled.empty()) nr.settled = withSettledColumnsFixed(m, whole, nr.lone);
  nr.model.emplace(nr.solved(), nr.integers);
  if (!nr.model->boundConflict().empty()) {
    nr.decide(XPRS_SOLSTATUS_INFEASIBLE,
              text("The model is infeasible: ", nr.model->boundConflict()));
    return false;
  }
  if (miqp) {
    if (const std::optional<int> status =
            miqpShape(ctx, m, std::move(linear), whole, nr.lone, settings.answerTol)) {
      nr.decide(*status, *status == XPRS_SOLSTATUS_INFEASIBLE
                             ? "The model is infeasible: its relaxation has no point"
                             : "The model is unbounded: its relaxation is, and it has a point");
      return false;
    }
  }
  nr.start = startingPoint(ctx.problem().rec, *nr.model);
  return true;
}

// Ipopt's "infeasible" proven by the linear rows, or answered by a second run from a point of
// them (see checkInfeasible); where neither, a point found within boxes on the infinite column
// sides decides instead: Ipopt also ends "infeasible" on models whose points lie only far out
// along free columns (a convex quadratic row of rank one).
void rescueInfeasible(NonlinearRun& nr, NlpResult& r) {
  if (r.solStatus != XPRS_SOLSTATUS_INFEASIBLE) return;
  const bool proven = checkInfeasible(nr.ctx, nr.m, *nr.model, nr.integers, r);
  if (r.solStatus != XPRS_SOLSTATUS_INFEASIBLE || nr.integers || proven) return;
  if (std::optional<NlpResult> boxed = solveInBoxes(nr.ctx, nr.solved(), nr.start);
      boxed && boxed->solStatus != XPRS_SOLSTATUS_INFEASIBLE) {
    nr.ctx.message("Ipopt found no point; within boxes on the infinite column sides it decided",
                   XPRS_MSG_INFO);
    boxed->iterations += r.iterations;
    r = std::move(*boxed);
  }
}

// An answer short of Ipopt's tolerances ("acceptable") whose point does not hold is a stall like
// any other; an optimum not shown to keep the model fails. True for the latter.
bool distrustAnswer(NonlinearRun& nr, NlpResult& r) {
  const double tol = nr.ctx.settings().reportFeasTol;
  if (r.solStatus != XPRS_SOLSTATUS_OPTIMAL && r.candidate && r.stopStatus == XPRS_STOP_NONE &&
      !pointHolds(*nr.model, r.x, tol)) {
    r.stopStatus = XPRS_STOP_NUMERICALERROR;
  }
  if (!optimumViolates(*nr.model, r, tol)) return false;
  // Ipopt measures its constraint violation on its own scaling of the model.
  nr.ctx.message("The engine's optimum is not shown to keep the model to the feasibility tolerance",
                 XPRS_MSG_INFO);
  r.solveStatus = XPRS_SOLVESTATUS_FAILED;
  r.solStatus = XPRS_SOLSTATUS_NOTFOUND;
  r.stopStatus = XPRS_STOP_NUMERICALERROR;
  r.candidate = false;
  return true;
}

// Diverging iterates, or a stall (numerical trouble, the iteration limit) without an optimum:
// the model is infeasible when its linear rows have no point (Ipopt's iterates diverge or stall
// on some infeasible models too); otherwise a continuous model is solved within boxes on its
// infinite column sides, as "diverging" only says that the iterates grew beyond 1e20, which they
// also do on bounded models with free columns.
void rescueStall(NonlinearRun& nr, NlpResult& r) {
  const bool stalled =
      r.solStatus != XPRS_SOLSTATUS_OPTIMAL && r.solStatus != XPRS_SOLSTATUS_INFEASIBLE &&
      (r.stopStatus == XPRS_STOP_NUMERICALERROR || r.stopStatus == XPRS_STOP_ITERLIMIT);
  if (r.solStatus != XPRS_SOLSTATUS_UNBOUNDED && !stalled) return;
  CoinLog quiet = CoinLog::quiet(&nr.ctx);
  if (findLinearPoint(linearPartOf(nr.m), nr.ctx.settings().answerTol, quiet).verdict ==
      LinearPoint::Verdict::None) {
    nr.ctx.message("The linear rows have no point: the model is infeasible", XPRS_MSG_INFO);
    r = NlpResult{};
    r.solveStatus = XPRS_SOLVESTATUS_COMPLETED;
    r.solStatus = XPRS_SOLSTATUS_INFEASIBLE;
    r.mip = nr.integers;
    r.mipStatus = XPRS_MIP_INFEAS;
    return;
  }
  if (nr.integers) return;
  if (std::optional<NlpResult> boxed = solveInBoxes(nr.ctx, nr.solved(), nr.start)) {
    nr.ctx.message("Ipopt stalled; within boxes on the infinite column sides it decided",
                   XPRS_MSG_INFO);
    boxed->iterations += r.iterations;
    r = std::move(*boxed);
  } else if (r.solStatus == XPRS_SOLSTATUS_UNBOUNDED) {
    // Diverging iterates alone show no ray: infeasible models have them too.
    fail(
        "Ipopt's iterates diverged, and within boxes on the infinite column sides nothing was "
        "decided: the nonlinear engine cannot solve the model");
  }
}

// A run the rescues left without an answer fails: an optimum not shown to keep the model, or
// Ipopt's numerical trouble without a point that holds.
void refuseUnanswered(NonlinearRun& nr, const NlpResult& r, bool violates) {
  if (violates && r.solveStatus == XPRS_SOLVESTATUS_FAILED) {
    fail(
        "the nonlinear engine's optimum is not shown to keep the model to the feasibility "
        "tolerance");
  }
  if (r.stopStatus == XPRS_STOP_NUMERICALERROR && r.solStatus != XPRS_SOLSTATUS_OPTIMAL &&
      !nr.integers &&
      !(r.candidate && pointHolds(*nr.model, r.x, nr.ctx.settings().reportFeasTol))) {
    fail(
        "Ipopt stopped on numerical trouble without a point that holds, and within boxes on the "
        "infinite column sides nothing was decided: the nonlinear engine cannot solve the model");
  }
}

// A verdict of a convex program reached without the engine's answer, with the run's counts.
NlpResult provenVerdict(int solStatus, const NlpResult& run) {
  NlpResult decided;
  decided.solveStatus = XPRS_SOLVESTATUS_COMPLETED;
  decided.solStatus = solStatus;
  decided.iterations = run.iterations;
  decided.evaluations = run.evaluations;
  decided.evalSeconds = run.evalSeconds;
  return decided;
}

// True when a continuous convex program is proven unbounded before Ipopt runs (see
// ConvexProof::unbounded): Ipopt's iterates only diverge, slowly, on such a model.
bool provenUnbounded(NonlinearRun& nr) {
  ConvexProof proof(nr.ctx, nr.solved(), *nr.model);
  const double tol = nr.ctx.settings().reportFeasTol;
  if (!proof.unbounded(
          nr.start, [&](const std::vector<double>& x) { return pointHolds(*nr.model, x, tol); })) {
    return false;
  }
  nr.ctx.message(
      "The model is unbounded: it has a point and a ray along which the objective improves "
      "without limit",
      XPRS_MSG_INFO);
  return true;
}

// True when a continuous convex program's verdict is proven (see ConvexProof): Ipopt's optimum,
// or, unless a limit or an interrupt stopped the run, no point, which then replaces r; with
// restart, the optimum of a second run from the point the cuts found where they prove nothing.
bool proveConvex(NonlinearRun& nr, NlpResult& r, bool restart) {
  ConvexProof proof(nr.ctx, nr.solved(), *nr.model);
  const double tol = nr.ctx.settings().reportFeasTol;
  if (r.solStatus == XPRS_SOLSTATUS_OPTIMAL && !optimumViolates(*nr.model, r, tol) &&
      proof.optimum(r)) {
    return true;
  }
  // A run stopped by a limit or an interrupt ends here; a point that holds shows the model
  // feasible, where the cuts would only look for one.
  if ((r.solveStatus == XPRS_SOLVESTATUS_STOPPED && r.stopStatus != XPRS_STOP_ITERLIMIT) ||
      pointHolds(*nr.model, r.x, tol)) {
    return false;
  }
  std::vector<double> found;
  if (proof.infeasible(r.x.size() == nr.start.size() ? r.x : nr.start, &found)) {
    r = provenVerdict(XPRS_SOLSTATUS_INFEASIBLE, r);
    return true;
  }
  // The cuts ended at a point of the model where Ipopt found none (its iterates lost far from
  // the rows, as on a ball far out): once the rescues have had their turn, Ipopt starts again
  // from that point, and its optimum, proven, is the answer.
  if (!restart || found.size() != nr.start.size() || pollStop(nr.ctx) != XPRS_STOP_NONE) {
    return false;
  }
  NlpResult again = runIpopt(nr.ctx, *nr.model, found);
  if (again.solStatus != XPRS_SOLSTATUS_OPTIMAL || optimumViolates(*nr.model, again, tol) ||
      !proof.optimum(again)) {
    return false;
  }
  again.iterations += r.iterations;
  r = std::move(again);
  return true;
}

// Ipopt on a continuous model, Bonmin on one with integers, and the rescues of their answer; a
// model whose columns are all fixed decides without them. A convex program's optimum or
// infeasibility that stands unproven is a local answer.
NlpResult runEngine(NonlinearRun& nr) {
  if (insideEngine) fail("a nonlinear optimisation cannot start inside another one");
  NlpModel& model = *nr.model;
  if (allFixed(model)) return onlyPoint(model, nr.integers, nr.ctx.settings().reportFeasTol);
  NlpRunLock lock;
  const bool proving = nr.convex && !nr.integers;
  if (proving && provenUnbounded(nr)) return provenVerdict(XPRS_SOLSTATUS_UNBOUNDED, NlpResult{});
  NlpResult r =
      nr.integers ? runBonmin(nr.ctx, model, nr.start) : runIpopt(nr.ctx, model, nr.start);
  if (proving && proveConvex(nr, r, /*restart=*/false)) return r;
  rescueInfeasible(nr, r);
  const bool violates = distrustAnswer(nr, r);
  rescueStall(nr, r);
  refuseUnanswered(nr, r, violates);
  if (proving &&
      (r.solStatus == XPRS_SOLSTATUS_OPTIMAL || r.solStatus == XPRS_SOLSTATUS_INFEASIBLE) &&
      !proveConvex(nr, r, /*restart=*/true)) {
    nr.ctx.message(
        "The engine's verdict on the convex model is not proven: it stands as a local one",
        XPRS_MSG_INFO);
    nr.run.optType = XPRS_OPTIMIZETYPE_LOCAL;
    nr.ctx.view().intAttribs[XPRS_OPTIMIZETYPEUSED] = nr.run.optType;
  }
  return r;
}

// The run's statuses and, where its point holds, its solution: an optimum, or a feasible point
// of a stopped run. A point of a constant objective is optimal; one where a column no constraint
// holds improves without limit makes the model unbounded.
void keepAnswer(NonlinearRun& nr, NlpResult r) {
  RunRecord& run = nr.run;
  ProblemRecord& rec = nr.ctx.problem().rec;
  NlpModel& model = *nr.model;
  ResultRecord& out = rec.results;
  run.solveStatus = r.solveStatus;
  run.solStatus = r.solStatus;
  run.stopStatus = run.nlpStopStatus = r.stopStatus;
  run.iterations = r.iterations;
  run.nodes = r.nodes;
  run.evaluations = r.evaluations;
  run.evalTime = r.evalSeconds;
  if (r.mip) {
    run.mipStatus = r.mipStatus;
    run.bestBound = r.bestBound;
    run.mipSols = nr.ctx.incumbents();
  }
  const bool point = r.x.size() == static_cast<std::size_t>(model.cols());
  if (point) model.completePoint(r.x.data());
  double sum = 0.0;
  // A point whose objective is infinite (an iterate far out along a ray, kept at a stop) is no
  // solution.
  const bool ok = point && feasible(model, r.x, nr.ctx.settings().reportFeasTol, out, &sum) &&
                  std::fabs(model.objective()) < XPRS_PLUSINFINITY;
  const bool hasPoint = (point && r.solStatus == XPRS_SOLSTATUS_OPTIMAL) || (r.candidate && ok);
  if (hasPoint && ok && r.solveStatus == XPRS_SOLVESTATUS_COMPLETED &&
      constantObjective(nr.solved())) {
    constantObjectiveOptimum(model, nr.integers, r);
    run.solStatus = r.solStatus;
    run.stopStatus = run.nlpStopStatus = r.stopStatus;
    if (r.mip) run.mipStatus = r.mipStatus, run.bestBound = r.bestBound;
  }
  if (nr.lone.unbounded >= 0 && hasPoint) {
    out = ResultRecord{};
    run.solveStatus = XPRS_SOLVESTATUS_COMPLETED;
    run.stopStatus = run.nlpStopStatus = XPRS_STOP_NONE;
    nr.decide(XPRS_SOLSTATUS_UNBOUNDED,
              text("The model is unbounded: column ", nr.lone.unbounded,
                   " is in no constraint and its objective improves without limit"));
    return;
  }
  run.sumPrimalInf = sum;
  if (point && r.solStatus == XPRS_SOLSTATUS_OPTIMAL) {
    keepResults(nr.m, model, r, XPRS_SOLAVAILABLE_OPTIMAL, out, run);
  } else if (r.candidate && ok) {
    run.solStatus = XPRS_SOLSTATUS_FEASIBLE;
    keepResults(nr.m, model, r, XPRS_SOLAVAILABLE_FEASIBLE, out, run);
  }
  if (r.mip && out.primalAvail != 0) {
    run.mipObjVal = run.objVal;
    // A search without integer columns (sets that needed no binary) announces no incumbent.
    if (nr.ctx.incumbents() == 0) nr.ctx.intSol(run.objVal, out.x);
    run.mipSols = nr.ctx.incumbents();
  }
  run.solvedObjs = run.solStatus == XPRS_SOLSTATUS_OPTIMAL ? 1 : 0;
}

}  // namespace

NlpRunLock::NlpRunLock() {
  if (insideEngine) fail("a nonlinear optimisation cannot start inside another one");
  lock_ = std::unique_lock(engineLock());
  insideEngine = true;
}

NlpRunLock::~NlpRunLock() { insideEngine = false; }

int pollStop(RunContext& ctx) { return ctx.poll() ? ctx.stopReason() : XPRS_STOP_NONE; }

bool needsNonlinearEngine(const ModelRecord& m) {
  if (!m.formulas.empty() || !m.qRow.empty()) return true;
  return !m.objQ.empty() && (hasIntegers(m) || m.sets() > 0);
}

void solveNonlinear(RunContext& ctx, RunRecord& run) {
  const ModelRecord& own = ctx.problem().rec.model;
  if (!hasEntities(own)) {
    NonlinearRun nr(ctx, run, own);
    if (prepare(nr)) keepAnswer(nr, runEngine(nr));
    return;
  }
  // The engines solve the entities written as binaries and rows; incumbents and the answer
  // are the problem's own columns and rows.
  const ModelRecord extended = withEntitiesAsBinaries(own, ctx.settings().intTol);
  ctx.reportObjectiveOf(own);
  NonlinearRun nr(ctx, run, extended, /*entities=*/true);
  if (prepare(nr)) keepAnswer(nr, runEngine(nr));
  keepOwnResults(own, ctx.settings().reportFeasTol, ctx.problem().rec.results);
}

bool NlpEvaluator::objective(const double* x, double* value) {
  return timed([&] {
    if (!model_.at(x)) return false;
    *value = model_.sense() * model_.objective();
    return std::isfinite(*value);
  });
}

bool NlpEvaluator::objectiveGradient(const double* x, double* gradient) {
  return timed([&] {
    if (!model_.at(x)) return false;
    model_.objectiveGradient(gradient);
    const auto n = static_cast<std::size_t>(model_.cols());
    bool finite = true;
    for (std::size_t j = 0; j < n; ++j) {
      gradient[j] *= model_.sense();
      finite = finite && std::isfinite(gradient[j]);
    }
    return finite;
  });
}

bool NlpEvaluator::constraints(const double* x, double* values) {
  return timed([&] {
    if (!model_.at(x)) return false;
    model_.constraintValues(values);
    return std::all_of(values, values + model_.constraints(),
                       [](double v) { return std::isfinite(v); });
  });
}

bool NlpEvaluator::jacobian(const double* x, int* rows, int* cols, double* values) {
  if (values == nullptr) {
    std::copy(model_.jacRows().begin(), model_.jacRows().end(), rows);
    std::copy(model_.jacCols().begin(), model_.jacCols().end(), cols);
    return true;
  }
  return timed([&] { return model_.at(x) && model_.jacobian(values); });
}

bool NlpEvaluator::hessian(const double* x, double objFactor, const double* lambda, int* rows,
                           int* cols, double* values) {
  if (values == nullptr) {
    std::copy(model_.hessRows().begin(), model_.hessRows().end(), rows);
    std::copy(model_.hessCols().begin(), model_.hessCols().end(), cols);
    return true;
  }
  return timed(
      [&] { return model_.at(x) && model_.hessian(model_.sense() * objFactor, lambda, values); });
}

template <class Fn>
bool NlpEvaluator::timed(Fn&& fn) {
  const auto begin = std::chrono::steady_clock::now();
  bool ok = false;
  try {
    ok = fn();
  } catch (...) {
    // Out of memory while evaluating: the engine sees a failed evaluation.
    ok = false;
  }
  seconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  ++evaluations_;
  return ok;
}

}  // namespace xprs::standin
