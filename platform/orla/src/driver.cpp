/*
 * Loads a model record into a solver through the solver's abstract adders, solves it, and writes
 * the results back into the record. drive builds a Driver whose run does this in a fixed order:
 * set link and solver options, install the log and trace, load every kind of entity, solve through
 * the interrupt watch, read results, and optionally fix the discrete entities and re-solve.
 * Indices that loading returns are kept in the Driver and later used to map the solver's result
 * vectors back to model columns and rows. Solver failures are rethrown with the step's name in
 * front. Errors the solver logged are appended to the model's messages whether run returns or
 * throws.
 */
#include "driver.hpp"

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "batches.hpp"
#include "host_log.hpp"
#include "interrupt_watch.hpp"
#include "link_error.hpp"
#include "nuv/attr/abstract_item_dict.hpp"
#include "nuv/attr/item.hpp"
#include "nuv/idx/list.hpp"
#include "nuv/opt/abstract_command.hpp"
#include "nuv/opt/abstract_constraint_adder.hpp"
#include "nuv/opt/abstract_linked_constraint_adder.hpp"
#include "nuv/opt/abstract_solver.hpp"
#include "nuv/opt/abstract_variable_adder.hpp"
#include "nuv/opt/context.hpp"
#include "nuv/opt/keys.hpp"
#include "nuv/opt/solve_status.hpp"
#include "reading.hpp"
#include "settings.hpp"
#include "solver_options.hpp"
#include "trace.hpp"

namespace orla::detail {
namespace {

namespace keys = nuv::opt;
using nuv::opt::SolveStatus;

// Runs f; a failure the solver raised gets `what` in front of its text.
template <class F>
decltype(auto) during(std::string_view what, F&& f) {
  try {
    return f();
  } catch (const LinkError&) {
    throw;
  } catch (const std::exception& e) {
    throw std::runtime_error(std::string(what) + ": " + e.what());
  }
}

template <class P>
std::shared_ptr<P> required(std::shared_ptr<P> adder, std::string_view what) {
  // Callers dereference the adder right away, so a null one is turned into a LinkError naming what
  // could not be loaded.
  if (!adder) throw LinkError("the solver offers no adder for " + std::string(what));
  return adder;
}

// Hands `total` entities over in batches of at most `batchSize` (all at once for 0) and
// returns the indices the adder gave them, in order.
template <class Add>
std::vector<int> inBatches(std::size_t total, int batchSize, std::string_view what, Add add) {
  std::vector<int> indices;
  const auto size = static_cast<int>(total);
  // A batch size of 0 or less means one batch of everything; max with 1 keeps the step positive.
  // Example: total 10, batchSize 4 gives calls (0,4), (4,4), (8,2).
  const int step = batchSize > 0 ? batchSize : std::max(size, 1);
  for (int first = 0; first < size; first += step) {
    const int count = std::min(step, size - first);
    const nuv::idx::List list = during("loading the " + std::string(what),
                                       [&] { return nuv::idx::List(add(first, count)); });
    // Indices are concatenated and later looked up by position, so a batch with the wrong count
    // would misalign every entity after it.
    if (list.size() != count) {
      throw LinkError("loading the " + std::string(what) + ": the solver returned " +
                      std::to_string(list.size()) + " indices for " + std::to_string(count) +
                      " entities");
    }
    std::vector<int> got(static_cast<std::size_t>(count));
    list.toVector(got);
    indices.insert(indices.end(), got.begin(), got.end());
  }
  return indices;
}

// A run that stopped early rather than ending with a verdict on the model: a search stopped
// this way has still proved the bound it reached.
bool stoppedEarly(SolveStatus status) {
  switch (status) {
    case SolveStatus::solution_limit:
    case SolveStatus::iteration_limit:
    case SolveStatus::time_limit:
    case SolveStatus::node_limit:
    case SolveStatus::work_limit:
    case SolveStatus::memory_limit:
    case SolveStatus::user_interrupt:
    case SolveStatus::other_limit:
    case SolveStatus::no_solution:
      return true;
    default:
      return false;
  }
}

// Infinite or NaN values become nullopt, so an unbounded bound is reported as absent.
std::optional<double> finite(std::optional<double> value) {
  return value && std::isfinite(*value) ? value : std::nullopt;
}

template <class T>
std::vector<T> firstOf(std::vector<std::vector<T>> all) {
  // An empty outer vector gives an empty result; otherwise the first inner vector is moved out of
  // the by-value copy.
  return all.empty() ? std::vector<T>() : std::move(all.front());
}

// Holds the state one load-solve-read cycle shares: the column map, the linear row indices and
// parts, the objective adder id, and flags for discreteness and whether a solution exists.
class Driver {
 public:
  Driver(nuv::opt::AbstractSolver& solver, const LinkDef& definition, vopRec& model,
         InterruptWatch& interrupts)
      : solver_(solver), definition_(definition), model_(model), interrupts_(interrupts) {}

