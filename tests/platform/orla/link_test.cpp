// The host link's own contract: the definition, construction and its test hook, the handing
// over of the model, options by name, and the containment of every failure.
#include "orla/link.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "orla/testing.hpp"
#include "orla/vop_rec.hpp"
#include "tests/platform/orla/link_test_support.hpp"
#include "tests/support/solver_double.hpp"

namespace orla_test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using P = orla::LinkDef::Plugin;
using A = orla::LinkDef::PluginAttrib;

// LinkDef keeps every enable and setName call, in the order made, in calls(). An enable is
// recorded as {true, number, ""} and a setName as {false, number, text}. Plugin numbers must lie
// in 0..15 and attribute numbers in 0..25, or the call throws invalid_argument.
TEST(LinkDefTest, RecordsEveryCallInOrderAndRefusesNumbersOutOfRange) {
  orla::LinkDef d;
  d.enable(P{2});
  d.setName(A{25}, "last");
  d.setName(A{0}, "first");
  // Naming setting 0 a second time adds a new entry instead of replacing the first, so calls()
  // holds both 'first' and 'again' while name() returns the later one.
  d.setName(A{0}, "again");
  EXPECT_THAT(
      d.calls(),
      ElementsAre(orla::LinkDef::Call{true, 2, ""}, orla::LinkDef::Call{false, 25, "last"},
                  orla::LinkDef::Call{false, 0, "first"}, orla::LinkDef::Call{false, 0, "again"}));
  EXPECT_TRUE(d.enabled(P{2}));
  EXPECT_FALSE(d.enabled(P{1}));
  EXPECT_EQ(d.name(A{0}), "again");
  // A setting that was never named reads back as an empty string, not as an error.
  EXPECT_EQ(d.name(A{3}), "");
  EXPECT_THAT([&] { d.enable(P{16}); },
              testing::ThrowsMessage<std::invalid_argument>("feature 16 is not between 0 and 15"));
  EXPECT_THAT([&] { d.setName(A{-1}, "x"); }, testing::ThrowsMessage<std::invalid_argument>(
                                                  "feature setting -1 is not between 0 and 25"));
  // Neither refused call was recorded, so the list still has exactly the four accepted entries.
  EXPECT_EQ(d.calls().size(), 4u);
}

// Two initialize calls followed by one finalize still leave the library usable, and only the
// second finalize closes it. Initialisation therefore behaves as a count of calls, not as a single
// flag.
TEST(LinkConstructionTest, NeedsTheLibraryInitialisedAndASolver) {
  const auto solver = std::make_shared<qel_test::SolverDouble>();
  // The live count is read first, so the checks compare against the links that already exist
  // rather than against zero.
  const int before = orla::testing::liveLinks();
  // Each call builds a link and destroys it straight away, so only construction is being tested.
  const auto build = [&](std::shared_ptr<qel_test::SolverDouble> s) {
    orla::Link link(std::move(s), orla::LinkDef());
  };
  EXPECT_THAT([&] { build(solver); },
              testing::ThrowsMessage<std::logic_error>("the host link library is not initialised"));
  // Left at one initialisation once the finalize below has run; the last finalize in this test
  // brings it back to none.
  orla::Link::initialize();
  orla::Link::initialize();
  orla::Link::finalize();
  // With the library initialised, a null solver is refused with invalid_argument instead of
  // logic_error.
  EXPECT_THAT([&] { build(nullptr); },
              testing::ThrowsMessage<std::invalid_argument>("the host link needs a solver"));
  {
    orla::Link link(solver, fullDefinition());
    EXPECT_EQ(orla::testing::liveLinks(), before + 1);
    // lastDefinition gives the definition that the newest link received. Its call list equals a
    // fresh fullDefinition's, so the link is handed every call in its original order.
    EXPECT_EQ(orla::testing::lastDefinition()->calls(), fullDefinition().calls());
  }
  // Leaving the scope destroys the link, and the live count falls back to its starting value.
  EXPECT_EQ(orla::testing::liveLinks(), before);
  orla::Link::finalize();
  EXPECT_THAT([&] { build(solver); },
              testing::ThrowsMessage<std::logic_error>("the host link library is not initialised"));
}

// failNextLink arms a single failure: the next construction throws runtime_error with the given
// text. The construction after that succeeds, because the hook has been used up.
TEST_F(LinkTest, HookMakesTheNextConstructorThrowOnce) {
  orla::testing::failNextLink("no room for a link");
  EXPECT_THAT([&] { orla::Link link(solver_, orla::LinkDef()); },
              testing::ThrowsMessage<std::runtime_error>("no room for a link"));
  // A temporary link is built and destroyed here without any exception.
  EXPECT_NO_THROW(orla::Link(solver_, orla::LinkDef()));
  // The solver the failed construction was given is not kept.
  EXPECT_EQ(solver_.use_count(), 1);
}

