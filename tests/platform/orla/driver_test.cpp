// What the host link hands the solver and what it writes back: the order of the calls, the
// batches, the mapping of results onto the host's numbering, the clean-up and the trace.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "nuv/math/expression.hpp"
#include "nuv/math/fn/abstract.hpp"
#include "nuv/opt/context.hpp"
#include "nuv/opt/solve_status.hpp"
#include "orla/link.hpp"
#include "orla/vop_rec.hpp"
#include "tests/platform/host/temp_files.hpp"
#include "tests/platform/orla/link_test_support.hpp"
#include "tests/support/solver_double.hpp"

namespace orla_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Optional;
using Kind = vopRec::ColumnType;
using Token = vopRec::Token;
// Tests of the link from a host model to the solver: each builds a vopRec with the fixture's
// column and row helpers, passes it to run() against a scripted SolverDouble, and then checks both
// what the double recorded and what came back in m.results and m.messages. The double's journal
// gives the exact call order; its rows, columns, objectives, sets and indicators record what was
// loaded. Each script entry serves one solve, which is why the clean-up tests give two, one for
// the MIP and one for the fixed re-solve. run() returns 0 on success and 1 on an error, whose text
// lands in m.messages. Tests that run a model a second time first replace solver_ with a fresh
// double so that the journal and records start empty.
constexpr double kInf = vopRec::kInfinity;

TEST_F(LinkTest, CallsTheSolverInASoundOrder) {
  vopRec m;
  m.name = "order";
  m.columns = {column("x", 0, 4), column("b", 0, 1, Kind::kInteger)};
  m.rows = {row("lin", 1, kInf, {{0, 1.0}}), row("quad", -kInf, 9, {})};
  m.rows[1].quadratic = {{0, 0, 1.0}};
  m.objectives = {{.name = "cost", .terms = {{0, 2.0}}}};
  m.sets = {{"s", 1, {0, 1}, {}}};
  // The indicator is tied to column 1, the integer b, and carries a row bounded above by 3; the
  // journal expects that row to be added right after the indicator batch.
  m.indicators = {{"ind", 1, true, row("", -kInf, 3, {{0, 1.0}})}};
  // The postfix tokens give |x| <= 2. The journal expects this row after every other row kind, as
  // an identity function over a static bounded domain.
  m.nonlinearRows = {
      {"nl", {Token::ofColumn(0), Token::ofCall("nuv:function:basic:Abs")}, -kInf, 2}};
  m.options = {{"FeasTol", "0.5"}};
  m.log = [](std::string_view) {};
  ASSERT_EQ(run(m), 0) << testing::PrintToString(m.messages);
  // The expected list includes the reads after "solve", so adding, dropping or moving any query,
  // including the final solver attributes read, breaks this test.
  EXPECT_THAT(
      solver_->journal(),
      ElementsAre("start", "setLog", "attribs dbl", "option FeasTol", "attribs nuv:solver",
                  "variableAdder nuv:interval_domain", "add variables 2",
                  "constraintAdder nuv:linear_function nuv:static_bounded_domain", "add rows l 1",
                  "constraintAdder nuv:linear_function nuv:sense_domain", "add objectives l 1",
                  "constraintAdder nuv:quadratic_function nuv:static_bounded_domain",
                  "add rows q 1", "constraintAdder nuv:identity_function nuv:sos_domain",
                  "add sets 1", "linkedConstraintAdder nuv:linear_function", "add indicators 1",
                  "add rows l 1", "constraintAdder nuv:identity_function nuv:static_bounded_domain",
                  "add rows n 1", "solve", "variables 1", "constraints 2", "constraints 3",
                  "attribs nuv:solver"));
  // The host model's name has to reach the solver unchanged.
  EXPECT_EQ(solver_->modelName(), "order");
}