  void run() {
    std::vector<vopRec::Option> solverOptions;
    // Link options become settings; those meant for the solver are collected and set only once the
    // solver is started.
    settings_ = takeLinkOptions(definition_, model_.options, &solverOptions);
    during("starting the solver", [&] {
      // A solver already started is cleared so nothing of an earlier model remains; otherwise it
      // is started with empty arguments.
      if (solver_.started()) {
        solver_.clear();
      } else {
        solver_.start({}, {});
      }
    });
    if (model_.log) {
      during("installing the log", [&] {
        // HostLog gets the shared errors_ so keepLoggedErrors can later collect what the solver
        // logged.
        if (!solver_.setLog(std::make_shared<HostLog>(model_.log, errors_))) {
          throw LinkError("the solver refused the log");
        }
      });
    }
    if (!settings_.traceFile.empty()) startTrace();
    setOptions(solverOptions);
    setModelName();
    load();
    // Runs after loading and before solving: the terms were needed only to build the batches.
    if (model_.releaseTerms) releaseTerms();
    // With several objectives, or none, objectiveAdderId_ is empty.
    if (trace_) trace_->setObjective(objectiveAdderId_);
    const SolveStatus status = during("solving", [&] { return interrupts_.solve(); });
    // Stored before readResults, which reads the status back to decide whether an objective bound
    // applies.
    model_.results.status = static_cast<int>(status);
    readResults(false);
    // Reached only if reading did not throw, so a failed run never marks the model solved.
    model_.results.solved = true;
    // Clean-up needs solution_ and discrete_, which loading and the first readResults set.
    if (settings_.mipCleanup) cleanUp();
    if (trace_ && trace_->failure()) warn(*trace_->failure());
  }

  // The errors the solver logged so far become messages, after those already given.
  void keepLoggedErrors() {
    // drive calls this both after a normal run and before rethrowing a failure.
    for (std::string& e : errors_->take()) model_.messages.push_back(std::move(e));
  }

 private:
  void warn(std::string text) { model_.messages.push_back("warning: " + std::move(text)); }

  void startTrace() {
    // The callback is installed before options are set and the model is loaded.
    trace_ = std::make_shared<TraceCallback>(solver_, settings_);
    during("installing the trace callback", [&] {
      if (!solver_.setCallback(trace_)) throw LinkError("the solver refused the trace callback");
      // Each context is requested only when the settings ask for it; a refused one costs a
      // warning, not the trace.
      const struct {
        bool wanted;
        const nuv::TagIndex& context;
        const char* name;
      } contexts[] = {
          {settings_.traceTimeStep > 0, keys::context::progress, "progress"},
          {settings_.traceNodeStep > 0, keys::context::node, "node"},
          {settings_.traceIncumbent, keys::context::new_incumbent, "incumbent"},
      };
      for (const auto& c : contexts) {
        if (c.wanted && !solver_.addCallbackContext(c.context)) {
          warn(std::string("the solver offers no ") + c.name + " callback; the trace has no " +
               c.name + " lines");
        }
      }
    });
  }

  void setOptions(const std::vector<vopRec::Option>& options) {
    // An empty list returns before asking the solver, so a solver without options fails only when
    // options are given.
    if (options.empty()) return;
    const auto dictionary =
        during("asking for the options", [&] { return solver_.attribs(solver_.tag(), nullptr); });
    if (!dictionary) {
      throw LinkError("the solver offers no options; cannot set '" + options.front().name + "'");
    }
    for (const vopRec::Option& option : options) {
      // Each option is set on its own, so a failure names the option that caused it.
      during("setting option '" + option.name + "'", [&] { setOption(*dictionary, option); });
    }
  }

