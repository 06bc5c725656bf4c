// How long the next iteration of an interior point may take, judged from the ones before it, so
// that a run under a time limit does not begin one that the time left cannot hold: an iteration
// is one or more factorizations of its system, and nothing stops a factorization once begun.
//
// Near the optimum the system grows harder to factorize: on CVXQP3_L (10,000 columns) the factor
// grew from 5.6 to 12.5 million entries over two iterations, each about 2.5 times as long as the
// one before. The guess therefore follows the growth of the last two iterations (at most
// kMaxGrowth times the last one), is never below the longest so far, and allows for
// kFactorizations factorizations where the last iteration may have needed one: an iteration
// factorizes again when the inertia of its system comes out wrong (on CVXQP3_L one took 28 s,
// three factorizations, after one of 8 s). Before the first iteration the set-up stands in for
// one: it holds the first factorization, and the ordering besides.
#ifndef XPRS_NLP_ITERATION_CLOCK_HPP_
#define XPRS_NLP_ITERATION_CLOCK_HPP_

#include <algorithm>

namespace xprs::standin {

class IterationClock {
 public:
  static constexpr double kMaxGrowth = 4.0;
  static constexpr double kFactorizations = 2.0;

  // The run's clock (seconds) when the engine began.
  explicit IterationClock(double start) : last_(start) {}

  // The engine finished an iteration (the first time: its set-up) at now.
  void lap(double now) {
    before_ = latest_;
    latest_ = std::max(0.0, now - last_);
    last_ = now;
    longest_ = std::max(longest_, latest_);
  }

  // The seconds the next iteration may take; 0 before the first lap.
  [[nodiscard]] double nextSeconds() const {
    const double growth = before_ > 0 ? std::clamp(latest_ / before_, 1.0, kMaxGrowth) : 1.0;
    return kFactorizations * std::max(longest_, latest_ * growth);
  }

 private:
  double last_;
  double latest_ = 0.0;  // seconds of the last lap
  double before_ = 0.0;  // seconds of the lap before it
  double longest_ = 0.0;
};

}  // namespace xprs::standin

#endif  // XPRS_NLP_ITERATION_CLOCK_HPP_