// Rows in host order: r0 linear, r1 quadratic, r2 ranged, r3 free, r4 equality. The linear
// parts become solver rows 0 (r0), 1 and 2 (r2), 3 (r4); the quadratic row comes after them.
TEST_F(LinkTest, MapsResultsBackOntoHostRowsAcrossBatchesAndRowKinds) {
  vopRec m;
  m.columns = {column("c0", 1, 5), column("c1", 2, kInf), column("c2", 0, 3),
               column("c3", -kInf, kInf)};
  m.rows = {row("r0", 1, kInf, {{0, 1.0}, {1, 1.0}}), row("r1", -kInf, 4, {}),
            row("r2", 2, 6, {{0, 1.0}, {2, -1.0}}), row("r3", -kInf, kInf, {{1, 1.0}}),
            row("r4", 3, 3, {{1, 1.0}, {3, 2.0}, {1, 0.5}})};
  m.rows[1].quadratic = {{0, 0, 1.0}};
  // With a batch size of 2, the four linear solver rows go in as two batches of two. The single
  // quadratic row forms its own batch of one.
  m.batchSize = 2;
  ASSERT_EQ(run(m), 0) << testing::PrintToString(m.messages);

  const auto& rows = solver_->rows();
  ASSERT_EQ(rows.size(), 5u);
  struct Expected {
    char kind;
    int type;
    double constant;
    std::vector<int> columns;
    std::vector<double> coefs;
    std::string name;
  };
  // Each solver row holds the row's terms plus a constant equal to minus the bound. Type 0 is a
  // lower bound, 1 an upper bound and 2 an equality. The range r2 (2..6) splits into r2_lo with
  // constant -2 and r2_up with constant -6. In r4 the two terms on column 1 merge: 1.0 + 0.5 =
  // 1.5. The free row r3 yields no solver row. The quadratic row r1 lists its quadratic column
  // with a zero linear coefficient.
  const Expected expected[] = {
      {'l', 0, -1, {0, 1}, {1, 1}, "r0"},     {'l', 0, -2, {0, 2}, {1, -1}, "r2_lo"},
      {'l', 1, -6, {0, 2}, {1, -1}, "r2_up"}, {'l', 2, -3, {1, 3}, {1.5, 2}, "r4"},
      {'q', 1, -4, {0}, {0}, "r1"},
  };
  for (std::size_t r = 0; r < rows.size(); ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(rows[r].kind, expected[r].kind);
    EXPECT_EQ(rows[r].type, expected[r].type);
    EXPECT_EQ(rows[r].function.constant, expected[r].constant);
    EXPECT_EQ(rows[r].function.columns, expected[r].columns);
    EXPECT_EQ(rows[r].function.coefs, expected[r].coefs);
    EXPECT_EQ(rows[r].name, expected[r].name);
  }
  EXPECT_THAT(rows[4].function.quadratic, ElementsAre(std::make_tuple(0, 0, 1.0)));

  const vopRec::Results& res = m.results;
  // The double's default point puts each column at its lower bound, or at 0 where there is none
  // (c3). Reduced costs are 1000 plus the column.
  EXPECT_THAT(res.values, ElementsAre(1, 2, 0, 0));
  EXPECT_THAT(res.reducedCosts, ElementsAre(1000, 1001, 1002, 1003));
  // Duals are 100 + solver row; the two parts of r2 add up; r1 and r3 have none.
  EXPECT_THAT(res.duals, ElementsAre(Optional(100.0), std::nullopt, Optional(101.0 + 102.0),
                                     std::nullopt, Optional(103.0)));
  // Activities are computed on host rows from those values: r0 = 1 + 2 = 3, r2 = 1 - 0 = 1, r4 =
  // 1.5*2 + 2*0 = 3. Rows with no linear solver row get none.
  EXPECT_THAT(res.activities,
              ElementsAre(Optional(3.0), std::nullopt, Optional(1.0), std::nullopt, Optional(3.0)));
  // A basis status comes back only for host rows that map to exactly one linear solver row. The
  // split r2 gets none.
  EXPECT_THAT(res.rowBasis,
              ElementsAre(Optional(1), std::nullopt, std::nullopt, std::nullopt, Optional(1)));
  EXPECT_THAT(solver_->journal(),
              testing::IsSupersetOf({"add variables 2", "add rows l 2", "add rows q 1"}));
  // The superset check above only shows that "add rows l 2" occurs. This count makes sure the rows
  // went in as exactly two such batches.
  EXPECT_EQ(std::count(solver_->journal().begin(), solver_->journal().end(), "add rows l 2"), 2);
}

