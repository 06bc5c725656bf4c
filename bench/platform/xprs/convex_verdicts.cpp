// The verdicts of the optimizer stand-in on convex QCQPs whose verdicts are known by construction
// (tests/support/convex_qcqp_cases.hpp): a planted optimum, an ellipsoid row with a linear row
// beyond its reach, and a ray of the rows' recession cone, near the origin and far from it. Each
// model is solved once through the C API; the program counts the proven verdicts (optimal with
// solution status optimal and optimisation type 0, infeasible, unbounded), the weaker answers and
// the wrong ones, with the slowest run of each kind.
//
//   xprs_convex_verdicts [COUNT [SEED [TIMELIMIT]]]     (defaults 300, 1, 20 s)
//
// It exits with status 1 when an answer is wrong.
#include <xprs.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "tests/support/convex_qcqp_cases.hpp"

namespace {

using qel_test::Grade;
using qel_test::Verdict;

constexpr std::array<const char*, 3> kVerdictNames = {"optimum", "infeasible", "unbounded"};

struct Tally {
  std::array<int, 5> grades{};
  double slowest = 0.0;
};

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 300;
  const auto seed = static_cast<std::uint64_t>(argc > 2 ? std::atoll(argv[2]) : 1);
  const double limit = argc > 3 ? std::atof(argv[3]) : 20.0;
  if (XPRSinit(nullptr) != 0) return 2;
  // By planted verdict, near (0) and far (1).
  std::array<std::array<Tally, 2>, 3> tally{};
  for (int k = 0; k < count; ++k) {
    const qel_test::ConvexCase c = qel_test::convexCase(seed, k);
    XPRSprob prob = nullptr;
    if (XPRScreateprob(&prob) != 0) return 2;
    XPRSsetintcontrol(prob, XPRS_OUTPUTLOG, 0);
    XPRSsetdblcontrol(prob, XPRS_TIMELIMIT, limit);
    if (qel_test::loadConvexCase(prob, c) != 0) return 2;
    int solve = -1;
    int sol = -1;
    int optType = -2;
    double obj = 0.0;
    const auto begin = std::chrono::steady_clock::now();
    const int rc = XPRSoptimize(prob, "", &solve, &sol);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    XPRSgetintattrib(prob, XPRS_OPTIMIZETYPEUSED, &optType);
    XPRSgetdblattrib(prob, XPRS_OBJVAL, &obj);
    XPRSdestroyprob(prob);
    const Grade g = qel_test::gradeConvexAnswer(c, rc, sol, optType, obj);
    Tally& t = tally[static_cast<std::size_t>(c.verdict)][c.far ? 1 : 0];
    ++t.grades[static_cast<std::size_t>(g)];
    t.slowest = std::max(t.slowest, seconds);
    if (g == Grade::Wrong || g == Grade::Weaker) {
      std::printf("case %d (%s, %s): rc %d, solution status %d, type %d, objective %.10g%s\n", k,
                  kVerdictNames[static_cast<std::size_t>(c.verdict)], c.far ? "far" : "near", rc,
                  sol, optType, obj, g == Grade::Wrong ? ": WRONG" : "");
    }
  }
  XPRSfree();
  std::printf("\n%-11s %-5s %8s %10s %9s %6s %5s %8s\n", "planted", "where", "optimal",
              "infeasible", "unbounded", "weaker", "wrong", "slowest");
  std::array<int, 5> total{};
  for (std::size_t v = 0; v < 3; ++v) {
    for (std::size_t w = 0; w < 2; ++w) {
      const Tally& t = tally[v][w];
      std::printf("%-11s %-5s %8d %10d %9d %6d %5d %7.2fs\n", kVerdictNames[v],
                  w == 0 ? "near" : "far", t.grades[0], t.grades[1], t.grades[2], t.grades[3],
                  t.grades[4], t.slowest);
      for (std::size_t g = 0; g < 5; ++g) total[g] += t.grades[g];
    }
  }
  const int proven = total[0] + total[1] + total[2];
  std::printf("%-17s %8d %10d %9d %6d %5d\nproven: %d of %d (%.1f %%)\n", "all", total[0], total[1],
              total[2], total[3], total[4], proven, count,
              count > 0 ? 100.0 * proven / count : 0.0);
  return total[4] > 0 ? 1 : 0;
}
