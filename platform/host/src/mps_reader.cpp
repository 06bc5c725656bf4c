#include "mps_reader.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model_text.hpp"

namespace qelhost {
namespace {

constexpr double kInf = vopRec::kInfinity;

// The sections in the order a file must give them.
// kQuadraticName: the NAME line of a quadratic objective given after ENDATA, as a second block
// "NAME ... QUADOBJ ... ENDATA" (so some files carry it).
enum class Section {
  kNone,
  kName,
  kObjsense,
  kRows,
  kColumns,
  kRhs,
  kRanges,
  kBounds,
  kSos,
  kQuadraticName,
  kQuadratic,
  kEnd
};

struct RowEntry {
  std::string_view name;
  char type = 'N';
  int index = -1;  // in the record's rows; -1 for the objective and free rows
  bool objective = false;
  int lastColumn = -1;  // the last column with a coefficient here
  std::optional<double> rhs;
  std::optional<double> range;
};

// What the reader keeps beside a column of the record.
struct ColumnFlags {
  bool integer = false;
  bool semi = false;
  bool bounded = false;       // named on a BOUNDS line
  std::uint32_t lastSet = 0;  // the number of the last set it is in, from 1
};

// The set of RHS, RANGES or BOUNDS that is read (the first named), and the others, which are not.
struct SetChoice {
  std::optional<std::string_view> first;
  std::vector<std::string_view> ignored;
  std::size_t line = 0;  // where the first line of another set stands
};

// A fixed-format data line's six fields, without their blanks: columns 2-3, 5-12, 15-22, 25-36,
// 40-47 and 50-61 (from 1). Nothing when a character stands outside them.
std::optional<std::array<std::string_view, 6>> fixedFields(std::string_view line) {
  constexpr std::array<std::pair<std::size_t, std::size_t>, 6> kFields = {
      {{1, 3}, {4, 12}, {14, 22}, {24, 36}, {39, 47}, {49, 61}}};
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  std::size_t end = line.size();
  while (end > 0 && blank(line[end - 1])) --end;
  if (end > kFields.back().second || line.find('\t') != std::string_view::npos) return std::nullopt;
  std::array<std::string_view, 6> fields;
  std::size_t at = 0;
  for (std::size_t k = 0; k < kFields.size(); ++k) {
    const auto [from, to] = kFields[k];
    for (; at < std::min(from, end); ++at) {
      if (!blank(line[at])) return std::nullopt;
    }
    if (at >= end) break;
    std::string_view field = line.substr(from, std::min(to, end) - from);
    while (!field.empty() && blank(field.front())) field.remove_prefix(1);
    while (!field.empty() && blank(field.back())) field.remove_suffix(1);
    fields[k] = field;
    at = to;
  }
  return fields;
}

// Raised when a data line does not read as free format, so that it is read again by columns.
struct NotFree {
  std::string what;
};

class MpsReader {
 public:
  MpsReader(std::string_view text, const std::string& file, std::vector<std::string>* notes)
      : text_(text, file), notes_(notes) {}

  vopRec read() {
    ModelText::Cursor cursor;
    std::string_view line;
    while (text_.nextLine(cursor, line)) {
      line_ = cursor.number;
      if (line.empty() || line.front() == '*') continue;
      const Words words(line);
      if (words.empty()) continue;
      const bool isHeader = line.front() != ' ' && line.front() != '\t';
      if (section_ == Section::kEnd) {
        // A quadratic objective may follow in a block of its own; anything else is not read.
        if (words[0] != "NAME" || !isHeader || quadraticBlock_ || quadraticSection_) {
          ignoredFrom_ = line_;
          break;
        }
        quadraticBlock_ = true;
        blockLine_ = line_;
        section_ = Section::kQuadraticName;
        continue;
      }
      if (section_ == Section::kQuadraticName && isHeader && words[0] != "QUADOBJ" &&
          words[0] != "QMATRIX") {
        ignoredFrom_ = blockLine_;
        section_ = Section::kEnd;
        break;
      }
      if (isHeader) {
        header(words);
      } else {
        data(line, words);
      }
    }
    if (section_ == Section::kColumns) settleColumns();
    if (section_ == Section::kNone) text_.failWithoutModel();
    if (section_ != Section::kEnd) {
      line_ = 0;
      fail("the file ends before ENDATA");
    }
    noteSets("RHS", rhsSet_);
    noteSets("RANGES", rangeSet_);
    noteSets("BOUNDS", boundSet_);
    if (ignoredFrom_ != 0) note(ignoredFrom_, "what follows ENDATA is not read");
    return record();
  }