// The terms are the host's to keep, unless it lets the link release them once loaded: those of
// the rows, and of the objective where nothing ranks solutions (a model without discrete
// entities).
TEST_F(LinkTest, ReleasesTheTermsOnlyWhereTheHostLetsIt) {
  // The expected columns follow one rule. Row terms are released exactly when the host allows it.
  // The objective's terms are released only when the host allows it and the model has no discrete
  // entities.
  const struct {
    bool release, discrete;
    bool rowsReleased, objectiveReleased;
  } cases[] = {
      {false, false, false, false},
      {false, true, false, false},
      {true, false, true, true},
      {true, true, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.release << c.discrete);
    vopRec m;
    m.columns = {column("x", 0, 1, c.discrete ? Kind::kInteger : Kind::kContinuous),
                 column("y", 0, 5)};
    m.rows = {row("lin", 1, kInf, {{0, 1.0}, {1, 2.0}}), row("quad", -kInf, 9, {{1, 1.0}})};
    m.rows[1].quadratic = {{0, 1, 1.0}};
    // Only the discrete cases have an indicator, so its row terms are checked against the release
    // rule there alone.
    if (c.discrete) m.indicators = {{"ind", 0, true, row("", -kInf, 3, {{1, 1.0}})}};
    m.objectives = {{.terms = {{1, 3.0}}, .constant = 2.0}};
    m.releaseTerms = c.release;
    ASSERT_EQ(run(m), 0) << testing::PrintToString(m.messages);
    // The solver still receives the full coefficients, so releasing must happen only after the
    // rows are loaded.
    EXPECT_EQ(solver_->rows()[0].function.coefs, (std::vector<double>{1, 2}));
    // Released means their memory too.
    EXPECT_EQ(m.rows[0].terms.capacity() == 0, c.rowsReleased);
    EXPECT_EQ(m.rows[1].terms.capacity() == 0, c.rowsReleased);
    EXPECT_EQ(m.rows[1].quadratic.capacity() == 0, c.rowsReleased);
    if (c.discrete) {
      EXPECT_EQ(m.indicators[0].row.terms.capacity() == 0, c.rowsReleased);
    }
    EXPECT_EQ(m.objectives[0].terms.capacity() == 0, c.objectiveReleased);
    // Apart from the terms, everything stays in place: the objective constant, row names, bounds
    // and the results sized per host row.
    EXPECT_EQ(m.objectives[0].constant, 2.0);
    EXPECT_EQ(m.rows[0].name, "lin");
    EXPECT_EQ(m.rows[0].lower, 1.0);
    EXPECT_THAT(m.results.activities, testing::SizeIs(2));
  }
}

TEST_F(LinkTest, AuxiliaryEntitiesOfTheSolverDoNotShiftHostResults) {
  vopRec m;
  m.columns = {column("x", 1, 2), column("y", 3, 4)};
  m.rows = {row("a", 1, kInf, {{1, 1.0}}), row("b", -kInf, 5, {{0, 1.0}})};
  m.objectives = {{.name = "f",
                   .expression = {Token::ofColumn(0), Token::ofColumn(1),
                                  Token::ofCall("nuv:function:basic:Multiply")}}};
  // The solver reports three duals although the host has two rows. Only the first two may reach
  // the host.
  solver_->script({{.duals = std::vector<double>{7, 8, 9}, .objective = 3.0, .bound = 2.5}});
  ASSERT_EQ(run(m), 0) << testing::PrintToString(m.messages);
  // The product x*y in the objective expression makes the solver hold a third column.
  ASSERT_EQ(solver_->columns().size(), 3u);  // the objective's own column came last
  // The host sees only its own two columns, at their lower bounds 1 and 3, and the objective and
  // bound arrive as scripted.
  EXPECT_THAT(m.results.values, ElementsAre(1, 3));
  EXPECT_THAT(m.results.duals, ElementsAre(Optional(7.0), Optional(8.0)));
  EXPECT_EQ(m.results.objective, 3.0);
  EXPECT_EQ(m.results.bound, 2.5);
}

