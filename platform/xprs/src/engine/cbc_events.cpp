#include "engine/cbc_events.hpp"

#include <algorithm>
#include <cmath>
#include <coin/CbcModel.hpp>
#include <coin/OsiSolverInterface.hpp>
#include <vector>

#include "engine/coin_log.hpp"
#include "engine/engine_model.hpp"
#include "engine/run_context.hpp"

namespace xprs::standin {

CbcEventHandler::CbcAction CbcEvents::event(CbcEvent e) {
  logRestartedSearch();
  // The top search has ended: Cbc now confirms its best solution.
  if (e == endSearch && CbcEventHandler::model_->parentModel() == nullptr) ctx_->searchEnded();
  const bool stopping = ctx_->poll();
  if (CbcEventHandler::model_ == main_) {
    // An incumbent found as the run stops is still the host's to see; the bound is the one
    // before the stop, which a search cut short no longer proves.
    reportIncumbent();
    if (stopping) return stop;
    boundBeforeStop_ = main_->getBestPossibleObjValue();
    if (e == node) ctx_->node(main_->getNodeCount(), bound());
  }
  return stopping || ctx_->poll() ? stop : noAction;
}

void CbcEvents::reportIncumbent() {
  const double* best = main_->bestSolution();
  if (best == nullptr) return;
  const double objective = objectiveOf(*model_, best);
  if (!std::isnan(lastObjective_) &&
      model_->sense * (lastObjective_ - objective) <= 1e-9 * std::max(1.0, std::fabs(objective))) {
    return;
  }
  lastObjective_ = objective;
  ctx_->intSol(objective, std::vector<double>(best, best + model_->cols()));
}

void CbcEvents::logRestartedSearch() {
  CbcModel* search = CbcEventHandler::model_;
  if (auto* own = dynamic_cast<CoinLog*>(search->messageHandler())) {
    own->release();
    return;
  }
  // While the restarted search runs, Cbc keeps it as the heuristic model of the search it came
  // from, and its handler is still Cbc's default one. Its solvers share the handler of the
  // solver they were copied from, which they get back below: one a solver owned would be gone.
  const CbcModel* from = search->parentModel();
  auto* log = from != nullptr ? dynamic_cast<CoinLog*>(from->messageHandler()) : nullptr;
  OsiSolverInterface* solver = search->solver();
  if (log == nullptr || from->heuristicModel() != search || !search->defaultHandler() ||
      solver->defaultHandler()) {
    return;
  }
  restartedLog_ = std::make_shared<CoinLog>(*log);
  restartedLog_->setLogLevel(log->release());
  CoinMessageHandler* solverLog = solver->messageHandler();
  // Cbc passes the handler on to the search's solvers, whose lines the run does not log.
  search->passInMessageHandler(restartedLog_.get());
  for (OsiSolverInterface* s :
       {search->solver(), search->continuousSolver(), search->referenceSolver()}) {
    if (s != nullptr) s->passInMessageHandler(solverLog);
  }
}

double CbcEvents::bound() const {
  // Cbc minimises the objective times the sense.
  return model_->sense * main_->getBestPossibleObjValue() - model_->objectives.front().rhs;
}

}  // namespace xprs::standin
