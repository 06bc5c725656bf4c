// Clp's iteration events: a linear or quadratic program stops when the run must stop, and before
// an iteration that could take it past the time limit's allowance, judged by the longest
// iteration so far within one solve (on a model of a million rows some took 2 s). A handler that
// serves many solves, as in a MIP search, must not count the time between them as an iteration.
#ifndef XPRS_CLP_EVENTS_HPP_
#define XPRS_CLP_EVENTS_HPP_

#include <algorithm>
#include <coin/ClpEventHandler.hpp>

#include "engine/run_context.hpp"

namespace xprs::standin {

class ClpEvents final : public ClpEventHandler {
 public:
  explicit ClpEvents(RunContext* ctx) : ctx_(ctx) {}
  ClpEvents(const ClpEvents&) = default;
  ClpEvents& operator=(const ClpEvents&) = delete;
  ClpEventHandler* clone() const override { return new ClpEvents(*this); }
  int event(Event e) override {
    if (e == endOfCreateRim || e == beforeDeleteRim) {
      last_ = -1.0;
      return -1;
    }
    if (e != endOfIteration || ctx_->solvesFinish()) return -1;
    if (ctx_->poll()) return 0;
    const double now = ctx_->elapsed();
    if (last_ >= 0) longest_ = std::max(longest_, now - last_);
    last_ = now;
    return ctx_->stopBeforeStep(longest_) ? 0 : -1;
  }

 private:
  RunContext* ctx_;
  double last_ = -1.0;  // when the last iteration of this solve ended, run seconds
  double longest_ = 0.0;
};

}  // namespace xprs::standin

#endif  // XPRS_CLP_EVENTS_HPP_