 private:
  [[noreturn]] void fail(const std::string& what) const { text_.fail(line_, what); }

  // A fault that may come from reading a fixed-format line as free format: the line is read
  // again by columns when it can be (see data()).
  [[noreturn]] void misfit(const std::string& what) const {
    if (!fixed_) throw NotFree{what};
    fail(what);
  }

  void note(std::size_t line, const std::string& what) const {
    if (notes_ != nullptr) notes_->push_back(text_.note(line, what));
  }

  void noteSets(const char* section, const SetChoice& sets) const {
    if (sets.ignored.empty()) return;
    std::string names;
    for (const std::string_view name : sets.ignored) {
      names += (names.empty() ? "" : ", ") + quoted(name);
    }
    note(sets.line, std::string("the ") + section + " sets after the first, " +
                        quoted(*sets.first) + ", are not read: " + names);
  }

  std::string_view name(std::string_view text) const {
    text_.checkName(line_, text);
    return text;
  }

  double number(std::string_view text) const { return text_.number(line_, text); }

  // A number where a misread line may put a name.
  double value(std::string_view text) const {
    const std::optional<double> v = parseNumber(text);
    if (!v) misfit(quoted(text) + " is not a number, or out of range");
    return *v;
  }

  // Enters the columns of the COLUMNS section in their index, where a column given twice shows.
  void settleColumns() {
    if (const auto twice = columnIndex_.settle()) {
      text_.fail(text_.lineOf(*twice), "the column " + quoted(*twice) +
                                           " is given twice (its lines must stand together)");
    }
  }

  void enter(Section next, std::string_view word) {
    if (section_ == Section::kColumns) settleColumns();
    if (next <= section_) fail("the section " + quoted(word) + " is out of order or repeated");
    if (section_ == Section::kObjsense && !sense_) fail("OBJSENSE gives no sense");
    section_ = next;
  }

  void header(const Words& words) {
    const std::string_view word = words[0];
    const auto noMore = [&] {
      if (words.size() > 1) fail("unexpected " + quoted(words[1]) + " after " + std::string(word));
    };
    if (word == "NAME") {
      enter(Section::kName, word);
      // The first word names the model; more words (a title, FREE for free form) are not kept.
      if (words.size() > 1) problemName_ = name(words[1]);
    } else if (word == "OBJSENSE") {
      enter(Section::kObjsense, word);
      if (words.size() > 2) fail("unexpected " + quoted(words[2]) + " after OBJSENSE");
      if (words.size() == 2) setSense(words[1]);
    } else if (word == "ROWS") {
      noMore();
      enter(Section::kRows, word);
    } else if (word == "COLUMNS") {
      noMore();
      enter(Section::kColumns, word);
    } else if (word == "RHS") {
      noMore();
      enter(Section::kRhs, word);
    } else if (word == "RANGES") {
      noMore();
      enter(Section::kRanges, word);
    } else if (word == "BOUNDS") {
      noMore();
      enter(Section::kBounds, word);
    } else if (word == "SOS") {
      noMore();
      enter(Section::kSos, word);
    } else if (word == "QUADOBJ" || word == "QMATRIX") {
      noMore();
      enter(Section::kQuadratic, word);
      quadraticSection_ = true;
    } else if (word == "ENDATA") {
      noMore();
      enter(Section::kEnd, word);
    } else if (word == "QSECTION" || word == "QCMATRIX" || word == "CSECTION" ||
               word == "INDICATORS" || word == "OBJNAME" || word == "GENCONS" || word == "PWLOBJ" ||
               word == "BRANCH") {
      fail("the section " + std::string(word) + " is not read");
    } else {
      fail("unknown section " + quoted(word));
    }
  }

