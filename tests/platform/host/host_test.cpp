// Whole runs of qelhost, in process, through a plug-in made of the host link and the solver
// double (its runs scripted through the plug-in's hook).
#include "host.hpp"

#include <dlfcn.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "orla/testing.hpp"
#include "report.hpp"
#include "tests/platform/host/temp_files.hpp"
#include "tests/support/solver_double.hpp"

namespace qelhost_test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

// The names x, y and demand are the ones the expected summaries and CSV list; the numbers beside
// them come from the double's script and not from solving this model (its optimum would be 8, the
// scripted objective is 7).
constexpr const char* kLp = "Minimize\n cost: 2 x + 3 y\nSubject To\n demand: x + y >= 4\nEnd\n";

// What one call of qelhost::run leaves behind: its return value and all it wrote to the output and
// error streams.
struct Outcome {
  int exit = -1;
  std::string out;
  std::string err;
};

class HostTest : public ::testing::Test {
 protected:
  // An ASSERT failing here ends the test before its body runs; each test writes a fresh copy of
  // the model into its own temporary directory.
  void SetUp() override {
    // Held open, so that the plug-in qelhost loads is this one, with its script.
    plugin_ = dlopen(QELHOST_DOUBLE_PLUGIN, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(plugin_, nullptr) << dlerror();
    model_ = files_.write("model.lp", kLp);
  }
  // Gives back the handle taken in SetUp.
  void TearDown() override { dlclose(plugin_); }

  // Each DoubleRun scripts one solve. Tests call this before each run, looking up the plug-in's
  // qelDoubleScript hook by name in the handle from SetUp and handing it the list.
  void script(std::vector<qel_test::DoubleRun> runs) {
    using Script = void (*)(const std::vector<qel_test::DoubleRun>*);
    reinterpret_cast<Script>(dlsym(plugin_, "qelDoubleScript"))(&runs);
  }
  // The solver double used by the most recent run, fetched through the plug-in's qelDoubleSolver
  // hook; tests read from it the options the host passed on.
  const qel_test::SolverDouble& lastSolver() {
    using Last = const qel_test::SolverDouble* (*)();
    return *reinterpret_cast<Last>(dlsym(plugin_, "qelDoubleSolver"))();
  }
  // Runs the host in process with the double plug-in and the given options tool. Both streams go
  // to string streams, so tests compare exact text; HelpAndOptionListing passes a tool path that
  // does not exist.
  Outcome run(std::vector<std::string> arguments, std::string optionsTool = QEL_OPTIONS_TOOL) {
    std::ostringstream out;
    std::ostringstream err;
    const int exit =
        qelhost::run(arguments, {QELHOST_DOUBLE_PLUGIN, std::move(optionsTool)}, out, err);
    return {exit, out.str(), err.str()};
  }

  TempFiles files_;
  std::string model_;
  void* plugin_ = nullptr;
};

// The scripted log line comes before the summary, and the setting maxnode=5 reaches the solver
// under the name MaxNode as the text "5".
TEST_F(HostTest, SolvesShowingTheLogFirstThenTheSummaryAndWritesCsv) {
  script({{.objective = 7.0, .log = {"double: solving"}}});
  const Outcome o = run({model_, "maxnode=5", "--solution", files_.path("out.csv")});
  EXPECT_EQ(o.exit, 0);
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(o.out,
            "double: solving\n"
            "status: normal_completion\n"
            "objective: 7\n"
            "solution status: optimal\n"
            "iterations: 7\n"
            "nodes: 0\n"
            "time: 0.25\n"
            "\n"
            "column  value  reduced cost\n"
            "x       0      1000\n"
            "y       0      1001\n"
            "\n"
            "row     activity  dual\n"
            "demand  0         100\n");
  EXPECT_EQ(files_.read("out.csv"),
            "kind,name,value,marginal\ncolumn,x,0,1000\ncolumn,y,0,1001\nrow,demand,0,100\n");
  EXPECT_EQ(lastSolver().option("MaxNode"), "5");
}

TEST_F(HostTest, ExitStatusFollowsTheOutcome) {
  struct Case {
    const char* what;
    qel_test::DoubleRun run;
    int exit;
  };
  using S = nuv::opt::SolveStatus;
  // Exit 0 needs a solution (a time limit with one still exits 0); infeasible, or a time limit
  // without one, exits 1; a numerical error exits 2.
  const Case cases[] = {
      {"infeasible", {.status = S::infeasible, .solution = false}, 1},
      {"time limit without solution", {.status = S::time_limit, .solution = false}, 1},
      {"time limit with solution", {.status = S::time_limit}, 0},
      {"numerical error", {.status = S::numerical_error, .solution = false}, 2},
  };
  // Each case scripts its own run before calling the host, and its output must begin with the
  // status line for that scripted status.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    script({c.run});
    const Outcome o = run({model_});
    EXPECT_EQ(o.exit, c.exit);
    EXPECT_THAT(
        o.out,
        StartsWith("status: " + std::string(qelhost::statusName(static_cast<int>(c.run.status)))));
  }
}

