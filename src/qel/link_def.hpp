// The host-link features the plug-in switches on and the option names the host sets them by, in
// the order the plug-in hands them to orla::LinkDef. Features 2, 4 and 8 have no names in
// orla::LinkDef (the link carries out nothing for them); they are reached by their number.
// The plug-in builds its link from these steps, and the option listing lists the settings they
// name, so that both hold the same names.
#ifndef QEL_LINK_DEF_HPP_
#define QEL_LINK_DEF_HPP_

#include <string_view>

#include "orla/link.hpp"

namespace qel {

struct LinkDefStep {
  bool enable = false;  // true: enables feature `number`; false: names setting `number`
  int number = 0;
  std::string_view name;
};

constexpr LinkDefStep enableStep(orla::LinkDef::Plugin feature) {
  return {true, static_cast<int>(feature), {}};
}
constexpr LinkDefStep nameStep(orla::LinkDef::PluginAttrib setting, std::string_view name) {
  return {false, static_cast<int>(setting), name};
}

inline constexpr LinkDefStep kLinkDefSteps[] = {
    enableStep(orla::LinkDef::Plugin::kMipCleanup),
    nameStep(orla::LinkDef::PluginAttrib::kMipCleanup, "mipcleanup"),
    nameStep(orla::LinkDef::PluginAttrib::kFixOptFile, "fixoptfile"),
    enableStep(orla::LinkDef::Plugin::kObjectives),
    nameStep(orla::LinkDef::PluginAttrib::kMultipleObjectives, "multobj"),
    nameStep(orla::LinkDef::PluginAttrib::kObjectiveAbsTol, "objnabstol"),
    nameStep(orla::LinkDef::PluginAttrib::kObjectiveRelTol, "objnreltol"),
    enableStep(orla::LinkDef::Plugin{4}),
    enableStep(orla::LinkDef::Plugin{8}),
    enableStep(orla::LinkDef::Plugin::kTrace),
    nameStep(orla::LinkDef::PluginAttrib::kTraceFile, "miptrace"),
    nameStep(orla::LinkDef::PluginAttrib::kTraceNodeStep, "miptracenode"),
    nameStep(orla::LinkDef::PluginAttrib::kTraceTimeStep, "miptracetime"),
    nameStep(orla::LinkDef::PluginAttrib::kTraceIncumbent, "miptraceincumbent"),
    enableStep(orla::LinkDef::Plugin::kStopExpression),
    nameStep(orla::LinkDef::PluginAttrib::kStopExpression, "mipstopexpr"),
    nameStep(orla::LinkDef::PluginAttrib::kStopExpressionNodeStep, "mipstopexprnodestep"),
    nameStep(orla::LinkDef::PluginAttrib::kStopExpressionTimeStep, "mipstopexprtimestep"),
    nameStep(orla::LinkDef::PluginAttrib::kStopExpressionSolutionTol, "mipstopexprsolutiontol"),
    nameStep(orla::LinkDef::PluginAttrib::kStopExpressionVerbosity, "mipstopexprverbosity"),
    enableStep(orla::LinkDef::Plugin{2}),
};

// The name the steps give the setting, empty when none; whether they enable the feature.
constexpr std::string_view linkOptionName(orla::LinkDef::PluginAttrib setting) {
  std::string_view name;
  for (const LinkDefStep& step : kLinkDefSteps) {
    if (!step.enable && step.number == static_cast<int>(setting)) name = step.name;
  }
  return name;
}
constexpr bool linkFeatureEnabled(orla::LinkDef::Plugin feature) {
  for (const LinkDefStep& step : kLinkDefSteps) {
    if (step.enable && step.number == static_cast<int>(feature)) return true;
  }
  return false;
}

}  // namespace qel

#endif  // QEL_LINK_DEF_HPP_
