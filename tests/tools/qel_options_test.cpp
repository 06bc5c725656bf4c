// Runs the qel-options tool as a user would and reads its output back as YAML.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "nuv/attr/abstract_base_info.hpp"
#include "nuv/yaml/event.hpp"
#include "nuv/yaml/parser.hpp"
#include "nuv/yaml/registry.hpp"
#include "qel/solver_attribs.hpp"
#include "yaml_platform/reflect_io.hpp"
#include "yaml_platform/yaml_host.hpp"

namespace {

using nuv::attr::lib::Info;
using nuv::attr::lib::RangeInfo;
using nuv::yaml::EventType;

struct ToolRun {
  std::string out;
  int status = -1;
};

// Runs the tool with the given arguments (plain words, no shell quoting needed) and collects its
// standard output and exit status; standard error is discarded.
ToolRun runTool(std::string_view arguments) {
  // The tool path is a string literal fixed at build time and is wrapped in single quotes so that
  // it stays one shell word; the arguments go in unquoted, so the shell splits them into words.
  // Standard error is sent to /dev/null, so only the written list reaches `out`.
  std::string command("'" QEL_OPTIONS_TOOL "' ");
  command.append(arguments).append(" 2>/dev/null");
  ToolRun run;
  // If popen fails, the run comes back with an empty `out` and status -1, and every test that
  // checks the status then fails.
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  std::array<char, 4096> buffer;
  std::size_t read = 0;
  // The loop reads in 4096-byte chunks until fread returns 0 (end or error), and appends exactly
  // `read` bytes each time.
  while ((read = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
    run.out.append(buffer.data(), read);
  }
  const int status = pclose(pipe);
  // pclose returns a wait status. A tool killed by a signal is reported as -1, which no normal
  // exit code (0 to 255) can equal.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// Read through the interface: a null name view comes out as an empty text.
std::string nameOf(const nuv::attr::AbstractBaseInfo& row) {
  const auto name = row.name();
  return name ? *name : std::string();
}

// Empty descriptions of each kind for the reader to fill.
RangeInfo<int> blankLike(const RangeInfo<int>&) {
  return {"", 1, true, std::nullopt, std::nullopt, std::nullopt, std::nullopt, {}};
}
RangeInfo<double> blankLike(const RangeInfo<double>&) {
  return {"", 1, true, std::nullopt, std::nullopt, std::nullopt, std::nullopt, {}};
}
template <class T>
Info<T> blankLike(const Info<T>&) {
  return {"", 1, true, std::nullopt, std::nullopt, {}};
}

template <class T>
void expectSameBounds(const RangeInfo<T>& read, const RangeInfo<T>& row) {
  // For double this probes lowest, max, +infinity and -infinity. For int, which has no infinity,
  // lowest and max are simply probed twice. For example, advbasis (lo 0, up 2) rejects both int
  // extremes, so a read-back row that lost either bound would accept one of them and fail here.
  const T extremes[] = {std::numeric_limits<T>::lowest(), std::numeric_limits<T>::max(),
                        std::numeric_limits<T>::has_infinity ? std::numeric_limits<T>::infinity()
                                                             : std::numeric_limits<T>::max(),
                        std::numeric_limits<T>::has_infinity ? -std::numeric_limits<T>::infinity()
                                                             : std::numeric_limits<T>::lowest()};
  for (T value : extremes) EXPECT_EQ(read.supportsValue(value), row.supportsValue(value));
  // These checks show whether a bound was present at all, which the value probes alone may not
  // reveal.
  EXPECT_EQ(read.propIsDefault("lo"), row.propIsDefault("lo"));
  EXPECT_EQ(read.propIsDefault("up"), row.propIsDefault("up"));
}
// Plain Info rows carry no bounds, so there is nothing more to compare.
template <class T>
void expectSameBounds(const Info<T>&, const Info<T>&) {}

// Output of the whole list, read back mapping by mapping into blank descriptions, equals the
// tables row for row.
TEST(QelOptionsToolTest, ListsEveryOptionAsYamlThatReadsBackToTheSameRows) {
  // With no filters the tool lists every option, and the parse below assumes exactly one document
  // holding one sequence.
  const ToolRun run = runTool("");
  ASSERT_EQ(run.status, 0);
  nuv::yaml::Registry registry;
  yaml_platform::ParserHost host(run.out, registry);
  nuv::yaml::Parser& parser = host.parser();
  (void)parser.parse(EventType::StreamStart);
  (void)parser.parse(EventType::DocumentStart);
  (void)parser.parse(EventType::ListStart);
  std::size_t mappings = 0;
  // The tool writes rows in the same table order that forEachSolverAttrib visits them, so the next
  // mapping in the stream belongs to this row. The generic lambda lets blankLike and
  // expectSameBounds be resolved for each row type.
  qel::forEachSolverAttrib([&](const auto& row) {
    const std::string name = nameOf(row);
    SCOPED_TRACE(name);
    auto read = blankLike(row);
    // A failing ASSERT here returns only from the lambda, so this row is not counted in `mappings`
    // and the next row is still read.
    ASSERT_NO_THROW(yaml_platform::readMapping(parser, read));
    ++mappings;
    EXPECT_EQ(nameOf(read), name);
    EXPECT_EQ(read.ref(), row.ref());
    EXPECT_EQ(read.maxElemCount(), row.maxElemCount());
    EXPECT_EQ(read.supportsSet(), row.supportsSet());
    // This is an ASSERT so that getDefault below is compared only when both rows agree that a
    // default exists.
    ASSERT_EQ(read.supportsDefault(), row.supportsDefault());
    if (row.supportsDefault()) {
      EXPECT_EQ(read.getDefault(), row.getDefault());
    }
    expectSameBounds(read, row);
  });
  // This counts the rows visited. If the output holds an extra mapping, the ListEnd parse below
  // throws instead.
  EXPECT_EQ(mappings, 761u);
  EXPECT_NO_THROW((void)parser.parse(EventType::ListEnd));
  EXPECT_NO_THROW((void)parser.parse(EventType::DocumentEnd));
  EXPECT_NO_THROW((void)parser.parse(EventType::StreamEnd));
}

TEST(QelOptionsToolTest, WritesTheOptionsMappingExactly) {
  struct Case {
    std::string_view arguments;
    std::string out;
  };
  const Case cases[] = {
      {"--name advbasis", "- name: advbasis\n  ref: 1010100\n  def: 1\n  lo: 0\n  up: 2\n"},
      {"--name SOLNPOOLCULLROUNDS",
       "- name: solnpoolcullrounds\n  ref: 1060100\n  def: 999999999\n"},
      {"--key 70030200", "- name: feasTol\n  ref: 70030200\n  def: 1e-06\n  lo: 0\n"},
      {"--key 71580200", "- name: timeLimit\n  ref: 71580200\n  def: 1e+20\n  lo: 0\n"},
      {"--name basisout", "- name: basisout\n  ref: 1120300\n"},
      {"--name tunerMethodFile", "- name: tunerMethodFile\n  ref: 60170300\n  def: ''\n"},
      {"--name presolveOps_singletonColRemoval",
       "- name: presolveOps_singletonColRemoval\n  ref: 80770401\n  def: 1\n"},
      {"--key 123040402", "- name: xslp_cascade_coefVar\n  ref: 123040402\n  def: 0\n"},
      {"--name feasTol --key 70030200",
       "- name: feasTol\n  ref: 70030200\n  def: 1e-06\n  lo: 0\n"},
      {"--name feasTol --key 1010100", "[]\n"},
      {"--contains no-such-option", "[]\n"},
      // The host link's own options follow the plug-in's with --link, marked as the link's.
      {"--link --name MIPCLEANUP",
       "- name: mipcleanup\n  by: host link\n  def: 0\n  values: 0 or 1\n  doc: '1: fixes the "
       "discrete entities of a solved MIP and solves again for duals and reduced costs'\n"},
      {"--name objnabstol --link",
       "- name: objnabstol\n  by: host link\n  values: a number of at least 0\n  doc: the "
       "absolute tolerance of objectives that give none\n"},
      {"--link --name mipstopexpr",
       "- name: mipstopexpr\n  by: host link\n  values: 'nothing: refused'\n  doc: 'refused: "
       "this link does not evaluate stop expressions'\n"},
      {"--link --key 1010100", "- name: advbasis\n  ref: 1010100\n  def: 1\n  lo: 0\n  up: 2\n"},
      {"--link --name mipcleanup --key 1010100", "[]\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const ToolRun run = runTool(c.arguments);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, c.out);
  }
}

// This collects the text after each "- name: " up to the line's end. If the last line has no
// newline, substr is clamped to the end of the output.
std::vector<std::string> listedNames(const std::string& out) {
  std::vector<std::string> names;
  constexpr std::string_view kPrefix = "- name: ";
  std::size_t at = 0;
  while ((at = out.find(kPrefix, at)) != std::string::npos) {
    at += kPrefix.size();
    names.emplace_back(out.substr(at, out.find('\n', at) - at));
  }
  return names;
}

TEST(QelOptionsToolTest, FiltersByNameSubstringWithoutRegardToCase) {
  const std::vector<std::string> expected = {
      "feasTol",        "feasTolPerturb",    "feasTolTarget",   "xslp_feasTolTarget",
      "knitro_feastol", "knitro_feastolabs", "knitro_infeastol"};
  // Both spellings must give the same names in table order, which shows the filter ignores case.
  for (std::string_view arguments : {"--contains feastol", "--contains FEASTOL"}) {
    SCOPED_TRACE(arguments);
    const ToolRun run = runTool(arguments);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(listedNames(run.out), expected);
  }
  const ToolRun bits = runTool("--contains cutselect_");
  EXPECT_EQ(listedNames(bits.out).size(), 26u);  // cutSelect and treeCutSelect, 13 bits each
  const ToolRun narrowed = runTool("--contains feastol --name knitro_FEASTOL");
  EXPECT_EQ(listedNames(narrowed.out), std::vector<std::string>{"knitro_feastol"});
  const ToolRun trace = runTool("--link --contains MIPTRACE");
  EXPECT_EQ(
      listedNames(trace.out),
      (std::vector<std::string>{"miptrace", "miptracenode", "miptracetime", "miptraceincumbent"}));
  EXPECT_EQ(listedNames(runTool("--contains miptrace").out), std::vector<std::string>{});
}

TEST(QelOptionsToolTest, RefusesUnknownOptionsAndBadArguments) {
  struct Case {
    std::string_view arguments;
    int status;
  };
  // Status 1 means the value was well-formed but matched no option: -1 parses as an int and then
  // has no row. Status 2 means a usage error: "12x" leaves trailing text, a flag has no value, or
  // the flag is unknown.
  const Case cases[] = {
      {"--name noSuchOption", 1},
      {"--name mipcleanup", 1},  // without --link, the plug-in's table alone
      {"--link --name noSuchOption", 1},
      {"--key 10000100", 1},  // refId 1000 names no option
      {"--key -1", 1},
      {"--key 12x", 2},
      {"--key", 2},
      {"--colour red", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const ToolRun run = runTool(c.arguments);
    EXPECT_EQ(run.status, c.status);
    // Errors go to standard error and the list is written only after every argument has been
    // accepted, so a refused run writes nothing to standard output.
    EXPECT_EQ(run.out, "");
  }
}

}  // namespace