// Every failure exits 2 with nothing on the output stream; only argument errors add the usage text
// after the message.
TEST_F(HostTest, ReportsFailuresWithExitStatus2) {
  script({{}});
  struct Case {
    std::vector<std::string> arguments;
    // A matcher rather than a string, so that the unloadable plug-in case can fix only the prefix
    // qelhost writes itself.
    testing::Matcher<std::string> err;
  };
  // Empty, and refused for its extension before its content matters.
  const std::string badModel = files_.write("bad.txt", "");
  const Case cases[] = {
      {{}, "qelhost: no model file given\n" + std::string(qelhost::usage())},
      {{"--bogus"}, "qelhost: unknown argument '--bogus'\n" + std::string(qelhost::usage())},
      {{"maxnode=5"}, "qelhost: no model file given\n" + std::string(qelhost::usage())},
      {{model_, "--solution"},
       "qelhost: --solution needs a value\n" + std::string(qelhost::usage())},
      {{model_, "feastol"},
       "qelhost: two model files given, '" + model_ +
           "' and 'feastol': an option setting is NAME=VALUE\n" + std::string(qelhost::usage())},
      {{"=3", model_},
       "qelhost: '=3' is not an option setting NAME=VALUE\n" + std::string(qelhost::usage())},
      // Outputs are opened before the model is read: no solve, no summary.
      {{model_, "--solution", files_.path("none/x.csv")},
       "qelhost: cannot write '" + files_.path("none/x.csv") + "': No such file or directory\n"},
      {{"--solution", files_.path(""), model_},
       "qelhost: cannot write '" + files_.path("") + "': Is a directory\n"},
      {{model_, "nope=1"}, "qelhost: error: unknown option 'nope'\n"},
      {{badModel},
       "qelhost: cannot read '" + badModel +
           "': the file name must end in .mps, .qps or .lp, optionally followed by .gz\n"},
      {{"--plugin", QELHOST_ORLA_LIBRARY, model_},
       "qelhost: the plug-in '" + std::string(QELHOST_ORLA_LIBRARY) +
           "' has no function qelCreate\n"},
      {{"--plugin", files_.path("none.so"), model_},
       StartsWith("qelhost: cannot load the plug-in: ")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    const Outcome o = run(c.arguments);
    EXPECT_EQ(o.exit, 2);
    EXPECT_THAT(o.err, c.err);
    EXPECT_EQ(o.out, "");
  }
}

// The one argument that is neither NAME=VALUE nor a flag's value is taken as the model, whatever
// its place; the settings reach the solver in every order.
TEST_F(HostTest, TakesTheModelWhereverItStandsAmongTheSettings) {
  const std::vector<std::vector<std::string>> orders = {
      {"maxnode=5", model_, "feastol=0.5"},
      {"maxnode=5", "feastol=0.5", model_},
      {"--solution", files_.path("out.csv"), "maxnode=5", "feastol=0.5", model_}};
  for (const std::vector<std::string>& arguments : orders) {
    SCOPED_TRACE(testing::PrintToString(arguments));
    script({{}});
    const Outcome o = run(arguments);
    EXPECT_EQ(o.exit, 0);
    EXPECT_EQ(o.err, "");
    EXPECT_EQ(lastSolver().option("MaxNode"), "5");
    EXPECT_EQ(lastSolver().option("FeasTol"), "0.500000");
  }
}

// The CSV file is opened before the model is read. An existing file keeps its content when the
// run fails before writing and is replaced whole when it writes; a file the run created is
// removed when it fails.
TEST_F(HostTest, TheSolutionFileIsOnlyEverReplacedByResults) {
  // 500 bytes, so that a truncation or a partial write would change it.
  const std::string kept = files_.write("kept.csv", std::string(500, 'k'));
  // Has an accepted extension, so the failure comes from reading its content.
  const std::string badModel = files_.write("bad.lp", "Minimize\n");
  // A bad model or an unknown option, each with an existing and with a new solution file.
  for (const std::vector<std::string>& failing :
       {std::vector<std::string>{badModel, "--solution", kept},
        std::vector<std::string>{model_, "nope=1", "--solution", kept},
        std::vector<std::string>{badModel, "--solution", files_.path("new.csv")},
        std::vector<std::string>{model_, "nope=1", "--solution", files_.path("new.csv")}}) {
    SCOPED_TRACE(testing::PrintToString(failing));
    script({{}});
    EXPECT_EQ(run(failing).exit, 2);
    EXPECT_EQ(files_.read("kept.csv"), std::string(500, 'k'));
    // Checked after every case, so a new file must be gone again after each failing run.
    EXPECT_FALSE(std::filesystem::exists(files_.path("new.csv")));
  }
  // A successful run then replaces the 500 bytes whole with the results.
  script({{.objective = 7.0}});
  const Outcome o = run({model_, "--solution", kept});
  EXPECT_EQ(o.exit, 0);
  EXPECT_EQ(files_.read("kept.csv"),
            "kind,name,value,marginal\ncolumn,x,0,1000\ncolumn,y,0,1001\nrow,demand,0,100\n");
}

TEST_F(HostTest, PrintsAFailedCreationsUnterminatedBufferWithinItsLength) {
  // The first is longer than the host's 512-byte buffer: the plug-in fills it with no terminator.
  for (const std::string& text : {std::string(512, 'x') + "tail", std::string("short")}) {
    // Makes the next link creation fail with this text as its message.
    orla::testing::failNextLink(text);
    const Outcome o = run({model_});
    EXPECT_EQ(o.exit, 2);
    // Only the first 512 characters may appear: the long text stops at the buffer's end, the short
    // one is printed whole.
    EXPECT_EQ(o.err, "qelhost: the solver cannot be created: " + text.substr(0, 512) + "\n");
  }
}

TEST_F(HostTest, HelpAndOptionListing) {
  const Outcome help = run({"--help"});
  EXPECT_EQ(help.exit, 0);
  EXPECT_EQ(help.out, qelhost::usage());
  // The name is matched without regard to case: FEASTOL finds feasTol.
  const Outcome one = run({"--options", "--name", "FEASTOL"});
  EXPECT_EQ(one.exit, 0);
  EXPECT_THAT(one.out, HasSubstr("- name: feasTol\n"));
  // A substring match, also without regard to case, that finds both cull options and leaves
  // feasTol out.
  const Outcome some = run({"--options", "--contains", "SOLNPOOLCULL"});
  EXPECT_EQ(some.exit, 0);
  EXPECT_THAT(some.out, HasSubstr("- name: solnpoolcullrounds\n"));
  EXPECT_THAT(some.out, HasSubstr("- name: solnpoolCullObj\n"));
  EXPECT_THAT(some.out, Not(HasSubstr("- name: feasTol\n")));
  // The host link's options follow the plug-in's, marked as the link's.
  const Outcome link = run({"--options", "--name", "MIPCLEANUP"});
  EXPECT_EQ(link.exit, 0);
  EXPECT_THAT(link.out, StartsWith("- name: mipcleanup\n  by: host link\n"));
  const Outcome both = run({"--options", "--contains", "cleanup"});
  EXPECT_THAT(both.out, HasSubstr("- name: mipcleanup\n  by: host link\n"));
  // An options tool that cannot be run makes the listing fail with exit 2 and the system's reason.
  const Outcome noTool = run({"--options"}, files_.path("qel-options"));
  EXPECT_EQ(noTool.exit, 2);
  EXPECT_EQ(noTool.err, "qelhost: cannot run '" + files_.path("qel-options") +
                            "': No such file or directory\n");
}

}  // namespace
}  // namespace qelhost_test
