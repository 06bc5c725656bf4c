/*
 * Parses LP-format model text into a vopRec, failing with a line number on the first error. Tokens
 * are cut line by line only as far as the parser looks ahead: token() fills a deque window, peek()
 * looks ahead and next() advances and drops tokens left well behind. read() walks the sections in
 * a fixed order: the sense keyword, the objectives, the rows after Subject To, then Bounds,
 * Generals, Binaries, Semi-continuous and SOS, then End. Each section loop stops where atSection()
 * sees the next section or the end. Columns gather flags in ColumnEntry as they are met, and
 * record() folds them into the returned model.
 */
#include "lp_reader.hpp"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model_text.hpp"

namespace qelhost {
namespace {

constexpr double kInf = vopRec::kInfinity;
// objectiveSection fails on the third objective it meets.
constexpr std::size_t kMaxObjectives = 2;

// text views the line the token was cut from; line is the number used in every failure message.
struct Token {
  // kEnd is also the default, so a default Token, as token() returns past the last line, reads as
  // the end of the file.
  enum class Kind { kName, kNumber, kPlus, kMinus, kColon, kLess, kGreater, kEqual, kEnd };
  Kind kind = Kind::kEnd;
  std::string_view text;
  std::size_t line = 0;
};
using Kind = Token::Kind;

// kFree and kInfinity are words inside bounds and right sides, not section starts; atSection()
// leaves them out.
enum class Keyword {
  kNone,
  kMin,
  kMax,
  kSubjectTo,
  kBounds,
  kGenerals,
  kBinaries,
  kSemi,
  kSos,
  kEnd,
  kFree,
  kInfinity
};

bool isNameChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  // Any byte from 0x80 counts as a name character, so names in UTF-8 pass whole. '/' is one too:
  // "a/b" is one name, while "a /b" ends the line's tokens at the comment.
  if (u >= 0x80 || std::isalnum(u)) return true;
  return std::string_view("!\"#$%&()/,.;?@_`'{}|~").find(c) != std::string_view::npos;
}

// Cuts the line numbered `number` into tokens, comments left out, and appends them to out.
void tokenizeLine(const ModelText& text, std::string_view line, std::size_t number,
                  std::deque<Token>& out) {
  std::size_t at = 0;
  while (at < line.size()) {
    const char c = line[at];
    if (c == ' ' || c == '\t') {
      ++at;
      continue;
    }
    // A backslash anywhere outside a token starts a comment, so "x\note" gives the name x and then
    // stops. '/' starts one only at the line start or after a blank.
    if (c == '\\' || (c == '/' && (at == 0 || line[at - 1] == ' ' || line[at - 1] == '\t'))) {
      break;
    }
    Token token;
    token.line = number;
    std::size_t end = at + 1;
    if (c == '+' || c == '-' || c == ':') {
      token.kind = c == '+' ? Kind::kPlus : c == '-' ? Kind::kMinus : Kind::kColon;
    } else if (c == '<' || c == '>' || c == '=') {
      // The relations are <=, >= and =.
      if (c != '=') {
        // '<' and '>' alone are refused; each must be followed by '=' to make one two-character
        // token.
        if (end == line.size() || line[end] != '=') {
          text.fail(number, "unexpected " + quoted(line.substr(at, 1)) +
                                " (the relations are <=, >= and =)");
        }
        ++end;
      }
      token.kind = c == '<' ? Kind::kLess : c == '>' ? Kind::kGreater : Kind::kEqual;
    } else if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') {
      token.kind = Kind::kNumber;
      // A number runs on over name characters and over a sign right after e or E, so "1.5e-3" is
      // one token. "2x" written without a space is also one number token, not a coefficient and a
      // column.
      while (end < line.size() &&
             (isNameChar(line[end]) || ((line[end] == '+' || line[end] == '-') &&
                                        (line[end - 1] == 'e' || line[end - 1] == 'E')))) {
        ++end;
      }
    } else if (isNameChar(c)) {
      token.kind = Kind::kName;
      while (end < line.size() && isNameChar(line[end])) ++end;
    } else if (c == '[' || c == '^' || c == '*') {
      // These characters only appear in quadratic terms, which this reader refuses as a whole.
      text.fail(number, "quadratic terms in LP files are not read; write the model as MPS");
    } else {
      text.fail(number, "unexpected character " + quoted(line.substr(at, 1)));
    }
    token.text = line.substr(at, end - at);
    out.push_back(token);
    at = end;
  }
}