  void setSense(std::string_view word) {
    if (sense_) fail("OBJSENSE gives a second sense " + quoted(word));
    const std::string lower = lowerCased(word);
    if (lower == "max" || lower == "maximize") {
      sense_ = true;
    } else if (lower == "min" || lower == "minimize") {
      sense_ = false;
    } else {
      fail("OBJSENSE must be MAX or MIN, not " + quoted(word));
    }
  }

  // The line's fields read by columns, as the words a free-format line of the section would
  // have; nothing when the line does not sit in the columns or the section has no fixed form.
  std::optional<Words> fixedWords(std::string_view line) const {
    const auto fields = fixedFields(line);
    if (!fields) return std::nullopt;
    const auto& f = *fields;
    Words words;
    const auto pairs = [&] {
      words.add(f[2]);
      words.add(f[3]);
      if (!f[4].empty() || !f[5].empty()) {
        words.add(f[4]);
        words.add(f[5]);
      }
    };
    switch (section_) {
      case Section::kRows:
        words.add(f[0]);
        words.add(f[1]);
        break;
      case Section::kColumns:
      case Section::kQuadratic:
        words.add(f[1]);
        pairs();
        break;
      case Section::kRhs:
      case Section::kRanges:
        if (!f[1].empty()) words.add(f[1]);
        pairs();
        break;
      case Section::kBounds:
        words.add(f[0]);
        if (!f[1].empty()) words.add(f[1]);
        words.add(f[2]);
        if (!f[3].empty()) words.add(f[3]);
        break;
      default:
        return std::nullopt;
    }
    return words;
  }

  // Free format, unless a line forces fixed: one that does not read as free format but reads
  // by columns. From there on, every line that sits in the columns is read by them.
  void data(std::string_view line, const Words& words) {
    if (!fixed_) {
      try {
        dispatch(words);
        return;
      } catch (const NotFree& free) {
        const std::optional<Words> fixed = fixedWords(line);
        if (!fixed) fail(free.what);
        fixed_ = true;
        try {
          dispatch(*fixed);
        } catch (const std::runtime_error&) {
          fail(free.what);
        }
        return;
      }
    }
    const bool marker =
        section_ == Section::kColumns && words.size() == 3 && words[1] == "'MARKER'";
    const std::optional<Words> fixed = marker ? std::nullopt : fixedWords(line);
    dispatch(fixed ? *fixed : words);
  }

  void dispatch(const Words& words) {
    switch (section_) {
      case Section::kNone:
      case Section::kName:
      case Section::kQuadraticName:
      case Section::kEnd:
        fail("a data line outside a section");
      case Section::kObjsense:
        if (words.size() != 1) fail("OBJSENSE takes one word");
        setSense(words[0]);
        return;
      case Section::kRows:
        return rowLine(words);
      case Section::kColumns:
        return columnLine(words);
      case Section::kRhs:
      case Section::kRanges:
        return rhsOrRangeLine(words);
      case Section::kBounds:
        return boundLine(words);
      case Section::kSos:
        return setLine(words);
      case Section::kQuadratic:
        return quadraticLine(words);
    }
  }

