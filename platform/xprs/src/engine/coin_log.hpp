// COIN-OR's log lines (Clp, Cbc, Bonmin) as the run's messages.
#ifndef XPRS_COIN_LOG_HPP_
#define XPRS_COIN_LOG_HPP_

#include <atomic>
#include <coin/CoinMessageHandler.hpp>

namespace xprs::standin {

class RunContext;

class CoinLog final : public CoinMessageHandler {
 public:
  // How a line gets its message type.
  enum class Typing {
    // Clp and Cbc number their messages by severity: below 3000 information, below 6000
    // warning, errors above.
    ByNumber,
    // Bonmin's lines, its own and those of the Cbc search under it: every line is
    // information, and blank lines are dropped.
    AllInformation,
  };

  // A log of the run at the level the run context sets: on when the run's log is on.
  CoinLog(RunContext* ctx, Typing typing);
  // A log of the run for the engine objects whose lines the run does not show (a search's
  // relaxations): silent, unless the engine raises its level to show a line (Cbc, after a
  // relaxation it could not solve), which is then the run's too.
  [[nodiscard]] static CoinLog quiet(RunContext* ctx);
  // A copy logs as the original does and holds nothing back.
  CoinLog(const CoinLog& other)
      : CoinMessageHandler(other), ctx_(other.ctx_), typing_(other.typing_) {}
  CoinLog& operator=(const CoinLog&) = delete;
  CoinMessageHandler* clone() const override { return new CoinLog(*this); }
  // Sends the line to the run's messages. Cbc announces a restart (message 44: a new search on
  // the model its reduced costs have shrunk) just before it builds that search with a handler of
  // its own, one that prints on the process's standard output at this handler's level. A ByNumber
  // log then holds its level at 0 until release(), so that the restarted search starts silent.
  int print() override;
  // Ends a hold; returns the level this log prints at.
  int release();

 private:
  RunContext* ctx_;
  Typing typing_;
  // The level held back during a restart, or -1. Cbc's threads raise events, and so release, at
  // the same time.
  std::atomic<int> held_{-1};
};

}  // namespace xprs::standin

#endif  // XPRS_COIN_LOG_HPP_