  void setModelName() {
    if (model_.name.empty()) return;
    during("setting the model name", [&] {
      const auto attributes = solver_.attribs(keys::solver::tag, nullptr);
      // With no attribute dictionary a default Item is used, and its supportsSet decides whether
      // the name is taken or a warning is given.
      nuv::attr::Item<std::string> item =
          attributes ? nuv::attr::Item<std::string>((*attributes)[keys::solver::model_name])
                     : nuv::attr::Item<std::string>();
      if (!item.supportsSet()) {
        warn("the solver takes no model name");
        return;
      }
      item.set(model_.name, 0);
    });
  }

  void load() {
    std::vector<std::string> warnings;
    const BatchBuilder batches(model_, settings_, &warnings);
    // Warnings from building the batches are passed on to the model's messages.
    for (std::string& w : warnings) warn(std::move(w));
    const int size = model_.batchSize;
    const auto variables =
        required(solver_.variableAdder(keys::interval_domain::tag, nullptr), "variables");
    // The variable adder's id is kept because readResults asks the solver for variable results by
    // it.
    columns_.owner = variables->id();
    // columns_.indices[c] is the solver index of column c; byColumn uses it to reorder results.
    columns_.indices = inBatches(model_.columns.size(), size, "variables", [&](int f, int n) {
      return variables->add(batches.variables(f, n));
    });
    for (const vopRec::Column& c : model_.columns) {
      // The model counts as discrete if any column is not continuous, or if it has sets or
      // indicators.
      discrete_ = discrete_ || c.type != vopRec::ColumnType::kContinuous;
    }
    discrete_ = discrete_ || !model_.sets.empty() || !model_.indicators.empty();

    // Linear rows go first: the solver lists the results of linear rows in loading order, so
    // with nothing loaded before them their result items are the row numbers `add` returns.
    const auto itself = [](const auto& row) -> const auto& { return row; };
    // Rows with no quadratic terms are linear; each is split into parts by its bounds.
    const std::vector<RowPart> linearParts = partsOf(
        model_.rows, [](const vopRec::Row& r) { return r.quadratic.empty(); }, itself);
    const std::vector<RowPart> quadraticParts = partsOf(
        model_.rows, [](const vopRec::Row& r) { return !r.quadratic.empty(); }, itself);
    if (!linearParts.empty()) {
      linearAdder_ = boundedRowAdder(keys::linear_function::tag, "linear rows");
      linearRows_ = loadParts(*linearAdder_, linearParts, "linear rows",
                              [&](auto p) { return batches.linearRows(p, columns_); });
    }
    linearParts_.reserve(linearParts.size());
    // linearParts_ and linearRows_ run in parallel: part k's results sit at position
    // linearRows_[k] of the solver's row results.
    for (const RowPart& part : linearParts) linearParts_.push_back({part.entity, part.rhs});
    loadObjectives(batches);
    if (!quadraticParts.empty()) {
      loadParts(*boundedRowAdder(keys::quadratic_function::tag, "quadratic rows"), quadraticParts,
                "quadratic rows", [&](auto p) { return batches.quadraticRows(p, columns_); });
    }
    if (!model_.sets.empty()) {
      const auto adder = required(
          solver_.constraintAdder(keys::identity_function::tag, keys::sos_domain::tag, nullptr),
          "sets");
      // The returned indices are not kept, because no results are read for sets.
      inBatches(model_.sets.size(), size, "sets",
                [&](int f, int n) { return adder->add(batches.sets(f, n, columns_)); });
    }
    loadIndicators(batches);
    const std::vector<RowPart> nonlinearParts = partsOf(
        model_.nonlinearRows, [](const auto&) { return true; }, itself);
    if (!nonlinearParts.empty()) {
      loadParts(*boundedRowAdder(keys::identity_function::tag, "nonlinear rows"), nonlinearParts,
                "nonlinear rows", [&](auto p) { return batches.nonlinearRows(p, columns_); });
    }
  }