  void rowLine(const Words& words) {
    if (words.size() != 2) misfit("a ROWS line is a type and a name");
    RowEntry row;
    const std::string type = lowerCased(words[0]);
    if (type != "n" && type != "l" && type != "g" && type != "e") {
      fail("unknown row type " + quoted(words[0]));
    }
    row.type = static_cast<char>(type[0] - 'a' + 'A');
    row.name = name(words[1]);
    if (!rowIndex_.add(row.name).second) fail("the row " + quoted(row.name) + " is given twice");
    if (row.type == 'N') {
      row.objective = objectiveRow_ < 0;
      if (row.objective) objectiveRow_ = static_cast<int>(rows_.size());
    } else {
      row.index = rowCount_++;
    }
    rows_.push_back(row);
  }

  // The row named in the pair `pair` (0 or 1) of a COLUMNS line. Files mostly name the same
  // rows in the same place on line after line (the objective first, say), so the last row found
  // there is tried before the table.
  RowEntry& rowNamed(std::string_view text, std::size_t pair) {
    auto& [lastName, lastRow] = lastRows_[pair];
    if (lastRow >= 0 && text == lastName) return rows_[static_cast<std::size_t>(lastRow)];
    const int at = rowIndex_.find(text);
    if (at < 0) misfit("unknown row " + quoted(text));
    lastName = text;
    lastRow = at;
    return rows_[static_cast<std::size_t>(at)];
  }

  int columnNamed(std::string_view text) const {
    const int at = columnIndex_.find(text);
    if (at < 0) misfit("unknown column " + quoted(text));
    return at;
  }

  void columnLine(const Words& words) {
    if (words.size() == 3 && words[1] == "'MARKER'") {
      if (words[2] == "'INTORG'") {
        if (inIntegers_) fail("a second 'INTORG' marker before 'INTEND'");
        inIntegers_ = true;
      } else if (words[2] == "'INTEND'") {
        if (!inIntegers_) fail("an 'INTEND' marker without 'INTORG'");
        inIntegers_ = false;
      } else {
        fail("unknown marker " + quoted(words[2]));
      }
      return;
    }
    if (words.size() != 3 && words.size() != 5) {
      misfit("a COLUMNS line is a column and one or two pairs of row and value");
    }
    const std::size_t pairs = words.size() / 2;
    std::array<RowEntry*, 2> rows{};
    std::array<double, 2> values{};
    for (std::size_t p = 0; p < pairs; ++p) {
      rows[p] = &rowNamed(words[2 * p + 1], p);
      values[p] = value(words[2 * p + 2]);
    }
    if (columns_.empty() || words[0] != lastColumn_) {
      const std::string_view column = name(words[0]);
      columnIndex_.addLater(column);
      lastColumn_ = column;
      vopRec::Column& entry = columns_.emplace_back();
      entry.name = std::string(column);
      if (inIntegers_) entry.upper = 1.0;
      flags_.push_back({inIntegers_, false, false, 0});
    }
    const int j = static_cast<int>(columns_.size()) - 1;
    for (std::size_t p = 0; p < pairs; ++p) {
      RowEntry& row = *rows[p];
      if (row.lastColumn == j) {
        fail("a second coefficient for row " + quoted(row.name) + " in column " + quoted(words[0]));
      }
      row.lastColumn = j;
      if (values[p] == 0.0) continue;
      if (row.objective) {
        objectiveTerms_.push_back({j, values[p]});
      } else if (row.index >= 0) {
        entries_.push_back({row.index, j, values[p]});
      }
    }
  }

  // Whether a line of RHS, RANGES or BOUNDS belongs to the set that is read: the section's
  // first (see readSet), or none. A set that is not is listed for the note.
  bool inFirstSet(SetChoice& sets, std::string_view set) const {
    if (!sets.first || set.empty() || sets.first->empty() || *sets.first == set) return true;
    if (std::find(sets.ignored.begin(), sets.ignored.end(), set) == sets.ignored.end()) {
      if (sets.ignored.empty()) sets.line = line_;
      sets.ignored.push_back(set);
    }
    return false;
  }

