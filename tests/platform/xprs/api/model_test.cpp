// Model building: what every function stores (raw, in call order) and how it refuses bad
// arguments with a text naming the function and the fault.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <xprs.h>

#include <functional>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "tests/support/standin_test.hpp"
#include "xprs_testing.hpp"

namespace {

using xprs_test::StandinTest;

class ModelTest : public StandinTest {
 protected:
  // Three columns and two rows: x0 + 2 x1 <= 4 (L), x1 - x2 >= 1 (G).
  void SetUp() override {
    StandinTest::SetUp();
    const double obj[] = {1, 2, 3};
    const double ub[] = {10, XPRS_PLUSINFINITY, 5};
    // The columns have no matrix entries (ncoefs 0, null start, rowind and values), and lb is
    // null, so every lower bound is stored as 0, as the first test checks.
    ASSERT_EQ(XPRSaddcols64(prob_, 3, 0, obj, nullptr, nullptr, nullptr, nullptr, ub), 0);
    const char types[] = {'L', 'G'};
    const double rhs[] = {4, 1};
    // Row-wise starts have one entry per row: row 0 owns entries 0..1 and row 1 owns entries 2..3.
    // The last row ends at ncoefs, which is 4.
    const XPRSint64 start[] = {0, 2};
    const int cols[] = {0, 1, 1, 2};
    const double vals[] = {1, 2, 1, -1};
    // The range argument is null, which only works because neither row has type 'R'.
    ASSERT_EQ(XPRSaddrows64(prob_, 2, 4, types, rhs, nullptr, start, cols, vals), 0);
  }
  // Tests keep this reference across later API calls and read the updated contents through it, so
  // each check sees the model as it stands at that point.
  const xprs::testing::ModelRecord& model() const { return xprs::testing::inspect(prob_).model; }
};

TEST_F(ModelTest, StoresColumnsRowsAndEntriesRaw) {
  const auto& m = model();
  EXPECT_EQ(m.colLb, (std::vector<double>{0, 0, 0}));
  EXPECT_EQ(m.colUb, (std::vector<double>{10, XPRS_PLUSINFINITY, 5}));
  EXPECT_EQ(m.colType, (std::vector<char>{'C', 'C', 'C'}));
  EXPECT_EQ(m.objectives[0].coef, (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(m.rowType, (std::vector<char>{'L', 'G'}));
  EXPECT_EQ(m.rowRhs, (std::vector<double>{4, 1}));
  // The row of each raw entry is expanded from start: entries 0 and 1 lie in row 0, and entries 2
  // and 3 lie in row 1.
  EXPECT_EQ(m.elemRow, (std::vector<int>{0, 0, 1, 1}));
  EXPECT_EQ(m.elemCol, (std::vector<int>{0, 1, 1, 2}));
  EXPECT_EQ(m.elemVal, (std::vector<double>{1, 2, 1, -1}));
  // Column-wise entries with duplicates and zeros are kept as given.
  const XPRSint64 start[] = {0};
  // Row 1 appears twice and the third value is 0. Both are stored unchanged rather than merged or
  // dropped.
  const int rows[] = {1, 1, 0};
  const double vals[] = {3, 4, 0};
  const double lb[] = {-XPRS_PLUSINFINITY};
  // The objective and upper-bound arguments are null, so the new column gets cost 0 and upper
  // bound 1e20. Its lower bound -XPRS_PLUSINFINITY is stored as -1e20.
  ASSERT_EQ(XPRSaddcols64(prob_, 1, 3, nullptr, start, rows, vals, lb, nullptr), 0);
  EXPECT_EQ(m.colLb[3], -1e20);
  EXPECT_EQ(m.colUb[3], 1e20);
  EXPECT_EQ(m.objectives[0].coef[3], 0.0);
  EXPECT_EQ(m.elemVal, (std::vector<double>{1, 2, 1, -1, 3, 4, 0}));
  EXPECT_EQ(m.elemCol, (std::vector<int>{0, 1, 1, 2, 3, 3, 3}));
  int n = 0;
  // XPRS_ELEMS counts the raw entries, including the duplicate and the zero: 4 from SetUp plus 3
  // here gives 7.
  ASSERT_EQ(XPRSgetintattrib(prob_, XPRS_ELEMS, &n), 0);
  EXPECT_EQ(n, 7);
  ASSERT_EQ(XPRSgetintattrib(prob_, XPRS_COLS, &n), 0);
  EXPECT_EQ(n, 4);
  ASSERT_EQ(XPRSgetintattrib(prob_, XPRS_ROWS, &n), 0);
  EXPECT_EQ(n, 2);
  char types[2];
  // The range first..last is inclusive and fills two chars with no terminator, hence the explicit
  // length in the string built below.
  ASSERT_EQ(XPRSgetrowtype(prob_, types, 0, 1), 0);
  EXPECT_EQ(std::string(types, 2), "LG");
}

// A run settles the raw entries into the matrix they make, which later entries extend.
TEST_F(ModelTest, ARunSettlesTheEntriesIntoTheMatrixTheyMake) {
  const XPRSint64 start[] = {0};
  const int rows[] = {1, 1, 0};
  const double colVals[] = {3, 4, 0};
  const double lb[] = {-XPRS_PLUSINFINITY};
  // Column 3 gets the raw entries (row 1, 3), (row 1, 4) and (row 0, 0).
  ASSERT_EQ(XPRSaddcols64(prob_, 1, 3, nullptr, start, rows, colVals, lb, nullptr), 0);
  const char type[] = {'L'};
  const double rhs[] = {10};
  const int cols[] = {3, 0, 3};
  const double rowVals[] = {1, 2, -1};  // column 3's entries cancel out
  // The new row 2 gets x3 twice, with 1 and -1, and x0 with 2.
  ASSERT_EQ(XPRSaddrows64(prob_, 1, 3, type, rhs, nullptr, start, cols, rowVals), 0);
  using Entry = std::tuple<int, int, double>;
  const auto entries = [&] {
    std::vector<Entry> all;
    // forEachElem is read in its own visiting order. The expected lists below are sorted by
    // column, then by row within a column.
    model().forEachElem([&](int row, int col, double v) { all.emplace_back(row, col, v); });
    return all;
  };
  // x3 costs 1: the optimum is x = 0 but for x3 at its least, 1/7 (row 1: x1 - x2 + 7 x3 >= 1).
  const int col3[] = {3};
  const double one[] = {1};
  // Column index 3 in a one-element list sets x3's linear cost to 1.
  ASSERT_EQ(XPRSchgobj(prob_, 1, col3, one), 0);
  const auto x3After = [&] {
    int solStatus = 0;
    // Flags are empty and only the solve-status output is requested. A run is what turns the raw
    // entries into the settled matrix.
    EXPECT_EQ(XPRSoptimize(prob_, "", nullptr, &solStatus), 0);
    EXPECT_EQ(solStatus, XPRS_SOLSTATUS_OPTIMAL);
    double x3 = 0;
    // The range 3..3 copies just x3 into the single double.
    EXPECT_EQ(XPRSgetsolution(prob_, nullptr, &x3, 3, 3), 0);
    return x3;
  };
  EXPECT_NEAR(x3After(), 1.0 / 7, 1e-9);
  // The settled matrix merges and drops entries: column 3 in row 1 gives 3 + 4 = 7; column 3 in
  // row 0 (0) and in row 2 (1 - 1) are dropped as zeros; and (2, 0, 2) takes its place in column 0
  // after row 0.
  const std::vector<Entry> settled = {{0, 0, 1}, {2, 0, 2},  {0, 1, 2},
                                      {1, 1, 1}, {1, 2, -1}, {1, 3, 7}};
  EXPECT_EQ(entries(), settled);
  // After the run no raw entries remain. Everything lives in the settled matrix.
  EXPECT_TRUE(model().elemVal.empty());
  int n = 0;
  ASSERT_EQ(XPRSgetintattrib(prob_, XPRS_ELEMS, &n), 0);
  // XPRS_ELEMS now counts the six settled entries, not the ten raw ones (4 + 3 + 3).
  EXPECT_EQ(n, 6);
  // Added after the run: raw after the settled ones, until the next run settles them too.
  const double geRhs[] = {0.5};
  const char ge[] = {'G'};
  // This adds row 3, x3 >= 0.5. It reuses start {0} and the one-element arrays col3 and one.
  ASSERT_EQ(XPRSaddrows64(prob_, 1, 1, ge, geRhs, nullptr, start, col3, one), 0);
  std::vector<Entry> extended = settled;
  // The new raw entry is listed after all settled ones, not sorted into column 3.
  extended.emplace_back(3, 3, 1);
  EXPECT_EQ(entries(), extended);
  // Only the entry added since the run is held raw.
  EXPECT_THAT(model().elemVal, testing::ElementsAre(1.0));
  // The new row x3 >= 0.5 is tighter than the 1/7 that row 1 allows, so the optimum moves to 0.5.
  EXPECT_NEAR(x3After(), 0.5, 1e-9);
  // After the second run, (3, 3, 1) is settled. It stays last because it is the higher row in
  // column 3.
  EXPECT_EQ(entries(),
            (std::vector<Entry>{
                {0, 0, 1}, {2, 0, 2}, {0, 1, 2}, {1, 1, 1}, {1, 2, -1}, {1, 3, 7}, {3, 3, 1}}));
  EXPECT_TRUE(model().elemVal.empty());
}

TEST_F(ModelTest, RefusesBadArgumentsWithExactTextsAndChangesNothing) {
  // start2 has two entries but is also used for single rows or columns; then only its first entry,
  // 0, is read.
  const XPRSint64 start2[] = {0, 3};
  const XPRSint64 badStart[] = {0, 5};
  const XPRSint64 downStart[] = {1, 0};
  // Index 7 is beyond the three columns. Later cases use cols + 2 to point straight at it.
  const int cols[] = {0, 1, 7};
  // Row index 2 equals the row count, so it is one past the last row.
  const int rowsBad[] = {0, 2};
  const double vals[] = {1, 1, 1};
  const double nan[] = {std::numeric_limits<double>::quiet_NaN()};
  const char bad[] = {'X'};
  const char lrow[] = {'L', 'L'};
  const char rrow[] = {'R'};
  const int one[] = {1};
  const int minusTwo[] = {-2};
  const char typeQ[] = {'Q'};
  const double lim[] = {2.0};
  // XPRS_PLUSINFINITY counts as an infinite coefficient and is printed as 1e+20 in the texts
  // below. A true infinity prints as -inf.
  const double huge[] = {XPRS_PLUSINFINITY};
  const double minusInf[] = {-std::numeric_limits<double>::infinity()};
  // Each case has a label for the trace, a deferred call, and the exact text expected from
  // lastError().
  struct Case {
    const char* what;
    std::function<int()> call;
    std::string text;
  };
  const Case cases[] = {
      {"negative ncols",
       [&] {
         return XPRSaddcols64(prob_, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
       },
       "XPRSaddcols64: negative ncols (-1)"},
      {"row index out of range",
       [&] { return XPRSaddcols64(prob_, 1, 2, nullptr, start2, rowsBad, vals, nullptr, nullptr); },
       "XPRSaddcols64: invalid row index 2 in rowind[1] (the problem has 2 rows)"},
      {"start beyond ncoefs",
       [&] {
         // Two columns share three entries, but start[1] = 5 lies past ncoefs = 3.
         return XPRSaddcols64(prob_, 2, 3, nullptr, badStart, rowsBad, vals, nullptr, nullptr);
       },
       "XPRSaddcols64: inconsistent start[1] = 5 (outside 0..3)"},
      {"decreasing start",
       [&] { return XPRSaddrows64(prob_, 2, 3, lrow, nullptr, nullptr, downStart, cols, vals); },
       "XPRSaddrows64: inconsistent start[1] = 0 (less than start[0] = 1)"},
      {"NULL start with entries",
       [&] { return XPRSaddrows64(prob_, 1, 1, lrow, nullptr, nullptr, nullptr, cols, vals); },
       "XPRSaddrows64: start is NULL"},
      {"NaN bound",
       [&] { return XPRSaddcols64(prob_, 1, 0, nullptr, nullptr, nullptr, nullptr, nan, nullptr); },
       "XPRSaddcols64: NaN in lb[0]"},
      {"bad row type",
       [&] { return XPRSaddrows64(prob_, 1, 0, bad, nullptr, nullptr, nullptr, nullptr, nullptr); },
       "XPRSaddrows64: invalid row type 'X' in rowtype[0]"},
      {"range row without ranges",
       [&] {
         // Row type 'R' needs a range value, and rng is null.
         return XPRSaddrows64(prob_, 1, 0, rrow, nullptr, nullptr, nullptr, nullptr, nullptr);
       },
       "XPRSaddrows64: rng is NULL but row 0 is a range row"},
      {"column index out of range",
       [&] { return XPRSaddrows64(prob_, 1, 3, lrow, nullptr, nullptr, start2, cols, vals); },
       "XPRSaddrows64: invalid column index 7 in colind[2] (the problem has 3 columns)"},
      {"bad column type", [&] { return XPRSchgcoltype(prob_, 1, one, typeQ); },
       "XPRSchgcoltype: invalid column type 'Q' in coltype[0]"},
      {"negative column", [&] { return XPRSchgcoltype(prob_, 1, minusTwo, bad); },
       "XPRSchgcoltype: invalid column index -2 in colind[0] (the problem has 3 columns)"},
      {"limit on a continuous column", [&] { return XPRSchgglblimit(prob_, 1, one, lim); },
       "XPRSchgglblimit: column 1 of type 'C' is not semi-continuous, semi-integer or partial "
       "integer"},
      {"bad sense", [&] { return XPRSchgobjsense(prob_, 0); },
       "XPRSchgobjsense: invalid objective sense 0 (1 or -1)"},
      {"bad objective index", [&] { return XPRSchgobjn(prob_, -1, 1, one, vals); },
       "XPRSchgobjn: invalid objective index -1"},
      {"objective index beyond objectives plus columns",
       [&] { return XPRSchgobjn(prob_, 5, 1, one, vals); },
       "XPRSchgobjn: objective index 5 is beyond the limit 4 (the number of objectives plus the "
       "number of columns)"},
      {"huge objective index", [&] { return XPRSchgobjn(prob_, 2000000000, 1, one, vals); },
       "XPRSchgobjn: objective index 2000000000 is beyond the limit 4 (the number of objectives "
       "plus the number of columns)"},
      {"infinite objective coefficient", [&] { return XPRSchgobj(prob_, 1, one, huge); },
       "XPRSchgobj: infinite coefficient 1e+20 in objcoef[0]"},
      {"infinite objective constant",
       [&] {
         // Column index -1 addresses the objective constant, as the objectives test shows with
         // chgobjn. The constant is checked for infinity like any coefficient.
         const int constant[] = {-1};
         return XPRSaddobj(prob_, 1, constant, minusInf, 0, 1.0);
       },
       "XPRSaddobj: infinite coefficient -inf in objcoef[0]"},
      {"infinite objective of a new column",
       [&] {
         return XPRSaddcols64(prob_, 1, 0, minusInf, nullptr, nullptr, nullptr, nullptr, nullptr);
       },
       "XPRSaddcols64: infinite coefficient -inf in objcoef[0]"},
      {"infinite matrix entry of a new row",
       [&] {
         // -1e20 is refused just like -XPRS_PLUSINFINITY, and the text names entry 1.
         const double entries[] = {1, -1e20};
         return XPRSaddrows64(prob_, 1, 2, lrow, nullptr, nullptr, start2, cols, entries);
       },
       "XPRSaddrows64: infinite coefficient -1e+20 in rowcoef[1]"},
      {"infinite matrix entry of a new column",
       [&] { return XPRSaddcols64(prob_, 1, 1, nullptr, start2, one, huge, nullptr, nullptr); },
       "XPRSaddcols64: infinite coefficient 1e+20 in rowcoef[0]"},
      {"infinite Hessian entry", [&] { return XPRSchgmqobj64(prob_, 1, one, one, minusInf); },
       "XPRSchgmqobj64: infinite coefficient -inf in objqcoef[0]"},
      {"infinite quadratic row entry",
       [&] { return XPRSaddqmatrix64(prob_, 0, 1, one, one, huge); },
       "XPRSaddqmatrix64: infinite coefficient 1e+20 in rowqcoef[0]"},
      {"bad bound type", [&] { return XPRSchgbounds(prob_, 1, one, bad, vals); },
       "XPRSchgbounds: invalid bound type 'X' in bndtype[0]"},
      {"quadratic term on a bad column",
       [&] { return XPRSchgmqobj64(prob_, 1, one, cols + 2, vals); },
       "XPRSchgmqobj64: invalid column index 7 in objqcol2[0] (the problem has 3 columns)"},
      {"quadratic row out of range",
       [&] { return XPRSaddqmatrix64(prob_, 5, 0, nullptr, nullptr, nullptr); },
       "XPRSaddqmatrix64: invalid row index 5 in row[0] (the problem has 2 rows)"},
      {"bad set type", [&] { return XPRSaddsets64(prob_, 1, 1, bad, start2, cols, vals); },
       "XPRSaddsets64: invalid set type 'X' in settype[0]"},
      {"bad complement", [&] { return XPRSsetindicators(prob_, 1, one, one, minusTwo); },
       "XPRSsetindicators: invalid complement flag -2 in complement[0]"},
      {"names beyond the rows", [&] { return XPRSaddnames(prob_, 1, "a\0b", 1, 2); },
       "XPRSaddnames: invalid range first=1 last=2 (the problem has 2 rows)"},
      {"bad name type", [&] { return XPRSaddnames(prob_, 4, "a", 0, 0); },
       "XPRSaddnames: invalid name type 4"},
      {"row types beyond the rows",
       [&] {
         char t[3];
         // The inclusive range 0..2 asks for three row types from a two-row problem.
         return XPRSgetrowtype(prob_, t, 0, 2);
       },
       "XPRSgetrowtype: invalid range first=0 last=2 (the problem has 2 rows)"},
  };
  // The raw entry count is recorded so the loop can show that no refused call stored a partial
  // batch.
  const auto before = xprs::testing::inspect(prob_).model.elemVal.size();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every refusal returns the same code, 32. The cases differ only in the error text.
    EXPECT_EQ(c.call(), 32);
    EXPECT_EQ(lastError(), c.text);
  }
  const auto& m = model();
  // All the refused calls together leave the SetUp model as it was: three columns, two rows, sense
  // 1, one objective and all columns continuous.
  EXPECT_EQ(m.cols(), 3);
  EXPECT_EQ(m.rows(), 2);
  EXPECT_EQ(m.elemVal.size(), before);
  EXPECT_EQ(m.sense, 1);
  EXPECT_EQ(m.objectives.size(), 1u);
  EXPECT_EQ(m.colType, (std::vector<char>{'C', 'C', 'C'}));
}

TEST_F(ModelTest, RefusesMalformedFormulas) {
  const int row[] = {0};
  // Formula 0 runs from token 0 up to the end at start[1] = 3, so each case below has three
  // tokens.
  const int start[] = {0, 3};
  struct Case {
    const char* what;
    std::vector<int> type;
    std::vector<double> value;
    // Passed as the parsed argument. Only 0 and 1 are accepted, as the last case shows.
    int parsed;
    std::string text;
  };
  const Case cases[] = {
      {"no EOF",
       {XPRS_TOK_COL, XPRS_TOK_CON, XPRS_TOK_OP},
       {0, 2, XPRS_OP_PLUS},
       1,
       "XPRSnlpaddformulas: formula 0 does not end with token EOF"},
      {"bad column",
       {XPRS_TOK_COL, XPRS_TOK_COL, XPRS_TOK_EOF},
       {0, 3, 0},
       1,
       "XPRSnlpaddformulas: invalid column 3 in token 1 of formula 0"},
      {"bad operator",
       {XPRS_TOK_COL, XPRS_TOK_OP, XPRS_TOK_EOF},
       {0, 9, 0},
       1,
       "XPRSnlpaddformulas: invalid operator 9 in token 1 of formula 0"},
      {"bad token type",
       {XPRS_TOK_COL, 99, XPRS_TOK_EOF},
       {0, 0, 0},
       1,
       "XPRSnlpaddformulas: invalid token type 99 in token 1 of formula 0"},
      {"bad parsed flag",
       {XPRS_TOK_COL, XPRS_TOK_CON, XPRS_TOK_EOF},
       {0, 1, 0},
       2,
       "XPRSnlpaddformulas: invalid parsed flag 2 (0 or 1)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Formulas are checked token by token, and the text names the token and the formula that
    // failed.
    EXPECT_EQ(XPRSnlpaddformulas(prob_, 1, row, start, c.parsed, c.type.data(), c.value.data()),
              32);
    EXPECT_EQ(lastError(), c.text);
  }
  // None of the refused formulas was stored, not even in part.
  EXPECT_TRUE(model().formulas.empty());
  // sin(x1) * 2 in reverse Polish: RB, x1, sin, 2, *.
  const int start5[] = {0, 6};
  const int type[] = {XPRS_TOK_RB,  XPRS_TOK_COL, XPRS_TOK_IFUN,
                      XPRS_TOK_CON, XPRS_TOK_OP,  XPRS_TOK_EOF};
  // The RB and EOF tokens carry 0. The IFUN value and the OP value are stored as given, as the
  // checks below show.
  const double value[] = {0, 1, 27, 2, XPRS_OP_MULTIPLY, 0};
  // parsed = 1 tells the call that the tokens are already in reverse Polish order.
  ASSERT_EQ(XPRSnlpaddformulas(prob_, 1, row, start5, 1, type, value), 0);
  ASSERT_EQ(model().formulas.size(), 1u);
  EXPECT_EQ(model().formulas[0].row, 0);
  EXPECT_EQ(model().formulas[0].type, std::vector<int>(type, type + 6));
  EXPECT_EQ(model().formulas[0].value, std::vector<double>(value, value + 6));
}

TEST_F(ModelTest, ObjectivesHoldCoefficientsConstantsAndTheirControls) {
  // Index -1 addresses the objective constant rather than a column.
  const int cols[] = {2, -1};
  const double vals[] = {7, -4.5};
  // Index 2 lies past the single objective, so objectives 1 and 2 are created. Objective 1 stays
  // all zero, and objective 2 gets coefficient 7 on column 2 and constant -4.5.
  ASSERT_EQ(XPRSchgobjn(prob_, 2, 2, cols, vals), 0);
  const auto& m = model();
  ASSERT_EQ(m.objectives.size(), 3u);
  EXPECT_EQ(m.objectives[1].coef, (std::vector<double>{0, 0, 0}));
  EXPECT_EQ(m.objectives[2].coef, (std::vector<double>{0, 0, 7}));
  EXPECT_EQ(m.objectives[2].rhs, -4.5);
  // This appends objective 3 with the same coefficients, priority 3 and weight 0.5, which are then
  // read back as per-objective controls.
  ASSERT_EQ(XPRSaddobj(prob_, 1, cols, vals, 3, 0.5), 0);
  int priority = 0;
  double weight = 0;
  ASSERT_EQ(XPRSgetobjintcontrol(prob_, 3, XPRS_OBJECTIVE_PRIORITY, &priority), 0);
  ASSERT_EQ(XPRSgetobjdblcontrol(prob_, 3, XPRS_OBJECTIVE_WEIGHT, &weight), 0);
  EXPECT_EQ(priority, 3);
  EXPECT_EQ(weight, 0.5);
  int count = 0;
  ASSERT_EQ(XPRSgetintattrib(prob_, XPRS_OBJECTIVES, &count), 0);
  EXPECT_EQ(count, 4);
  // The text holds two NUL-separated names, and they go to objectives 2 and 3.
  ASSERT_EQ(XPRSaddnames(prob_, XPRS_NAMES_OBJECTIVE, "cost\0time", 2, 3), 0);
  EXPECT_EQ(m.objNames[2], "cost");
  EXPECT_EQ(m.objNames[3], "time");
  // An index may pass the count by the number of columns.
  ASSERT_EQ(XPRSchgobjn(prob_, 7, 1, cols, vals), 0);
  EXPECT_EQ(m.objectives.size(), 8u);
  EXPECT_EQ(m.objectives[7].coef, (std::vector<double>{0, 0, 7}));
}

TEST_F(ModelTest, HessianTripletsMergeIntoOneSymmetricEntry) {
  const int c1[] = {0, 1, 0, 2};
  const int c2[] = {0, 0, 1, 2};
  const double v[] = {6, 3, 4, 1};
  // Four triplets: (0,0,6), (1,0,3), (0,1,4) and (2,2,1). Both (1,0) and (0,1) name the same
  // off-diagonal pair.
  ASSERT_EQ(XPRSchgmqobj64(prob_, 4, c1, c2, v), 0);
  const auto& m = model();
  // The raw values keep all four triplets in call order.
  EXPECT_EQ(m.objQVal, (std::vector<double>{6, 3, 4, 1}));
  // The pair is keyed as (0,1) and holds 4, the later of its two values, rather than 3 + 4 = 7.
  const std::map<std::pair<int, int>, double> merged{{{0, 0}, 6}, {{0, 1}, 4}, {{2, 2}, 1}};
  EXPECT_EQ(m.objQ, merged);
  const int z1[] = {2};
  const double zero[] = {0};
  // Setting (2,2) to 0 removes it from the merged map, so both the map and XPRS_QELEMS drop to 2.
  ASSERT_EQ(XPRSchgmqobj64(prob_, 1, z1, z1, zero), 0);
  EXPECT_EQ(m.objQ.size(), 2u);
  int n = 0;
  ASSERT_EQ(XPRSgetintattrib(prob_, XPRS_QELEMS, &n), 0);
  EXPECT_EQ(n, 2);
}

TEST_F(ModelTest, TypesLimitsSetsIndicatorsAndNamesAreStored) {
  const int cols[] = {0, 1, 2};
  const char types[] = {'B', 'S', 'I'};
  // Limits take room only once a column has one: then every column has one, also those added.
  EXPECT_TRUE(model().colLimit.empty());
  // Making column 0 binary leaves colLimit empty.
  ASSERT_EQ(XPRSchgcoltype(prob_, 1, cols, types), 0);
  EXPECT_TRUE(model().colLimit.empty());
  // Once columns 1 and 2 become 'S' and 'I', limits are kept for every column. The semi-continuous
  // column 1 starts at 1 and the others at 0.
  ASSERT_EQ(XPRSchgcoltype(prob_, 2, cols + 1, types + 1), 0);
  EXPECT_EQ(model().colLimit, (std::vector<double>{0, 1, 0}));
  const double limit[] = {2.5};
  ASSERT_EQ(XPRSchgglblimit(prob_, 1, cols + 1, limit), 0);
  const char settype[] = {'1', '2'};
  // Set 0 holds members 0 and 1, and set 1 holds member 2. All three starts, including the end at
  // 3, are stored.
  const XPRSint64 start[] = {0, 2, 3};
  const int members[] = {0, 1, 2};
  const double ref[] = {1, 2, 1};
  ASSERT_EQ(XPRSaddsets64(prob_, 2, 3, settype, start, members, ref), 0);
  const int rows[] = {1};
  const int comp[] = {-1};
  // Row 1 is made an indicator row on column 0 with complement -1.
  ASSERT_EQ(XPRSsetindicators(prob_, 1, rows, cols, comp), 0);
  ASSERT_EQ(XPRSaddnames(prob_, XPRS_NAMES_COLUMN, "x\0y\0z", 0, 2), 0);
  ASSERT_EQ(XPRSaddnames(prob_, XPRS_NAMES_ROW, "cap", 1, 1), 0);
  const auto& m = model();
  EXPECT_EQ(m.colType, (std::vector<char>{'B', 'S', 'I'}));
  // Making column 0 binary changed its bounds from 0..10 to 0..1.
  EXPECT_EQ(m.colLb[0], 0.0);
  EXPECT_EQ(m.colUb[0], 1.0);
  EXPECT_EQ(m.colLimit[1], 2.5);
  EXPECT_EQ(m.setType, (std::vector<char>{'1', '2'}));
  EXPECT_EQ(m.setStart, (std::vector<std::int64_t>{0, 2, 3}));
  EXPECT_EQ(m.setCol, (std::vector<int>{0, 1, 2}));
  // Both indicator lists have one slot per row. Row 0 has no indicator, so it shows complement 0
  // and column -1.
  EXPECT_EQ(m.indicatorComplement, (std::vector<int>{0, -1}));
  EXPECT_EQ(m.indicatorCol, (std::vector<int>{-1, 0}));
  EXPECT_EQ(m.colNames.all(), (std::vector<std::string>{"x", "y", "z"}));
  // Row 0 was never named, so its name reads as empty.
  EXPECT_EQ(m.rowNames.all(), (std::vector<std::string>{"", "cap"}));
  struct Expect {
    int id;
    int value;
  };
  // XPRS_MIPENTS counts the three typed columns, 'B', 'S' and 'I'.
  const Expect attribs[] = {{XPRS_MIPENTS, 3},
                            {XPRS_SETS, 2},
                            {XPRS_SETMEMBERS, 3},
                            {XPRS_INDICATORS, 1},
                            {XPRS_NAMELENGTH, 1}};
  for (const Expect& a : attribs) {
    SCOPED_TRACE(a.id);
    int v = -1;
    ASSERT_EQ(XPRSgetintattrib(prob_, a.id, &v), 0);
    EXPECT_EQ(v, a.value);
  }
  // A column added afterwards also gets a slot in colLimit, with limit 0.
  ASSERT_EQ(XPRSaddcols64(prob_, 1, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(m.colLimit, (std::vector<double>{0, 2.5, 0, 0}));
}

TEST_F(ModelTest, NamesGivenAgainReplaceTheOldOnesAsTheTextIsRebuilt) {
  struct Step {
    const char* names;
    int first, last;
    std::vector<std::string> after;
  };
  const Step steps[] = {
      {"x\0y\0z", 0, 2, {"x", "y", "z"}}, {"longer", 1, 1, {"x", "longer", "z"}},
      {"\0\0w", 0, 2, {"", "", "w"}},  // more than half of the text unused: rebuilt
      {"v", 1, 1, {"", "v", "w"}},        {"a\0b\0c", 0, 2, {"a", "b", "c"}},
  };
  // Each step applies its names and checks the whole list, so a rebuild must keep the names it did
  // not replace.
  for (const Step& s : steps) {
    SCOPED_TRACE(s.names);
    ASSERT_EQ(XPRSaddnames(prob_, XPRS_NAMES_COLUMN, s.names, s.first, s.last), 0);
    EXPECT_EQ(model().colNames.all(), s.after);
  }
}

TEST_F(ModelTest, ModelCannotChangeWhileOptimising) {
  struct State {
    int rc = -1;
    std::string error;
  } state;
  // The check-time callback tries to change the model through the handle it receives while the run
  // is in progress.
  ASSERT_EQ(XPRSaddcbchecktime(
                prob_,
                [](XPRSprob cb, void* data) {
                  auto* s = static_cast<State*>(data);
                  s->rc =
                      XPRSaddcols64(cb, 1, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
                  char buf[512];
                  // The error is read from the callback handle, which is the one the refused call
                  // was made on.
                  XPRSgetlasterror(cb, buf);
                  s->error = buf;
                  return 0;
                },
                &state, 0),
            0);
  int solve = -1;
  ASSERT_EQ(XPRSoptimize(prob_, "", &solve, nullptr), 0);
  // The add was refused inside the run, and the later count of three columns shows it stored
  // nothing.
  EXPECT_EQ(state.rc, 32);
  EXPECT_EQ(state.error, "XPRSaddcols64: the problem is being optimised");
  EXPECT_EQ(model().cols(), 3);
}

}  // namespace

namespace {

TEST_F(ModelTest, RefusesFurtherFaultsOfTheRemainingFunctions) {
  const int one[] = {1};
  const int bad[] = {9};
  const double vals[] = {1, 1};
  const double nan[] = {std::numeric_limits<double>::quiet_NaN()};
  const char upper[] = {'U'};
  const XPRSint64 downStart[] = {1, 0};
  const int members[] = {0, 1};
  const char sets[] = {'1', '2'};
  const int ind[] = {1};
  // The output length for the buffer-size case. It is only written by the call, never checked.
  int len = 0;
  struct Case {
    const char* what;
    std::function<int()> call;
    std::string text;
  };
  const Case cases[] = {
      {"objective constant NaN",
       [&] {
         const int c[] = {-1};
         // A NaN is refused for the constant (index -1) just as for a column coefficient.
         return XPRSchgobj(prob_, 1, c, nan);
       },
       "XPRSchgobj: NaN in objcoef[0]"},
      {"objective column out of range", [&] { return XPRSchgobj(prob_, 1, bad, vals); },
       "XPRSchgobj: invalid column index 9 in colind[0] (the problem has 3 columns)"},
      {"objective weight NaN", [&] { return XPRSaddobj(prob_, 1, one, vals, 0, nan[0]); },
       "XPRSaddobj: NaN in weight[0]"},
      {"bound NaN", [&] { return XPRSchgbounds(prob_, 1, one, upper, nan); },
       "XPRSchgbounds: NaN in bndval[0]"},
      {"negative buffer size",
       [&] { return XPRSgetstringcontrol(prob_, XPRS_OUTPUTMASK, nullptr, -1, &len); },
       "XPRSgetstringcontrol: negative maxbytes (-1)"},
      {"decreasing set starts",
       [&] { return XPRSaddsets64(prob_, 2, 2, sets, downStart, members, vals); },
       "XPRSaddsets64: inconsistent start[1] = 0 (less than start[0] = 1)"},
      {"indicator row out of range", [&] { return XPRSsetindicators(prob_, 1, bad, one, ind); },
       "XPRSsetindicators: invalid row index 9 in rowind[0] (the problem has 2 rows)"},
      {"indicator column out of range", [&] { return XPRSsetindicators(prob_, 1, one, bad, ind); },
       "XPRSsetindicators: invalid column index 9 in colind[0] (the problem has 3 columns)"},
      {"formula starts not at 0",
       [&] {
         const int start[] = {1, 2};
         const int type[] = {XPRS_TOK_CON, XPRS_TOK_EOF};
         const double value[] = {1, 0};
         // The single formula's tokens are valid, so the only fault is that its start is not 0.
         return XPRSnlpaddformulas(prob_, 1, one, start, 1, type, value);
       },
       "XPRSnlpaddformulas: formulastart[0] is 1, not 0"},
      {"negative limit",
       [&] {
         const char s[] = {'S'};
         // Column 1 is made semi-continuous first, so that the limit check gets past the type test
         // to the sign. This type change persists after the case.
         EXPECT_EQ(XPRSchgcoltype(prob_, 1, one, s), 0);
         const double lim[] = {-1};
         return XPRSchgglblimit(prob_, 1, one, lim);
       },
       "XPRSchgglblimit: negative limit -1 in limit[0]"},
      {"NULL names", [&] { return XPRSaddnames(prob_, XPRS_NAMES_COLUMN, nullptr, 0, 0); },
       "XPRSaddnames: names is NULL"},
      {"directive on the most negative set reference",
       [&] {
         // INT_MIN is reported as an exact value, with the set count of 0.
         const int most[] = {std::numeric_limits<int>::min()};
         return XPRSloaddirs(prob_, 1, most, nullptr, nullptr, nullptr, nullptr);
       },
       "XPRSloaddirs: invalid set reference -2147483648 in colind[0] (the problem has 0 sets)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.call(), 32);
    EXPECT_EQ(lastError(), c.text);
  }
  const auto& m = model();
  // Only the type change from the limit case remains. Column 1 keeps its default limit 1, and none
  // of the other refused calls stored anything.
  EXPECT_EQ(m.objectives.size(), 1u);
  EXPECT_EQ(m.objectives[0].rhs, 0.0);
  EXPECT_TRUE(m.formulas.empty());
  EXPECT_EQ(m.sets(), 0);
  // The two slots exist because there are two rows; both still show complement 0.
  EXPECT_EQ(m.indicatorComplement, (std::vector<int>{0, 0}));
  EXPECT_EQ(m.colUb[1], XPRS_PLUSINFINITY);
  EXPECT_EQ(m.colLimit[1], 1.0);
  EXPECT_TRUE(xprs::testing::inspect(prob_).warmStart.dirs.empty());
}

TEST_F(ModelTest, QuadraticRowsMustBeInequalities) {
  const char eq[] = {'E'};
  // This adds row 2 with type 'E' and no entries. The null range and start are fine because it is
  // not a range row and has no entries.
  ASSERT_EQ(XPRSaddrows64(prob_, 1, 0, eq, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
  const int c[] = {0};
  const double v[] = {1};
  // Row 2 is an equality, so quadratic terms on it are refused.
  EXPECT_EQ(XPRSaddqmatrix64(prob_, 2, 1, c, c, v), 32);
  EXPECT_EQ(lastError(), "XPRSaddqmatrix64: row 2 of type 'E' cannot hold quadratic terms");
  ASSERT_EQ(XPRSaddqmatrix64(prob_, 0, 1, c, c, v), 0);
  // Adding zero terms to row 0 is accepted. The row is still listed only once as a quadratic row.
  ASSERT_EQ(XPRSaddqmatrix64(prob_, 0, 0, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(model().qRow, std::vector<int>{0});
  int n = 0;
  ASSERT_EQ(XPRSgetintattrib(prob_, XPRS_QCONSTRAINTS, &n), 0);
  EXPECT_EQ(n, 1);
}

TEST_F(ModelTest, CallbackHandlesLiveOnlyForTheRun) {
  // Set before the run because this test deliberately calls on the callback handle after the run
  // has ended, which handleMisuse then counts.
  expectMisuse_ = true;
  struct Seen {
    XPRSprob handle = nullptr;
    int optimizeRc = 0;
    int destroyRc = 0;
    std::string error;
  } seen;
  ASSERT_EQ(XPRSaddcbchecktime(
                prob_,
                [](XPRSprob cb, void* data) {
                  auto* s = static_cast<Seen*>(data);
                  // Only the first callback invocation acts. Later ones return at once and keep
                  // the recorded results.
                  if (s->handle) return 0;
                  s->handle = cb;
                  // A nested run on the callback handle is refused, and so is destroying that
                  // handle below.
                  s->optimizeRc = XPRSoptimize(cb, "", nullptr, nullptr);
                  char buf[512];
                  XPRSgetlasterror(cb, buf);
                  s->error = buf;
                  s->destroyRc = XPRSdestroyprob(cb);
                  return 0;
                },
                &seen, 0),
            0);
  ASSERT_EQ(XPRSoptimize(prob_, "", nullptr, nullptr), 0);
  ASSERT_NE(seen.handle, nullptr);
  // The callback receives its own handle, not the prob_ it was registered on.
  EXPECT_NE(seen.handle, prob_);
  EXPECT_EQ(seen.optimizeRc, 32);
  EXPECT_EQ(seen.error, "XPRSoptimize: a callback problem cannot be optimised");
  EXPECT_EQ(seen.destroyRc, 32);
  int cols = 0;
  // Once the run is over, the callback handle no longer works and calls on it are refused.
  EXPECT_EQ(XPRSgetintattrib(seen.handle, XPRS_COLS, &cols), 32);
  // The one call on the expired handle just above is the only misuse counted.
  EXPECT_EQ(xprs::testing::handleMisuse(), 1);
}

}  // namespace