TEST_F(LinkTest, ReportsStatusAndLeavesResultsEmptyWithoutSolution) {
  vopRec m;
  m.columns = {column("x", 0, 1)};
  m.rows = {row("r", 2, kInf, {{0, 1.0}})};
  // Without a solution, only status-level data is expected back; no per-column or per-row vector
  // may be filled.
  solver_->script(
      {{.status = nuv::opt::SolveStatus::infeasible, .solution = false, .iterations = 3}});
  ASSERT_EQ(run(m), 0);
  const vopRec::Results& r = m.results;
  EXPECT_TRUE(r.solved);
  // The infeasible status is expected to reach the host as code 1, while solved stays true because
  // the solver did run.
  EXPECT_EQ(r.status, 1);
  EXPECT_THAT(r.values, IsEmpty());
  EXPECT_THAT(r.reducedCosts, IsEmpty());
  EXPECT_THAT(r.duals, IsEmpty());
  EXPECT_EQ(r.solutionStatus, std::nullopt);
  EXPECT_EQ(r.iterations, 3u);
  EXPECT_EQ(r.objective, std::nullopt);
}

// The optimizer's attributes hold numbers whatever the run found: the objective counts only with
// a solution, the bound only where it was proved.
TEST_F(LinkTest, KeepsTheObjectiveOnlyWithASolutionAndTheBoundOnlyWhereProved) {
  using S = nuv::opt::SolveStatus;
  // As the table reads, a bound is kept only with a finite value and a status that keeps it:
  // normal completion, or a discrete run stopped at a time or node limit or with no solution.
  // Infeasible and error runs keep none, and neither does a continuous run at its iteration limit.
  // The objective value of 5 is always scripted, but it is kept only when a solution exists.
  const struct {
    bool discrete;
    S status;
    bool solution;
    double bound;
    bool objectiveKept, boundKept;
  } cases[] = {
      {false, S::normal_completion, true, 4, true, true},
      {true, S::time_limit, true, 3, true, true},           // an incumbent at the limit
      {true, S::node_limit, false, 3, false, true},         // the search proved its bound
      {true, S::no_solution, false, 3, false, true},        // stopped after the relaxation
      {false, S::iteration_limit, false, 3, false, false},  // a continuous run proves none
      {true, S::infeasible, false, 3, false, false},
      {true, S::solver_error, false, 3, false, false},
      {true, S::time_limit, false, -kInf, false, false},  // nothing proved yet
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.status));
    vopRec m;
    m.columns = {column("x", 0, 1, c.discrete ? Kind::kInteger : Kind::kContinuous)};
    m.objectives = {{.terms = {{0, 1.0}}}};
    solver_->script(
        {{.status = c.status, .solution = c.solution, .objective = 5.0, .bound = c.bound}});
    ASSERT_EQ(run(m), 0);
    EXPECT_EQ(m.results.objective, c.objectiveKept ? std::optional(5.0) : std::nullopt);
    EXPECT_EQ(m.results.bound, c.boundKept ? std::optional(c.bound) : std::nullopt);
  }
}

TEST_F(LinkTest, ReadsEverySolutionAndTheSolverAttributes) {
  vopRec m;
  m.columns = {column("x", 0, 1), column("y", 0, 1)};
  m.objectives = {{.terms = {{0, 1.0}}}};
  // Ranked by the objective x, best first, equal ones in the solver's order.
  solver_->script({{.levels = {{1, 0}, {0, 1}, {1, 1}},
                    .objective = 0.0,
                    .solutionStatus = 6,
                    .nodes = 12,
                    .time = 0.5}});
  ASSERT_EQ(run(m), 0);
  EXPECT_THAT(m.results.values, ElementsAre(0, 1));
  EXPECT_THAT(m.results.pool, ElementsAre(ElementsAre(1, 0), ElementsAre(1, 1)));
  // Solution status, node count and time are passed through exactly as scripted.
  EXPECT_EQ(m.results.solutionStatus, 6);
  EXPECT_EQ(m.results.nodes, 12u);
  EXPECT_EQ(m.results.time, 0.5);
  EXPECT_EQ(m.results.objective, 0.0);
}

TEST_F(LinkTest, PassesOptionalColumnValuesOnlyWhenEveryColumnHasOne) {
  vopRec m;
  m.columns = {column("x", 0, 1), column("y", 0, 1)};
  // One start value for two columns means starts are dropped with a warning. Priorities are given
  // for both columns, so they are passed on as doubles.
  m.columnStarts = {0.5};
  m.columnPriorities = {3, 1};
  m.columns[1].name.clear();
  ASSERT_EQ(run(m), 0);
  EXPECT_THAT(m.messages,
              ElementsAre("warning: column start values are not passed on: only 1 of 2 have one"));
  const auto& c = solver_->columns();
  EXPECT_EQ(c[0].start, std::nullopt);
  EXPECT_EQ(c[0].priority, 3.0);
  EXPECT_EQ(c[1].priority, 1.0);
  EXPECT_EQ(c[0].name, "");  // one column without a name: no names at all
}

