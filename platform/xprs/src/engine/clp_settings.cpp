/*
 * Gives every simplex run of Clp the same settings: tuneSimplex fixes perturbation and caps both
 * tolerances, and tunePresolve turns off presolve's substitution passes when longestLine finds a
 * row or column longer than kLongLine.
 */
#include "engine/clp_settings.hpp"

#include <algorithm>
#include <vector>

namespace xprs::standin {

namespace {

// Clp's own primal and dual tolerances.
constexpr double kClpTolerance = 1e-7;

// ClpSolve's presolve action bits that switch a pass off.
constexpr int kNoDoubleton = 4;
constexpr int kNoTripleton = 8;
constexpr int kNoGubRow = 1024;

// One pass over the column-wise matrix gives both lengths: a column's directly, and a row's by
// counting the row index of each entry.
int longestLine(const ClpSimplex& clp) {
  const CoinPackedMatrix& a = *clp.matrix();
  const int* start = a.getVectorStarts();
  const int* length = a.getVectorLengths();
  const int* index = a.getIndices();
  std::vector<int> rowLength(static_cast<std::size_t>(clp.numberRows()), 0);
  int longest = 0;
  for (int j = 0; j < clp.numberColumns(); ++j) {
    longest = std::max(longest, length[j]);
    for (int k = start[j]; k < start[j] + length[j]; ++k) {
      ++rowLength[static_cast<std::size_t>(index[k])];
    }
  }
  for (int n : rowLength) longest = std::max(longest, n);
  return longest;
}

}  // namespace

void tuneSimplex(ClpSimplex& clp) {
  clp.setPerturbation(50);
  // std::min keeps a tolerance that is already tighter, say 1e-9, and lowers a looser 1e-6 to
  // 1e-7.
  clp.setPrimalTolerance(std::min(clp.primalTolerance(), kClpTolerance));
  clp.setDualTolerance(std::min(clp.dualTolerance(), kClpTolerance));
}

void tunePresolve(ClpSolve& options, const ClpSimplex& clp) {
  if (longestLine(clp) <= kLongLine) return;
  options.setPresolveActions(options.presolveActions() | kNoDoubleton | kNoTripleton | kNoGubRow);
}

}  // namespace xprs::standin
