// The settings the host link answers itself, one row per setting of a feature it carries out:
// the feature, how the value is read, the default and what it does. The link reads the host's
// options by these rows, under the names a plug-in's LinkDef gives them, and starts every run
// from their defaults; a host lists the options it accepts from the same rows.
//
//   for (const orla::LinkSetting& s : orla::kLinkSettings)
//     if (def.enabled(s.feature) && !def.name(s.attrib).empty())
//       list(def.name(s.attrib), orla::valuesOf(s.value), s.def, s.doc);
#ifndef ORLA_LINK_SETTINGS_HPP_
#define ORLA_LINK_SETTINGS_HPP_

#include <string_view>

#include "orla/link.hpp"

namespace orla {

struct LinkSetting {
  enum class Value {
    kFlag,         // 0 or 1
    kNonNegative,  // a number of at least 0
    kCount,        // a whole number of at least 0
    kFile,         // a file name
    kRefused,      // recognised and refused
  };
  LinkDef::PluginAttrib attrib;
  LinkDef::Plugin feature;
  Value value;
  std::string_view def;  // the default, as an option value; empty when there is none
  std::string_view doc;  // what it does
};

// What a setting of the kind takes, as the link's refusals say it.
constexpr std::string_view valuesOf(LinkSetting::Value value) {
  switch (value) {
    case LinkSetting::Value::kFlag:
      return "0 or 1";
    case LinkSetting::Value::kNonNegative:
      return "a number of at least 0";
    case LinkSetting::Value::kCount:
      return "a whole number of at least 0";
    case LinkSetting::Value::kFile:
      return "a file name";
    case LinkSetting::Value::kRefused:
      break;
  }
  return "nothing: refused";
}

inline constexpr LinkSetting kLinkSettings[] = {
    {LinkDef::PluginAttrib::kMipCleanup, LinkDef::Plugin::kMipCleanup, LinkSetting::Value::kFlag,
     "0",
     "1: fixes the discrete entities of a solved MIP and solves again for duals and reduced costs"},
    {LinkDef::PluginAttrib::kFixOptFile, LinkDef::Plugin::kMipCleanup, LinkSetting::Value::kFile,
     "", "a file of NAME=VALUE lines: solver options for the clean-up's second solve"},
    {LinkDef::PluginAttrib::kMultipleObjectives, LinkDef::Plugin::kObjectives,
     LinkSetting::Value::kFlag, "1", "0: passes only the first objective to the solver, 1: all"},
    {LinkDef::PluginAttrib::kObjectiveAbsTol, LinkDef::Plugin::kObjectives,
     LinkSetting::Value::kNonNegative, "", "the absolute tolerance of objectives that give none"},
    {LinkDef::PluginAttrib::kObjectiveRelTol, LinkDef::Plugin::kObjectives,
     LinkSetting::Value::kNonNegative, "", "the relative tolerance of objectives that give none"},
    {LinkDef::PluginAttrib::kTraceFile, LinkDef::Plugin::kTrace, LinkSetting::Value::kFile, "",
     "writes a trace of the search to the file, one CSV line per event"},
    {LinkDef::PluginAttrib::kTraceNodeStep, LinkDef::Plugin::kTrace, LinkSetting::Value::kCount,
     "100", "nodes between two node lines of the trace, 0 none"},
    {LinkDef::PluginAttrib::kTraceTimeStep, LinkDef::Plugin::kTrace,
     LinkSetting::Value::kNonNegative, "5",
     "seconds between two progress lines of the trace, 0 none"},
    {LinkDef::PluginAttrib::kTraceIncumbent, LinkDef::Plugin::kTrace, LinkSetting::Value::kFlag,
     "1", "1: a line of the trace for every new incumbent"},
    {LinkDef::PluginAttrib::kStopExpression, LinkDef::Plugin::kStopExpression,
     LinkSetting::Value::kRefused, "", "refused: this link does not evaluate stop expressions"},
    {LinkDef::PluginAttrib::kStopExpressionNodeStep, LinkDef::Plugin::kStopExpression,
     LinkSetting::Value::kRefused, "", "refused: this link does not evaluate stop expressions"},
    {LinkDef::PluginAttrib::kStopExpressionTimeStep, LinkDef::Plugin::kStopExpression,
     LinkSetting::Value::kRefused, "", "refused: this link does not evaluate stop expressions"},
    {LinkDef::PluginAttrib::kStopExpressionSolutionTol, LinkDef::Plugin::kStopExpression,
     LinkSetting::Value::kRefused, "", "refused: this link does not evaluate stop expressions"},
    {LinkDef::PluginAttrib::kStopExpressionVerbosity, LinkDef::Plugin::kStopExpression,
     LinkSetting::Value::kRefused, "", "refused: this link does not evaluate stop expressions"},
};

}  // namespace orla

#endif  // ORLA_LINK_SETTINGS_HPP_