  // The set of a line that was read: the first set of the section, when it is the first line.
  static void readSet(SetChoice& sets, std::string_view set) {
    if (!sets.first) sets.first = set;
  }

  void rhsOrRangeLine(const Words& words) {
    const bool rhs = section_ == Section::kRhs;
    if (words.size() < 2 || words.size() > 5) {
      misfit(std::string("a ") + (rhs ? "RHS" : "RANGES") +
             " line is an optional set name and one or two pairs of row and value");
    }
    const std::size_t first = words.size() % 2;
    SetChoice& sets = rhs ? rhsSet_ : rangeSet_;
    const std::string_view set = first == 1 ? words[0] : std::string_view();
    if (!inFirstSet(sets, set)) return;
    std::array<RowEntry*, 2> rows{};
    std::array<double, 2> values{};
    std::size_t pairs = 0;
    for (std::size_t k = first; k + 1 < words.size(); k += 2, ++pairs) {
      rows[pairs] = &rowNamed(words[k], pairs);
      values[pairs] = value(words[k + 1]);
    }
    readSet(sets, set);
    for (std::size_t p = 0; p < pairs; ++p) {
      RowEntry& row = *rows[p];
      std::optional<double>& slot = rhs ? row.rhs : row.range;
      if (slot)
        fail(std::string("a second ") + (rhs ? "right-hand side" : "range") + " for row " +
             quoted(row.name));
      if (!rhs && row.type == 'N') fail("a range on the N row " + quoted(row.name));
      slot = values[p];
    }
  }

  void boundLine(const Words& words) {
    const std::string_view type = words[0];
    const bool valued =
        type == "UP" || type == "LO" || type == "FX" || type == "LI" || type == "UI";
    const bool bare = type == "FR" || type == "MI" || type == "PL" || type == "BV";
    const bool semi = type == "SC" || type == "SI";
    if (!valued && !bare && !semi) fail("unknown bound type " + quoted(words[0]));
    const std::size_t n = words.size();
    // Writers put a value after the types that take none (CoinUtils' "-1e+30" after MI); a
    // third word is that value when it is a number that names no column.
    const bool hasValue =
        valued || n == 4 ||
        (n == 3 && parseNumber(words[2]).has_value() && !columnIndex_.contains(words[2]));
    const std::size_t columnAt = hasValue ? n - 2 : n - 1;
    if (n < 2 || n > 4 || columnAt < 1 || columnAt > 2 || (valued && n < 3)) {
      misfit("a BOUNDS line is a type, an optional set name, a column and a value for " +
             std::string(type));
    }
    const std::string_view set = columnAt == 2 ? words[1] : std::string_view();
    if (!inFirstSet(boundSet_, set)) return;
    const auto j = static_cast<std::size_t>(columnNamed(words[columnAt]));
    const double bound = hasValue ? value(words[n - 1]) : 0.0;
    readSet(boundSet_, set);
    ColumnFlags& flags = flags_[j];
    vopRec::Column& c = columns_[j];
    if (flags.integer && !flags.bounded) c.upper = kInf;
    flags.bounded = true;
    double& lower = c.lower;
    double& upper = c.upper;
    if (type == "UP" || type == "UI") {
      if (type == "UP" && bound < 0.0 && lower == 0.0) lower = -kInf;
      upper = bound;
    } else if (type == "LO" || type == "LI") {
      lower = bound;
    } else if (type == "FX") {
      lower = upper = bound;
    } else if (type == "FR") {
      lower = -kInf;
      upper = kInf;
    } else if (type == "MI") {
      lower = -kInf;
    } else if (type == "PL") {
      upper = kInf;
    } else if (type == "BV") {
      lower = 0.0;
      upper = 1.0;
    } else {
      flags.semi = true;
      upper = bound == 0.0 ? kInf : bound;
    }
    if (type == "LI" || type == "UI" || type == "BV" || type == "SI") flags.integer = true;
  }