// Per-column state kept while parsing; record() turns it into the final column.
struct ColumnEntry {
  vopRec::Column column;
  bool binary = false;
  std::size_t semiLine = 0;  // the line that lists it in the semi-continuous section, or 0
  // The largest size_t matches no owner number, since owners are counted from 0, so the first term
  // of any row never looks like a repeat.
  std::size_t lastRow = static_cast<std::size_t>(-1);  // the last row or objective with a term
  // 0 means in no set, since set numbers start at 1.
  std::size_t lastSet = 0;  // the number of the last set it is in, from 1
};

class LpReader {
 public:
  LpReader(std::string_view text, const std::string& file) : text_(text, file) {}

  vopRec read() {
    // An empty file, or one with only comments, has no first token and fails through
    // failWithoutModel.
    if (peek().kind == Kind::kEnd) text_.failWithoutModel();
    const Keyword sense = senseKeyword(peek());
    if (sense != Keyword::kMin && sense != Keyword::kMax) {
      fail("the file must start with Minimize or Maximize");
    }
    maximize_ = sense == Keyword::kMax;
    next();
    objectiveSection();
    // objectiveSection returns only at Subject To or after failing, so this check only triggers if
    // that loop changes.
    if (section() != Keyword::kSubjectTo) fail("expected Subject To");
    skipKeyword();
    // From here on "gen" and "bin" at the start of a line can open sections; before, they name
    // columns.
    afterSubjectTo_ = true;
    rowSection();
    // Bounds, then Generals, Binaries and Semi-continuous in any order, then SOS; each once.
    int rank = 0;
    // Indexed by the section kind computed below: Bounds 0, Generals 1, Binaries 2,
    // Semi-continuous 3, SOS 4.
    bool seen[5] = {};
    while (true) {
      const Keyword section = this->section();
      if (section == Keyword::kEnd) break;
      if (section != Keyword::kBounds && section != Keyword::kGenerals &&
          section != Keyword::kBinaries && section != Keyword::kSemi && section != Keyword::kSos) {
        fail("expected Bounds, Generals, Binaries, Semi-continuous, SOS or End, not " +
             describe(peek()));
      }
      const int kind = section == Keyword::kBounds     ? 0
                       : section == Keyword::kGenerals ? 1
                       : section == Keyword::kBinaries ? 2
                       : section == Keyword::kSemi     ? 3
                                                       : 4;
      // Ranks: Bounds 0, the three integer sections 1, SOS 2. For example Generals then Bounds
      // fails because rank 0 is below the last rank 1, and Generals then Integers fails because
      // both map to kind 1.
      const int sectionRank = kind == 0 ? 0 : kind == 4 ? 2 : 1;
      if (seen[kind] || sectionRank < rank) {
        fail("the section " + quoted(peek().text) + " is out of order or repeated");
      }
      // Tokens 1 and 2 are the dash and the word after "Semi"; "Semi-integer" is caught here
      // before it would be read as a section.
      if (section == Keyword::kSemi &&
          (dashed(peek(), 1, "integer") || dashed(peek(), 1, "integers"))) {
        fail(
            "LP files have no Semi-integer section: a semi-integer column is listed under both "
            "Semi-continuous and Generals");
      }
      seen[kind] = true;
      rank = sectionRank;
      skipKeyword();
      if (section == Keyword::kBounds) boundSection();
      if (section == Keyword::kGenerals || section == Keyword::kBinaries) {
        integerSection(section == Keyword::kBinaries);
      }
      if (section == Keyword::kSemi) semiSection();
      if (section == Keyword::kSos) setSection();
    }
    // Consumes End; any token after it fails.
    next();
    if (peek().kind != Kind::kEnd) fail("there is more after End");
    return record();
  }