  void releaseTerms() {
    // Assigning {} would keep the arrays' memory; and the allocator keeps the pages of many
    // small arrays among memory still in use, unless it is asked to give them back.
    const auto release = [](auto& entity) {
      entity.terms = std::vector<vopRec::Term>();
      entity.quadratic = std::vector<vopRec::QuadTerm>();
    };
    for (vopRec::Row& row : model_.rows) release(row);
    for (vopRec::Indicator& indicator : model_.indicators) release(indicator.row);
    // A discrete model keeps its objective terms because rankByObjective evaluates them on each
    // pool solution; otherwise they are released and ranking is switched off, so the pointer never
    // reaches released terms.
    if (!discrete_) {
      for (vopRec::Objective& objective : model_.objectives) release(objective);
      rankingObjective_ = nullptr;
    }
    malloc_trim(0);
  }

  // The parts of the entities `keep` accepts, each split by the bounds of the row `rowOf` gives
  // for it (the entity itself, or an indicator's linked row); parts are numbered by entity.
  template <class Entity, class Keep, class RowOf>
  static std::vector<RowPart> partsOf(const std::vector<Entity>& all, Keep keep, RowOf rowOf) {
    std::vector<RowPart> out;
    // i counts all entities, also skipped ones, so each part names its entity's position in the
    // model vector.
    for (std::size_t i = 0; i < all.size(); ++i) {
      if (!keep(all[i])) continue;
      const auto& row = rowOf(all[i]);
      auto parts = splitRow(static_cast<int>(i), all[i].name, row.lower, row.upper);
      out.insert(out.end(), parts.begin(), parts.end());
    }
    return out;
  }

  std::shared_ptr<nuv::opt::AbstractConstraintAdder> boundedRowAdder(nuv::Tag function,
                                                                     std::string_view what) {
    // Rows are loaded with static bounds; a null adder becomes a LinkError via required.
    return required(solver_.constraintAdder(function, keys::static_bounded_domain::tag, nullptr),
                    what);
  }

  // Hands the row parts to `adder` in batches; `batch` builds one batch from its parts.
  template <class Adder, class Batch>
  std::vector<int> loadParts(Adder& adder, const std::vector<RowPart>& all, std::string_view what,
                             Batch&& batch) {
    // Batches count parts, not entities, so two parts of one row can land in different batches.
    return inBatches(all.size(), model_.batchSize, what,
                     [&](int f, int n) { return adder.add(batch(parts(all, f, n))); });
  }

  static std::span<const RowPart> parts(const std::vector<RowPart>& all, int first, int count) {
    // inBatches only asks for ranges with first + count within the vector, so subspan stays in
    // range.
    return std::span<const RowPart>(all).subspan(static_cast<std::size_t>(first),
                                                 static_cast<std::size_t>(count));
  }

  void loadObjectives(const BatchBuilder& batches) {
    const auto objectives = batches.objectives();
    if (objectives.empty()) return;
    const vopRec::Objective& first = objectives.front();
    // The function kind follows the first objective; several objectives are allowed only when all
    // are linear.
    const bool nonlinear = !first.expression.empty();
    const bool quadratic = !first.quadratic.empty();
    if (objectives.size() > 1) {
      for (const vopRec::Objective& o : objectives) {
        if (!o.expression.empty() || !o.quadratic.empty()) {
          throw LinkError("several objectives must all be linear; objective '" + o.name +
                          "' is not");
        }
      }
    }
    const nuv::Tag function = nonlinear   ? keys::identity_function::tag
                              : quadratic ? keys::quadratic_function::tag
                                          : keys::linear_function::tag;
    const auto adder =
        required(solver_.constraintAdder(function, keys::sense_domain::tag, nullptr), "objectives");
    // Only a single objective gets its results read; only a linear or quadratic one is used to
    // rank pool solutions.
    if (objectives.size() == 1) {
      objectiveAdderId_ = adder->id();
      if (!nonlinear) rankingObjective_ = &first;
    }
    // A single objective gives one call with (0,1) for any batch size, so nonlinear and quadratic
    // adds use only first; several linear objectives are batched, e.g. 3 with batchSize 2 gives
    // (0,2) and (2,1).
    inBatches(objectives.size(), model_.batchSize, "objectives", [&](int f, int n) {
      if (nonlinear) return adder->add(batches.nonlinearObjective(first, columns_));
      if (quadratic) return adder->add(batches.quadraticObjective(first, columns_));
      return adder->add(batches.linearObjectives(f, n, columns_));
    });
  }