TEST_F(LinkTest, QuadraticObjectiveGetsOneEntryPerPairOfColumns) {
  vopRec m;
  m.columns = {column("a", 0, 1), column("b", 0, 1), column("c", 0, 1)};
  // Maximizing is expected to reach the solver as sense 1 and the constant as the function
  // constant.
  m.objectives = {{.maximize = true,
                   .terms = {{2, 1.0}},
                   .constant = 4,
                   .quadratic = {{0, 1, 2.0}, {1, 0, 3.0}, {1, 1, 4.0}, {2, 2, 0.5}}}};
  ASSERT_EQ(run(m), 0) << testing::PrintToString(m.messages);
  ASSERT_EQ(solver_->objectives().size(), 1u);
  const auto& o = solver_->objectives()[0];
  EXPECT_EQ(o.kind, 'q');
  EXPECT_EQ(o.sense, 1);
  EXPECT_EQ(o.function.constant, 4);
  // The linear part lists the objective's linear column first, then the other columns of the
  // quadratic terms with zero coefficients.
  EXPECT_EQ(o.function.columns, (std::vector<int>{2, 0, 1}));
  EXPECT_EQ(o.function.coefs, (std::vector<double>{1, 0, 0}));
  // The pairs (0,1,2.0) and (1,0,3.0) name the same two columns and merge into (0,1,5.0). The
  // other terms stay separate, and the expected order is part of the test.
  EXPECT_THAT(o.function.quadratic,
              ElementsAre(std::make_tuple(2, 2, 0.5), std::make_tuple(0, 1, 5.0),
                          std::make_tuple(1, 1, 4.0)));
}

TEST_F(LinkTest, SeveralObjectivesAlwaysCarryWeights) {
  vopRec m;
  m.columns = {column("x", 0, 1)};
  m.objectives = {{.name = "f", .terms = {{0, 1.0}}},
                  {.name = "g",
                   .maximize = true,
                   .terms = {{0, 2.0}},
                   .priority = 2,
                   .absoluteTolerance = 0.5}};
  // The option objnabstol sets the absolute tolerance of every objective that gives none: f gets
  // 0.1, while g keeps its own 0.5.
  m.options = {{"objnabstol", "0.1"}};
  ASSERT_EQ(run(m), 0) << testing::PrintToString(m.messages);
  const auto& o = solver_->objectives();
  ASSERT_EQ(o.size(), 2u);
  // With several objectives, each gets weight 1 even though neither sets one. An unset priority is
  // 0, and an unset relative tolerance stays unset.
  EXPECT_EQ(o[0].weight, 1.0);
  EXPECT_EQ(o[1].weight, 1.0);
  EXPECT_EQ(o[0].priority, 0);
  EXPECT_EQ(o[1].priority, 2);
  EXPECT_EQ(o[0].absTol, 0.1);
  EXPECT_EQ(o[1].absTol, 0.5);
  EXPECT_EQ(o[1].relTol, std::nullopt);
  EXPECT_EQ(m.results.objective, std::nullopt);  // no single objective value

  solver_ = std::make_shared<qel_test::SolverDouble>();
  // With multobj set to 0, only the first objective is loaded, and it carries no weight.
  m.options = {{"multobj", "0"}};
  ASSERT_EQ(run(m), 0);
  ASSERT_EQ(solver_->objectives().size(), 1u);
  EXPECT_EQ(solver_->objectives()[0].name, "f");
  EXPECT_EQ(solver_->objectives()[0].weight, std::nullopt);
}

