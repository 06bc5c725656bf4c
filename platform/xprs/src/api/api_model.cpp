// Library and problem life cycle, names and model building.
#include <xprs.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <string>
#include <utility>

#include "library.hpp"
#include "nlp/formula.hpp"
#include "validate.hpp"

using namespace xprs::standin;

namespace {

// Counted by std::strlen, so without the terminator: a name of exactly 1024 characters is accepted
// and one of 1025 is refused, both by XPRScopyprob and by XPRSsetprobname.
constexpr std::size_t kMaxProbNameLength = 1024;

// Resizes the coefficient vector of every objective to n entries, padding with zeros.
// XPRSaddcols64 calls it with the new column count, which keeps one coefficient per column in each
// objective.
void growColumns(ModelRecord& m, std::size_t n) {
  for (ObjectiveRecord& obj : m.objectives) obj.coef.resize(n, 0.0);
}

// The columns' limits, one per column.
std::vector<double>& limitsOf(ModelRecord& m) {
  // colLimit stays empty until a column first needs a limit. It is then sized to the current
  // column count with zeros. XPRSaddcols64 grows it only when it is already non-empty, so every
  // writer goes through here before indexing it.
  m.colLimit.resize(static_cast<std::size_t>(m.cols()), 0.0);
  return m.colLimit;
}

void growRows(ModelRecord& m, std::size_t n) {
  // New rows get indicatorCol -1 and complement 0, which mean no indicator. These are the same
  // values XPRSsetindicators writes when it is given complement 0.
  m.indicatorCol.resize(n, -1);
  m.indicatorComplement.resize(n, 0);
}

// The model of a problem that is not being optimised, to be changed.
ModelRecord& modelToChange(Problem& p) {
  // The solving check runs first, so a refused call returns before the caller has a reference to
  // the model or has checked any argument.
  checkNotSolving(p);
  return p.target().rec.model;
}

// An array argument and its name in the error texts.
struct Array {
  // Only tested against null by checkPointer; the pointed-to data is never read here.
  const void* data;
  // The name that checkPointer puts in the error text when data is null.
  const char* name;
};

// The head of a call given n entries in parallel arrays: n must not be negative, and with any
// entries every array must be given. Whether there are entries.
bool checkEntries(const char* count, long long n, std::initializer_list<Array> arrays) {
  // A negative n is refused before anything else. With n == 0 the arrays may be null and the
  // result is false, so callers return 0 and change nothing.
  checkCount(count, n);
  // For example, checkEntries("ncols", 0, {{nullptr, "colind"}}) returns false without looking at
  // the pointer.
  if (n == 0) return false;
  for (const Array& a : arrays) checkPointer(a.data, a.name);
  return true;
}

// Calls f(b, begin, end) for each of n blocks that start at the offsets start[] and end where the
// next one starts, the last at ncoefs.
template <class F>
void forEachBlock(int n, XPRSint64 ncoefs, const XPRSint64 start[], F f) {
  // Example: n = 2, start = {0, 3}, ncoefs = 5 calls f(0, 0, 3) and then f(1, 3, 5). Block b
  // covers the entries start[b] up to, but not including, its end.
  for (int b = 0; b < n; ++b) f(b, start[b], b + 1 < n ? start[b + 1] : ncoefs);
}

// The matrix entries of n columns or rows being added: checkIndex (checkRow or checkColumn)
// checks the index of the other dimension, each coefficient must be finite.
template <void (*checkIndex)(const ModelRecord&, int, const char*, long long)>
void checkBlocks(const ModelRecord& m, int n, XPRSint64 ncoefs, const XPRSint64 start[],
                 const int index[], const char* indexName, const double rowcoef[]) {
  // All three arrays are required once there are coefficients; callers reach this only when ncoefs
  // > 0.
  checkPointer(start, "start");
  checkPointer(index, indexName);
  checkPointer(rowcoef, "rowcoef");
  checkStarts(start, n, ncoefs, "start");
  // Only the entries from start[0] up to ncoefs are checked, which is the same range appendBlocks
  // stores. So every stored entry has passed its index and coefficient checks before anything is
  // appended.
  for (XPRSint64 k = start[0]; k < ncoefs; ++k) {
    checkIndex(m, index[k], indexName, k);
    checkCoefficient(rowcoef[k], "rowcoef", k);
  }
}

// Appends the matrix entries of n columns or rows; at(b, k) gives the row and column of entry k,
// which belongs to block b.
template <class At>
void appendBlocks(ModelRecord& m, int n, XPRSint64 ncoefs, const XPRSint64 start[],
                  const double rowcoef[], At at) {
  // e is the next free slot in the three parallel element arrays. All three are grown together, so
  // they stay the same length.
  std::size_t e = m.elemVal.size();
  // Example: with 10 stored entries, start[0] = 2 and ncoefs = 7, five entries are added and total
  // is 15.
  const std::size_t total = e + static_cast<std::size_t>(ncoefs - start[0]);
  m.elemRow.resize(total);
  m.elemCol.resize(total);
  m.elemVal.resize(total);
  forEachBlock(n, ncoefs, start, [&](int b, XPRSint64 begin, XPRSint64 end) {
    for (XPRSint64 k = begin; k < end; ++k, ++e) {
      // at maps block b and entry k to a (row, column) pair. For columns the block is the new
      // column; for rows it is the new row.
      const auto [row, col] = at(b, k);
      m.elemRow[e] = row;
      m.elemCol[e] = col;
      m.elemVal[e] = rowcoef[k];
    }
  });
}

// Quadratic triplets (col1[k], col2[k], coef[k]), named by their prefix ("rowq", "objq").
void checkTriplets(const ModelRecord& m, XPRSint64 n, const int col1[], const int col2[],
                   const double coef[], const std::string& prefix) {
  // Example: the prefix "rowq" gives the names rowqcol1, rowqcol2 and rowqcoef, which are used in
  // the error texts.
  const std::string name1 = prefix + "col1";
  const std::string name2 = prefix + "col2";
  const std::string nameCoef = prefix + "coef";
  checkCount("ncoefs", n);
  // With no triplets the arrays may be null.
  if (n == 0) return;
  checkPointer(col1, name1.c_str());
  checkPointer(col2, name2.c_str());
  checkPointer(coef, nameCoef.c_str());
  // Every triplet is checked before the caller appends any of them, so one bad triplet leaves the
  // model unchanged.
  for (XPRSint64 k = 0; k < n; ++k) {
    checkColumn(m, col1[k], name1.c_str(), k);
    checkColumn(m, col2[k], name2.c_str(), k);
    checkCoefficient(coef[k], nameCoef.c_str(), k);
  }
}

// Objective objidx, creating the missing ones below it with zero coefficients. An index may
// pass the current count by at most the number of columns: more objectives than that is no
// model, only a wrong index, and each one holds a coefficient per column.
ObjectiveRecord& objectiveAt(ModelRecord& m, int objidx) {
  const std::size_t count = m.objectives.size();
  // Tested before the cast to size_t, because a negative index would wrap to a huge value and slip
  // past the limit test.
  if (objidx < 0) fail("invalid objective index ", objidx);
  const auto index = static_cast<std::size_t>(objidx);
  // Example: with 1 objective and 3 columns the limit is 4. Index 4 is accepted and creates
  // objectives 1 to 4; index 5 is refused.
  const std::size_t limit = count + static_cast<std::size_t>(m.cols());
  if (index > limit) {
    fail("objective index ", objidx, " is beyond the limit ", limit,
         " (the number of objectives plus the number of columns)");
  }
  if (index >= count) {
    // Built aside first, so that running out of memory leaves the objectives as they were.
    ObjectiveRecord blank;
    blank.coef.assign(static_cast<std::size_t>(m.cols()), 0.0);
    // index + 1 - count new objectives. Example: count 1 and index 3 adds three.
    std::vector<ObjectiveRecord> added(index + 1 - count, blank);
    // After the reserve the moves cannot reallocate, so a failure can only happen before the
    // objectives change.
    m.objectives.reserve(index + 1);
    std::move(added.begin(), added.end(), std::back_inserter(m.objectives));
  }
  // A reference into m.objectives; anything that later grows that vector invalidates it.
  return m.objectives[index];
}

// Checks objective entries (column -1 is the right-hand side); false when there are none.
bool checkObjectiveEntries(const ModelRecord& m, int ncols, const int colind[],
                           const double objcoef[]) {
  if (!checkEntries("ncols", ncols, {{colind, "colind"}, {objcoef, "objcoef"}})) return false;
  for (int i = 0; i < ncols; ++i) {
    // Column -1 skips the column check, but its coefficient is still checked like any other.
    if (colind[i] != -1) checkColumn(m, colind[i], "colind", i);
    checkCoefficient(objcoef[i], "objcoef", i);
  }
  return true;
}

// Writes entries that checkObjectiveEntries accepted.
void applyObjectiveEntries(ObjectiveRecord& obj, int ncols, const int colind[],
                           const double objcoef[]) {
  for (int i = 0; i < ncols; ++i) {
    // Entries are written in order, so a repeated column keeps the last value. Example: colind {2,
    // 2} with objcoef {1, 5} leaves coef[2] = 5.
    if (colind[i] == -1) {
      obj.rhs = objcoef[i];
    } else {
      obj.coef[static_cast<std::size_t>(colind[i])] = objcoef[i];
    }
  }
}

void changeObjective(ModelRecord& m, ObjectiveRecord& obj, int ncols, const int colind[],
                     const double objcoef[]) {
  // Every entry is checked before any is written, so a refused call leaves obj as it was.
  if (checkObjectiveEntries(m, ncols, colind, objcoef)) {
    applyObjectiveEntries(obj, ncols, colind, objcoef);
  }
}

// The destination's loaded basis and MIP starts belong to its old model: they are dropped.
void copyModel(const Problem& src, Problem& dest) {
  // fresh starts from ProblemRecord's defaults. Only the model, the controls and the callbacks are
  // carried over; every other field of dest.rec takes its default value.
  ProblemRecord fresh;
  // The model is copied whole, probName included. XPRScopyprob overwrites the name only when one
  // is given.
  fresh.model = src.rec.model;
  fresh.intControls = dest.rec.intControls;
  fresh.dblControls = dest.rec.dblControls;
  fresh.strControls = dest.rec.strControls;
  fresh.callbacks = dest.rec.callbacks;
  dest.rec = std::move(fresh);
  // Cleared here because they are kept on the Problem itself, outside rec, so replacing rec does
  // not reset them.
  dest.pendingBasis.reset();
  dest.pendingMipSols.clear();
}

}  // namespace

