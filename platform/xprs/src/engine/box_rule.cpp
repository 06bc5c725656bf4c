/*
 * Tests and clamps the referenced model's column bounds against the box [-box, box]. It also
 * compares the objectives of successive box optima, keeping the last one in last_.
 */
#include "engine/box_rule.hpp"

#include <algorithm>
#include <cmath>

namespace xprs::standin {

bool BoxRule::reaches(double box) const {
  for (std::size_t j = 0; j < m_.colLb.size(); ++j) {
    if (m_.colLb[j] < -box || m_.colUb[j] > box) return true;
  }
  return false;
}

ModelRecord BoxRule::within(double box) const {
  ModelRecord boxed = m_;
  for (std::size_t j = 0; j < boxed.colLb.size(); ++j) {
    boxed.colLb[j] = std::max(boxed.colLb[j], -box);
    boxed.colUb[j] = std::min(boxed.colUb[j], box);
  }
  return boxed;
}

bool BoxRule::atSide(const std::vector<double>& x, double box) const {
  for (std::size_t j = 0; j < x.size(); ++j) {
    // The relative margin of 1e-6 counts a point just inside the box as on its side: with box
    // 1000, any x at or above 999.999 qualifies.
    if ((m_.colLb[j] < -box && x[j] <= -box * (1 - 1e-6)) ||
        (m_.colUb[j] > box && x[j] >= box * (1 - 1e-6))) {
      return true;
    }
  }
  return false;
}

bool BoxRule::improvesOnLastBox(double objective) {
  const bool better = last_ && objective < *last_ - 1e-6 * std::max(1.0, std::fabs(*last_));
  last_ = objective;
  return better;
}

}  // namespace xprs::standin