TEST_F(LinkTest, SetsAndIndicatorsNameColumnsByTheirSolverNumbers) {
  vopRec m;
  m.columns = {column("x", 0, 1), column("y", 0, 1), column("z", 0, 1, Kind::kInteger)};
  // s1 gives no weights, so its members get 1 and 2 by position; s2 keeps its given 5. Members
  // stay in the host's order, and a host type of 2 is expected to reach the solver as 1.
  m.sets = {{"s1", 2, {2, 0}, {}}, {"s2", 1, {1}, {5.0}}};
  m.indicators = {{"i", 2, false, row("", 1, 4, {{0, 1.0}})}};
  // A batch size of 1 still has to load every set and both indicator rows.
  m.batchSize = 1;
  ASSERT_EQ(run(m), 0) << testing::PrintToString(m.messages);
  ASSERT_EQ(solver_->sets().size(), 2u);
  EXPECT_EQ(solver_->sets()[0].type, 1);
  EXPECT_EQ(solver_->sets()[0].columns, (std::vector<int>{2, 0}));
  EXPECT_EQ(solver_->sets()[0].weights, (std::vector<double>{1, 2}));
  EXPECT_EQ(solver_->sets()[1].weights, (std::vector<double>{5}));
  // A row with two bounds gives two indicator constraints, both active while z is 0.
  ASSERT_EQ(solver_->indicators().size(), 2u);
  for (const auto& ind : solver_->indicators()) {
    EXPECT_EQ(ind.column, 2);
    EXPECT_EQ(ind.type, 2);
  }
  // The indicator row's range 1..4 gives a lower-bound row (type 0) and an upper-bound row (type
  // 1).
  EXPECT_EQ(solver_->rows()[0].type, 0);
  EXPECT_EQ(solver_->rows()[1].type, 1);

  solver_ = std::make_shared<qel_test::SolverDouble>();
  // A set type outside 1 and 2 is an error: run returns 1 and reports the set by name.
  m.sets = {{"bad", 3, {0}, {}}};
  EXPECT_EQ(run(m), 1);
  EXPECT_THAT(m.messages, ElementsAre("error: set 'bad' has type 3; sets have type 1 or 2"));
}

TEST_F(LinkTest, ExpressionsBecomePostfixSymbolsOverSolverVariables) {
  vopRec m;
  m.columns = {column("x", 0, 1), column("y", 0, 1)};
  m.nonlinearRows = {
      {"n",
       {Token::ofColumn(1), Token::ofCall("nuv:function:trigonometric:Sin"), Token::ofColumn(0),
        Token::ofNumber(2.0), Token::ofCall("nuv:function:basic:Max", 3)},
       -kInf,
       3}};
  // The tokens mean max(sin(y), x, 2) <= 3. The link appends the bound and a subtraction, so the
  // solver compares the result with 0 as an upper-bound row.
  ASSERT_EQ(run(m), 0) << testing::PrintToString(m.messages);
  const auto& symbol = *solver_->rows().at(0).function.expression;
  const auto& seq = *symbol.expression().sequence();
  ASSERT_EQ(seq.size(), 7u);
  EXPECT_EQ(seq[0].variable().index, 1);
  EXPECT_EQ(seq[1].function().tag(), "nuv:function:trigonometric:Sin");
  EXPECT_EQ(seq[2].variable().index, 0);
  EXPECT_EQ(seq[3].numeric(), 2.0);
  // The call to Max with 3 keeps its argument count as the repeat count of that function call.
  EXPECT_EQ(seq[4].functionCall().repeatCount, 3u);
  // Compared with 0: the expression minus the bound.
  EXPECT_EQ(seq[5].numeric(), 3.0);
  EXPECT_EQ(seq[6].function().tag(), "nuv:function:basic:Subtract");
  EXPECT_EQ(solver_->rows()[0].type, 1);
  const std::vector<nuv::math::Symbol<double>> args = {nuv::math::Symbol<double>::numeric(4),
                                                       nuv::math::Symbol<double>::numeric(-1)};
  // Evaluating the appended function on 4 and -1 gives 5, which shows it is the subtraction 4 -
  // (-1) and not a swapped one.
  EXPECT_EQ(seq[6].function().evaluate(args).numeric(), 5.0);

  struct Case {
    std::vector<Token> tokens;
    std::string why;
  };
  const Case bad[] = {
      {{Token::ofColumn(0), Token::ofCall("nuv:function:basic:Add")},
       "calls nuv:function:basic:Add with too few arguments"},
      {{Token::ofColumn(0), Token::ofCall("foo")}, "calls the unknown function 'foo'"},
      {{Token::ofColumn(0), Token::ofCall("nuv:function:basic:Min", 0)},
       "calls nuv:function:basic:Min without arguments"},
      {{Token::ofColumn(0), Token::ofColumn(1)}, "does not reduce to one value"},
      {{Token::ofColumn(9)}, "names column 9, which does not exist"},
  };
  // Each bad expression gets a fresh solver, and the message must name the row and give the reason
  // as listed.
  for (const Case& c : bad) {
    SCOPED_TRACE(c.why);
    solver_ = std::make_shared<qel_test::SolverDouble>();
    m.nonlinearRows[0].expression = c.tokens;
    EXPECT_EQ(run(m), 1);
    EXPECT_THAT(m.messages, ElementsAre("error: the expression of nonlinear row 'n' " + c.why));
  }
}