 private:
  [[noreturn]] void fail(const std::string& what) const { text_.fail(peek().line, what); }

  // Token k of the file, the lines cut as far as it needs; the end token after the last.
  const Token& token(std::size_t k) const {
    static const Token kEndToken;
    std::string_view line;
    // Cuts further lines until token k exists or the text runs out. k must not be below first_,
    // which next() keeps true for at_ - 1.
    while (k >= first_ + window_.size() && text_.nextLine(cut_, line)) {
      tokenizeLine(text_, line, cut_.number, window_);
    }
    return k < first_ + window_.size() ? window_[k - first_] : kEndToken;
  }
  const Token& peek(std::size_t ahead = 0) const { return token(at_ + ahead); }
  const Token& next() {
    const Token& next = peek();
    // At the end the position stays put, so loops may call next() there without running past the
    // tokens.
    if (next.kind == Kind::kEnd) return next;
    ++at_;
    // Tokens well behind are dropped: callers hold on to the last few only.
    constexpr std::size_t kKept = 8;
    // Pops in batches: nothing is dropped until 64 tokens lie behind, then the window is cut to 8
    // behind at_. For example at_ - first_ = 65 pops 57 tokens. The token returned stays, since it
    // sits at at_ - 1.
    if (at_ - first_ > 8 * kKept) {
      while (first_ + kKept < at_) {
        window_.pop_front();
        ++first_;
      }
    }
    return next;
  }

  static std::string describe(const Token& token) {
    return token.kind == Kind::kEnd ? "the end of the file" : quoted(token.text);
  }

  static Keyword keyword(const Token& token) {
    // A name over 16 characters matches no keyword, so it is refused before being lowercased.
    if (token.kind != Kind::kName || token.text.size() > 16) return Keyword::kNone;
    const std::string word = lowerCased(token.text);
    if (word == "min" || word == "minimize") return Keyword::kMin;
    if (word == "max" || word == "maximize") return Keyword::kMax;
    // "Subject" alone is taken here; skipKeyword then requires "To" after it.
    if (word == "subject" || word == "st" || word == "s.t." || word == "st.") {
      return Keyword::kSubjectTo;
    }
    if (word == "bounds" || word == "bound") return Keyword::kBounds;
    if (word == "generals" || word == "general" || word == "integers" || word == "integer") {
      return Keyword::kGenerals;
    }
    if (word == "binaries" || word == "binary") return Keyword::kBinaries;
    if (word == "semi" || word == "semis" || word == "semi-continuous") return Keyword::kSemi;
    if (word == "sos") return Keyword::kSos;
    if (word == "end") return Keyword::kEnd;
    if (word == "free") return Keyword::kFree;
    if (word == "inf") return Keyword::kInfinity;
    return Keyword::kNone;
  }

  // Minimize and Maximize, only where the file starts, in every form: "minimum" and the like
  // may name columns elsewhere.
  static Keyword senseKeyword(const Token& token) {
    const Keyword k = keyword(token);
    // Each other keyword passes through, so a file starting with End reaches read() as kEnd and
    // fails there.
    if (k != Keyword::kNone || token.kind != Kind::kName || token.text.size() > 8) return k;
    const std::string word = lowerCased(token.text);
    if (word == "minimise" || word == "minimum") return Keyword::kMin;
    if (word == "maximise" || word == "maximum") return Keyword::kMax;
    return Keyword::kNone;
  }