// With no model handed over, callSolver returns 1. readyAPI(nullptr) also returns 1 and does not
// change that. The empty journal shows the solver double never received a call, not even to start.
TEST_F(LinkTest, RefusesToRunWithoutAModel) {
  orla::Link link(solver_, fullDefinition());
  EXPECT_EQ(link.callSolver(), 1);
  // A null model is refused in the same way as no model at all.
  EXPECT_EQ(link.readyAPI(nullptr), 1);
  EXPECT_EQ(link.callSolver(), 1);
  EXPECT_TRUE(solver_->journal().empty());
}

// Option names are matched to the solver's names regardless of case, for example feastol to
// FeasTol and MAXNODE to MaxNode. The solver double reports each value in its own text form, so
// 0.25 reads back as 0.250000 and yes reads back as true.
TEST_F(LinkTest, SetsOptionsByNameWithoutRegardToCase) {
  vopRec m;
  // The LIMIT value is 2^64 - 1 and must read back with every digit intact; a double would round
  // it to 18446744073709551616.
  m.options = {{"feastol", "0.25"},
               {"MAXNODE", "12"},
               {"logfile", "run.log"},
               {"flag", "yes"},
               {"LIMIT", "18446744073709551615"}};
  // The messages are printed if the run fails, so a refused option shows why run returned
  // non-zero.
  ASSERT_EQ(run(m), 0) << testing::PrintToString(m.messages);
  EXPECT_EQ(solver_->option("FeasTol"), "0.250000");
  EXPECT_EQ(solver_->option("MaxNode"), "12");
  EXPECT_EQ(solver_->option("LogFile"), "run.log");
  EXPECT_EQ(solver_->option("Flag"), "true");
  EXPECT_EQ(solver_->option("Limit"), "18446744073709551615");
}

// Each case gives a one-column model a single bad option. The run must return 1 with exactly the
// expected error, never log 'add variables 1' on the solver, and leave the results unsolved.
TEST_F(LinkTest, RefusesBadOptionsBeforeLoadingAnything) {
  struct Case {
    vopRec::Option option;
    std::string message;
  };
  // Out-of-range values name the nearest accepted bound: FeasTol 2 gives 1 and MaxNode -3 gives 0.
  // Lowercase names such as mipcleanup and objnabstol are the link's own settings.
  const Case cases[] = {
      {{"nope", "1"}, "error: unknown option 'nope'"},
      {{"FeasTol", "2"},
       "error: value '2' is out of range for option 'FeasTol' (the nearest accepted value is 1)"},
      {{"MaxNode", "-3"},
       "error: value '-3' is out of range for option 'MaxNode' (the nearest accepted value is 0)"},
      {{"FeasTol", "abc"}, "error: option 'FeasTol' takes a number, not 'abc'"},
      {{"FeasTol", "nan"}, "error: option 'FeasTol' takes a number, not 'nan'"},
      {{"MaxNode", "1.5"}, "error: option 'MaxNode' takes a whole number, not '1.5'"},
      {{"Limit", "-1"}, "error: option 'Limit' takes a whole number of at least 0, not '-1'"},
      {{"Flag", "maybe"}, "error: option 'Flag' takes 0 or 1, not 'maybe'"},
      {{"Fixed", "1"}, "error: option 'Fixed' cannot be set"},
      {{"Ghost", "1"}, "error: option 'Ghost' cannot be set"},
      {{"Quad", "1"}, "error: option 'Quad' has a type this host link cannot set"},
      {{"mipcleanup", "2"}, "error: option 'mipcleanup' takes 0 or 1, not '2'"},
      {{"objnabstol", "-1"}, "error: option 'objnabstol' takes a number of at least 0, not '-1'"},
      {{"miptracenode", "x"},
       "error: option 'miptracenode' takes a whole number of at least 0, not 'x'"},
      {{"MipStopExpr", "nodes > 10"},
       "error: option 'MipStopExpr' is not supported: this host link does not evaluate stop "
       "expressions"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option.name + "=" + c.option.value);
    // A new solver double for each case stops one case's journal from hiding what another case
    // did.
    solver_ = std::make_shared<qel_test::SolverDouble>();
    vopRec m;
    m.columns = {column("x", 0, 1)};
    m.options = {c.option};
    EXPECT_EQ(run(m), 1);
    EXPECT_THAT(m.messages, ElementsAre(c.message));
    // The absence of 'add variables 1' shows that options are checked before the columns are
    // loaded.
    EXPECT_THAT(solver_->journal(), Not(testing::Contains("add variables 1")));
    EXPECT_FALSE(m.results.solved);
  }
}

