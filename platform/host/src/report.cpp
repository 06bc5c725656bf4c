/*
 * Turns the link's results on a vopRec into text for the host: a status name, a process exit code,
 * a readable summary with aligned column and row tables, and a CSV of the same figures.
 * columnLines and rowLines pair each column or row name with its result and marginal, already
 * formatted, and table and writeSolutionCsv print those Lines. Results are looked up by host
 * position, and a missing result prints as an empty field, so a result vector shorter than the
 * model leaves later entries blank instead of failing.
 */
#include "report.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace qelhost {
namespace {

// Index k is the name of solve status k, so the order must match the codes that exitStatus
// switches on; for example, position 17 is no_solution.
constexpr std::array<std::string_view, 18> kStatusNames = {"normal_completion",
                                                           "infeasible",
                                                           "locally_infeasible",
                                                           "unbounded",
                                                           "infeasible_or_unbounded",
                                                           "solution_limit",
                                                           "iteration_limit",
                                                           "time_limit",
                                                           "node_limit",
                                                           "work_limit",
                                                           "memory_limit",
                                                           "numerical_error",
                                                           "license_error",
                                                           "solver_error",
                                                           "user_interrupt",
                                                           "not_started",
                                                           "other_limit",
                                                           "no_solution"};

// A negative zero, as the engines leave on some columns and rows, prints as 0. As printf's
// "%.15g", without the locale and format parsing.
std::string number(double value) {
  // Fifteen significant digits, with sign, point and exponent, fit well within 32 characters. A
  // failed conversion yields an empty string, the same as a missing value.
  char text[32];
  // The comparison is true for -0.0 too, so the conditional hands +0.0 to to_chars. For example,
  // -0.0 prints "0", 1e20 prints "1e+20" and 0.1 prints "0.1".
  const auto [end, error] = std::to_chars(text, text + sizeof text, value == 0.0 ? 0.0 : value,
                                          std::chars_format::general, 15);
  return error == std::errc() ? std::string(text, end) : std::string();
}

// An unset result prints as an empty field.
std::string number(const std::optional<double>& value) {
  return value ? number(*value) : std::string();
}

// Reads position k of a result vector, which may hold either doubles or optional doubles, as an
// optional double. A position past the end gives nothing, so the line still prints, with an empty
// field.
template <class T>
std::optional<double> entry(const std::vector<T>& values, std::size_t k) {
  if (k >= values.size()) return std::nullopt;
  if constexpr (std::is_same_v<T, std::optional<double>>) {
    return values[k];
  } else {
    return static_cast<double>(values[k]);
  }
}

// One printed line: the name, the formatted value and the formatted marginal, where an empty
// string means none.
struct Line {
  std::string name;
  std::string value;
  std::string marginal;
};

std::vector<Line> columnLines(const vopRec& m) {
  std::vector<Line> lines;
  lines.reserve(m.columns.size());
  for (std::size_t j = 0; j < m.columns.size(); ++j) {
    lines.push_back({m.columns[j].name, number(entry(m.results.values, j)),
                     number(entry(m.results.reducedCosts, j))});
  }
  return lines;
}

std::vector<Line> rowLines(const vopRec& m) {
  std::vector<Line> lines;
  lines.reserve(m.rows.size());
  for (std::size_t i = 0; i < m.rows.size(); ++i) {
    lines.push_back({m.rows[i].name, number(entry(m.results.activities, i)),
                     number(entry(m.results.duals, i))});
  }
  return lines;
}

// Widths are taken over the header and every line. The value starts two spaces after the widest
// name, and the marginal starts two spaces after the widest value. For example, names "x" and
// "column" (6) with values "1.5" and "value" (5) put values at column 8 and marginals at column
// 15.
void table(std::ostream& out, const Line& head, const std::vector<Line>& lines) {
  std::size_t nameWidth = head.name.size();
  std::size_t valueWidth = head.value.size();
  for (const Line& l : lines) {
    nameWidth = std::max(nameWidth, l.name.size());
    valueWidth = std::max(valueWidth, l.value.size());
  }
  std::string text;
  const auto write = [&](const Line& l) {
    text = l.name;
    // No name is longer than nameWidth, so this only pads with spaces and never cuts.
    text.resize(nameWidth + 2, ' ');
    text += l.value;
    // An empty marginal leaves the value unpadded, and no separator is added.
    if (!l.marginal.empty()) {
      text.resize(nameWidth + 2 + valueWidth + 2, ' ');
      text += l.marginal;
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    text += '\n';
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
  };
  write(head);
  for (const Line& l : lines) write(l);
}

// Quotes a field holding a comma, a quote or a newline, and doubles each quote inside it: a"b,c
// becomes "a""b,c". Only names pass through here, since the strings from number() hold none of
// these characters.
std::string csvField(const std::string& text) {
  if (text.find_first_of(",\"\n") == std::string::npos) return text;
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + '"';
}

}  // namespace

// Any code outside the table, including -1 (the status of a record that was never solved), reads
// "none".
std::string_view statusName(int status) {
  if (status < 0 || static_cast<std::size_t>(status) >= kStatusNames.size()) return "none";
  return kStatusNames[static_cast<std::size_t>(status)];
}

// Returns 0 for success, 1 when the solve found or proved no solution, and 2 when nothing was
// solved or the solver failed. The failure cases are numerical, license and solver errors,
// not_started and any unknown code.
int exitStatus(const vopRec::Results& results) {
  if (!results.solved) return 2;
  switch (results.status) {
    case 0:  // normal_completion
      return 0;
    case 1:   // infeasible
    case 2:   // locally_infeasible
    case 3:   // unbounded
    case 4:   // infeasible_or_unbounded
    case 17:  // no_solution
      return 1;
    case 5:   // solution_limit
    case 6:   // iteration_limit
    case 7:   // time_limit
    case 8:   // node_limit
    case 9:   // work_limit
    case 10:  // memory_limit
    case 14:  // user_interrupt
    case 16:  // other_limit
      // A stop on a limit counts as success only when a solution was read back; without values it
      // is reported like an infeasible outcome.
      return results.values.empty() ? 1 : 0;
    default:
      return 2;
  }
}

void writeSummary(std::ostream& out, const vopRec& model) {
  const vopRec::Results& r = model.results;
  out << "status: " << statusName(r.status) << '\n';
  out << "objective: " << (r.objective ? number(*r.objective) : "none") << '\n';
  if (r.solutionStatus) {
    // Only codes 0, 1 and 6 have names here; any other solution status prints as its number.
    const int s = *r.solutionStatus;
    out << "solution status: "
        << (s == 0   ? "optimal"
            : s == 1 ? "locally optimal"
            : s == 6 ? "feasible"
                     : number(s))
        << '\n';
  }
  if (r.bound) out << "bound: " << number(*r.bound) << '\n';
  if (r.iterations) out << "iterations: " << *r.iterations << '\n';
  if (r.nodes) out << "nodes: " << *r.nodes << '\n';
  if (r.time) out << "time: " << number(*r.time) << '\n';
  if (r.pool.size() > 0) out << "further solutions: " << r.pool.size() << '\n';
  if (r.cleanedUp) {
    // The fixed re-solve of a model that keeps sets or semi-continuous columns is a MIP again,
    // and gives neither.
    const bool any = !r.reducedCosts.empty() ||
                     std::any_of(r.duals.begin(), r.duals.end(),
                                 [](const std::optional<double>& d) { return d.has_value(); });
    out << "duals and reduced costs: "
        << (any ? "from the solve with fixed discrete entities\n"
                : "none, the solve with fixed discrete entities gave none\n");
  }
  // Without a solution no table is printed, so the rows' activities and duals are not shown even
  // if present.
  if (r.values.empty()) {
    out << "no solution\n";
    return;
  }
  out << '\n';
  // The column table is always printed once there is a solution, even for a model without columns,
  // in which case it holds only its header.
  table(out, {"column", "value", "reduced cost"}, columnLines(model));
  if (!model.rows.empty()) {
    out << '\n';
    table(out, {"row", "activity", "dual"}, rowLines(model));
  }
}

// The header and every column and row line are always written; results the solver did not give
// leave the value and marginal fields empty.
void writeSolutionCsv(std::ostream& out, const vopRec& model) {
  out << "kind,name,value,marginal\n";
  for (const Line& l : columnLines(model)) {
    out << "column," << csvField(l.name) << ',' << l.value << ',' << l.marginal << '\n';
  }
  for (const Line& l : rowLines(model)) {
    out << "row," << csvField(l.name) << ',' << l.value << ',' << l.marginal << '\n';
  }
}

}  // namespace qelhost
