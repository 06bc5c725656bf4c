/*
 * Answers typed reads of a problem's controls and attributes. A control's type comes from the
 * default table first, then from id ranges, then from the explicit id lists. Its value comes from
 * the record's own maps, then from the table default, then from zero or an empty string. Objective
 * controls are read from an objective record: the weight defaults to 1, and the rhs sits on the
 * record itself. Attribute reads check the problem's view first, then overrides on the target
 * problem, and only then compute a value from the model and the last run's record.
 */
#include "controls.hpp"

#include <algorithm>
#include <array>

namespace xprs::standin {

namespace {

// One row of the default table. The type says which of value and text matters: Str rows keep value
// at 0, and numeric rows keep text null.
struct ControlDefault {
  int id;
  ControlType type;
  double value;      // integer and double defaults
  const char* text;  // text defaults
};

// Defaults of the documented controls the plug-in reads or changes.
constexpr std::array kControls{
    ControlDefault{XPRS_LPITERLIMIT, ControlType::Int, 2147483647, nullptr},
    ControlDefault{XPRS_LPLOG, ControlType::Int, 100, nullptr},
    ControlDefault{XPRS_SCALING, ControlType::Int, 163, nullptr},
    ControlDefault{XPRS_PRESOLVE, ControlType::Int, 1, nullptr},
    ControlDefault{XPRS_MAXNODE, ControlType::Int, 2147483647, nullptr},
    ControlDefault{XPRS_MAXTIME, ControlType::Int, 0, nullptr},
    ControlDefault{XPRS_MAXMIPSOL, ControlType::Int, 0, nullptr},
    ControlDefault{XPRS_DEFAULTALG, ControlType::Int, 1, nullptr},
    ControlDefault{XPRS_MIPLOG, ControlType::Int, -100, nullptr},
    ControlDefault{XPRS_OUTPUTLOG, ControlType::Int, 1, nullptr},
    ControlDefault{XPRS_CROSSOVER, ControlType::Int, -1, nullptr},
    ControlDefault{XPRS_BARITERLIMIT, ControlType::Int, 500, nullptr},
    ControlDefault{XPRS_BAROUTPUT, ControlType::Int, 1, nullptr},
    ControlDefault{XPRS_BARTHREADS, ControlType::Int, -1, nullptr},
    ControlDefault{XPRS_MPSNAMELENGTH, ControlType::Int, 64, nullptr},
    ControlDefault{XPRS_PRESOLVEOPS, ControlType::Int, 511, nullptr},
    ControlDefault{XPRS_MIPPRESOLVE, ControlType::Int, -1, nullptr},
    ControlDefault{XPRS_MIPTHREADS, ControlType::Int, -1, nullptr},
    ControlDefault{XPRS_SYMMETRY, ControlType::Int, 1, nullptr},
    ControlDefault{XPRS_CUTSTRATEGY, ControlType::Int, -1, nullptr},
    ControlDefault{XPRS_DETERMINISTIC, ControlType::Int, 1, nullptr},
    ControlDefault{XPRS_THREADS, ControlType::Int, -1, nullptr},
    ControlDefault{XPRS_RANDOMSEED, ControlType::Int, 1, nullptr},
    ControlDefault{XPRS_PRECOMPONENTS, ControlType::Int, -1, nullptr},
    ControlDefault{XPRS_TUNERMODE, ControlType::Int, -1, nullptr},
    ControlDefault{XPRS_TUNERMETHOD, ControlType::Int, -1, nullptr},
    ControlDefault{XPRS_TUNERTARGET, ControlType::Int, -1, nullptr},
    ControlDefault{XPRS_TUNERTHREADS, ControlType::Int, -1, nullptr},
    ControlDefault{XPRS_TUNERHISTORY, ControlType::Int, 2, nullptr},
    ControlDefault{XPRS_TUNERPERMUTE, ControlType::Int, 0, nullptr},
    ControlDefault{XPRS_TUNERVERBOSE, ControlType::Int, 0, nullptr},
    ControlDefault{XPRS_TUNEROUTPUT, ControlType::Int, 1, nullptr},
    ControlDefault{XPRS_HEUREMPHASIS, ControlType::Int, -1, nullptr},
    ControlDefault{XPRS_CALLBACKCHECKTIMEDELAY, ControlType::Int, 0, nullptr},
    ControlDefault{XPRS_MULTIOBJOPS, ControlType::Int, 7, nullptr},
    ControlDefault{XPRS_MULTIOBJLOG, ControlType::Int, 0, nullptr},
    ControlDefault{XPRS_FEASTOL, ControlType::Dbl, 1e-6, nullptr},
    ControlDefault{XPRS_OPTIMALITYTOL, ControlType::Dbl, 1e-6, nullptr},
    ControlDefault{XPRS_MIPTOL, ControlType::Dbl, 5e-6, nullptr},
    ControlDefault{XPRS_MIPADDCUTOFF, ControlType::Dbl, -1e-5, nullptr},
    ControlDefault{XPRS_MIPABSCUTOFF, ControlType::Dbl, 1e40, nullptr},
    ControlDefault{XPRS_MIPRELCUTOFF, ControlType::Dbl, 1e-4, nullptr},
    ControlDefault{XPRS_MIPABSSTOP, ControlType::Dbl, 0.0, nullptr},
    ControlDefault{XPRS_MIPRELSTOP, ControlType::Dbl, 1e-4, nullptr},
    ControlDefault{XPRS_TIMELIMIT, ControlType::Dbl, 1e20, nullptr},
    ControlDefault{XPRS_SOLTIMELIMIT, ControlType::Dbl, 1e20, nullptr},
    ControlDefault{XPRS_MAXCUTTIME, ControlType::Dbl, 0.0, nullptr},
    ControlDefault{XPRS_TUNERMAXTIME, ControlType::Dbl, 0.0, nullptr},
    ControlDefault{XPRS_MAXSTALLTIME, ControlType::Dbl, 0.0, nullptr},
    ControlDefault{12364, ControlType::Int, -1, nullptr},  // multistart: maximum solves
    ControlDefault{12417, ControlType::Int, -1, nullptr},  // nonlinear solver choice
    ControlDefault{XPRS_OUTPUTMASK, ControlType::Str, 0, ""},
    ControlDefault{XPRS_TUNERMETHODFILE, ControlType::Str, 0, ""},
    ControlDefault{XPRS_TUNEROUTPUTPATH, ControlType::Str, 0, "tuneroutput"},
    ControlDefault{XPRS_TUNERSESSIONNAME, ControlType::Str, 0, ""},
    ControlDefault{12474, ControlType::Str, 0, ""},  // nonlinear: iteration fallback operations
};

// The Knitro controls the library accepts (the solver's parameter number plus 100000). Their
// integer and double numbers interleave, so each is listed with its type.
constexpr std::array kKnitroDblControls{101020, 101021, 101022, 101023, 101025, 101026, 101027,
                                        101028, 101030, 101056, 101060, 102004, 102005};
// controlType checks these ids only after every range test has failed. All of them lie above
// 100000, outside those ranges.
constexpr std::array kKnitroIntControls{
    101002, 101003, 101004, 101006, 101007, 101008, 101009, 101013, 101014, 101015, 101017,
    101019, 101038, 101039, 101042, 101043, 101044, 101049, 101050, 101057, 101058, 101059,
    101061, 102001, 102002, 102003, 102010, 102011, 102014, 102015, 102016, 102017, 102018,
    102019, 102021, 102022, 102023, 102026, 102027, 102028, 102029, 103001};

// Linear scan that returns the first row with this id, or null. With a duplicate id, the later row
// would never be reached.
const ControlDefault* findControl(int id) {
  for (const ControlDefault& c : kControls) {
    if (c.id == id) return &c;
  }
  return nullptr;
}

// Maps an attribute id to the kind of read that serves it. attribType is the only lookup into
// kAttribs.
struct AttribEntry {
  int id;
  AttribType type;
};

// An id absent from this table reports AttribType::None. Several listed ids, such as
// XPRS_ACTIVENODES, XPRS_MIPSOLNODE or XPRS_SPAREROWS, have no case in computedInt, so they read
// as 0 unless a view or an override supplies them.
constexpr std::array kAttribs{
    AttribEntry{XPRS_ROWS, AttribType::Int},
    AttribEntry{XPRS_SETS, AttribType::Int},
    AttribEntry{XPRS_SETMEMBERS, AttribType::Int},
    AttribEntry{XPRS_ELEMS, AttribType::Int},
    AttribEntry{XPRS_PRIMALINFEAS, AttribType::Int},
    AttribEntry{XPRS_DUALINFEAS, AttribType::Int},
    AttribEntry{XPRS_SIMPLEXITER, AttribType::Int},
    AttribEntry{XPRS_LPSTATUS, AttribType::Int},
    AttribEntry{XPRS_MIPSTATUS, AttribType::Int},
    AttribEntry{XPRS_NODES, AttribType::Int},
    AttribEntry{XPRS_ACTIVENODES, AttribType::Int},
    AttribEntry{XPRS_MIPSOLNODE, AttribType::Int},
    AttribEntry{XPRS_MIPSOLS, AttribType::Int},
    AttribEntry{XPRS_COLS, AttribType::Int},
    AttribEntry{XPRS_SPAREROWS, AttribType::Int},
    AttribEntry{XPRS_SPARECOLS, AttribType::Int},
    AttribEntry{XPRS_ERRORCODE, AttribType::Int},
    AttribEntry{XPRS_MIPINFEAS, AttribType::Int},
    AttribEntry{XPRS_PRESOLVESTATE, AttribType::Int},
    AttribEntry{XPRS_NAMELENGTH, AttribType::Int},
    AttribEntry{XPRS_QELEMS, AttribType::Int},
    AttribEntry{XPRS_MIPENTS, AttribType::Int},
    AttribEntry{XPRS_ALGORITHM, AttribType::Int},
    AttribEntry{XPRS_SOLSTATUS, AttribType::Int},
    AttribEntry{XPRS_ORIGINALROWS, AttribType::Int},
    AttribEntry{XPRS_MAXPROBNAMELENGTH, AttribType::Int},
    AttribEntry{XPRS_STOPSTATUS, AttribType::Int},
    AttribEntry{XPRS_ORIGINALMIPENTS, AttribType::Int},
    AttribEntry{XPRS_ORIGINALSETS, AttribType::Int},
    AttribEntry{XPRS_ORIGINALCOLS, AttribType::Int},
    AttribEntry{XPRS_QCONSTRAINTS, AttribType::Int},
    AttribEntry{XPRS_CURRENTNODE, AttribType::Int},
    AttribEntry{XPRS_INDICATORS, AttribType::Int},
    AttribEntry{XPRS_OPTIMIZETYPEUSED, AttribType::Int},
    AttribEntry{XPRS_SOLVESTATUS, AttribType::Int},
    AttribEntry{XPRS_OBJECTIVES, AttribType::Int},
    AttribEntry{XPRS_SOLVEDOBJS, AttribType::Int},
    AttribEntry{XPRS_INPUTROWS, AttribType::Int},
    AttribEntry{XPRS_INPUTCOLS, AttribType::Int},
    AttribEntry{XPRS_BARITER, AttribType::Int},
    AttribEntry{XPRS_NLPSTOPSTATUS, AttribType::Int},
    AttribEntry{XPRS_TIME, AttribType::Dbl},
    AttribEntry{XPRS_LPOBJVAL, AttribType::Dbl},
    AttribEntry{XPRS_SUMPRIMALINF, AttribType::Dbl},
    AttribEntry{XPRS_MIPOBJVAL, AttribType::Dbl},
    AttribEntry{XPRS_BESTBOUND, AttribType::Dbl},
    AttribEntry{XPRS_OBJRHS, AttribType::Dbl},
    AttribEntry{XPRS_MIPBESTOBJVAL, AttribType::Dbl},
    AttribEntry{XPRS_OBJSENSE, AttribType::Dbl},
    AttribEntry{XPRS_MAXABSPRIMALINFEAS, AttribType::Dbl},
    AttribEntry{XPRS_MAXMIPINFEAS, AttribType::Dbl},
    AttribEntry{XPRS_OBJVAL, AttribType::Dbl},
    AttribEntry{XPRS_BARPRIMALOBJ, AttribType::Dbl},
    AttribEntry{XPRS_BARDUALOBJ, AttribType::Dbl},
};

// Length of the longest row, column, set or objective name, rounded up to 8-character words. A
// longest name of 17 characters gives (17 + 7) / 8 = 3; with no names at all it gives 0.
int nameLengthWords(const ModelRecord& m) {
  std::size_t longest = 0;
  // Taking each list's address makes the initializer list hold pointers rather than copies of the
  // four vectors.
  for (const auto* names : {&m.rowNames, &m.colNames, &m.setNames, &m.objNames}) {
    for (std::size_t i = 0; i < names->size(); ++i) longest = std::max(longest, (*names)[i].size());
  }
  return static_cast<int>((longest + 7) / 8);
}

// Derives integer attributes from the model and the last run's record. An id without a case gives
// 0.
int computedInt(Problem& problem, int id) {
  const ProblemRecord& rec = problem.rec;
  const ModelRecord& m = rec.model;
  const RunRecord& run = rec.run;
  switch (id) {
    // The original and input variants return the same current count as XPRS_ROWS. The same holds
    // for columns and sets below.
    case XPRS_ROWS:
    case XPRS_ORIGINALROWS:
    case XPRS_INPUTROWS:
      return m.rows();
    case XPRS_COLS:
    case XPRS_ORIGINALCOLS:
    case XPRS_INPUTCOLS:
      return m.cols();
    case XPRS_SETS:
    case XPRS_ORIGINALSETS:
      return m.sets();
    case XPRS_SETMEMBERS:
      return static_cast<int>(m.setCol.size());
    case XPRS_ELEMS:
      return static_cast<int>(m.elems());
    // Counts infeasible columns and rows together: 2 columns and 3 rows give 5.
    case XPRS_PRIMALINFEAS:
      return static_cast<int>(rec.results.primalInfeasCols.size() +
                              rec.results.primalInfeasRows.size());
    case XPRS_DUALINFEAS:
      return static_cast<int>(rec.results.dualInfeasCols.size() +
                              rec.results.dualInfeasRows.size());
    case XPRS_SIMPLEXITER:
      return run.iterations;
    case XPRS_LPSTATUS:
      return run.lpStatus;
    case XPRS_MIPSTATUS:
      return run.mipStatus;
    case XPRS_NODES:
      return run.nodes;
    case XPRS_MIPSOLS:
      return run.mipSols;
    case XPRS_ERRORCODE:
      return problem.lastErrorCode;
    case XPRS_NAMELENGTH:
      return nameLengthWords(m);
    case XPRS_QELEMS:
      return static_cast<int>(m.objQ.size());
    case XPRS_MIPENTS:
    case XPRS_ORIGINALMIPENTS:
      // Every column whose type is not 'C' counts as an entity, whatever its other type letter is.
      return static_cast<int>(
          std::count_if(m.colType.begin(), m.colType.end(), [](char t) { return t != 'C'; }));
    case XPRS_ALGORITHM:
      return run.algorithm;
    case XPRS_SOLSTATUS:
      return run.solStatus;
    case XPRS_MAXPROBNAMELENGTH:
      // A fixed value, not derived from the model.
      return 1024;
    case XPRS_STOPSTATUS:
      return run.stopStatus;
    // Counts distinct rows that carry quadratic terms. qRow holds one row index per term, so {4,
    // 2, 4} sorts to {2, 4, 4} and gives 2.
    case XPRS_QCONSTRAINTS: {
      // Copied because m is const, and sorting in place would reorder the model's own terms.
      std::vector<int> rows = m.qRow;
      std::sort(rows.begin(), rows.end());
      return static_cast<int>(std::unique(rows.begin(), rows.end()) - rows.begin());
    }
    case XPRS_INDICATORS:
      // Only nonzero complement entries count; entries of 0 are skipped.
      return static_cast<int>(std::count_if(m.indicatorComplement.begin(),
                                            m.indicatorComplement.end(),
                                            [](int c) { return c != 0; }));
    case XPRS_OPTIMIZETYPEUSED:
      return run.optType;
    case XPRS_SOLVESTATUS:
      return run.solveStatus;
    case XPRS_OBJECTIVES:
      return static_cast<int>(m.objectives.size());
    case XPRS_SOLVEDOBJS:
      return run.solvedObjs;
    case XPRS_NLPSTOPSTATUS:
      return run.nlpStopStatus;
    default:
      return 0;
  }
}

// Double counterpart of computedInt; an id without a case gives 0.0.
double computedDbl(Problem& problem, int id) {
  const ProblemRecord& rec = problem.rec;
  const RunRecord& run = rec.run;
  switch (id) {
    case XPRS_TIME:
      return run.time;
    case XPRS_LPOBJVAL:
      return run.lpObjVal;
    case XPRS_SUMPRIMALINF:
      return run.sumPrimalInf;
    case XPRS_MIPOBJVAL:
    // The current and the best MIP objective both read the same run value.
    case XPRS_MIPBESTOBJVAL:
      return run.mipObjVal;
    case XPRS_BESTBOUND:
      return run.bestBound;
    case XPRS_OBJRHS:
      // Assumes the model holds at least one objective, since it reads the first one's rhs.
      return rec.model.objectives.front().rhs;
    case XPRS_OBJSENSE:
      return rec.model.sense;
    case XPRS_OBJVAL:
      return run.objVal;
    default:
      return 0.0;
  }
}

}  // namespace

// Resolves a type in a fixed order: the table, then the ranges, then the id lists, then None for
// ids below 6000 or from 20000 to 20999, and Any for everything else. Table entries win over their
// range. For example, 7500 gives Dbl, and 12450 falls through every test to Any.
ControlType controlType(int id) {
  if (const ControlDefault* c = findControl(id)) return c->type;
  // Ids 6200 to 6699 take no value, although they sit next to the string range.
  if (id >= 6200 && id < 6700) return ControlType::None;  // pool and enumerator ids
  if (id >= 6000 && id < 6200) return ControlType::Str;
  if (id >= 7000 && id < 8000) return ControlType::Dbl;
  if (id >= 8000 && id < 9000) return ControlType::Int;
  // The nonlinear layer numbers its double controls from 12100 and its integer ones from 12300.
  if (id >= 12100 && id < 12300) return ControlType::Dbl;
  if (id >= 12300 && id < 12450) return ControlType::Int;
  auto listed = [id](const auto& ids) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
  };
  if (listed(kKnitroDblControls)) return ControlType::Dbl;
  if (listed(kKnitroIntControls)) return ControlType::Int;
  // Unlisted ids such as 5000 are refused as None, while ids such as 9500 or 15000 come back as
  // Any.
  if (id < 6000 || (id >= 20000 && id < 21000)) return ControlType::None;
  return ControlType::Any;
}