  void loadIndicators(const BatchBuilder& batches) {
    // The adder serves one function kind of linked rows: linear and quadratic rows apart.
    for (const bool quadratic : {false, true}) {
      const std::vector<RowPart> all = partsOf(
          model_.indicators,
          [&](const vopRec::Indicator& i) { return i.row.quadratic.empty() != quadratic; },
          [](const vopRec::Indicator& i) -> const vopRec::Row& { return i.row; });
      if (all.empty()) continue;
      const nuv::Tag function =
          quadratic ? keys::quadratic_function::tag : keys::linear_function::tag;
      const auto adder =
          required(solver_.linkedConstraintAdder(keys::constraint_link::indicator,
                                                 keys::identity_function::tag,
                                                 keys::static_bounded_domain::tag, function,
                                                 keys::static_bounded_domain::tag, nullptr),
                   "indicators");
      // Indicator indices are not kept, as no indicator results are read.
      loadParts(*adder, all, "indicators", [&](auto p) { return batches.indicators(p, columns_); });
    }
  }

  template <class T>
  std::vector<T> byColumn(const std::vector<T>& all) const {
    std::vector<T> out;
    out.reserve(columns_.indices.size());
    for (const int index : columns_.indices) {
      if (index < 0 || static_cast<std::size_t>(index) >= all.size()) {
        throw LinkError("the solver reports results for " + std::to_string(all.size()) +
                        " variables, but a column is its variable " + std::to_string(index));
      }
      out.push_back(all[static_cast<std::size_t>(index)]);
    }
    return out;
  }

  template <class T>
  const T& rowResult(const std::vector<T>& all, std::size_t part) const {
    // Looks up part k's solver row through linearRows_ and throws if the solver's result is too
    // short.
    const int index = linearRows_[part];
    if (index < 0 || static_cast<std::size_t>(index) >= all.size()) {
      throw LinkError("the solver reports results for " + std::to_string(all.size()) +
                      " linear rows, but a row is its row " + std::to_string(index));
    }
    return all[static_cast<std::size_t>(index)];
  }

  // fixed is true only for the read after the clean-up re-solve.
  void readResults(bool fixed) {
    vopRec::Results& r = model_.results;
    const auto variables = during("reading the variable results",
                                  [&] { return solver_.variables(columns_.owner, nullptr); });
    const auto& domain = variables.domain;
    during("reading the variable results", [&] {
      // Every solution is read, also after the fixed re-solve: while the pool holds two or more,
      // the solver lists the pool's solutions rather than the re-solve's, and the best of them is
      // the one whose entities were fixed.
      auto levels = elements<double>(domain[keys::interval_domain::level],
                                     std::numeric_limits<nuv::Index>::max());
      std::vector<std::vector<double>> solutions;
      for (const auto& level : levels) solutions.push_back(byColumn(level));
      rankByObjective(solutions);
      // solution_ comes from the first read only; a fixed re-solve does not change it.
      if (!fixed) solution_ = !solutions.empty();
      // With no solution the previous values stay; the pool is rebuilt only on the first read.
      if (!solutions.empty()) r.values = std::move(solutions[0]);
      if (!fixed) {
        r.pool.clear();
        for (std::size_t e = 1; e < solutions.size(); ++e)
          r.pool.push_back(std::move(solutions[e]));
      }
      // Marginals, basis and infeasibility marks are read only for the first level.
      r.reducedCosts = columnsOf(elements<double>(domain[keys::interval_domain::marginal], 1));
      r.columnBasis = columnsOf(elements<int>(domain[keys::interval_domain::basis], 1));
      r.columnInfeasible =
          columnsOf(elements<int>(domain[keys::interval_domain::infeasible_mark], 1));
    });
    // Row results are read on both reads, so after a clean-up they describe the fixed re-solve.
    if (linearAdder_) readRowResults();
    // The fixed read stops here, so objective, bound and solver attributes keep the first solve's
    // values.
    if (fixed) return;
    // The optimizer's objective attributes hold a number also when the run found no solution;
    // only a solution gives the objective a meaning. Without one, a bound is kept where a search
    // proved it: a discrete model stopped early.
    const bool bounded =
        solution_ || (discrete_ && stoppedEarly(static_cast<SolveStatus>(r.status)));
    if (objectiveAdderId_ && bounded) {
      during("reading the objective", [&] {
        const auto results = solver_.constraints(*objectiveAdderId_, nullptr);
        // The objective is read only with a solution; the bound also for a discrete model stopped
        // early.
        if (solution_) r.objective = singleValue(results, keys::sense_domain::objective_value);
        r.bound = finite(singleValue(results, keys::sense_domain::objective_bound));
      });
    }
    during("reading the solver attributes", [&] {
      const auto attributes = solver_.attribs(keys::solver::tag, nullptr);
      r.solutionStatus = itemValue<int>(attributes.get(), keys::solver::solution_status);
      r.iterations = itemValue<unsigned long>(attributes.get(), keys::solver::iteration_count);
      r.nodes = itemValue<unsigned long>(attributes.get(), keys::solver::node_count);
      r.time = itemValue<double>(attributes.get(), keys::solver::time_used);
    });
  }

