#include "model_text.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "orla/vop_rec.hpp"

namespace qelhost {

namespace {

// Whether the 16 bytes at p hold a control character other than tab and line feed, or DEL: one
// comparison of all of them at once.
bool controlIn(const char* p) {
  using Bytes = unsigned char __attribute__((vector_size(16)));
  Bytes v;
  std::memcpy(&v, p, sizeof v);
  const auto marks = ((v < 0x20) & (v != '\n') & (v != '\t')) | (v == 0x7f);
  std::uint64_t halves[2];
  std::memcpy(halves, &marks, sizeof halves);
  return (halves[0] | halves[1]) != 0;
}

}  // namespace

ModelText::ModelText(std::string_view text, std::string file)
    : text_(text), file_(std::move(file)) {
  const auto suspect = [](unsigned char u) {
    return (u < 0x20 && u != '\n' && u != '\t') || u == 0x7f;
  };
  // Blocks without a control character other than tab and line feed are passed over whole, 16
  // bytes at a time; the last, shorter block and a block with one are looked at byte by byte.
  constexpr std::size_t kBlock = 16;
  for (std::size_t first = 0; first < text.size(); first += kBlock) {
    const std::size_t end = std::min(text.size(), first + kBlock);
    if (end - first == kBlock && !controlIn(text.data() + first)) continue;
    for (std::size_t k = first; k < end; ++k) {
      const auto u = static_cast<unsigned char>(text[k]);
      if (!suspect(u)) continue;
      // A carriage return ends a line with the line feed after it, or the text.
      if (u == '\r' && (k + 1 == text.size() || text[k + 1] == '\n')) continue;
      char code[8];
      std::snprintf(code, sizeof code, "0x%02x", u);
      const auto line = static_cast<std::size_t>(std::count(text.begin(), text.begin() + k, '\n'));
      fail(line + 1, std::string("the control character ") + code + " is not allowed");
    }
  }
}

bool ModelText::nextLine(Cursor& cursor, std::string_view& line) const {
  if (cursor.next >= text_.size()) return false;
  std::size_t end = text_.find('\n', cursor.next);
  if (end == std::string_view::npos) end = text_.size();
  line = text_.substr(cursor.next, end - cursor.next);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  cursor.next = end + 1;
  ++cursor.number;
  return true;
}

void ModelText::failWithoutModel() const {
  fail(0, empty() ? "the file is empty" : "the file holds nothing but blanks and comments");
}

void ModelText::fail(std::size_t line, const std::string& what) const {
  std::string text = "cannot read '" + file_ + "': ";
  if (line != 0) text += "line " + std::to_string(line) + ": ";
  throw std::runtime_error(text + what);
}

std::string ModelText::note(std::size_t line, const std::string& what) const {
  return "'" + file_ + "': line " + std::to_string(line) + ": " + what;
}

double ModelText::number(std::size_t line, std::string_view text) const {
  const std::optional<double> value = parseNumber(text);
  if (!value) fail(line, quoted(text) + " is not a number, or out of range");
  return *value;
}

std::size_t ModelText::lineOf(std::string_view piece) const {
  if (piece.data() < text_.data() || piece.data() > text_.data() + text_.size()) return 0;
  const auto at = static_cast<std::size_t>(piece.data() - text_.data());
  return 1 + static_cast<std::size_t>(std::count(text_.begin(), text_.begin() + at, '\n'));
}

void ModelText::checkName(std::size_t line, std::string_view name) const {
  if (name.size() > kMaxNameLength) {
    fail(line, "the name " + quoted(name) + " is longer than " + std::to_string(kMaxNameLength) +
                   " characters");
  }
}

std::optional<double> parseNumber(std::string_view text) {
  std::string_view digits = text;
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) digits.remove_prefix(1);
  // from_chars would also take "inf" and "nan"; a number starts with a digit or a point.
  if (digits.empty() ||
      !(std::isdigit(static_cast<unsigned char>(digits.front())) || digits.front() == '.')) {
    return std::nullopt;
  }
  double value = 0.0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return text.front() == '-' ? -value : value;
}

double boundValue(double value) {
  if (value >= kInfiniteBound) return vopRec::kInfinity;
  if (value <= -kInfiniteBound) return -vopRec::kInfinity;
  return value;
}

std::string quoted(std::string_view text) {
  constexpr std::size_t kShown = 40;
  if (text.size() > kShown) return "'" + std::string(text.substr(0, kShown)) + "...'";
  return "'" + std::string(text) + "'";
}

