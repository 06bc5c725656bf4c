/*
 * Splits the host's option list into the link's own Settings and the options passed on to the
 * solver. Each row of kLinkSettings pairs a feature, an attribute and a value kind: read parses a
 * value according to that kind, and apply stores it in the field the attribute selects.
 * takeLinkOptions first applies every row's non-empty default. It then matches each option,
 * ignoring case, against the name the definition gives a row's attribute; options that match no
 * row pass through unchanged.
 */
#include "settings.hpp"

#include <string_view>

#include "link_error.hpp"
#include "orla/link_settings.hpp"
#include "text.hpp"

namespace orla::detail {
namespace {

using Attrib = LinkDef::PluginAttrib;
using Value = LinkSetting::Value;

// A setting's value as its row reads it.
struct Read {
  bool flag = false;
  double number = 0.0;
  int count = 0;
};

Read read(const LinkSetting& row, const std::string& name, const std::string& value) {
  Read read;
  bool good = true;
  if (row.value == Value::kFlag) {
    const auto flag = parseInt(value);
    // Only the integers 0 and 1 are accepted as a flag; any other integer fails.
    good = flag && (*flag == 0 || *flag == 1);
    read.flag = good && *flag == 1;
  } else if (row.value == Value::kNonNegative) {
    const auto number = parseDouble(value);
    good = number && *number >= 0;
    read.number = good ? *number : 0.0;
  } else if (row.value == Value::kCount) {
    const auto count = parseInt(value);
    good = count && *count >= 0;
    read.count = good ? *count : 0;
  } else if (row.value == Value::kRefused) {
    throw LinkError("option '" + name +
                    "' is not supported: this host link does not evaluate stop expressions");
  }
  // Any other value kind passes unparsed, and apply takes the raw text where its attribute needs
  // it.
  if (!good) {
    throw LinkError("option '" + name + "' takes " + std::string(valuesOf(row.value)) + ", not '" +
                    value + "'");
  }
  return read;
}

void apply(const LinkSetting& row, const std::string& name, const std::string& value,
           Settings& settings) {
  const Read r = read(row, name, value);
  switch (row.attrib) {
    case Attrib::kMipCleanup:
      settings.mipCleanup = r.flag;
      return;
    case Attrib::kFixOptFile:
      settings.fixOptFile = value;
      return;
    case Attrib::kMultipleObjectives:
      settings.allObjectives = r.flag;
      return;
    case Attrib::kObjectiveAbsTol:
      settings.objectiveAbsTol = r.number;
      return;
    case Attrib::kObjectiveRelTol:
      settings.objectiveRelTol = r.number;
      return;
    case Attrib::kTraceFile:
      settings.traceFile = value;
      return;
    case Attrib::kTraceNodeStep:
      settings.traceNodeStep = r.count;
      return;
    case Attrib::kTraceTimeStep:
      settings.traceTimeStep = r.number;
      return;
    case Attrib::kTraceIncumbent:
      settings.traceIncumbent = r.flag;
      return;
    // Attributes without a field here are still read, and so validated, but nothing is stored.
    default:
      return;
  }
}

}  // namespace

Settings takeLinkOptions(const LinkDef& definition, const std::vector<vopRec::Option>& options,
                         std::vector<vopRec::Option>* solverOptions) {
  Settings settings;
  for (const LinkSetting& row : kLinkSettings) {
    // Defaults are applied with an empty name, so a bad default would be reported as option ''.
    if (!row.def.empty()) apply(row, "", std::string(row.def), settings);
  }
  for (const vopRec::Option& option : options) {
    const std::string lower = lowerCased(option.name);
    const LinkSetting* match = nullptr;
    for (const LinkSetting& row : kLinkSettings) {
      const std::string& name = definition.name(row.attrib);
      // The first matching row wins. Only enabled features with a non-empty name can match.
      // Example: with kTraceFile named TraceFile and its feature enabled, an option tracefile sets
      // traceFile instead of going to the solver.
      if (match == nullptr && definition.enabled(row.feature) && !name.empty() &&
          lowerCased(name) == lower) {
        match = &row;
      }
    }
    if (match != nullptr) {
      apply(*match, option.name, option.value, settings);
    } else {
      // solverOptions must not be null. Unmatched options keep their original order.
      solverOptions->push_back(option);
    }
  }
  return settings;
}

}  // namespace orla::detail