  // The solver lists pool solutions in the pool's own order, which need not be best first: an
  // enumeration stores its best solution first, so its newest is its worst. With one linear or
  // quadratic objective the solutions are ranked by their objective value, best first, equal
  // ones in the pool's order; otherwise the pool's order stands.
  void rankByObjective(std::vector<std::vector<double>>& solutions) const {
    if (rankingObjective_ == nullptr || solutions.size() < 2) return;
    const vopRec::Objective& o = *rankingObjective_;
    // Maximizing flips the sign so an ascending sort puts the best first. Example: values 5 and 8
    // when maximizing give keys -5 and -8, so the solution worth 8 comes first.
    const double sense = o.maximize ? -1.0 : 1.0;
    std::vector<std::pair<double, std::size_t>> order;
    for (std::size_t e = 0; e < solutions.size(); ++e) {
      const std::vector<double>& x = solutions[e];
      double value = o.constant;
      // Terms index by column position, which matches x because each solution was reordered by
      // byColumn.
      for (const vopRec::Term& t : o.terms) value += t.coef * x[static_cast<std::size_t>(t.column)];
      for (const vopRec::QuadTerm& q : o.quadratic) {
        value +=
            q.coef * x[static_cast<std::size_t>(q.first)] * x[static_cast<std::size_t>(q.second)];
      }
      order.emplace_back(sense * value, e);
    }
    // stable_sort keeps equal values in the pool's order.
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::vector<double>> ranked;
    ranked.reserve(solutions.size());
    for (const auto& [value, e] : order) ranked.push_back(std::move(solutions[e]));
    solutions = std::move(ranked);
  }

  template <class T>
  std::vector<T> columnsOf(const std::vector<std::vector<T>>& all) const {
    // Only the first level of a result is used; no levels give an empty vector.
    return all.empty() ? std::vector<T>() : byColumn(all.front());
  }

  void readRowResults() {
    vopRec::Results& r = model_.results;
    const auto rows = during("reading the row results",
                             [&] { return solver_.constraints(linearAdder_->id(), nullptr); });
    std::vector<double> slack, dual;
    std::vector<int> basis, marks;
    during("reading the row results", [&] {
      const auto& domain = rows.domain;
      slack = firstOf(elements<double>(domain[keys::static_bounded_domain::slack], 1));
      dual = firstOf(elements<double>(domain[keys::static_bounded_domain::dual], 1));
      basis = firstOf(elements<int>(domain[keys::static_bounded_domain::basis], 1));
      marks = firstOf(elements<int>(domain[keys::static_bounded_domain::infeasible_mark], 1));
    });
    const std::size_t n = model_.rows.size();
    // Each vector spans all model rows, with nullopt for rows that are not linear, or is empty
    // when the solver gave no such result.
    r.activities.assign(slack.empty() ? 0 : n, std::nullopt);
    r.duals.assign(dual.empty() ? 0 : n, std::nullopt);
    r.rowBasis.assign(basis.empty() ? 0 : n, std::nullopt);
    r.rowInfeasible.assign(marks.empty() ? 0 : n, std::nullopt);
    // Counts parts per row so rows split into two parts can be told apart below.
    std::vector<int> partsOfRow(n, 0);
    for (const LoadedPart& part : linearParts_) ++partsOfRow[static_cast<std::size_t>(part.entity)];
    for (std::size_t k = 0; k < linearParts_.size(); ++k) {
      const auto row = static_cast<std::size_t>(linearParts_[k].entity);
      // Relies on a row's parts being adjacent in linearParts_, as partsOf gives them.
      const bool firstPart = k == 0 || linearParts_[k - 1].entity != linearParts_[k].entity;
      // The solver's slack is rhs - activity; a row with two bounds shows its first part's.
      if (!slack.empty() && firstPart)
        r.activities[row] = linearParts_[k].rhs - rowResult(slack, k);
      // Of the two parts of a row with two bounds at most one is binding: their duals add up.
      if (!dual.empty()) r.duals[row] = r.duals[row].value_or(0.0) + rowResult(dual, k);
      // Only a row loaded as one part gets a basis status; rows split into two get none.
      if (!basis.empty() && partsOfRow[row] == 1) r.rowBasis[row] = rowResult(basis, k);
      if (!marks.empty()) {
        // The row's mark is the largest over its parts; rows without a mark start from 0.
        r.rowInfeasible[row] = std::max(r.rowInfeasible[row].value_or(0), rowResult(marks, k));
      }
    }
  }