  // The keyword at the next token, with the forms that name columns in files the reader has
  // always read ("gen", "bin", "such"): those are keywords only at the start of a line and not
  // followed on it by a relation, a sign, a colon or "free", so that "bin <= 1", "gen: x >= 1"
  // and "bin free" still name columns and rows; "gen" and "bin" only after Subject To, and
  // "such" only before "that".
  Keyword section() const {
    const Keyword k = keyword(peek());
    const Token& word = peek();
    // The extra forms are tried only for a name of at most four characters that is the first token
    // on its line; anything else keeps keyword()'s answer.
    if (k != Keyword::kNone || word.kind != Kind::kName || word.text.size() > 4 ||
        (at_ > 0 && token(at_ - 1).line == word.line)) {
      return k;
    }
    const Token& after = peek(1);
    // A non-name on the same line, or "free", makes the word a column or row: "bin <= 1", "gen: x
    // >= 1", "bin free". "bin x y" passes and opens Binaries.
    if (after.kind != Kind::kEnd && after.line == word.line &&
        (after.kind != Kind::kName || keyword(after) == Keyword::kFree)) {
      return Keyword::kNone;
    }
    const std::string lower = lowerCased(word.text);
    if (lower == "gen" && afterSubjectTo_) return Keyword::kGenerals;
    if (lower == "bin" && afterSubjectTo_) return Keyword::kBinaries;
    // "such" counts only with "that" right after it on the same line; skipKeyword then skips
    // "that" unchecked.
    if (lower == "such" && after.kind == Kind::kName && after.line == word.line &&
        lowerCased(after.text) == "that") {
      return Keyword::kSubjectTo;
    }
    return Keyword::kNone;
  }

  // The end of the tokens counts as a section, so each section loop ends there too.
  bool atSection() const {
    const Keyword k = section();
    return peek().kind == Kind::kEnd ||
           (k != Keyword::kNone && k != Keyword::kFree && k != Keyword::kInfinity);
  }

  // Refuses a word alone on its line followed by a line of words where a row or a bound may
  // start: no row or bound is written so, and a section keyword the reader does not know is.
  void refuseUnknownSection(const char* entry) const {
    const Token& word = peek();
    const Token& after = peek(1);
    // The check passes for anything but a non-keyword name first on its line, whose line holds
    // nothing else, followed on the next line by a name or number that is not "free" or "inf". For
    // example "Semicontinuous" alone above "x" fails.
    if (word.kind != Kind::kName || keyword(word) != Keyword::kNone ||
        (at_ > 0 && token(at_ - 1).line == word.line) || after.line == word.line ||
        (after.kind != Kind::kName && after.kind != Kind::kNumber) ||
        keyword(after) == Keyword::kFree || keyword(after) == Keyword::kInfinity) {
      return;
    }
    const std::string sections = "Bounds, Generals, Binaries, Semi-continuous, SOS or End";
    fail("expected a section keyword (" + sections + ") or a " + entry + ", not " +
         quoted(word.text));
  }

  // Skips a section keyword; "Subject To" and "Such That" are two words, "Semi-continuous"
  // three tokens.
  void skipKeyword() {
    const Token& word = next();
    const std::string lower = lowerCased(word.text);
    if (lower == "subject") {
      if (peek().kind != Kind::kName || lowerCased(peek().text) != "to") {
        fail("expected 'To' after 'Subject'");
      }
      next();
    }
    if (lower == "such") next();
    // "semis" is one token, so only the exact "semi" checks for "-continuous" and then skips the
    // dash and the word.
    if (lower == "semi" && dashed(word, 0, "continuous")) {
      next();
      next();
    }
  }

  // Whether "-<rest>" follows the word on its line, from `ahead` tokens on (in any case).
  bool dashed(const Token& word, std::size_t ahead, std::string_view rest) const {
    const Token& minus = peek(ahead);
    const Token& after = peek(ahead + 1);
    // Both tokens must be on the word's line; the rest is compared lowercased.
    return minus.kind == Kind::kMinus && minus.line == word.line && after.kind == Kind::kName &&
           after.line == word.line && lowerCased(after.text) == rest;
  }

  // A name followed by a colon starts a new row or objective, so an expression ends there.
  bool atLabel() const { return peek().kind == Kind::kName && peek(1).kind == Kind::kColon; }

