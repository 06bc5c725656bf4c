/*
 * Passes COIN-OR's log lines to the run's messages, typed by message number or all as information.
 * After Cbc's restart message it silences the handler until release() restores the level it held.
 */
#include "engine/coin_log.hpp"

#include <string>

#include "engine/run_context.hpp"

namespace xprs::standin {

namespace {

// Cbc's "Reduced cost fixing - ... - restarting search".
constexpr int kCbcRestart = 44;

}  // namespace

CoinLog::CoinLog(RunContext* ctx, Typing typing) : ctx_(ctx), typing_(typing) {
  setLogLevel(ctx->logOn() ? 1 : 0);
}

CoinLog CoinLog::quiet(RunContext* ctx) {
  CoinLog log(ctx, Typing::ByNumber);
  log.setLogLevel(0);
  return log;
}

int CoinLog::print() {
  std::string line = messageBuffer();
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  if (typing_ == Typing::AllInformation) {
    if (!line.empty()) ctx_->message(line, XPRS_MSG_INFO);
    return 0;
  }
  const int number = currentMessage().externalNumber();
  // For example, message 3005 becomes a warning and 6001 an error.
  const int type = number < 3000   ? XPRS_MSG_INFO
                   : number < 6000 ? XPRS_MSG_WARNING
                                   : XPRS_MSG_ERROR;
  ctx_->message(line, type);
  if (number == kCbcRestart && currentSource() == "Cbc") {
    held_ = logLevel();
    setLogLevel(0);
  }
  return 0;
}

int CoinLog::release() {
  // exchange reads and clears the hold in one step, so concurrent releases restore the held level
  // only once.
  if (const int held = held_.exchange(-1); held >= 0) setLogLevel(held);
  return logLevel();
}

}  // namespace xprs::standin