// A link setting is found only if its feature is enabled as well as named. The same option fails
// under a definition that only names it and succeeds under the fixture's default.
TEST_F(LinkTest, LinkSettingsAnswerOnlyToFeaturesTheDefinitionEnables) {
  vopRec m;
  m.columns = {column("x", 0, 1)};
  m.options = {{"mipcleanup", "0"}};
  orla::LinkDef named;
  named.setName(A{1}, "mipcleanup");  // named, but feature 1 is not enabled
  EXPECT_EQ(run(m, named), 1);
  EXPECT_THAT(m.messages, ElementsAre("error: unknown option 'mipcleanup'"));
  // This run's messages hold nothing, so the first run's error did not carry over into the second
  // run on the same record.
  EXPECT_EQ(run(m), 0);
  EXPECT_THAT(m.messages, ElementsAre());
}

// For each case, one named solver operation throws an exception of the given kind. The run still
// returns 1 and reports exactly one message, matched word for word, that names the stage.
TEST_F(LinkTest, TurnsEveryFailureOfTheSolverIntoAMessage) {
  struct Case {
    const char* op;
    const char* kind;
    std::string message;
  };
  // The kind 'int' ends in the fallback message for an exception of unknown type, with no stage
  // named.
  const Case cases[] = {
      {"start", "std", "error: starting the solver: injected"},
      {"add", "nuv", "error: loading the variables: : injected"},
      {"solve", "std", "error: solving: injected"},
      {"solve", "int", "error: the solver failed with an exception of unknown type"},
      {"variables", "std", "error: reading the variable results: injected"},
      {"constraints", "nuv", "error: reading the row results: : injected"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.op) + "/" + c.kind);
    solver_ = std::make_shared<qel_test::SolverDouble>();
    // failOn makes only the named operation throw, so the stages before it run normally.
    solver_->failOn(c.op, c.kind);
    vopRec m;
    m.columns = {column("x", 0, 1)};
    m.rows = {row("r", 0, 1, {{0, 1.0}})};
    EXPECT_EQ(run(m), 1);
    EXPECT_THAT(m.messages, ElementsAre(c.message));
  }
}

// Log lines from the scripted solve reach m.log. A sink that throws loses only its own text: the
// run still returns 0 and marks the results solved.
TEST_F(LinkTest, LogGoesToTheHostSinkAndASinkThatThrowsLosesOnlyItsText) {
  solver_->script({{.log = {"first line", "second"}}});
  std::string seen;
  vopRec m;
  m.log = [&](std::string_view text) { seen.append(text); };
  ASSERT_EQ(run(m), 0);
  // Each scripted log line arrives followed by a line feed.
  EXPECT_EQ(seen, "first line\nsecond\n");
  // The second run reuses the same record, now with a sink that throws on every call.
  m.log = [](std::string_view) { throw std::runtime_error("sink broken"); };
  EXPECT_EQ(run(m), 0);
  EXPECT_TRUE(m.results.solved);
}

// One readyAPI followed by two callSolver calls starts the solver once. The second call clears the
// solver before loading again, so it ends with one column rather than two.
TEST_F(LinkTest, SecondRunClearsTheSolverAndLoadsAgain) {
  vopRec m;
  m.columns = {column("x", 2, 3)};
  orla::Link link(solver_, fullDefinition());
  ASSERT_EQ(link.readyAPI(&m), 0);
  ASSERT_EQ(link.callSolver(), 0);
  ASSERT_EQ(link.callSolver(), 0);
  const auto& j = solver_->journal();
  // The journal records each solver call by name, so these counts show start was not repeated and
  // clear ran once.
  EXPECT_EQ(std::count(j.begin(), j.end(), "start"), 1);
  EXPECT_EQ(std::count(j.begin(), j.end(), "clear"), 1);
  // With one column bounded 2..3, the result 2.0 is its lower bound.
  EXPECT_EQ(solver_->columns().size(), 1u);
  EXPECT_THAT(m.results.values, ElementsAre(2.0));
}