  std::string_view label() {
    const std::string_view name = next().text;
    // token(at_ - 1) is the name just consumed. The name is checked with the colon's line, which
    // is the same line.
    if (keyword(token(at_ - 1)) != Keyword::kNone) {
      fail("the keyword " + quoted(name) + " cannot name a row or objective");
    }
    text_.checkName(peek().line, name);
    next();
    return name;
  }

  int column(const Token& token) {
    if (token.kind != Kind::kName) fail("expected a column name, not " + describe(token));
    if (keyword(token) != Keyword::kNone) {
      text_.fail(token.line, "the keyword " + quoted(token.text) + " cannot name a column");
    }
    text_.checkName(token.line, token.text);
    // A name not seen before adds a ColumnEntry, so columns are numbered in order of first
    // appearance anywhere in the file.
    const auto [j, added] = columnIndex_.add(token.text);
    if (added) {
      columns_.emplace_back();
      columns_.back().column.name = std::string(token.text);
    }
    return j;
  }

  double number(const Token& token) const { return text_.number(token.line, token.text); }

  // A linear expression up to a relation or a section; the constant only where one is allowed.
  void expression(std::vector<vopRec::Term>& terms, std::size_t owner,
                  std::optional<double>* constant, const std::string& what) {
    // owner is the number of the row or objective, used with ColumnEntry::lastRow to catch a
    // column written twice in it. constant is null where a constant is refused.
    bool first = true;
    while (!atSection() && !atLabel()) {
      const Kind kind = peek().kind;
      if (kind == Kind::kLess || kind == Kind::kGreater || kind == Kind::kEqual) break;
      double sign = 1.0;
      if (kind == Kind::kPlus || kind == Kind::kMinus) {
        sign = kind == Kind::kMinus ? -1.0 : 1.0;
        next();
      } else if (!first) {
        fail("expected + or - before " + describe(peek()) + " in " + what);
      }
      first = false;
      double coef = 1.0;
      if (peek().kind == Kind::kNumber) {
        const Token& value = next();
        coef = number(value);
        // A number followed by a name is a coefficient. Otherwise it is a constant: in "3 x + 2"
        // the 3 is x's coefficient and 2 the constant; "- 2 x" gives -2.
        const bool term = peek().kind == Kind::kName && !atLabel() && !atSection();
        if (!term) {
          if (constant == nullptr) {
            text_.fail(value.line, "a constant on the left side of " + what +
                                       " (a ranged row is written as two rows)");
          }
          if (constant->has_value()) text_.fail(value.line, "a second constant in " + what);
          *constant = sign * coef;
          continue;
        }
      }
      const int j = column(peek());
      ColumnEntry& c = columns_[static_cast<std::size_t>(j)];
      // A repeated column such as "x + x" fails rather than adding up the coefficients.
      if (c.lastRow == owner)
        fail("a second term for column " + quoted(peek().text) + " in " + what);
      c.lastRow = owner;
      next();
      terms.push_back({j, sign * coef});
    }
    // A row needs a term; an objective with nothing at all passes and stays empty.
    if (first && constant == nullptr) fail(what + " has no terms");
  }

  void objectiveSection() {
    while (section() != Keyword::kSubjectTo) {
      if (atSection()) fail("expected Subject To, not " + describe(peek()));
      // The objective is added before the count check, so the third one fails with its line.
      Objective& objective = objectives_.emplace_back();
      if (objectives_.size() > kMaxObjectives) fail("more than two objectives");
      if (atLabel()) {
        objective.name = std::string(label());
      } else if (objectives_.size() > 1) {
        fail("a second objective needs a name");
      } else {
        objective.name = "obj";
      }
      // ownerCount_ is shared with the rows, so owner numbers never repeat across objectives and
      // rows.
      expression(objective.terms, ownerCount_++, &objective.constant,
                 "the objective " + quoted(objective.name));
      const Kind kind = peek().kind;
      // The expression stops at a relation only when a constraint was written before Subject To.
      if (kind == Kind::kLess || kind == Kind::kGreater || kind == Kind::kEqual) {
        fail("a relation in the objective " + quoted(objective.name) + " (Subject To missing?)");
      }
    }
    // No objective at all: the model asks for a feasible point, under an empty objective.
    if (objectives_.empty()) objectives_.push_back({"obj", {}, {}});
  }