  void setLine(const Words& words) {
    if ((words[0] == "S1" || words[0] == "S2") && words.size() >= 2 && !parseNumber(words[1])) {
      std::size_t k = words[1] == "SOS" && words.size() > 2 ? 2 : 1;
      vopRec::Set set;
      set.type = words[0] == "S1" ? 1 : 2;
      set.name = "sos" + std::to_string(sets_.size() + 1);
      static_cast<void>(name(words[k++]));
      if (k < words.size()) static_cast<void>(number(words[k++]));
      if (k < words.size()) fail("unexpected " + quoted(words[k]) + " after the set's name");
      closeSet();
      sets_.push_back(std::move(set));
      return;
    }
    if (sets_.empty()) fail("a set member before the first set header (S1 or S2)");
    if (words.size() > 2) fail("a set member is a column and an optional weight");
    vopRec::Set& set = sets_.back();
    const int j = columnNamed(words[0]);
    ColumnFlags& flags = flags_[static_cast<std::size_t>(j)];
    if (flags.lastSet == sets_.size()) {
      fail("the column " + quoted(words[0]) + " is in the set twice");
    }
    flags.lastSet = static_cast<std::uint32_t>(sets_.size());
    set.weights.push_back(words.size() == 2 ? number(words[1])
                                            : static_cast<double>(set.columns.size()));
    set.columns.push_back(j);
  }

  void closeSet() const {
    if (!sets_.empty() && sets_.back().columns.empty()) fail("the set before has no columns");
  }

  // A column and one or two pairs of column and value, as a COLUMNS line.
  void quadraticLine(const Words& words) {
    if (words.size() != 3 && words.size() != 5) {
      misfit("a quadratic objective line is a column and one or two pairs of column and value");
    }
    const int i = columnNamed(words[0]);
    const std::size_t pairs = words.size() / 2;
    std::array<int, 2> columns{};
    std::array<double, 2> values{};
    for (std::size_t p = 0; p < pairs; ++p) {
      columns[p] = columnNamed(words[2 * p + 1]);
      values[p] = value(words[2 * p + 2]);
    }
    for (std::size_t p = 0; p < pairs; ++p) {
      const int j = columns[p];
      const auto [at, added] =
          quadratic_.emplace(std::pair{std::min(i, j), std::max(i, j)}, values[p]);
      if (!added && at->second != values[p]) {
        fail("the quadratic objective gives two values for columns " + quoted(words[0]) + " and " +
             quoted(words[2 * p + 1]));
      }
    }
  }

  vopRec record() {
    line_ = 0;
    closeSet();
    vopRec m;
    m.name = std::string(problemName_);
    for (std::size_t j = 0; j < columns_.size(); ++j) {
      vopRec::Column& column = columns_[j];
      const ColumnFlags& flags = flags_[j];
      column.lower = boundValue(column.lower);
      column.upper = boundValue(column.upper);
      checkBounds("column", column.name, column.lower, column.upper);
      if (flags.semi) {
        column.type =
            flags.integer ? vopRec::ColumnType::kSemiInteger : vopRec::ColumnType::kSemiContinuous;
      } else if (flags.integer) {
        column.type = vopRec::ColumnType::kInteger;
      }
    }
    m.columns = std::move(columns_);
    m.columns.shrink_to_fit();  // the record lasts through the solve
    m.rows.resize(static_cast<std::size_t>(rowCount_));
    distributeEntries(m.rows);
    vopRec::Objective objective;
    for (const RowEntry& entry : rows_) {
      if (entry.objective) {
        objective.name = std::string(entry.name);
        objective.constant = -entry.rhs.value_or(0.0);
      }
      if (entry.index < 0) continue;
      vopRec::Row& row = m.rows[static_cast<std::size_t>(entry.index)];
      row.name = std::string(entry.name);
      const double rhs = entry.rhs.value_or(0.0);
      const double range = entry.range.value_or(0.0);
      if (entry.type == 'L') {
        row.upper = rhs;
        if (entry.range) row.lower = rhs - std::abs(range);
      } else if (entry.type == 'G') {
        row.lower = rhs;
        if (entry.range) row.upper = rhs + std::abs(range);
      } else {
        row.lower = range < 0.0 ? rhs + range : rhs;
        row.upper = range > 0.0 ? rhs + range : rhs;
      }
      row.lower = boundValue(row.lower);
      row.upper = boundValue(row.upper);
      checkBounds("row", row.name, row.lower, row.upper);
    }
    objective.maximize = sense_.value_or(false);
    objective.terms = std::move(objectiveTerms_);
    objective.terms.shrink_to_fit();
    for (const auto& [pair, value] : quadratic_) {
      objective.quadratic.push_back(
          {pair.first, pair.second, pair.first == pair.second ? value / 2 : value});
    }
    m.objectives.push_back(std::move(objective));
    for (vopRec::Set& set : sets_) orderByWeight(set);
    m.sets = std::move(sets_);
    return m;
  }