extern "C" {

int XPRS_CC XPRSinit(const char* path) {
  Library& lib = Library::instance();
  // A non-zero code from enterGlobal is returned unchanged and init is skipped. path goes only
  // into the Digest and is not passed to lib.init().
  if (int rc = lib.enterGlobal("XPRSinit", nullptr, Digest().string("path", path).str()); rc != 0) {
    return rc;
  }
  lib.init();
  return 0;
}

int XPRS_CC XPRSfree(void) {
  Library& lib = Library::instance();
  if (int rc = lib.enterGlobal("XPRSfree", nullptr, ""); rc != 0) return rc;
  // A negative result from lib.free() is turned into a global error text and kErrorCode.
  if (lib.free() < 0) {
    lib.setGlobalError(kErrorCode, "XPRSfree: the library is not initialised");
    return kErrorCode;
  }
  return 0;
}

int XPRS_CC XPRSgetlicerrmsg(char* buffer, int maxbytes) {
  Library& lib = Library::instance();
  if (int rc = lib.enterGlobal("XPRSgetlicerrmsg", nullptr, Digest()("maxbytes", maxbytes).str());
      rc != 0) {
    return rc;
  }
  // These two cases return kErrorCode without setting any error text.
  if (buffer == nullptr || maxbytes <= 0) return kErrorCode;
  const std::string message = lib.globalError();
  // Keeps one byte for the terminator. Example: a 10-character message with maxbytes 4 copies 3
  // characters and writes '\0' at index 3.
  const std::size_t n = std::min(message.size(), static_cast<std::size_t>(maxbytes - 1));
  std::memcpy(buffer, message.data(), n);
  buffer[n] = '\0';
  return 0;
}

int XPRS_CC XPRScreateprob(XPRSprob* p_prob) {
  // createHandle receives the problem made by lib.createProblem() and reports it through p_prob.
  return createHandle(
      "XPRScreateprob", "p_prob", p_prob,
      [](Library & lib) -> auto& { return lib.createProblem(); });
}

int XPRS_CC XPRSdestroyprob(XPRSprob prob) {
  return callProblem("XPRSdestroyprob", prob, Digest(), [](Problem& p) {
    // A problem with an owner is refused, as the error text says. The solving check comes next, so
    // destroyProblem runs only after both have passed.
    if (p.owner) fail("a callback problem cannot be destroyed");
    checkNotSolving(p);
    Library::instance().destroyProblem(p);
    return 0;
  });
}

int XPRS_CC XPRScopyprob(XPRSprob dest, XPRSprob src, const char* name) {
  return callProblem("XPRScopyprob", dest, Digest()("src", src).string("name", name),
                     [&](Problem& d) {
                       // The source is looked up by handle. An unknown one is counted through
                       // countMisuse before the call is refused.
                       Problem* s = Library::instance().find(src);
                       if (s == nullptr) {
                         Library::instance().countMisuse();
                         fail("unknown or destroyed source problem handle");
                       }
                       // The targets are compared, not the handles, so two handles that reach the
                       // same problem are also refused.
                       if (&s->target() == &d.target())
                         fail("source and destination are the same problem");
                       // A null name is allowed; dest then keeps the source's probName, which
                       // copyModel copied.
                       if (name && std::strlen(name) > kMaxProbNameLength) {
                         fail("problem name longer than ", kMaxProbNameLength, " characters");
                       }
                       // Every check comes before copyModel, so a refused call leaves dest
                       // untouched.
                       checkNotSolving(d);
                       copyModel(s->target(), d.target());
                       if (name) d.target().rec.model.probName = name;
                       return 0;
                     });
}

int XPRS_CC XPRScopycallbacks(XPRSprob dest, XPRSprob src) {
  return callProblem("XPRScopycallbacks", dest, Digest()("src", src), [&](Problem& d) {
    Problem* s = Library::instance().find(src);
    if (s == nullptr) {
      Library::instance().countMisuse();
      fail("unknown or destroyed source problem handle");
    }
    // Replaces dest's whole callback list with a copy of the source's, so registrations that dest
    // had are dropped.
    d.target().rec.callbacks = s->target().rec.callbacks;
    return 0;
  });
}

int XPRS_CC XPRSsetprobname(XPRSprob prob, const char* name) {
  return callProblem("XPRSsetprobname", prob, Digest().string("name", name), [&](Problem& p) {
    checkPointer(name, "name");
    // Uses the same limit as XPRScopyprob, so any name set here fits in kMaxProbNameLength + 1
    // bytes.
    if (std::strlen(name) > kMaxProbNameLength) {
      fail("problem name longer than ", kMaxProbNameLength, " characters");
    }
    p.target().rec.model.probName = name;
    return 0;
  });
}

int XPRS_CC XPRSgetprobname(XPRSprob prob, char* name) {
  return callProblem("XPRSgetprobname", prob, Digest()("name", name), [&](Problem& p) {
    checkPointer(name, "name");
    const std::string& n = p.target().rec.model.probName;
    // Copies size() + 1 bytes, so the terminator is included. The caller's buffer must hold the
    // whole name.
    std::memcpy(name, n.c_str(), n.size() + 1);
    return 0;
  });
}

int XPRS_CC XPRSgetlasterror(XPRSprob prob, char* errmsg) {
  Library& lib = Library::instance();
  Problem* problem = nullptr;
  // allowNull lets prob be null; problem then stays null and the global error text is returned. If
  // enter fails, the global text is still copied whenever errmsg is given.
  if (int rc = lib.enter("XPRSgetlasterror", prob, Digest()("errmsg", errmsg).str(), &problem,
                         /*allowNull=*/true);
      rc != 0) {
    if (errmsg) copyMessage(lib.globalError(), errmsg);
    return rc;
  }
  // Once enter has succeeded, a null errmsg gives kErrorCode with nothing copied.
  if (errmsg == nullptr) return kErrorCode;
  copyMessage(problem ? problem->target().lastError : lib.globalError(), errmsg);
  return 0;
}

int XPRS_CC XPRSaddcols64(XPRSprob prob, int ncols, XPRSint64 ncoefs, const double objcoef[],
                          const XPRSint64 start[], const int rowind[], const double rowcoef[],
                          const double lb[], const double ub[]) {
  Digest d;
  d("ncols", ncols)("ncoefs", static_cast<long long>(ncoefs))("objcoef", objcoef)("lb", lb)("ub",
                                                                                            ub);
  return callProblem("XPRSaddcols64", prob, d, [&](Problem& p) {
    // Taken before any argument check, so a problem that is being solved is refused first.
    ModelRecord& m = modelToChange(p);
    checkCount("ncols", ncols);
    checkCount("ncoefs", ncoefs);
    // Columns without coefficients are fine, but coefficients without any column are refused.
    if (ncols == 0 && ncoefs > 0)
      fail("ncoefs is ", static_cast<long long>(ncoefs), " but ncols is 0");
    // The matrix arrays are checked only when there are coefficients, so start, rowind and rowcoef
    // may be null for empty columns.
    if (ncoefs > 0) checkBlocks<checkRow>(m, ncols, ncoefs, start, rowind, "rowind", rowcoef);
    // objcoef, lb and ub are optional. Each one given is checked for all ncols entries before
    // anything changes.
    for (int j = 0; j < ncols; ++j) {
      if (objcoef) checkCoefficient(objcoef[j], "objcoef", j);
      if (lb) checkValue(lb[j], "lb", j);
      if (ub) checkValue(ub[j], "ub", j);
    }
    // The new columns get the indices first up to first + ncols - 1.
    const std::size_t first = static_cast<std::size_t>(m.cols());
    const std::size_t total = first + static_cast<std::size_t>(ncols);
    m.colLb.reserve(total);
    m.colUb.reserve(total);
    for (int j = 0; j < ncols; ++j) {
      // When lb or ub is missing, a column defaults to the bounds 0 and +infinity.
      m.colLb.push_back(lb ? lb[j] : 0.0);
      m.colUb.push_back(ub ? ub[j] : XPRS_PLUSINFINITY);
    }
    m.colType.resize(total, 'C');
    // Follows the lazy rule of limitsOf: only an allocated colLimit is kept aligned here.
    if (!m.colLimit.empty()) m.colLimit.resize(total, 0.0);
    // Every objective is padded first, so objective 0 has room at first..total-1 before objcoef is
    // copied in.
    growColumns(m, total);
    if (objcoef)
      std::copy(objcoef, objcoef + ncols,
                m.objectives.front().coef.begin() + static_cast<std::ptrdiff_t>(first));
    if (ncoefs > 0) {
      // Example: with first = 4, start = {0, 2} and ncoefs = 3, entries 0 and 1 go to column 4 and
      // entry 2 goes to column 5.
      appendBlocks(m, ncols, ncoefs, start, rowcoef, [&](int j, XPRSint64 k) {
        return std::pair(rowind[k], static_cast<int>(first) + j);
      });
    }
    return 0;
  });
}

int XPRS_CC XPRSaddrows64(XPRSprob prob, int nrows, XPRSint64 ncoefs, const char rowtype[],
                          const double rhs[], const double rng[], const XPRSint64 start[],
                          const int colind[], const double rowcoef[]) {
  Digest d;
  d("nrows", nrows)("ncoefs", static_cast<long long>(ncoefs))("rhs", rhs)("rng", rng);
  return callProblem("XPRSaddrows64", prob, d, [&](Problem& p) {
    ModelRecord& m = modelToChange(p);
    checkCount("nrows", nrows);
    checkCount("ncoefs", ncoefs);
    if (nrows == 0 && ncoefs > 0)
      fail("ncoefs is ", static_cast<long long>(ncoefs), " but nrows is 0");
    // rowtype is required for any new row, even when there are no coefficients.
    if (nrows > 0) checkPointer(rowtype, "rowtype");
    for (int i = 0; i < nrows; ++i) {
      const char t = rowtype[i];
      if (t != 'L' && t != 'G' && t != 'E' && t != 'R' && t != 'N') {
        fail("invalid row type '", t, "' in rowtype[", i, "]");
      }
      if (t == 'R') {
        // rng is needed only when some row is a range row; every other row gets range 0.
        if (rng == nullptr) fail("rng is NULL but row ", i, " is a range row");
        checkValue(rng[i], "rng", i);
      }
      // rhs is optional; a missing one gives 0.
      if (rhs) checkValue(rhs[i], "rhs", i);
    }
    // The matrix is checked only after every row, so nothing is written until all arguments have
    // passed.
    if (ncoefs > 0) checkBlocks<checkColumn>(m, nrows, ncoefs, start, colind, "colind", rowcoef);
    const int first = m.rows();
    const std::size_t total = static_cast<std::size_t>(first + nrows);
    m.rowType.insert(m.rowType.end(), rowtype, rowtype + nrows);
    m.rowRhs.reserve(total);
    m.rowRange.reserve(total);
    for (int i = 0; i < nrows; ++i) {
      m.rowRhs.push_back(rhs ? rhs[i] : 0.0);
      m.rowRange.push_back(rowtype[i] == 'R' ? rng[i] : 0.0);
    }
    // Keeps the indicator arrays one entry per row, each new row having no indicator.
    growRows(m, total);
    if (ncoefs > 0) {
      // Entry k of block i goes to row first + i, in the column colind[k].
      appendBlocks(m, nrows, ncoefs, start, rowcoef,
                   [&](int i, XPRSint64 k) { return std::pair(first + i, colind[k]); });
    }
    return 0;
  });
}

int XPRS_CC XPRSaddqmatrix64(XPRSprob prob, int row, XPRSint64 ncoefs, const int rowqcol1[],
                             const int rowqcol2[], const double rowqcoef[]) {
  Digest d;
  d("row", row)("ncoefs", static_cast<long long>(ncoefs));
  return callProblem("XPRSaddqmatrix64", prob, d, [&](Problem& p) {
    ModelRecord& m = modelToChange(p);
    // The row is checked before its type is read, so a bad index never reaches rowType.
    checkRow(m, row, "row", 0);
    const char t = m.rowType[static_cast<std::size_t>(row)];
    // E and R rows cannot hold quadratic terms and are refused.
    if (t == 'E' || t == 'R') fail("row ", row, " of type '", t, "' cannot hold quadratic terms");
    checkTriplets(m, ncoefs, rowqcol1, rowqcol2, rowqcoef, "rowq");
    // Each triplet is appended as given, keyed by row. A repeated pair adds another entry rather
    // than replacing the earlier one.
    for (XPRSint64 k = 0; k < ncoefs; ++k) {
      m.qRow.push_back(row);
      m.qCol1.push_back(rowqcol1[k]);
      m.qCol2.push_back(rowqcol2[k]);
      m.qVal.push_back(rowqcoef[k]);
    }
    return 0;
  });
}

int XPRS_CC XPRSchgmqobj64(XPRSprob prob, XPRSint64 ncoefs, const int objqcol1[],
                           const int objqcol2[], const double objqcoef[]) {
  return callProblem("XPRSchgmqobj64", prob, Digest()("ncoefs", static_cast<long long>(ncoefs)),
                     [&](Problem& p) {
                       ModelRecord& m = modelToChange(p);
                       checkTriplets(m, ncoefs, objqcol1, objqcol2, objqcoef, "objq");
                       for (XPRSint64 k = 0; k < ncoefs; ++k) {
                         // The pair is ordered, so (5, 2) and (2, 5) share the objQ key {2, 5}.
                         const int i = std::min(objqcol1[k], objqcol2[k]);
                         const int j = std::max(objqcol1[k], objqcol2[k]);
                         // The raw triplets are logged in the order given, zero ones included,
                         // separately from the objQ map.
                         m.objQCol1.push_back(objqcol1[k]);
                         m.objQCol2.push_back(objqcol2[k]);
                         m.objQVal.push_back(objqcoef[k]);
                         // A zero removes the pair from objQ. Any other value replaces the earlier
                         // one, so the last triplet for a pair wins.
                         if (objqcoef[k] == 0.0) {
                           m.objQ.erase({i, j});
                         } else {
                           m.objQ[{i, j}] = objqcoef[k];
                         }
                       }
                       return 0;
                     });
}

int XPRS_CC XPRSnlpaddformulas(XPRSprob prob, int ncoefs, const int rowind[],
                               const int formulastart[], int parsed, const int type[],
                               const double value[]) {
  return callProblem(
      "XPRSnlpaddformulas", prob, Digest()("ncoefs", ncoefs)("parsed", parsed), [&](Problem& p) {
        ModelRecord& m = modelToChange(p);
        checkCount("ncoefs", ncoefs);
        if (parsed != 0 && parsed != 1) fail("invalid parsed flag ", parsed, " (0 or 1)");
        // Only parsed = 1 gets past this point; the check above only separates a bad flag from 0.
        if (parsed == 0) fail("unparsed formulas are not supported (parsed is 0)");
        // With no formulas, the arrays may be null.
        if (ncoefs == 0) return 0;
        checkPointer(rowind, "rowind");
        checkPointer(formulastart, "formulastart");
        checkPointer(type, "type");
        checkPointer(value, "value");
        // Formula f uses the tokens formulastart[f] up to, but not including, formulastart[f + 1],
        // so formulastart holds ncoefs + 1 entries. Example: {0, 3, 7} gives tokens 0 to 2 and 3
        // to 6.
        if (formulastart[0] != 0) fail("formulastart[0] is ", formulastart[0], ", not 0");
        for (int f = 0; f < ncoefs; ++f) {
          // Row -1 is accepted without a row check.
          if (rowind[f] != -1) checkRow(m, rowind[f], "rowind", f);
          const int begin = formulastart[f];
          const int end = formulastart[f + 1];
          if (end <= begin) {
            fail("inconsistent formulastart[", f + 1, "] = ", end, " (formula ", f, " is empty)");
          }
          for (int k = begin; k < end; ++k) checkValue(value[k], "value", k);
          // Each formula's last token must be XPRS_TOK_EOF.
          if (type[end - 1] != XPRS_TOK_EOF) fail("formula ", f, " does not end with token EOF");
          // The compiled result is discarded; compiling only tests the tokens against the column
          // count. Its error text gets the formula number added.
          try {
            (void)Formula::compile({type + begin, type + end}, {value + begin, value + end},
                                   m.cols());
          } catch (const ApiError& e) {
            fail(e.what(), " of formula ", f);
          }
        }
        // Formulas are stored only after all of them have passed, so a failure leaves m.formulas
        // unchanged.
        for (int f = 0; f < ncoefs; ++f) {
          FormulaRecord& rec = m.formulas.emplace_back();
          rec.row = rowind[f];
          rec.parsed = parsed;
          rec.type.assign(type + formulastart[f], type + formulastart[f + 1]);
          rec.value.assign(value + formulastart[f], value + formulastart[f + 1]);
        }
        return 0;
      });
}

int XPRS_CC XPRSaddsets64(XPRSprob prob, int nsets, XPRSint64 nelems, const char settype[],
                          const XPRSint64 start[], const int colind[], const double refval[]) {
  Digest d;
  d("nsets", nsets)("nelems", static_cast<long long>(nelems));
  return callProblem("XPRSaddsets64", prob, d, [&](Problem& p) {
    ModelRecord& m = modelToChange(p);
    checkCount("nsets", nsets);
    checkCount("nelems", nelems);
    if (nsets == 0 && nelems > 0)
      fail("nelems is ", static_cast<long long>(nelems), " but nsets is 0");
    // With no sets, the pointers are never examined.
    if (nsets == 0) return 0;
    checkPointer(settype, "settype");
    checkPointer(start, "start");
    for (int s = 0; s < nsets; ++s) {
      if (settype[s] != '1' && settype[s] != '2') {
        fail("invalid set type '", settype[s], "' in settype[", s, "]");
      }
    }
    checkStarts(start, nsets, nelems, "start");
    if (nelems > 0) {
      checkPointer(colind, "colind");
      checkPointer(refval, "refval");
    }
    // As in checkBlocks, the elements from start[0] to nelems are checked, and these are the ones
    // stored.
    for (XPRSint64 k = start[0]; k < nelems; ++k) {
      checkColumn(m, colind[k], "colind", k);
      checkValue(refval[k], "refval", k);
    }
    forEachBlock(nsets, nelems, start, [&](int s, XPRSint64 begin, XPRSint64 end) {
      m.setType.push_back(settype[s]);
      for (XPRSint64 k = begin; k < end; ++k) {
        m.setCol.push_back(colind[k]);
        m.setRef.push_back(refval[k]);
      }
      // After each set, its end position in setCol is pushed. Example: an empty setCol and sets of
      // 2 and 3 elements push 2 and then 5.
      m.setStart.push_back(static_cast<std::int64_t>(m.setCol.size()));
    });
    return 0;
  });
}

int XPRS_CC XPRSsetindicators(XPRSprob prob, int nrows, const int rowind[], const int colind[],
                              const int complement[]) {
  return callProblem("XPRSsetindicators", prob, Digest()("nrows", nrows), [&](Problem& p) {
    ModelRecord& m = modelToChange(p);
    if (!checkEntries("nrows", nrows,
                      {{rowind, "rowind"}, {colind, "colind"}, {complement, "complement"}})) {
      return 0;
    }
    for (int i = 0; i < nrows; ++i) {
      checkRow(m, rowind[i], "rowind", i);
      // Only -1, 0 and 1 are accepted.
      if (complement[i] < -1 || complement[i] > 1) {
        fail("invalid complement flag ", complement[i], " in complement[", i, "]");
      }
      // With complement 0 the column is not examined; the row's indicator is cleared to -1 below.
      if (complement[i] != 0) checkColumn(m, colind[i], "colind", i);
    }
    // Writes start only after every entry has passed. Rows are indexed directly, and a repeated
    // row keeps its last entry.
    for (int i = 0; i < nrows; ++i) {
      const auto r = static_cast<std::size_t>(rowind[i]);
      m.indicatorComplement[r] = complement[i];
      m.indicatorCol[r] = complement[i] != 0 ? colind[i] : -1;
    }
    return 0;
  });
}

int XPRS_CC XPRSaddnames(XPRSprob prob, int type, const char names[], int first, int last) {
  Digest d;
  d("type", type)("first", first)("last", last);
  return callProblem("XPRSaddnames", prob, d, [&](Problem& p) {
    ModelRecord& m = p.target().rec.model;
    NameList* list = nullptr;
    int count = 0;
    const char* what = "";
    switch (type) {
      case XPRS_NAMES_ROW:
        list = &m.rowNames, count = m.rows(), what = "rows";
        break;
      case XPRS_NAMES_COLUMN:
        list = &m.colNames, count = m.cols(), what = "columns";
        break;
      case XPRS_NAMES_SET:
        list = &m.setNames, count = m.sets(), what = "sets";
        break;
      case XPRS_NAMES_OBJECTIVE:
        list = &m.objNames, count = static_cast<int>(m.objectives.size()), what = "objectives";
        break;
      default:
        fail("invalid name type ", type);
    }
    // first..last must lie within the current count of the chosen kind.
    checkRange(first, last, count, what);
    checkPointer(names, "names");
    std::size_t given = 0;  // the names' characters and terminators
    // The names are packed back to back, each with its own terminator. Example: "ab\0c\0" for two
    // names gives given = 3 + 2 = 5.
    for (int i = first; i <= last; ++i) given += std::strlen(names + given) + 1;
    // One more for the empty name the block starts with.
    if (list->textSize() + given + 1 > NameList::kMaxText) {
      fail("the names would take more than ", NameList::kMaxText, " bytes");
    }
    // The list is grown to count, so every index up to last exists. It is never shrunk here.
    if (static_cast<int>(list->size()) < count) list->resize(static_cast<std::size_t>(count));
    const char* at = names;
    for (int i = first; i <= last; ++i) {
      const std::size_t len = std::strlen(at);
      // at moves past each name and its terminator, in step with the loop that computed given.
      list->set(static_cast<std::size_t>(i), {at, len});
      at += len + 1;
    }
    return 0;
  });
}

int XPRS_CC XPRSchgcoltype(XPRSprob prob, int ncols, const int colind[], const char coltype[]) {
  return callProblem("XPRSchgcoltype", prob, Digest()("ncols", ncols), [&](Problem& p) {
    ModelRecord& m = modelToChange(p);
    if (!checkEntries("ncols", ncols, {{colind, "colind"}, {coltype, "coltype"}})) return 0;
    for (int i = 0; i < ncols; ++i) {
      checkColumn(m, colind[i], "colind", i);
      const char t = coltype[i];
      // Only C, I, B, S, R and P are accepted.
      if (t != 'C' && t != 'I' && t != 'B' && t != 'S' && t != 'R' && t != 'P') {
        fail("invalid column type '", t, "' in coltype[", i, "]");
      }
    }
    for (int i = 0; i < ncols; ++i) {
      const auto j = static_cast<std::size_t>(colind[i]);
      const char t = coltype[i];
      m.colType[j] = t;
      // B overwrites the column's bounds with 0 and 1.
      if (t == 'B') {
        m.colLb[j] = 0.0;
        m.colUb[j] = 1.0;
      }
      // limitsOf allocates colLimit the first time any column needs a limit.
      if (t == 'S' || t == 'R' || t == 'P') limitsOf(m)[j] = 1.0;
    }
    return 0;
  });
}

int XPRS_CC XPRSchgglblimit(XPRSprob prob, int ncols, const int colind[], const double limit[]) {
  return callProblem("XPRSchgglblimit", prob, Digest()("ncols", ncols), [&](Problem& p) {
    ModelRecord& m = modelToChange(p);
    if (!checkEntries("ncols", ncols, {{colind, "colind"}, {limit, "limit"}})) return 0;
    for (int i = 0; i < ncols; ++i) {
      checkColumn(m, colind[i], "colind", i);
      const char t = m.colType[static_cast<std::size_t>(colind[i])];
      // The column must already have type S, R or P, which XPRSchgcoltype sets.
      if (t != 'S' && t != 'R' && t != 'P') {
        fail("column ", colind[i], " of type '", t,
             "' is not semi-continuous, semi-integer or partial integer");
      }
      checkValue(limit[i], "limit", i);
      // A zero limit is accepted; only negative limits are refused.
      if (limit[i] < 0.0) fail("negative limit ", limit[i], " in limit[", i, "]");
    }
    // colLimit is allocated only after every entry has passed.
    std::vector<double>& limits = limitsOf(m);
    for (int i = 0; i < ncols; ++i) limits[static_cast<std::size_t>(colind[i])] = limit[i];
    return 0;
  });
}

int XPRS_CC XPRSchgobj(XPRSprob prob, int ncols, const int colind[], const double objcoef[]) {
  return callProblem("XPRSchgobj", prob, Digest()("ncols", ncols), [&](Problem& p) {
    ModelRecord& m = modelToChange(p);
    // Objective 0; column -1 sets its rhs.
    changeObjective(m, m.objectives.front(), ncols, colind, objcoef);
    return 0;
  });
}

int XPRS_CC XPRSchgobjn(XPRSprob prob, int objidx, int ncols, const int colind[],
                        const double objcoef[]) {
  return callProblem("XPRSchgobjn", prob, Digest()("objidx", objidx)("ncols", ncols),
                     [&](Problem& p) {
                       ModelRecord& m = modelToChange(p);
                       if (objidx < 0) fail("invalid objective index ", objidx);
                       // Checked before objectives below objidx are created, so that a refused
                       // call changes nothing.
                       const bool any = checkObjectiveEntries(m, ncols, colind, objcoef);
                       // May create the missing objectives below objidx, each with zero
                       // coefficients.
                       ObjectiveRecord& obj = objectiveAt(m, objidx);
                       if (any) applyObjectiveEntries(obj, ncols, colind, objcoef);
                       return 0;
                     });
}

int XPRS_CC XPRSaddobj(XPRSprob prob, int ncols, const int colind[], const double objcoef[],
                       int priority, double weight) {
  Digest d;
  d("ncols", ncols)("priority", priority)("weight", weight);
  return callProblem("XPRSaddobj", prob, d, [&](Problem& p) {
    ModelRecord& m = modelToChange(p);
    // The weight must pass the same finite-coefficient check as an objective coefficient.
    checkCoefficient(weight, "weight", 0);
    ObjectiveRecord obj;
    // The objective is built aside and appended only after changeObjective has checked every
    // entry, so a refused call adds no objective.
    obj.coef.assign(static_cast<std::size_t>(m.cols()), 0.0);
    changeObjective(m, obj, ncols, colind, objcoef);
    obj.intControls[XPRS_OBJECTIVE_PRIORITY] = priority;
    obj.dblControls[XPRS_OBJECTIVE_WEIGHT] = weight;
    m.objectives.push_back(std::move(obj));
    return 0;
  });
}

int XPRS_CC XPRSchgobjsense(XPRSprob prob, int objsense) {
  return callProblem("XPRSchgobjsense", prob, Digest()("objsense", objsense), [&](Problem& p) {
    checkNotSolving(p);
    // Only the two sense constants are accepted.
    if (objsense != XPRS_OBJ_MINIMIZE && objsense != XPRS_OBJ_MAXIMIZE) {
      fail("invalid objective sense ", objsense, " (1 or -1)");
    }
    p.target().rec.model.sense = objsense;
    return 0;
  });
}

int XPRS_CC XPRSchgbounds(XPRSprob prob, int nbounds, const int colind[], const char bndtype[],
                          const double bndval[]) {
  return callProblem("XPRSchgbounds", prob, Digest()("nbounds", nbounds), [&](Problem& p) {
    ModelRecord& m = modelToChange(p);
    if (!checkEntries("nbounds", nbounds,
                      {{colind, "colind"}, {bndtype, "bndtype"}, {bndval, "bndval"}})) {
      return 0;
    }
    for (int i = 0; i < nbounds; ++i) {
      checkColumn(m, colind[i], "colind", i);
      if (bndtype[i] != 'U' && bndtype[i] != 'L' && bndtype[i] != 'B') {
        fail("invalid bound type '", bndtype[i], "' in bndtype[", i, "]");
      }
      checkValue(bndval[i], "bndval", i);
    }
    for (int i = 0; i < nbounds; ++i) {
      const auto j = static_cast<std::size_t>(colind[i]);
      // B sets both bounds, U sets only the upper one and L only the lower one. A later entry for
      // the same column overrides an earlier one.
      if (bndtype[i] != 'U') m.colLb[j] = bndval[i];
      if (bndtype[i] != 'L') m.colUb[j] = bndval[i];
    }
    return 0;
  });
}

int XPRS_CC XPRSgetrowtype(XPRSprob prob, char rowtype[], int first, int last) {
  return callProblem("XPRSgetrowtype", prob, Digest()("first", first)("last", last),
                     [&](Problem& p) {
                       const ModelRecord& m = p.target().rec.model;
                       checkRange(first, last, m.rows(), "rows");
                       checkPointer(rowtype, "rowtype");
                       // Copies last - first + 1 characters with no terminator. Example: first 2
                       // and last 4 copy 3 types.
                       std::copy(m.rowType.begin() + first, m.rowType.begin() + last + 1, rowtype);
                       return 0;
                     });
}

}  // extern "C"