// Returns the value set on the record, else the table default truncated to int, else 0. The
// table's type is not checked, so a Dbl default of 1e-6 would read as 0. XPRS_LPITERLIMIT's
// 2147483647 converts back exactly.
int intControl(const ProblemRecord& rec, int id) {
  if (auto it = rec.intControls.find(id); it != rec.intControls.end()) return it->second;
  const ControlDefault* c = findControl(id);
  return c ? static_cast<int>(c->value) : 0;
}

// Same lookup order as intControl. Integer defaults come back as doubles, such as 100 for
// XPRS_LPLOG; unknown ids give 0.0.
double dblControl(const ProblemRecord& rec, int id) {
  if (auto it = rec.dblControls.find(id); it != rec.dblControls.end()) return it->second;
  const ControlDefault* c = findControl(id);
  return c ? c->value : 0.0;
}

// Falls back to the table text. Numeric rows carry null text, so they and unknown ids give an
// empty string.
std::string strControl(const ProblemRecord& rec, int id) {
  if (auto it = rec.strControls.find(id); it != rec.strControls.end()) return it->second;
  const ControlDefault* c = findControl(id);
  // The null check is needed because a std::string cannot be built from a null pointer.
  return c && c->text ? c->text : "";
}

// Names carry their article so they fit inside a message sentence. None and Any both give "no".
const char* typeName(ControlType type) {
  switch (type) {
    case ControlType::Int:
      return "an integer";
    case ControlType::Dbl:
      return "a double";
    case ControlType::Str:
      return "a string";
    default:
      return "no";
  }
}