  double rightSide() {
    // An optional sign, then "inf" or a number; "-inf" gives -kInf.
    double sign = 1.0;
    if (peek().kind == Kind::kPlus || peek().kind == Kind::kMinus) {
      sign = next().kind == Kind::kMinus ? -1.0 : 1.0;
    }
    if (keyword(peek()) == Keyword::kInfinity) {
      next();
      return sign * kInf;
    }
    if (peek().kind != Kind::kNumber) fail("expected a number, not " + describe(peek()));
    return boundValue(sign * number(next()));
  }

  void rowSection() {
    while (!atSection()) {
      refuseUnknownSection("row");
      vopRec::Row& row = rows_.emplace_back();
      const std::size_t line = peek().line;
      // An unnamed row is named from its position counting from 0, so the third row unlabelled
      // becomes "cons2". A label equal to such a generated name makes the later row fail as given
      // twice.
      row.name = atLabel() ? std::string(label()) : "cons" + std::to_string(rows_.size() - 1);
      if (!rowNames_.emplace(row.name, line).second) {
        fail("the row " + quoted(row.name) + " is given twice");
      }
      expression(row.terms, ownerCount_++, nullptr, "the row " + quoted(row.name));
      const Kind relation = relationToken();
      const double rhs = rightSide();
      // <= sets the upper bound, >= the lower, = both: "x + y = 4" gives 4 and 4.
      if (relation != Kind::kGreater) row.upper = rhs;
      if (relation != Kind::kLess) row.lower = rhs;
      const Kind after = peek().kind;
      // A ranged row such as "1 <= x <= 2" is refused here after its first relation is read.
      if (after == Kind::kLess || after == Kind::kGreater || after == Kind::kEqual) {
        fail("a second relation in the row " + quoted(row.name) +
             " (a ranged row is written as two rows)");
      }
      // ">= inf" and "<= -inf" make a row no point can meet and fail here.
      checkBounds("row", row.name, row.lower, row.upper, line);
    }
  }

  // One bound: "x free", "x rel v", "v rel x" or "v rel x rel w".
  void boundSection() {
    while (!atSection()) {
      refuseUnknownSection("bound");
      const std::size_t line = peek().line;
      // A leading name that is not a keyword is the column; otherwise the bound starts with a
      // value, a sign or "inf".
      if (peek().kind == Kind::kName && keyword(peek()) == Keyword::kNone) {
        ColumnEntry& c = columns_[static_cast<std::size_t>(column(next()))];
        // Later bounds on the same column overwrite earlier ones, since apply assigns.
        if (keyword(peek()) == Keyword::kFree) {
          next();
          c.column.lower = -kInf;
          c.column.upper = kInf;
        } else {
          const Kind relation = relationToken();
          apply(c, relation, rightSide(), false);
        }
        continue;
      }
      const double first = rightSide();
      const Kind relation = relationToken();
      ColumnEntry& c = columns_[static_cast<std::size_t>(column(next()))];
      // The value stands left of the column, so the relation is turned: "-inf <= x <= 5" sets
      // lower -inf, then upper 5.
      apply(c, relation, first, true);
      const Kind kind = peek().kind;
      if (kind == Kind::kLess || kind == Kind::kGreater || kind == Kind::kEqual) {
        // Both relations must be the same <= or >=: "0 <= x >= 3" and "1 = x = 1" fail.
        if (kind != relation || kind == Kind::kEqual) {
          text_.fail(line, "the relations of a bound on " + quoted(c.column.name) +
                               " do not point the same way");
        }
        next();
        apply(c, relation, rightSide(), false);
      }
    }
  }

