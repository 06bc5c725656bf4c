/*
 * Tests qelhost::readLp, the reader for LP model text, from two sides: the exact message it throws
 * for a malformed or hostile file, and the vopRec it builds from a valid one. Refusals are
 * table-driven through lpError, so a failing case shows the thrown text beside the expected one,
 * labelled by the case's name, and any change to a reader message must be mirrored here word for
 * word. Reading tests compare columns, rows, objectives and sets with the IsColumn, IsRow and
 * IsTerm matchers. Line numbers in the expected messages count from the first line of the text,
 * which the model helper lays out at known positions.
 */
#include "lp_reader.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "orla/vop_rec.hpp"
#include "tests/platform/host/record_matchers.hpp"

namespace qelhost_test {
namespace {

using ::testing::ElementsAre;

// What reading the text throws, without the file\'s name, or "" when it reads.
std::string lpError(const std::string& text) { return readerError(qelhost::readLp, text, "m.lp"); }

// A small model with the given rows and sections after them.
std::string model(const std::string& rows, const std::string& tail = "") {
  return "Minimize\n obj: x + y\nSubject To\n" + rows + tail + "End\n";
}

// Each case names the cause and, where the reader gives one, the line. Messages without a "line
// N:" prefix come from running out of text in the middle of a statement, or from the column bound
// checks in the "lower +inf" and "upper -inf" cases.
TEST(LpReaderTest, RefusesHostileAndCarelessFilesNamingLineAndCause) {
  // One row of the table: what labels a failure through SCOPED_TRACE, text is the whole file, and
  // error is the full message expected once the file's name is removed.
  struct Case {
    const char* what;
    std::string text;
    std::string error;
  };
  const Case cases[] = {
      {"empty", "", "the file is empty"},
      {"backslash", "\\", "the file holds nothing but blanks and comments"},
      {"blank lines", "\n \t\n\\ a comment\n", "the file holds nothing but blanks and comments"},
      {"no sense", "obj: x\nEnd\n", "line 1: the file must start with Minimize or Maximize"},
      {"cut in a row",
       "Minimize\n obj: x\nSubject To\n c: x >=", "expected a number, not the end of the file"},
      {"after End", model(" c: x >= 1\n") + "x\n", "line 6: there is more after End"},
      {"objective relation", "Minimize\n obj: x\n c: x >= 1\nEnd\n",
       "line 3: a relation in the objective 'c' (Subject To missing?)"},
      {"no Subject To", "Minimize\n obj: x\nBounds\nEnd\n",
       "line 3: expected Subject To, not 'Bounds'"},
      {"Subject alone", "Minimize\n obj: x\nSubject\n c: x >= 1\nEnd\n",
       "line 4: expected 'To' after 'Subject'"},
      {"Minimal", "Minimal\n obj: x\nSubject To\nEnd\n",
       "line 1: the file must start with Minimize or Maximize"},
      {"relation =<", model(" c: x =< 1\n"),
       "line 4: unexpected '<' (the relations are <=, >= and =)"},
      {"relation >", model(" c: x > 1\n"),
       "line 4: unexpected '>' (the relations are <=, >= and =)"},
      {"Bounds late", model(" c: x >= 1\n", "Binaries\n x\nBounds\n"),
       "line 7: the section 'Bounds' is out of order or repeated"},
      {"SOS twice", model(" c: x >= 1\n", "SOS\n S1:: x:1\nSOS\n"),
       "line 7: the section 'SOS' is out of order or repeated"},
      {"Integers and Generals", model(" c: x >= 1\n", "Integers\n x\nGenerals\n"),
       "line 7: the section 'Generals' is out of order or repeated"},
      {"control", "Minimize\n obj: x\x01\n", "line 2: the control character 0x01 is not allowed"},
      {"character", model(" c: x ] y >= 1\n"), "line 4: unexpected character ']'"},
      {"quadratic", "Minimize\n obj: [ x ^ 2 ] / 2\nSubject To\nEnd\n",
       "line 2: quadratic terms in LP files are not read; write the model as MPS"},
      {"three objectives", "Maximize\n a: x\n b: y\n c: x + y\nSubject To\nEnd\n",
       "line 4: more than two objectives"},
      {"objective term twice", "Minimize\n obj: x + 2 y - x\nSubject To\nEnd\n",
       "line 2: a second term for column 'x' in the objective 'obj'"},
      {"two constants", "Minimize\n obj: 1 + x + 2\nSubject To\nEnd\n",
       "line 2: a second constant in the objective 'obj'"},
      {"row term twice", model(" c: 2 x + 3 x >= 1\n"),
       "line 4: a second term for column 'x' in the row 'c'"},
      {"row constant", model(" c: x + 2 >= 1\n"),
       "line 4: a constant on the left side of the row 'c' (a ranged row is written as two rows)"},
      {"one-line range", model(" r: -5 <= x + y <= 5\n"),
       "line 4: a constant on the left side of the row 'r' (a ranged row is written as two rows)"},
      {"two relations", model(" r: x + y >= 1 <= 5\n"),
       "line 4: a second relation in the row 'r' (a ranged row is written as two rows)"},
      {"empty row", model(" r: >= 1\n"), "line 4: the row 'r' has no terms"},
      {"no relation", "Minimize\n obj: x\nSubject To\n c: x\nGenerals 5\nEnd\n",
       "line 5: expected <=, >= or =, not 'Generals'"},
      {"unknown section", model(" c: x >= 1\n", "semicontinuous\n x\n"),
       "line 5: expected a section keyword (Bounds, Generals, Binaries, Semi-continuous, SOS or "
       "End) or a row, not 'semicontinuous'"},
      {"unknown empty section", model(" c: x >= 1\n", "Bounds\n x <= 1\ngenerale\n"),
       "line 7: expected a section keyword (Bounds, Generals, Binaries, Semi-continuous, SOS or "
       "End) or a bound, not 'generale'"},
      {"gen before Bounds", model(" c: x >= 1\n", "gen\n x\nbound\n"),
       "line 7: the section 'bound' is out of order or repeated"},
      {"bin twice", model(" c: x >= 1\n", "BIN\n x\nbinary\n"),
       "line 7: the section 'binary' is out of order or repeated"},
      {"gen in the objective", "Min\n obj: x\ngen\n x\nst\nEnd\n",
       "line 3: expected + or - before 'gen' in the objective 'obj'"},
      {"such without that", "Min\n obj: x\nsuch\n c: x >= 1\nEnd\n",
       "line 3: expected + or - before 'such' in the objective 'obj'"},
      {"no sign", model(" r: x y >= 1\n"), "line 4: expected + or - before 'y' in the row 'r'"},
      {"row twice", model(" c: x >= 1\n c: y >= 1\n"), "line 5: the row 'c' is given twice"},
      {"unnamed clash", model(" cons1: x >= 1\n y >= 1\n"),
       "line 5: the row 'cons1' is given twice"},
      {"keyword name", model(" c: x + free >= 1\n"),
       "line 4: the keyword 'free' cannot name a column"},
      {"NaN", model(" c: x >= nan\n"), "line 4: expected a number, not 'nan'"},
      {"infinity", model(" c: x >= -infinity\n"), "line 4: expected a number, not 'infinity'"},
      {"glued", model(" c: 2x >= 1\n"), "line 4: '2x' is not a number, or out of range"},
      {"overflow", model(" c: 1e999 x >= 1\n"), "line 4: '1e999' is not a number, or out of range"},
      {"row -inf", model(" c: x <= -inf\n"), "line 4: the row 'c' has an upper bound of -infinity"},
      {"long name", model(" c: x + " + std::string(300, 'v') + " >= 1\n"),
       "line 4: the name 'vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvv...' is longer than 255 "
       "characters"},
      {"lower +inf", model(" c: x >= 1\n", "Bounds\n x >= 1e30\n"),
       "the column 'x' has a lower bound of +infinity"},
      {"upper -inf", model(" c: x >= 1\n", "Bounds\n -inf >= y\n"),
       "the column 'y' has an upper bound of -infinity"},
      {"bound directions", model(" c: x >= 1\n", "Bounds\n 1 <= x >= 0\n"),
       "line 6: the relations of a bound on 'x' do not point the same way"},
      {"bound relation", model(" c: x >= 1\n", "Bounds\n x 3\n"),
       "line 6: expected <=, >= or =, not '3'"},
      {"semi unbounded", model(" c: x >= 1\n", "Semi-continuous\n x\n"),
       "line 6: the semi-continuous column 'x' has no finite upper bound"},
      {"semi-integer unbounded", model(" c: x >= 1\n", "Semis\n x\nGenerals\n x\n"),
       "line 6: the semi-continuous column 'x' has no finite upper bound"},
      {"Semi-integer section", model(" c: x >= 1\n", "Bounds\n x <= 4\nSemi-integer\n x\n"),
       "line 7: LP files have no Semi-integer section: a semi-integer column is listed under both "
       "Semi-continuous and Generals"},
      {"semi-integers section", model(" c: x >= 1\n", "SEMI-INTEGERS\n x\n"),
       "line 5: LP files have no Semi-integer section: a semi-integer column is listed under both "
       "Semi-continuous and Generals"},
      {"semi twice", model(" c: x >= 1\n", "semi\nSEMI-CONTINUOUS\n"),
       "line 6: the section 'SEMI' is out of order or repeated"},
      {"semi after SOS", model(" c: x >= 1\n", "SOS\nsemis\n"),
       "line 6: the section 'semis' is out of order or repeated"},
      {"set column", model(" c: x >= 1\n", "SOS\n s1: S1:: x:1 q:2\n"),
       "line 6: unknown column 'q' in a set"},
      {"set weight", model(" c: x >= 1\n", "SOS\n s1: S1:: x y\n"),
       "line 6: expected ':' and a weight after 'x'"},
      {"set twice", model(" c: x >= 1\n", "SOS\n S2:: x:1 x:2\n"),
       "line 6: the column 'x' is in the set twice"},
      {"empty set", model(" c: x >= 1\n", "SOS\n s1: S1::\n"), "line 7: a set without columns"},
      {"set header", model(" c: x >= 1\n", "SOS\n x:1\n"),
       "line 6: expected a set (name: S1:: or S2::), not 'x'"},
      {"cut off after Generals", "Minimize\n obj: x\nSubject To\n c: x >= 1\nGenerals\n",
       "expected Bounds, Generals, Binaries, Semi-continuous, SOS or End, not the end of the file"},
  };
  // EXPECT rather than ASSERT lets every case run, so one run reports each message that drifted.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A text that reads without error yields "", which equals none of the expected messages, so an
    // accepted bad file fails here.
    EXPECT_EQ(lpError(c.text), c.error);
  }
}

// One file that maps relations, bound forms and sections onto the record; the "/" after MAX shows
// a comment on the sense line.
TEST(LpReaderTest, ReadsRelationsBoundsAndSectionsWithTheirMeanings) {
  // Unnamed rows are named "cons" plus their position among the rows: the first row is cons0, c is
  // row 1, and the third row becomes cons2. A relation against -1e30 or -Inf gives an infinite
  // side, so cons0 and e end up with both sides infinite.
  const vopRec m = qelhost::readLp(R"(MAX / a comment
 a: x + .5 y - 3
 b: 2 x
s.t.
 x + y >= -1e30
 c: x - y <= 4
 x + y >= 1
 d: x <= 2
 e: y >= -Inf
 f: 0 x = 3
Bounds
 -5 <= x <= 5
 w <= 4
 y free
 z = 2
 2 >= v
 y >= -3
Binaries
 x
Integers
 u
SOS
 S2:: z:3 y:1 w:2
END
)",
                                   "meanings.lp");
  // Columns appear in order of first mention: x and y from objective a, then w, z and v from
  // Bounds and u from Integers. Binaries replaces x's written -5..5 with 0..1; "y free" followed
  // by "y >= -3" leaves lower -3 and upper infinite; "2 >= v" is v <= 2 and keeps the default
  // lower 0; u, listed only under Integers, keeps 0..infinity.
  EXPECT_THAT(m.columns, ElementsAre(IsColumn("x", Type::kInteger, 0.0, 1.0),
                                     IsColumn("y", Type::kContinuous, -3.0, kInf),
                                     IsColumn("w", Type::kContinuous, 0.0, 4.0),
                                     IsColumn("z", Type::kContinuous, 2.0, 2.0),
                                     IsColumn("v", Type::kContinuous, 0.0, 2.0),
                                     IsColumn("u", Type::kInteger, 0.0, kInf)));
  // Each relation sets one side of its row and leaves the other infinite, except "=", which sets
  // both: "f: 0 x = 3" gives [3, 3].
  EXPECT_THAT(m.rows, ElementsAre(IsRow("cons0", -kInf, kInf), IsRow("c", -kInf, 4.0),
                                  IsRow("cons2", 1.0, kInf), IsRow("d", -kInf, 2.0),
                                  IsRow("e", -kInf, kInf), IsRow("f", 3.0, 3.0)));
  // Rows keep an explicit zero.
  EXPECT_THAT(m.rows[5].terms, ElementsAre(IsTerm(0, 0.0)));
  // Both objectives take the file's single MAX sense; b writes no constant, so its constant is 0.
  ASSERT_EQ(m.objectives.size(), 2u);
  EXPECT_EQ(m.objectives[0].name, "a");
  // Coefficients stay as written, and the trailing "- 3" becomes the constant rather than a term.
  EXPECT_THAT(m.objectives[0].terms, ElementsAre(IsTerm(0, 1.0), IsTerm(1, 0.5)));
  EXPECT_EQ(m.objectives[0].constant, -3.0);
  EXPECT_EQ(m.objectives[1].name, "b");
  EXPECT_TRUE(m.objectives[1].maximize);
  EXPECT_EQ(m.objectives[1].constant, 0.0);
  // The S2 members are stored sorted by weight: y:1, w:2, z:3 become columns 1, 2, 3 with weights
  // 1, 2, 3, although the file lists z first.
  ASSERT_EQ(m.sets.size(), 1u);
  EXPECT_EQ(m.sets[0].columns, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(m.sets[0].weights, (std::vector<double>{1, 2, 3}));
}

// The spellings of the sense, of Subject To and of each section header that the reader accepts,
// plus names that collide with keywords, checked by the columns they yield and the sense of the
// first objective.
TEST(LpReaderTest, ReadsEveryFormOfTheSections) {
  struct Case {
    const char* what;
    std::string text;
    testing::Matcher<const std::vector<vopRec::Column>&> columns;
    // Minimisation unless a case sets it; only the maximising cases do.
    bool maximize = false;
  };
  // Builds a file with the given sense and Subject To spellings, one objective on x, one row on x
  // and y, and the given sections before END.
  const auto form = [](const std::string& sense, const std::string& subjectTo,
                       const std::string& tail) {
    return sense + "\n obj: x\n" + subjectTo + "\n c: x + y >= 1\n" + tail + "END\n";
  };
  // Expectation for files from form: only x's type and upper bound vary, while y, met only in the
  // row, stays continuous on [0, infinity).
  const auto xy = [](Type x, double upper) {
    return ElementsAre(IsColumn("x", x, 0.0, upper), IsColumn("y", Type::kContinuous, 0.0, kInf));
  };
  // Context tells keywords from names: "general x" and "Semis x" hold a header and its first entry
  // on one line; in the written-out file, "bin" and "gen" are names inside the objective and
  // Bounds ("gen free" frees column gen) but headers on lines of their own; "minimum:" names the
  // objective and "bin:" names a row whose relation continues on the next line. A column listed as
  // semi-continuous and also general or binary becomes semi-integer and keeps its bounds.
  const Case cases[] = {
      {"MINIMISE such that", form("MINIMISE", "such that", ""), xy(Type::kContinuous, kInf)},
      {"minimum SUCH THAT", form("minimum", "SUCH THAT", ""), xy(Type::kContinuous, kInf)},
      {"Maximise ST", form("Maximise", "ST", ""), xy(Type::kContinuous, kInf), true},
      {"MAXIMUM subject to", form("MAXIMUM", "subject to", ""), xy(Type::kContinuous, kInf), true},
      {"max s.t. BOUND", form("max", "s.t.", "BOUND\n x <= 3\n"), xy(Type::kContinuous, 3.0), true},
      {"GEN", form("min", "st.", "Bounds\n x <= 3\nGEN\n x\n"), xy(Type::kInteger, 3.0)},
      {"general", form("min", "st", "general x\n"), xy(Type::kInteger, kInf)},
      {"Bin", form("min", "st", "Bin\n x\n"), xy(Type::kInteger, 1.0)},
      {"binary", form("min", "st", "binary\n x\n"), xy(Type::kInteger, 1.0)},
      {"as HiGHS writes it",
       "\\ File written by HiGHS .lp file handler\nmin\nobj:\n +1 x +2 y +1 bin +1 z\nst\n"
       " c1: +1 x +1 y >= +1\nbounds\n x <= 4\n bin <= 8\n gen free\n z <= 5\nbin\n x\ngen\n"
       " y\nsemi\n z\nend\n",
       ElementsAre(IsColumn("x", Type::kInteger, 0.0, 1.0),
                   IsColumn("y", Type::kInteger, 0.0, kInf),
                   IsColumn("bin", Type::kContinuous, 0.0, 8.0),
                   IsColumn("z", Type::kSemiContinuous, 0.0, 5.0),
                   IsColumn("gen", Type::kContinuous, -kInf, kInf))},
      // In a list, a line holding only "bin" or "gen" starts that section.
      {"bin in a list", form("min", "st", "Bounds\n x <= 2\nsemi\n x\n bin\n y\n"),
       ElementsAre(IsColumn("x", Type::kSemiContinuous, 0.0, 2.0),
                   IsColumn("y", Type::kInteger, 0.0, 1.0))},
      {"columns and rows named gen, bin, such and minimum",
       "Maximum\n minimum: gen\nst\n gen + bin >= 1\n bin: such + minimum\n >= 0\n"
       "such - that <= 2\nGenerals\n such\nEnd\n",
       ElementsAre(IsColumn("gen", Type::kContinuous, 0.0, kInf),
                   IsColumn("bin", Type::kContinuous, 0.0, kInf),
                   IsColumn("such", Type::kInteger, 0.0, kInf),
                   IsColumn("minimum", Type::kContinuous, 0.0, kInf),
                   IsColumn("that", Type::kContinuous, 0.0, kInf)),
       true},
      {"empty semi", model(" c: x + y >= 1\n", "semi\n"),
       ElementsAre(IsColumn("x", Type::kContinuous, 0.0, kInf),
                   IsColumn("y", Type::kContinuous, 0.0, kInf))},
      {"Semi-continuous", model(" c: x >= 1\n", "Bounds\n 2 <= x <= 9\nSemi-Continuous\n x\n"),
       ElementsAre(IsColumn("x", Type::kSemiContinuous, 2.0, 9.0),
                   IsColumn("y", Type::kContinuous, 0.0, kInf))},
      {"a column named continuous",
       model(" c: x >= 1\n", "Bounds\n continuous <= 3\nsemi-continuous\n continuous\n"),
       ElementsAre(IsColumn("x", Type::kContinuous, 0.0, kInf),
                   IsColumn("y", Type::kContinuous, 0.0, kInf),
                   IsColumn("continuous", Type::kSemiContinuous, 0.0, 3.0))},
      {"semi-integer: semi-continuous and general",
       model(" c: x >= 1\n", "Bounds\n 2 <= x <= 4\nSemis x\nGenerals\n x\n"),
       ElementsAre(IsColumn("x", Type::kSemiInteger, 2.0, 4.0),
                   IsColumn("y", Type::kContinuous, 0.0, kInf))},
      {"semi-integer: binary and semi-continuous",
       model(" c: x >= 1\n", "Binaries\n x\nsemi\n x\n"),
       ElementsAre(IsColumn("x", Type::kSemiInteger, 0.0, 1.0),
                   IsColumn("y", Type::kContinuous, 0.0, kInf))},
      {"SEMIS between the integer sections",
       model(" c: x >= 1\n", "Bounds\n y <= 4\nBinaries\n x\nSEMIS y\nGenerals\n z\n"),
       ElementsAre(IsColumn("x", Type::kInteger, 0.0, 1.0),
                   IsColumn("y", Type::kSemiContinuous, 0.0, 4.0),
                   IsColumn("z", Type::kInteger, 0.0, kInf))},
  };
  // Each case is read afresh under the name forms.lp; a reading error throws out of the test and
  // fails it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const vopRec m = qelhost::readLp(c.text, "forms.lp");
    EXPECT_THAT(m.columns, c.columns);
    // at(0) turns a missing objective into an exception rather than an out-of-range read.
    EXPECT_EQ(m.objectives.at(0).maximize, c.maximize);
  }
}

// Found by lp_reader_fuzz: a file whose objective line is a comment had no objective.
TEST(LpReaderTest, AFileWithoutObjectiveGetsAnEmptyOne) {
  // The line "/bj: 2 x" is a comment, so no objective is written; the reader supplies one named
  // "obj" with no terms, and x, met only in row c, is the one column.
  const vopRec m = qelhost::readLp("min\n/bj: 2 x\ns.t.\nc: x >= 1\nend\n", "none.lp");
  ASSERT_EQ(m.objectives.size(), 1u);
  EXPECT_EQ(m.objectives[0].name, "obj");
  EXPECT_TRUE(m.objectives[0].terms.empty());
  EXPECT_EQ(m.columns.size(), 1u);
}

}  // namespace
}  // namespace qelhost_test