// Only these five ids are objective controls; every other id gives None.
ControlType objControlType(int id) {
  switch (id) {
    case XPRS_OBJECTIVE_PRIORITY:
      return ControlType::Int;
    case XPRS_OBJECTIVE_WEIGHT:
    case XPRS_OBJECTIVE_ABSTOL:
    case XPRS_OBJECTIVE_RELTOL:
    case XPRS_OBJECTIVE_RHS:
      return ControlType::Dbl;
    default:
      return ControlType::None;
  }
}

// Any unset integer objective control, the priority included, reads 0.
int objIntControl(const ObjectiveRecord& obj, int id) {
  auto it = obj.intControls.find(id);
  return it == obj.intControls.end() ? 0 : it->second;
}

// The rhs lives on the objective itself, not in its map. An unset weight reads 1.0, and any other
// unset control reads 0.0.
double objDblControl(const ObjectiveRecord& obj, int id) {
  if (id == XPRS_OBJECTIVE_RHS) return obj.rhs;
  if (auto it = obj.dblControls.find(id); it != obj.dblControls.end()) return it->second;
  return id == XPRS_OBJECTIVE_WEIGHT ? 1.0 : 0.0;
}

// Linear scan of kAttribs; an unknown id gives None.
AttribType attribType(int id) {
  for (const AttribEntry& a : kAttribs) {
    if (a.id == id) return a.type;
  }
  return AttribType::None;
}

// Looks in three layers: the problem's own view values when it has a view, then overrides on
// target(), then a value computed from target()'s model and run. A view value shadows both later
// layers.
int intAttrib(Problem& problem, int id) {
  if (problem.view) {
    if (auto it = problem.view->intAttribs.find(id); it != problem.view->intAttribs.end()) {
      return it->second;
    }
  }
  // The overrides and computed values come from the problem that target() returns, which need not
  // be problem itself.
  Problem& t = problem.target();
  if (auto it = t.rec.intAttribOverrides.find(id); it != t.rec.intAttribOverrides.end()) {
    return it->second;
  }
  return computedInt(t, id);
}

// Same three layers as intAttrib, using the double maps and computedDbl.
double dblAttrib(Problem& problem, int id) {
  if (problem.view) {
    if (auto it = problem.view->dblAttribs.find(id); it != problem.view->dblAttribs.end()) {
      return it->second;
    }
  }
  Problem& t = problem.target();
  if (auto it = t.rec.dblAttribOverrides.find(id); it != t.rec.dblAttribOverrides.end()) {
    return it->second;
  }
  return computedDbl(t, id);
}

}  // namespace xprs::standin