  void cleanUp() {
    // Clean-up needs a discrete model, a solution, and an active fix command; each missing one
    // gives a warning and leaves the first results.
    if (!discrete_) {
      warn("mip clean-up: the model has no discrete entities");
      return;
    }
    if (!solution_) {
      warn("mip clean-up: there is no solution to fix");
      return;
    }
    const auto command = during("asking for the fix command",
                                [&] { return solver_.command(keys::command::fix, nullptr); });
    if (!command || !command->active()) {
      warn("mip clean-up: the solver cannot fix the discrete entities now");
      return;
    }
    // Options from the fix option file are set before the entities are fixed and the model
    // re-solved.
    if (!settings_.fixOptFile.empty()) setOptions(readOptionFile(settings_.fixOptFile));
    during("fixing the discrete entities", [&] { command->call(); });
    const SolveStatus status =
        during("re-solving with fixed discrete entities", [&] { return interrupts_.solve(); });
    // Any status other than normal completion keeps the first solve's results unchanged.
    if (status != SolveStatus::normal_completion) {
      warn("mip clean-up: the re-solve with fixed discrete entities ended with status " +
           std::to_string(static_cast<int>(status)) + "; its results are not reported");
      return;
    }
    // Overwrites values, column and row results with the fixed re-solve's; pool, objective and
    // attributes stay.
    readResults(true);
    model_.results.cleanedUp = true;
  }

  nuv::opt::AbstractSolver& solver_;
  const LinkDef& definition_;
  vopRec& model_;
  InterruptWatch& interrupts_;
  // Shared with HostLog, which fills it while the solver runs.
  std::shared_ptr<LoggedErrors> errors_ = std::make_shared<LoggedErrors>();
  Settings settings_;
  std::shared_ptr<TraceCallback> trace_;
  ColumnMap columns_;
  std::shared_ptr<nuv::opt::AbstractConstraintAdder> linearAdder_;
  // Of each linear row part loaded, what reading its results needs (the names are not kept
  // through the solve).
  struct LoadedPart {
    int entity = 0;
    double rhs = 0.0;
  };
  std::vector<LoadedPart> linearParts_;
  std::vector<int> linearRows_;
  // Set only when the model has exactly one objective.
  std::optional<std::uint64_t> objectiveAdderId_;
  // Pointer into the model's objectives; cleared when releaseTerms drops their terms.
  const vopRec::Objective* rankingObjective_ = nullptr;  // the single linear or quadratic one
  bool discrete_ = false;
  bool solution_ = false;  // the solve left at least one solution
};

}  // namespace

void drive(nuv::opt::AbstractSolver& solver, const LinkDef& definition, vopRec& model,
           InterruptWatch& interrupts) {
  // Logged errors are kept on both paths, after any messages run already added; the original
  // exception is rethrown unchanged.
  Driver driver(solver, definition, model, interrupts);
  try {
    driver.run();
  } catch (...) {
    driver.keepLoggedErrors();
    throw;
  }
  driver.keepLoggedErrors();
}

}  // namespace orla::detail