  // Hands the coefficients to their rows, each row's in the order of the file, in arrays of
  // their size: the record lasts through the solve. Gathered in one array as the columns are
  // read, they cost no growth of a row's array at a time.
  void distributeEntries(std::vector<vopRec::Row>& rows) {
    std::vector<std::size_t> counts(rows.size(), 0);
    for (const Entry& e : entries_) ++counts[static_cast<std::size_t>(e.row)];
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i].terms.reserve(counts[i]);
    for (const Entry& e : entries_) {
      rows[static_cast<std::size_t>(e.row)].terms.push_back({e.column, e.value});
    }
    entries_ = std::vector<Entry>();  // {} would keep the memory
  }

  void checkBounds(const char* kind, const std::string& what, double lower, double upper) const {
    if (lower == kInf) {
      fail("the " + std::string(kind) + " " + quoted(what) + " has a lower bound of +infinity");
    }
    if (upper == -kInf) {
      fail("the " + std::string(kind) + " " + quoted(what) + " has an upper bound of -infinity");
    }
  }

  ModelText text_;
  std::size_t line_ = 0;
  Section section_ = Section::kNone;
  std::string_view problemName_;
  std::optional<bool> sense_;  // true to maximise
  std::vector<std::string>* notes_;
  bool fixed_ = false;  // a line forced fixed format
  std::vector<RowEntry> rows_;
  NameIndex rowIndex_;
  // The last row found in each pair of a line, -1 for none (see rowNamed).
  std::array<std::pair<std::string_view, int>, 2> lastRows_{{{{}, -1}, {{}, -1}}};
  int objectiveRow_ = -1;
  int rowCount_ = 0;
  // The coefficients of the rows that are not the objective, in the order of the file.
  struct Entry {
    int row;
    int column;
    double value;
  };
  std::vector<Entry> entries_;
  std::vector<vopRec::Term> objectiveTerms_;
  std::vector<vopRec::Column> columns_;
  std::vector<ColumnFlags> flags_;
  std::string_view lastColumn_;
  NameIndex columnIndex_;
  bool inIntegers_ = false;  // between 'INTORG' and 'INTEND'; COLUMNS ending closes it
  bool quadraticSection_ = false;
  bool quadraticBlock_ = false;
  std::size_t blockLine_ = 0;    // the NAME line of a block after ENDATA
  std::size_t ignoredFrom_ = 0;  // the first line after ENDATA not read, or 0
  SetChoice rhsSet_;
  SetChoice rangeSet_;
  SetChoice boundSet_;
  std::vector<vopRec::Set> sets_;
  std::map<std::pair<int, int>, double> quadratic_;
};

}  // namespace

vopRec readMps(std::string_view text, const std::string& file, std::vector<std::string>* notes) {
  return MpsReader(text, file, notes).read();
}

}  // namespace qelhost
