// The rule that decides a model along its infinite column sides, where an engine cannot (an
// unbounded relaxation of a model with sets or indicators, Ipopt's diverging or stalled
// iterates): the model is solved within boxes of growing size on those sides. An optimum off the
// sides of a box is the model's answer; optima on the sides of two boxes in turn, the larger box's
// better, make it unbounded; no point in any box makes it infeasible.
#ifndef XPRS_BOX_RULE_HPP_
#define XPRS_BOX_RULE_HPP_

#include <optional>
#include <vector>

#include "library.hpp"

namespace xprs::standin {

class BoxRule {
 public:
  explicit BoxRule(const ModelRecord& m) : m_(m) {}

  // True when a column side of the model lies beyond the box [-box, box].
  [[nodiscard]] bool reaches(double box) const;
  // The model with every column side beyond the box moved onto it.
  [[nodiscard]] ModelRecord within(double box) const;
  // True when x lies on a side of the box that the model's own bounds lie beyond.
  [[nodiscard]] bool atSide(const std::vector<double>& x, double box) const;
  // Takes the minimised objective of an optimum on the sides of the next box: true when it is
  // better than the last box's by more than 1e-6 of its size, which makes the model unbounded.
  bool improvesOnLastBox(double objective);

 private:
  const ModelRecord& m_;
  std::optional<double> last_;
};

}  // namespace xprs::standin

#endif  // XPRS_BOX_RULE_HPP_
