// What the MPS and LP readers share: a model file's text cut into lines, errors that name the
// file and the line, strict numbers and names.
#ifndef PLATFORM_HOST_SRC_MODEL_TEXT_HPP_
#define PLATFORM_HOST_SRC_MODEL_TEXT_HPP_

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "orla/vop_rec.hpp"

namespace qelhost {

// Longest name a reader accepts (rows, columns, objectives, sets, the model).
inline constexpr std::size_t kMaxNameLength = 255;
// A bound or right-hand side at or beyond this magnitude means infinity.
inline constexpr double kInfiniteBound = 1e20;

class ModelText {
 public:
  // Refuses text holding a control character other than tab, carriage return and line feed
  // (a NUL, say, would end a name early somewhere else).
  ModelText(std::string_view text, std::string file);

  // Where a reader stands in the text: the next line starts at `next`, and `number` is the
  // number of the line last read (from 1).
  struct Cursor {
    std::size_t next = 0;
    std::size_t number = 0;
  };
  [[nodiscard]] bool empty() const { return text_.empty(); }
  // Raises for a text without a model: empty, or nothing but blanks and comments.
  [[noreturn]] void failWithoutModel() const;

  // The next line without its end ("\n" or "\r\n"); false after the last.
  bool nextLine(Cursor& cursor, std::string_view& line) const;

  // Raises std::runtime_error "cannot read '<file>': line <line>: <what>" (no line when 0).
  [[noreturn]] void fail(std::size_t line, const std::string& what) const;
  // "'<file>': line <line>: <what>", for a note on something read but not used.
  [[nodiscard]] std::string note(std::size_t line, const std::string& what) const;

  // The text as a number: decimal digits with an optional sign, point and exponent; raises for
  // anything else (words such as "nan" or "inf" included) and for a number out of range.
  [[nodiscard]] double number(std::size_t line, std::string_view text) const;
  // Raises when the name is longer than kMaxNameLength.
  void checkName(std::size_t line, std::string_view name) const;
  // The number of the line that holds the piece of text (a view into the text), 0 when it is
  // not one.
  [[nodiscard]] std::size_t lineOf(std::string_view piece) const;

 private:
  std::string_view text_;
  std::string file_;
};

// The text as a number (see ModelText::number), or nothing.
[[nodiscard]] std::optional<double> parseNumber(std::string_view text);

// The value as a bound: at or beyond ±kInfiniteBound it is ±infinity.
[[nodiscard]] double boundValue(double value);

// The text in quotes for a message, cut short when long.
[[nodiscard]] std::string quoted(std::string_view text);

// The whitespace-separated words of a line: the first kKept of them, and how many there are.
class Words {
 public:
  static constexpr std::size_t kKept = 8;
  Words() = default;
  explicit Words(std::string_view line);

  void add(std::string_view word) {
    if (size_ < kKept) words_[size_] = word;
    ++size_;
  }

  [[nodiscard]] std::size_t size() const { return size_; }
  [[nodiscard]] bool empty() const { return size_ == 0; }
  // Word k, for k below kKept; empty when the line has fewer words.
  [[nodiscard]] std::string_view operator[](std::size_t k) const { return words_[k]; }

 private:
  std::array<std::string_view, kKept> words_{};
  std::size_t size_ = 0;
};

// Names to their numbers 0, 1, 2, ... in the order they were added, in one open-addressed table
// that keeps no copies: the names must outlive it (they are views into the file's text).
class NameIndex {
 public:
  // The number of the name, or -1.
  [[nodiscard]] int find(std::string_view name) const;
  // Adds the name with the next number unless it is there; its number, and whether it was added.
  std::pair<int, bool> add(std::string_view name);
  [[nodiscard]] bool contains(std::string_view name) const { return find(name) >= 0; }

  // Gives the name the next number without looking it up; `settle` enters it in the table.
  // Names that come in a long run with nothing looked up among them (the columns of an MPS
  // file) are entered together, into a table sized once, and the table stays out of the cache
  // while the run is read.
  void addLater(std::string_view name) { names_.push_back(name); }
  // Enters the names given to addLater; the first of them that was there already (added before,
  // or earlier among them), or nothing. Find and add must wait until the names are settled.
  [[nodiscard]] std::optional<std::string_view> settle();

 private:
  struct Slot {
    std::uint32_t hash = 0;
    int number = -1;  // -1 when free
  };
  [[nodiscard]] std::size_t slotOf(std::string_view name, std::uint32_t hash) const;
  // Room for `count` names at most half full.
  void reserve(std::size_t count);

  std::vector<Slot> slots_;
  std::vector<std::string_view> names_;
  std::size_t entered_ = 0;  // names_[0, entered_) are in the table
};

// Orders the set's columns by weight (keeping the order of equal weights), as solvers take them.
void orderByWeight(vopRec::Set& set);

// ASCII lower case.
[[nodiscard]] std::string lowerCased(std::string_view text);

}  // namespace qelhost

#endif  // PLATFORM_HOST_SRC_MODEL_TEXT_HPP_
