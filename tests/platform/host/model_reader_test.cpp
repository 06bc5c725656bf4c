/*
 * Tests qelhost::readModel, which reads a model from a path: it chooses the MPS or LP reader by
 * the name's ending, unpacks a trailing .gz with zlib, reads a pipe as it arrives, and prefixes
 * its failures with "cannot read '<path>': ". The shared kMps text covers OBJSENSE, markers, RHS,
 * RANGES, BOUNDS, SOS and QUADOBJ in one file and is reused by the name, quadratic and gzip tests.
 * TempFiles gives each test scratch paths to write into. Refusals go through readError, which
 * keeps the std::runtime_error message, and are compared after the path prefix is stripped.
 */
#include "model_reader.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "orla/vop_rec.hpp"
#include "tests/platform/host/record_matchers.hpp"
#include "tests/platform/host/temp_files.hpp"

namespace qelhost_test {
namespace {

using ::testing::ElementsAre;

// What reading the file throws, or "" when it reads.
std::string readError(const std::string& path) {
  // Only std::runtime_error is caught; any other exception escapes and fails the test instead of
  // being taken as a message.
  try {
    // The record is discarded; only whether reading throws matters here.
    static_cast<void>(qelhost::readModel(path));
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "";
}

// The text packed with gzip, as the file called name; returns its path.
std::string writePacked(const TempFiles& files, const std::string& name, const std::string& text) {
  // Writes a real gzip stream, unlike files.write, so the .gz cases exercise decompression.
  const std::string path = files.path(name);
  const gzFile file = gzopen(path.c_str(), "wb");
  // gzwrite takes an unsigned length, hence the cast; the test texts are far below its range.
  gzwrite(file, text.data(), static_cast<unsigned>(text.size()));
  // Closing flushes the compressed data and the gzip trailer; without it the reader would see a
  // cut archive.
  gzclose(file);
  return path;
}

constexpr const char* kMps = R"(NAME          READER
OBJSENSE
    MAX
ROWS
 N  PROFIT
 L  LIM1
 G  LIM2
 E  MYEQN
 L  RNG
COLUMNS
    MARKER                 'MARKER'                 'INTORG'
    X1        PROFIT       1.0          LIM1         1.0
    X1        LIM2         1.0
    MARKER                 'MARKER'                 'INTEND'
    X2        PROFIT       2.0          LIM1         1.0
    X2        MYEQN        -1.0         RNG          1.0
    X3        PROFIT       -1.0         MYEQN        1.0
    X4        LIM2         1.0
RHS
    RHS       PROFIT       -3.5         LIM1         4.0
    RHS       LIM2         1.0          MYEQN        7.0
    RHS       RNG          5.0
RANGES
    RNG       RNG          2.0
BOUNDS
 UP BND       X1           4.0
 MI BND       X2
 LO BND       X3           1.5
 SC BND       X3           8.0
 FR BND       X4
SOS
 S2 SOS       SET1
    X2        1.0
    X4        2.0
QUADOBJ
    X2        X2           4.0
    X2        X3           1.0
ENDATA
)";

TEST(ModelReaderTest, ReadsEverySectionOfAnMpsFile) {
  const TempFiles files;
  // files.write returns the path of the file it wrote.
  const vopRec m = qelhost::readModel(files.write("model.mps", kMps));
  EXPECT_EQ(m.name, "READER");
  // X4 is met only in LIM2 and is FR, so it is free on both sides.
  EXPECT_THAT(m.columns, ElementsAre(IsColumn("X1", Type::kInteger, 0.0, 4.0),
                                     IsColumn("X2", Type::kContinuous, -kInf, kInf),
                                     IsColumn("X3", Type::kSemiContinuous, 1.5, 8.0),
                                     IsColumn("X4", Type::kContinuous, -kInf, kInf)));
  // The N row PROFIT becomes the objective, not a row, so four constraint rows remain in order;
  // ASSERT because the checks below index rows[0] and rows[2].
  ASSERT_THAT(m.rows, ElementsAre(IsRow("LIM1", -kInf, 4.0), IsRow("LIM2", 1.0, kInf),
                                  IsRow("MYEQN", 7.0, 7.0), IsRow("RNG", 3.0, 5.0)));
  // LIM1 holds X1 and X2 with coefficient 1; each term is a column index and a coefficient.
  EXPECT_THAT(m.rows[0].terms, ElementsAre(IsTerm(0, 1.0), IsTerm(1, 1.0)));
  EXPECT_THAT(m.rows[2].terms, ElementsAre(IsTerm(1, -1.0), IsTerm(2, 1.0)));
  ASSERT_EQ(m.objectives.size(), 1u);
  const vopRec::Objective& o = m.objectives[0];
  EXPECT_EQ(o.name, "PROFIT");
  EXPECT_TRUE(o.maximize);
  // X4 has no PROFIT entry, so the objective has three terms.
  EXPECT_THAT(o.terms, ElementsAre(IsTerm(0, 1.0), IsTerm(1, 2.0), IsTerm(2, -1.0)));
  // The right-hand side -3.5 on the objective row makes the objective c'x + 3.5.
  EXPECT_EQ(o.constant, 3.5);
  // c'x + 1/2 x'Qx: Q_22 = 4 gives 2 x2^2, Q_23 = Q_32 = 1 gives x2 x3.
  EXPECT_THAT(o.quadratic, ElementsAre(IsProduct(1, 1, 2.0), IsProduct(1, 2, 1.0)));
  ASSERT_EQ(m.sets.size(), 1u);
  EXPECT_EQ(m.sets[0].type, 2);
  // S2 over X2 and X4 gives type 2, columns 1 and 3, and the weights as written.
  EXPECT_EQ(m.sets[0].columns, (std::vector<int>{1, 3}));
  EXPECT_EQ(m.sets[0].weights, (std::vector<double>{1, 2}));
}

// MPS by the name's ending .mps or .qps, LP by .lp, in any case of letters; .gz after it packs
// the file with gzip.
TEST(ModelReaderTest, ReadsEveryFormOfFileName) {
  const TempFiles files;
  const std::string lp = "Minimize\n obj: x + y\nSubject To\n c: x + y >= 2\nEnd\n";
  struct Case {
    std::string name;
    std::string text;
    bool packed;
    std::size_t columns;
  };
  // The letter case of the ending does not matter, as "model.QPS" and "model.Lp.GZ" show; the
  // column count tells which reader ran, 4 for kMps and 2 for the LP text.
  const Case cases[] = {
      {"model.QPS", kMps, false, 4},
      {"model.mps.gz", kMps, true, 4},
      {"model.qps.gz", kMps, true, 4},
      {"model.Lp.GZ", lp, true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Packed cases go through gzip, so a name ending in .gz holds real gzip data here.
    const std::string path =
        c.packed ? writePacked(files, c.name, c.text) : files.write(c.name, c.text);
    EXPECT_EQ(qelhost::readModel(path).columns.size(), c.columns);
  }
  // A file that is no regular file is read as it comes: a pipe, written while it is read.
  const std::string pipe = files.path("pipe.mps");
  // mkfifo makes a named pipe readable and writable by the owner; it is not a regular file.
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  // Opening a FIFO for writing blocks until a reader opens it, so the writer runs on its own
  // thread; readModel's open releases it, and the temporary stream's destruction closes the pipe,
  // which gives the reader its end of file.
  std::thread writer([&] { std::ofstream(pipe) << kMps; });
  const vopRec piped = qelhost::readModel(pipe);
  // Joined only after the read, since the writer cannot finish before the reader has opened the
  // pipe.
  writer.join();
  EXPECT_EQ(piped.columns.size(), 4U);
}

TEST(ModelReaderTest, QuadraticObjectiveMayListBothTrianglesButNotTwoValues) {
  const TempFiles files;
  // The model with one more QUADOBJ entry, for Q_32.
  const auto withQ32 = [&files](const std::string& name, const std::string& value) {
    std::string text = kMps;
    text.insert(text.find("ENDATA"), "    X3        X2           " + value + "\n");
    return files.write(name, text);
  };
  // X3 X2 1.0 mirrors the existing X2 X3 1.0, so it is taken as the same value and still yields
  // one product.
  EXPECT_THAT(qelhost::readModel(withQ32("both.mps", "1.0")).objectives[0].quadratic,
              ElementsAre(IsProduct(1, 1, 2.0), IsProduct(1, 2, 1.0)));
  // With 2.0 the two triangles disagree, which is refused.
  const std::string clash = withQ32("clash.mps", "2.0");
  EXPECT_EQ(readError(clash), "cannot read '" + clash +
                                  "': line 38: the quadratic objective gives two values for "
                                  "columns 'X3' and 'X2'");
}

TEST(ModelReaderTest, ReadsLpFilesUndoingTheReadersNegationOfAMaximisation) {
  const TempFiles files;
  // Two leading comments in both styles, two objectives and each section; readModel must report
  // the maximising objective with its coefficients exactly as written.
  const vopRec m = qelhost::readModel(files.write("model.lp", R"(\ a comment first
/ and another
Maximize
 profit: 3 x + 2 y - z
 second: x + y
Subject To
 c1: x + y + 2 z <= 4
 c2: x + 3 y >= 1
 c3: x - z = 0
Bounds
 x <= 10
 -5 <= y <= 5
 z free
Generals
 y
SOS
 s1: S1:: x:1 z:2
End
)"));
  EXPECT_THAT(m.columns, ElementsAre(IsColumn("x", Type::kContinuous, 0.0, 10.0),
                                     IsColumn("y", Type::kInteger, -5.0, 5.0),
                                     IsColumn("z", Type::kContinuous, -kInf, kInf)));
  EXPECT_THAT(m.rows,
              ElementsAre(IsRow("c1", -kInf, 4.0), IsRow("c2", 1.0, kInf), IsRow("c3", 0.0, 0.0)));
  ASSERT_EQ(m.objectives.size(), 2u);
  // Both objectives come from the one Maximize header.
  EXPECT_TRUE(m.objectives[0].maximize);
  EXPECT_EQ(m.objectives[0].name, "profit");
  EXPECT_THAT(m.objectives[0].terms, ElementsAre(IsTerm(0, 3.0), IsTerm(1, 2.0), IsTerm(2, -1.0)));
  EXPECT_EQ(m.objectives[0].constant, 0.0);
  EXPECT_EQ(m.objectives[1].name, "second");
  EXPECT_THAT(m.objectives[1].terms, ElementsAre(IsTerm(0, 1.0), IsTerm(1, 1.0)));
  ASSERT_EQ(m.sets.size(), 1u);
  EXPECT_EQ(m.sets[0].type, 1);
  // S1 over x and z gives type 1 and columns 0 and 2.
  EXPECT_EQ(m.sets[0].columns, (std::vector<int>{0, 2}));

  // The constant keeps its sign either way.
  for (const bool maximize : {true, false}) {
    SCOPED_TRACE(maximize);
    const vopRec one = qelhost::readModel(
        files.write("one.lp", maximize ? "Maximize\n obj: x + 5\nSubject To\n c: x <= 2\nEnd\n"
                                       : "Minimize\n obj: x - 5\nSubject To\n c: x >= 2\nEnd\n"));
    EXPECT_EQ(one.objectives[0].maximize, maximize);
    EXPECT_THAT(one.objectives[0].terms, ElementsAre(IsTerm(0, 1.0)));
    // Maximize x + 5 must give +5 and Minimize x - 5 must give -5: the constant keeps its written
    // sign whatever the sense.
    EXPECT_EQ(one.objectives[0].constant, maximize ? 5.0 : -5.0);
  }
}

TEST(ModelReaderTest, RefusesWhatItCannotReadWithTheFileNamed) {
  const TempFiles files;
  struct Case {
    std::string name;
    const char* text;  // no file when null
    // A matcher, so a plain string here means exact equality with the cause after the prefix.
    testing::Matcher<std::string> why;
    bool packed = false;
  };
  // "plain.mps.gz" holds unpacked text under a .gz name; "empty.mps.gz" unpacks to nothing and is
  // refused like an empty plain file; the null-text cases name paths that are never written.
  const Case cases[] = {
      {"model.txt", "x", "the file name must end in .mps, .qps or .lp, optionally followed by .gz"},
      {"model.gz", "x", "the file name must end in .mps, .qps or .lp, optionally followed by .gz"},
      {"plain.mps.gz", "NAME X\n", "the file is not a gzip archive"},
      {"broken.mps.gz", "NAME X\nROWS\n N obj\nCOLUMNS\n    X  nosuchrow  1.0\nENDATA\n",
       "line 5: unknown row 'nosuchrow'", true},
      {"semi.lp", "Minimize\n obj: x\nSubject To\n c: x >= 2\nSemi-continuous\n x\nEnd\n",
       "line 6: the semi-continuous column 'x' has no finite upper bound"},
      {"absent.mps", nullptr, "the file cannot be opened: No such file or directory"},
      {"absent.lp.gz", nullptr, "the file cannot be opened: No such file or directory"},
      {"empty.lp", "", "the file is empty"},
      {"empty.mps.gz", "", "the file is empty", true},
      {"blank.mps", "\n* only a comment\n", "the file holds nothing but blanks and comments"},
      {"broken.mps", "NAME X\nROWS\n N obj\nCOLUMNS\n    X  nosuchrow  1.0\nENDATA\n",
       "line 5: unknown row 'nosuchrow'"},
      {"bad.lp", "Minimize\n obj: x\nSubject To\n c: x >=\nEnd\n",
       "line 5: expected a number, not 'End'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Null text leaves the path unwritten, packed writes gzip, and anything else is written plain.
    const std::string path = !c.text    ? files.path(c.name)
                             : c.packed ? writePacked(files, c.name, c.text)
                                        : files.write(c.name, c.text);
    const std::string prefix = "cannot read '" + path + "': ";
    const std::string what = readError(path);
    // ASSERT, since the substr below needs the message to be at least as long as the prefix.
    ASSERT_THAT(what, testing::StartsWith(prefix));
    EXPECT_THAT(what.substr(prefix.size()), c.why);
  }
  // A gzip archive cut short.
  static_cast<void>(writePacked(files, "whole.mps.gz", kMps));
  const std::string whole = files.read("whole.mps.gz");
  // Half of a valid archive: the gzip header survives, so reading gets into decompression and then
  // runs out of data.
  const std::string cut = files.write("cut.mps.gz", whole.substr(0, whole.size() / 2));
  EXPECT_EQ(readError(cut),
            "cannot read '" + cut + "': the archive is broken (unexpected end of file)");
  // A directory with a model ending gives "cannot be read", a different cause from the "cannot be
  // opened" of a missing file.
  for (const char* name : {"directory.mps", "directory.lp.gz"}) {
    const std::string directory = files.path(name);
    std::filesystem::create_directory(directory);
    EXPECT_EQ(readError(directory),
              "cannot read '" + directory + "': the file cannot be read: Is a directory");
  }
}

// The examples stay readable, and read as the models their comments describe.
TEST(ModelReaderTest, ReadsTheExamples) {
  // QEL_EXAMPLES_DIR must be defined when this test is compiled; it names the directory of example
  // models.
  const std::string dir = QEL_EXAMPLES_DIR;
  const vopRec production = qelhost::readModel(dir + "/production.lp");
  EXPECT_EQ(production.columns.size(), 3u);
  EXPECT_THAT(production.rows,
              ElementsAre(IsRow("wood", -kInf, 120.0), IsRow("labour", -kInf, 100.0),
                          IsRow("machine", -kInf, 60.0), IsRow("contract", 2.0, kInf)));
  EXPECT_TRUE(production.objectives.at(0).maximize);
  // Column 1 of production.lp has upper bound 12.
  EXPECT_EQ(production.columns[1].upper, 12.0);

  const vopRec supply = qelhost::readModel(dir + "/supply.mps");
  // MAKE is semi-continuous on [20, 40] and NTRUCK is integer on [0, 10].
  EXPECT_THAT(supply.columns, ElementsAre(IsColumn("MAKE", Type::kSemiContinuous, 20.0, 40.0),
                                          IsColumn("BUYA", Type::kContinuous, 0.0, 15.0),
                                          IsColumn("BUYB", Type::kContinuous, 0.0, 25.0),
                                          IsColumn("BUYC", Type::kContinuous, 0.0, 50.0),
                                          IsColumn("NTRUCK", Type::kInteger, 0.0, 10.0)));
  ASSERT_EQ(supply.sets.size(), 1u);
  // The supply set covers BUYA, BUYB and BUYC.
  EXPECT_EQ(supply.sets[0].columns, (std::vector<int>{1, 2, 3}));
  EXPECT_FALSE(supply.objectives.at(0).maximize);

  const vopRec portfolio = qelhost::readModel(dir + "/portfolio.mps");
  // Variance x'Cx: the diagonal of C and twice its upper triangle.
  EXPECT_THAT(portfolio.objectives.at(0).quadratic,
              ElementsAre(IsProduct(0, 0, 0.04), IsProduct(0, 1, 0.012), IsProduct(0, 2, 0.004),
                          IsProduct(1, 1, 0.09), IsProduct(1, 2, 0.018), IsProduct(2, 2, 0.16)));
}

}  // namespace
}  // namespace qelhost_test