  Kind relationToken() {
    const Kind kind = peek().kind;
    if (kind != Kind::kLess && kind != Kind::kGreater && kind != Kind::kEqual) {
      fail("expected <=, >= or =, not " + describe(peek()));
    }
    next();
    return kind;
  }

  // "x rel v", or "v rel x" when reversed.
  static void apply(ColumnEntry& c, Kind relation, double value, bool reversed) {
    // "5 >= x" is read as "x <= 5"; = needs no turning.
    if (reversed && relation != Kind::kEqual) {
      relation = relation == Kind::kLess ? Kind::kGreater : Kind::kLess;
    }
    if (relation != Kind::kGreater) c.column.upper = value;
    if (relation != Kind::kLess) c.column.lower = value;
  }

  void integerSection(bool binary) {
    while (!atSection()) {
      ColumnEntry& c = columns_[static_cast<std::size_t>(column(next()))];
      c.column.type = vopRec::ColumnType::kInteger;
      // Binaries marks the column integer too; a column in both Generals and Binaries stays
      // binary, with its bounds clipped in record().
      c.binary = c.binary || binary;
    }
  }

  void semiSection() {
    while (!atSection()) {
      const std::size_t line = peek().line;
      // The line is kept so record() can report the semi-continuous column that lacks a finite
      // upper bound.
      columns_[static_cast<std::size_t>(column(next()))].semiLine = line;
    }
  }

  bool atSetType(std::size_t ahead) const {
    const Token& type = peek(ahead);
    // "S1::" tokenizes as the name S1 and two colons; the type is matched case-sensitively.
    return type.kind == Kind::kName && (type.text == "S1" || type.text == "S2") &&
           peek(ahead + 1).kind == Kind::kColon && peek(ahead + 2).kind == Kind::kColon;
  }

  void setSection() {
    while (!atSection()) {
      const bool labelled =
          peek().kind == Kind::kName && peek(1).kind == Kind::kColon && atSetType(2);
      // Tokens that open no set are members of the last set opened; members before any set fail.
      if (!labelled && !atSetType(0)) {
        if (sets_.empty()) fail("expected a set (name: S1:: or S2::), not " + describe(peek()));
        setMember(sets_.back());
        continue;
      }
      closeSet();
      // The label is checked and then dropped: sets are named "sos" with their number from 1.
      if (labelled) static_cast<void>(label());
      vopRec::Set& set = sets_.emplace_back();
      set.type = next().text == "S1" ? 1 : 2;
      set.name = "sos" + std::to_string(sets_.size());
      next();
      next();
    }
    closeSet();
  }

  void setMember(vopRec::Set& set) {
    const Token& name = peek();
    // A set member must already be a column; find gives a negative index for an unknown name.
    const int j = name.kind == Kind::kName ? columnIndex_.find(name.text) : -1;
    if (j < 0) fail("unknown column " + describe(name) + " in a set");
    next();
    if (peek().kind != Kind::kColon) fail("expected ':' and a weight after " + quoted(name.text));
    next();
    ColumnEntry& c = columns_[static_cast<std::size_t>(j)];
    // sets_.size() is the current set's number from 1, so a second listing in the same set matches
    // lastSet.
    if (c.lastSet == sets_.size()) {
      text_.fail(name.line, "the column " + quoted(name.text) + " is in the set twice");
    }
    c.lastSet = sets_.size();
    const double sign = peek().kind == Kind::kMinus ? -1.0 : 1.0;
    if (peek().kind == Kind::kMinus || peek().kind == Kind::kPlus) next();
    if (peek().kind != Kind::kNumber) fail("expected a weight, not " + describe(peek()));
    set.columns.push_back(j);
    set.weights.push_back(sign * number(next()));
  }

  void closeSet() const {
    if (!sets_.empty() && sets_.back().columns.empty()) fail("a set without columns");
  }

