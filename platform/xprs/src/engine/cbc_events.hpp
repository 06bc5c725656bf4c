// Cbc's search events as the run's node and incumbent callbacks, and its stop when the run must
// stop.
#ifndef XPRS_CBC_EVENTS_HPP_
#define XPRS_CBC_EVENTS_HPP_

#include <coin/CbcEventHandler.hpp>
#include <limits>
#include <memory>

#include "library.hpp"

class CbcModel;

namespace xprs::standin {

class CoinLog;
class RunContext;

// Cbc hands a copy of the handler to the small searches some heuristics run on reduced models,
// whose columns, nodes and bounds are not the user's: only events of the main search are
// reported. What a small search finds comes back to the main search, which reports it. Every
// copy polls, so that an interrupt also ends a small search.
class CbcEvents final : public CbcEventHandler {
 public:
  CbcEvents(RunContext* ctx, const ModelRecord* model, const CbcModel* main)
      : ctx_(ctx), model_(model), main_(main) {}
  CbcEvents(const CbcEvents&) = default;
  CbcEvents& operator=(const CbcEvents&) = delete;
  CbcEventHandler* clone() const override { return new CbcEvents(*this); }
  CbcAction event(CbcEvent e) override;
  // Reports the events of main's search from now on: the search of a copy of the model.
  void follow(const CbcModel* main) { main_ = main; }

  // Cbc raises more than one event per incumbent and may accept the same solution twice:
  // report each strict improvement of the best solution once, from the solution Cbc keeps.
  void reportIncumbent();
  // Cbc's best possible objective at its last event before the run had to stop, or minus
  // infinity.
  [[nodiscard]] double boundBeforeStop() const { return boundBeforeStop_; }

 private:
  [[nodiscard]] double bound() const;
  // Cbc runs a restarted search (see CoinLog::print) under a handler of its own, which prints on
  // the process's standard output: at that search's first event, the copy in it hands the search
  // a copy of the run's log at the level of the search it came from, and leaves its solvers'
  // handler as it was. An event of a search that logs to the run ends a hold of its log.
  void logRestartedSearch();

  RunContext* ctx_;
  const ModelRecord* model_;
  const CbcModel* main_;
  double lastObjective_ = std::numeric_limits<double>::quiet_NaN();
  double boundBeforeStop_ = -std::numeric_limits<double>::infinity();
  // The log of the restarted search this copy is in, shared by the copies Cbc makes of it.
  std::shared_ptr<CoinLog> restartedLog_;
};

}  // namespace xprs::standin

#endif  // XPRS_CBC_EVENTS_HPP_