class CleanUpTest : public LinkTest {
 protected:
  // The model is the smallest one with a discrete entity and a solution to fix: one integer column
  // and a row needing at least 1.5. Clean-up is switched on.
  vopRec mip() {
    vopRec m;
    m.columns = {column("n", 0, 10, Kind::kInteger)};
    m.rows = {row("r", 1.5, kInf, {{0, 1.0}})};
    m.options = {{"mipcleanup", "1"}};
    return m;
  }
  qelhost_test::TempFiles files_;
};

TEST_F(CleanUpTest, FixesTheDiscreteEntitiesAndReadsTheFixedSolve) {
  // The option file has a comment line, padding around the assignment and a blank line. Only
  // MaxNode is expected to be read, with its value trimmed to "5".
  const std::string file = files_.write("fix.opt", "# for the fixed solve\n MaxNode = 5 \n\n");
  vopRec m = mip();
  m.options.push_back({"fixoptfile", file});
  solver_->script({{.levels = {{2}},
                    .duals = std::vector<double>{8},
                    .reducedCosts = std::vector<double>{7},
                    .objective = 2.0,
                    .nodes = 4},
                   {.levels = {{2}},
                    .duals = std::vector<double>{9},
                    .reducedCosts = std::vector<double>{3},
                    .objective = 2.0}});
  ASSERT_EQ(run(m), 0) << testing::PrintToString(m.messages);
  const auto& j = solver_->journal();
  const auto solve = std::find(j.begin(), j.end(), "solve");
  // After the first solve, the link is expected to issue a command, apply the file's option, fix
  // the discrete entities and solve again.
  EXPECT_THAT(std::vector<std::string>(solve, j.end()),
              testing::IsSupersetOf({"command nuv:command:0", "option MaxNode", "fix"}));
  EXPECT_EQ(std::count(j.begin(), j.end(), "solve"), 2);
  EXPECT_EQ(solver_->option("MaxNode"), "5");
  EXPECT_TRUE(m.results.cleanedUp);
  // Duals and reduced costs come from the second script entry, the fixed solve.
  EXPECT_THAT(m.results.duals, ElementsAre(Optional(9.0)));
  EXPECT_THAT(m.results.reducedCosts, ElementsAre(3.0));
  EXPECT_EQ(m.results.nodes, 4u);  // the MIP's, not the fixed solve's
}

TEST_F(CleanUpTest, ReportsTheBestPoolSolutionWhenTheFixedSolveListsThePool) {
  vopRec m = mip();
  m.objectives = {{.terms = {{0, 1.0}}}};
  // An enumeration lists its worst solution first; so does the fixed solve while the pool holds
  // them.
  solver_->script({{.levels = {{3}, {2}}, .objective = 2.0}, {.levels = {{3}, {2}}}});
  ASSERT_EQ(run(m), 0) << testing::PrintToString(m.messages);
  EXPECT_TRUE(m.results.cleanedUp);
  EXPECT_THAT(m.results.values, ElementsAre(2.0));
  EXPECT_THAT(m.results.pool, ElementsAre(ElementsAre(3.0)));
}

TEST_F(CleanUpTest, KeepsTheMipResultsWhenTheFixedSolveFails) {
  vopRec m = mip();
  // The fixed solve ends with a numerical error, so its dual of 9 must be dropped. The MIP's dual
  // of 8 is kept and only a warning is issued.
  solver_->script(
      {{.duals = std::vector<double>{8}},
       {.status = nuv::opt::SolveStatus::numerical_error, .duals = std::vector<double>{9}}});
  ASSERT_EQ(run(m), 0);
  EXPECT_FALSE(m.results.cleanedUp);
  EXPECT_THAT(m.results.duals, ElementsAre(Optional(8.0)));
  EXPECT_THAT(m.messages, ElementsAre("warning: mip clean-up: the re-solve with fixed discrete "
                                      "entities ended with status 11; its results are not "
                                      "reported"));
}