  void checkBounds(const char* kind, const std::string& name, double lower, double upper,
                   std::size_t line) const {
    if (lower == kInf) {
      text_.fail(line, std::string("the ") + kind + " " + quoted(name) +
                           " has a lower bound of +infinity");
    }
    if (upper == -kInf) {
      text_.fail(line, std::string("the ") + kind + " " + quoted(name) +
                           " has an upper bound of -infinity");
    }
  }

  // Moves the gathered rows, sets and column names out, so a reader yields one model.
  vopRec record() {
    vopRec m;
    m.columns.reserve(columns_.size());
    for (ColumnEntry& c : columns_) {
      vopRec::Column& column = c.column;
      column.lower = boundValue(column.lower);
      column.upper = boundValue(column.upper);
      // A binary column is clipped to [0, 1] inside its own bounds: "x <= 5" gives [0, 1], "x >=
      // 0.5" gives [0.5, 1].
      if (c.binary) {
        column.lower = std::max(column.lower, 0.0);
        column.upper = std::min(column.upper, 1.0);
      }
      checkBounds("column", column.name, column.lower, column.upper, 0);
      if (c.semiLine != 0) {
        // As the MPS reader's SC bound: 0, or within the bounds; semi-integer when also integer.
        if (column.upper == kInf) {
          text_.fail(c.semiLine, "the semi-continuous column " + quoted(column.name) +
                                     " has no finite upper bound");
        }
        // A column in both Semi-continuous and Generals becomes semi-integer.
        column.type = column.type == vopRec::ColumnType::kInteger
                          ? vopRec::ColumnType::kSemiInteger
                          : vopRec::ColumnType::kSemiContinuous;
      }
      m.columns.push_back(std::move(column));
    }
    m.rows = std::move(rows_);
    // The record lasts through the solve: without the room left from growing.
    for (vopRec::Row& row : m.rows) row.terms.shrink_to_fit();
    for (Objective& o : objectives_) {
      vopRec::Objective& objective = m.objectives.emplace_back();
      objective.name = std::move(o.name);
      objective.maximize = maximize_;
      // Zero coefficients are dropped; counting them first lets the vector be reserved to its
      // exact size.
      objective.terms.reserve(static_cast<std::size_t>(std::count_if(
          o.terms.begin(), o.terms.end(), [](const vopRec::Term& t) { return t.coef != 0.0; })));
      for (const vopRec::Term& term : o.terms) {
        if (term.coef != 0.0) objective.terms.push_back(term);
      }
      objective.constant = o.constant.value_or(0.0);
    }
    for (vopRec::Set& set : sets_) orderByWeight(set);
    m.sets = std::move(sets_);
    return m;
  }

  // constant stays empty until one is read, so a second constant in the same objective can be
  // detected.
  struct Objective {
    std::string name;
    std::vector<vopRec::Term> terms;
    std::optional<double> constant;
  };

  ModelText text_;
  // The tokens from number first_ on, cut from the lines up to cut_; a deque, so that a
  // token held stays where it is while more are cut.
  mutable std::deque<Token> window_;
  // The file-wide number of window_.front().
  mutable std::size_t first_ = 0;
  mutable ModelText::Cursor cut_;
  // The file-wide number of the current token.
  std::size_t at_ = 0;
  bool maximize_ = false;
  bool afterSubjectTo_ = false;
  std::vector<Objective> objectives_;
  std::vector<vopRec::Row> rows_;
  // Row name to the line it was given on; used only to refuse duplicate names.
  std::unordered_map<std::string, std::size_t> rowNames_;
  std::size_t ownerCount_ = 0;  // objectives and rows so far
  std::vector<ColumnEntry> columns_;
  // Maps column names to their indexes in columns_.
  NameIndex columnIndex_;
  std::vector<vopRec::Set> sets_;
};

}  // namespace

vopRec readLp(std::string_view text, const std::string& file) {
  // A fresh reader for each call, since record() moves its state out.
  return LpReader(text, file).read();
}

}  // namespace qelhost