// Error lines from the solver become messages prefixed 'error: Double: ', in order, after the
// earlier warning. They never reach the log sink, which sees only 'line'. The run itself still
// returns 0.
TEST_F(LinkTest, ErrorsTheSolverLogsBecomeMessagesNotLogText) {
  solver_->script({{.status = nuv::opt::SolveStatus::solver_error,
                    .log = {"line"},
                    .errors = {"no licence", "gave up"}}});
  std::string seen;
  vopRec m;
  m.columns = {column("x", 0, 1), column("y", 0, 1)};
  m.columnStarts = {0.5};  // none for y: a warning comes first
  m.log = [&](std::string_view text) { seen.append(text); };
  // A solver_error status does not make run return non-zero: the errors are reported only as
  // messages.
  ASSERT_EQ(run(m), 0);
  EXPECT_EQ(seen, "line\n");
  EXPECT_THAT(m.messages,
              ElementsAre("warning: column start values are not passed on: only 1 of 2 have one",
                          "error: Double: no licence", "error: Double: gave up"));
}

// Shared by the NaN cases below.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Each case spoils a valid three-column, one-row model with a NaN or a per-column list that is too
// long. The single error names the item by its name, or by its index if it has none. The empty
// journal shows the check happens before any solver call.
TEST_F(LinkTest, RefusesANaNOrValuesPastTheLastColumnBeforeTouchingTheSolver) {
  using Token = vopRec::Token;
  // Returns a spoiler that appends the given objective, so each objective case sets only the
  // fields it lists.
  const auto objective = [](vopRec::Objective o) {
    return [o](vopRec& m) { m.objectives.push_back(o); };
  };
  struct Case {
    std::function<void(vopRec&)> spoil;
    std::string message;
  };
  const Case cases[] = {
      {[](vopRec& m) { m.rows[0].lower = kNaN; }, "row 'r' has a NaN lower bound"},
      {[](vopRec& m) { m.rows[0].upper = kNaN; }, "row 'r' has a NaN upper bound"},
      {[](vopRec& m) { m.rows[0].terms[1].coef = kNaN; },
       "row 'r' has a NaN coefficient on column 'y'"},
      {[](vopRec& m) {
         // The new row and the third column have no names, so the message calls them 'row 1' and
         // 'column 2'.
         m.rows.push_back({.quadratic = {{0, 2, kNaN}}});
       },
       "row 1 has a NaN coefficient on column 'x' times column 2"},
      {[](vopRec& m) { m.columns[0].upper = kNaN; }, "column 'x' has a NaN upper bound"},
      {[](vopRec& m) { m.columns[2].lower = kNaN; }, "column 2 has a NaN lower bound"},
      {[](vopRec& m) {
         // Two start values for three columns are allowed here. Only y's NaN is reported, since
         // the same short list passes in the earlier test with just a warning.
         m.columnStarts = {1.0, kNaN};
       },
       "column 'y' has a NaN start value"},
      {[](vopRec& m) {
         // nullopt means x has no priority at all, so only y's NaN is reported.
         m.columnPriorities = {std::nullopt, kNaN};
       },
       "column 'y' has a NaN priority"},
      {[](vopRec& m) { m.columnStarts.assign(4, 0.0); }, "4 column start values for 3 columns"},
      {[](vopRec& m) { m.columnBasis.assign(5, 1); }, "5 column basis statuses for 3 columns"},
      {objective({.name = "cost", .terms = {{0, 1.0}, {1, kNaN}}}),
       "objective 'cost' has a NaN coefficient on column 'y'"},
      {objective({.constant = kNaN}), "objective 0 has a NaN constant"},
      {objective({.quadratic = {{1, 1, kNaN}}}),
       "objective 0 has a NaN coefficient on column 'y' times column 'y'"},
      {objective({.expression = {Token::ofColumn(0), Token::ofNumber(kNaN),
                                 Token::ofCall("nuv:function:basic:Add")}}),
       "objective 0 has a NaN number in its expression (token 1)"},
      {objective({.weight = kNaN}), "objective 0 has a NaN weight"},
      {objective({.absoluteTolerance = kNaN}), "objective 0 has a NaN absolute tolerance"},
      {objective({.relativeTolerance = kNaN}), "objective 0 has a NaN relative tolerance"},
      {[](vopRec& m) {
         // The fields are name 's', type 1, columns 0 and 1, and weights 1 and NaN, so the NaN
         // weight belongs to y.
         m.sets = {{"s", 1, {0, 1}, {1, kNaN}}};
       },
       "set 's' has a NaN weight for column 'y'"},
      {[](vopRec& m) {
         // An indicator on column 2 whose row has an upper bound of NaN; the row itself has no
         // name, so the indicator's name is used.
         m.indicators = {{"ind", 2, true, row("", 0, kNaN, {{1, 1.0}})}};
       },
       "indicator 'ind' has a NaN upper bound"},
      {[](vopRec& m) {
         m.indicators = {{"", 2, true, row("", 0, 1, {{1, kNaN}})}};
       },
       "indicator 0 has a NaN coefficient on column 'y'"},
      {[](vopRec& m) {
         m.nonlinearRows = {{"g", {Token::ofColumn(0)}, kNaN, 1}};
       },
       "nonlinear row 'g' has a NaN lower bound"},
      {[](vopRec& m) {
         m.nonlinearRows = {{"", {Token::ofNumber(kNaN)}, 0, 1}};
       },
       "nonlinear row 0 has a NaN number in its expression (token 0)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    solver_ = std::make_shared<qel_test::SolverDouble>();
    vopRec m;
    // The third column is left without a name, so errors about it use index 2.
    m.columns = {column("x", 0, 1), column("y", 0, 1), column("", 0, 1)};
    m.rows = {row("r", 1, 2, {{0, 1.0}, {1, 1.0}})};
    // Each spoiler changes exactly one thing in an otherwise valid model.
    c.spoil(m);
    EXPECT_EQ(run(m), 1);
    EXPECT_THAT(m.messages, ElementsAre("error: " + c.message));
    // No solver call at all, not even start, happens for a rejected model.
    EXPECT_THAT(solver_->journal(), ElementsAre());
  }
}

// Does nothing; only its address matters, as a way to tell whether the host's handler is
// installed.
void hostSigint(int) {}

// Raises SIGINT while the solve runs, then waits for the link to ask the solver to stop.
TEST_F(LinkTest, SigintDuringTheSolveAsksTheSolverToStopAndTheHostsHandlerComesBack) {
  // The host's handler is installed before the run, so the test can check that the link replaces
  // it and later puts it back.
  struct sigaction host {};
  host.sa_handler = hostSigint;
  struct sigaction saved {};
  // saved holds the handler that was in force before the test, so it can be restored at the end.
  ASSERT_EQ(sigaction(SIGINT, &host, &saved), 0);
  struct sigaction during {};
  // The scripted solve ends as interrupted and logs one line, which gives the sink the moment to
  // raise the signal.
  solver_->script({{.status = nuv::opt::SolveStatus::user_interrupt, .log = {"running"}}});
  vopRec m;
  m.columns = {column("x", 1, 2)};
  // The sink sees each line in two parts, text and line feed: only the first raises.
  bool raised = false;
  m.log = [&](std::string_view) {
    // std::exchange returns the old flag, so only the first call to the sink raises the signal.
    if (std::exchange(raised, true)) return;
    // Captures the SIGINT handler in force during the solve, which is checked below to be the
    // link's and not the host's.
    sigaction(SIGINT, nullptr, &during);
    raise(SIGINT);
    // Bounded, so that a link that never asks fails instead of hanging.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (solver_->terminations() == 0 && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::yield();
    }
  };
  const int result = run(m);
  struct sigaction after {};
  // Restores the original handler and, in the same call, reads the one the link left behind, which
  // must be the host's again.
  sigaction(SIGINT, &saved, &after);
  EXPECT_EQ(result, 0);
  EXPECT_GE(solver_->terminations(), 1);
  // During the solve the link had its own handler installed.
  EXPECT_NE(during.sa_handler, hostSigint);
  EXPECT_EQ(after.sa_handler, hostSigint);
  // The interrupted status is passed through, and x's value is still read back as its lower bound
  // of 1.
  EXPECT_EQ(m.results.status, static_cast<int>(nuv::opt::SolveStatus::user_interrupt));
  EXPECT_THAT(m.results.values, ElementsAre(1.0));
}

// Two SIGINTs raised in a single sink call end the process at once by SIGINT, instead of asking
// the solver to stop.
TEST_F(LinkTest, SecondSigintDuringTheSolveEndsTheProcessAtOnce) {
  solver_->script({{.log = {"running"}}});
  vopRec m;
  m.columns = {column("x", 0, 1)};
  // Both signals are raised without waiting, so the second arrives while the first is still
  // pending its stop request.
  m.log = [](std::string_view) {
    raise(SIGINT);
    raise(SIGINT);
  };
  // EXPECT_EXIT runs this in a child process, so the signal ends only that child.
  EXPECT_EXIT(run(m), testing::KilledBySignal(SIGINT), "");
}

}  // namespace
}  // namespace orla_test