TEST_F(CleanUpTest, SkipsModelsWithoutDiscreteEntitiesOrSolutionAndRefusesAMissingFile) {
  vopRec m = mip();
  // A continuous column leaves nothing to fix; clean-up is skipped with a warning and the run
  // still succeeds.
  m.columns[0].type = Kind::kContinuous;
  ASSERT_EQ(run(m), 0);
  EXPECT_THAT(m.messages, ElementsAre("warning: mip clean-up: the model has no discrete entities"));

  solver_ = std::make_shared<qel_test::SolverDouble>();
  m = mip();
  // Without a solution clean-up is skipped too, again only with a warning.
  solver_->script({{.status = nuv::opt::SolveStatus::infeasible, .solution = false}});
  ASSERT_EQ(run(m), 0);
  EXPECT_THAT(m.messages, ElementsAre("warning: mip clean-up: there is no solution to fix"));

  solver_ = std::make_shared<qel_test::SolverDouble>();
  m = mip();
  // An option file that cannot be read is an error, and the link must stop before fixing anything.
  m.options.push_back({"fixoptfile", files_.path("absent.opt")});
  EXPECT_EQ(run(m), 1);
  EXPECT_THAT(m.messages, ElementsAre("error: cannot read the option file '" +
                                      files_.path("absent.opt") + "'"));
  EXPECT_FALSE(solver_->fixed());
}

TEST_F(LinkTest, TraceWritesALinePerChosenCallback) {
  const qelhost_test::TempFiles files;
  vopRec m;
  m.columns = {column("n", 0, 10, Kind::kInteger)};
  m.objectives = {{.terms = {{0, 1.0}}}};
  m.options = {
      {"miptrace", files.path("trace.csv")}, {"miptracenode", "100"}, {"miptracetime", "1"}};
  using nuv::opt::context::new_incumbent;
  using nuv::opt::context::node;
  using nuv::opt::context::progress;
  // With steps of 100 nodes and 1 time unit: node 50 falls short of 100, while node 150 is
  // written. Progress at 0.9 is under 1, while 1.5 is written. The incumbent line is written as
  // well. Node 249 is 99 past node 150, one short of a step, and is not written.
  solver_->script({{.callbacks = {{node, 50, 0.1, 12.0, 8.0},
                                  {node, 150, 0.5, 10.0, 8.0},
                                  {progress, 160, 0.9},
                                  {progress, 160, 1.5},
                                  {new_incumbent, 170, 1.6, 9.0},
                                  {node, 249, 1.7}}}});
  ASSERT_EQ(run(m), 0) << testing::PrintToString(m.messages);
  // Fields a callback does not give stay empty, and whole numbers are written without a decimal
  // part.
  EXPECT_EQ(files.read("trace.csv"),
            "context,nodes,time,objective,bound\n"
            "node,150,0.5,10,8\n"
            "progress,160,1.5,,\n"
            "incumbent,170,1.6,9,\n");
  const auto& j = solver_->journal();
  const auto set = std::find(j.begin(), j.end(), "setCallback");
  ASSERT_NE(set, j.end());
  // Registering the callback asks for the three trace contexts in order, and this happens before
  // any variable is added.
  EXPECT_THAT(
      std::vector<std::string>(set + 1, set + 4),
      ElementsAre("context nuv:context:0", "context nuv:context:1", "context nuv:context:2"));
  EXPECT_LT(set - j.begin(), std::find(j.begin(), j.end(), "add variables 1") - j.begin());
  // The link asks with its own context objects, not with those the solver passed it.
  EXPECT_THAT(j, testing::Not(testing::Contains("own context handed back")));

  const std::string unwritable = files.path("no/such/dir.csv");
  // A trace path in a directory that does not exist is an error reported with the path, and run
  // returns 1.
  m.options = {{"miptrace", unwritable}};
  EXPECT_EQ(run(m), 1);
  EXPECT_THAT(m.messages, ElementsAre("error: cannot write the trace file '" + unwritable + "'"));
}

}  // namespace
}  // namespace orla_test