Words::Words(std::string_view line) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  std::size_t k = 0;
  const std::size_t n = line.size();
  while (true) {
    while (k < n && blank(line[k])) ++k;
    if (k == n) break;
    const std::size_t start = k;
    while (k < n && !blank(line[k])) ++k;
    add(line.substr(start, k - start));
  }
}

namespace {

template <class T>
std::uint64_t load(const char* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// The last n bytes of the name (n from 1 to 8, no more than its size) in one word, read by at
// most two loads of fixed size that may overlap: a copy of varying size would go through
// memory and stall the first read of the word.
std::uint64_t tail(const char* p, std::size_t n) {
  if (n >= 4) return load<std::uint32_t>(p) | load<std::uint32_t>(p + n - 4) << 32;
  if (n >= 2) return load<std::uint16_t>(p) | load<std::uint16_t>(p + n - 2) << 16;
  return load<std::uint8_t>(p);
}

// A hash of the name's bytes, eight at a time.
std::uint32_t hashOf(std::string_view name) {
  constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ULL;
  std::uint64_t h = name.size() * kMultiplier;
  std::size_t k = 0;
  for (; k + 8 <= name.size(); k += 8) {
    h = (h ^ load<std::uint64_t>(name.data() + k)) * kMultiplier;
    h ^= h >> 29;
  }
  if (k < name.size()) {
    h = (h ^ tail(name.data() + k, name.size() - k)) * kMultiplier;
    h ^= h >> 29;
  }
  h *= kMultiplier;
  return static_cast<std::uint32_t>(h >> 32);
}

}  // namespace

std::size_t NameIndex::slotOf(std::string_view name, std::uint32_t hash) const {
  const std::size_t mask = slots_.size() - 1;
  std::size_t k = hash & mask;
  while (slots_[k].number >= 0 &&
         (slots_[k].hash != hash || names_[static_cast<std::size_t>(slots_[k].number)] != name)) {
    k = (k + 1) & mask;
  }
  return k;
}

int NameIndex::find(std::string_view name) const {
  if (slots_.empty()) return -1;
  return slots_[slotOf(name, hashOf(name))].number;
}

std::pair<int, bool> NameIndex::add(std::string_view name) {
  reserve(names_.size() + 1);
  const std::uint32_t hash = hashOf(name);
  Slot& slot = slots_[slotOf(name, hash)];
  if (slot.number >= 0) return {slot.number, false};
  slot = {hash, static_cast<int>(names_.size())};
  names_.push_back(name);
  ++entered_;
  return {slot.number, true};
}

std::optional<std::string_view> NameIndex::settle() {
  reserve(names_.size());
  const std::size_t mask = slots_.size() - 1;
  // The slot of a name a few places ahead is fetched while this one is entered: the table of a
  // large run is far bigger than the cache, and each name lands in a random place of it.
  constexpr std::size_t kAhead = 8;
  for (std::size_t k = entered_; k < names_.size(); ++k) {
    if (k + kAhead < names_.size()) __builtin_prefetch(&slots_[hashOf(names_[k + kAhead]) & mask]);
    const std::uint32_t hash = hashOf(names_[k]);
    Slot& slot = slots_[slotOf(names_[k], hash)];
    if (slot.number >= 0) return names_[k];
    slot = {hash, static_cast<int>(k)};
    entered_ = k + 1;
  }
  return std::nullopt;
}

void NameIndex::reserve(std::size_t count) {
  std::size_t size = std::max<std::size_t>(16, slots_.size());
  while (2 * count > size) size *= 2;
  if (size == slots_.size()) return;
  std::vector<Slot> old = std::move(slots_);
  slots_.assign(size, Slot{});
  const std::size_t mask = slots_.size() - 1;
  for (const Slot& s : old) {
    if (s.number < 0) continue;
    std::size_t k = s.hash & mask;
    while (slots_[k].number >= 0) k = (k + 1) & mask;
    slots_[k] = s;
  }
}

void orderByWeight(vopRec::Set& set) {
  std::vector<std::size_t> order(set.columns.size());
  for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
  std::stable_sort(order.begin(), order.end(), [&set](std::size_t a, std::size_t b) {
    return set.weights[a] < set.weights[b];
  });
  std::vector<int> columns;
  std::vector<double> weights;
  for (const std::size_t k : order) {
    columns.push_back(set.columns[k]);
    weights.push_back(set.weights[k]);
  }
  set.columns = std::move(columns);
  set.weights = std::move(weights);
}

std::string lowerCased(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

}  // namespace qelhost
