// The guess of how long the next interior iteration may take, from the laps before it: the run
// stops on its time limit rather than begin an iteration past it.
#include "nlp/iteration_clock.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

using xprs::standin::IterationClock;

struct ClockCase {
  const char* name;
  std::vector<double> laps;  // seconds of each lap, the set-up first
  double next;
};

// Every guess allows for two factorizations where the last iteration may have needed one.
const ClockCase kCases[] = {
    {"noLapYet", {}, 0.0},
    {"setUpStandsForTheFirstIteration", {2.0}, 4.0},
    {"steadyIterations", {1.0, 1.0, 1.0}, 2.0},
    // The set-up holds the ordering: a shorter first iteration is no sign of growth.
    {"shorterIterationAfterTheSetUp", {3.0, 1.0}, 6.0},
    // The factor filling up near the optimum: each iteration three times the one before.
    {"growthOfTheLastTwoCarriesOn", {0.5, 0.4, 1.2}, 7.2},
    {"growthIsCapped", {0.1, 0.1, 1.0}, 8.0},
    {"longestSoFarWhenAboveTheGrowth", {5.0, 1.0, 2.0}, 10.0},
};

TEST(IterationClockTest, NextIterationFromTheLapsSoFar) {
  for (const ClockCase& c : kCases) {
    SCOPED_TRACE(c.name);
    double now = 10.0;
    IterationClock clock(now);
    for (double seconds : c.laps) clock.lap(now += seconds);
    EXPECT_NEAR(clock.nextSeconds(), c.next, 1e-12);
  }
}

}  // namespace
