/*
 * Tunes a problem by optimising it several times under different control settings and keeping the
 * best outcome. runTune checks the request and builds a Session that snapshots the problem's
 * controls, warm starts, run count and settings. runTrials then runs each trial through runTrial;
 * the first trial uses the problem's own settings, and its model type picks the LP or MIP trial
 * list. Outcomes are compared with better, and the winning trial's controls, run and results are
 * put back on the problem. When TUNEROUTPUT is on, a result file is written as well.
 * Session::apply must come before every run, because each trial overwrites the problem's controls.
 */
#include "engine/tune.hpp"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "engine/engine.hpp"
#include "engine/run_settings.hpp"

namespace xprs::standin {

namespace {

constexpr const char* kFunction = "XPRStune";

struct Setting {
  int id;
  const char* name;
  int value;
};

using Trial = std::vector<Setting>;

// Both lists have four trials, and both start with the empty trial, which keeps the problem's own
// controls. runTrials relies on this: it runs index 0 from the LP list before the model type is
// known, then switches lists, so outcome 0 still matches trial 0.
const std::vector<Trial>& trialsFor(bool mip) {
  static const std::vector<Trial> lp{
      {},
      {{XPRS_DEFAULTALG, "DEFAULTALG", XPRS_ALG_DUAL}},
      {{XPRS_DEFAULTALG, "DEFAULTALG", XPRS_ALG_PRIMAL}},
      {{XPRS_PRESOLVE, "PRESOLVE", 0}},
  };
  static const std::vector<Trial> mipTrials{
      {},
      {{XPRS_CUTSTRATEGY, "CUTSTRATEGY", 0}},
      {{XPRS_HEUREMPHASIS, "HEUREMPHASIS", 0}},
      {{XPRS_CUTSTRATEGY, "CUTSTRATEGY", 0}, {XPRS_HEUREMPHASIS, "HEUREMPHASIS", 0}},
  };
  return mip ? mipTrials : lp;
}

// Joins "name=value" pairs with commas, for example "CUTSTRATEGY=0, HEUREMPHASIS=0" for the last
// MIP trial.
std::string describe(const Trial& trial) {
  if (trial.empty()) return "own settings";
  std::string out;
  for (const Setting& s : trial) {
    if (!out.empty()) out += ", ";
    out += text(s.name, '=', s.value);
  }
  return out;
}

struct Outcome {
  int rc = 0;
  std::string error;
  RunRecord run;
  ResultRecord results;
};

// Lower is better: 0 for completed, 1 for any other status with a primal solution, 2 without one,
// 3 for failed, and 4 when the engine returned a non-zero code.
int rankOf(const Outcome& o) {
  if (o.rc != 0) return 4;
  if (o.run.solveStatus == XPRS_SOLVESTATUS_COMPLETED) return 0;
  if (o.run.solveStatus == XPRS_SOLVESTATUS_FAILED) return 3;
  return o.results.primalAvail != 0 ? 1 : 2;
}

// Objectives are compared only at rank 1. sense multiplies the difference, so with sense 1,
// objectives 10 and 12 give 1*(10-12) < 0 and a wins; with -1 the higher objective wins. All other
// ties fall to the shorter time. Equal times return false, so the earlier trial keeps its place.
bool better(const Outcome& a, const Outcome& b, int sense) {
  const int ra = rankOf(a);
  const int rb = rankOf(b);
  if (ra != rb) return ra < rb;
  if (ra == 1 && a.run.objVal != b.run.objVal) return sense * (a.run.objVal - b.run.objVal) < 0;
  return a.run.time < b.run.time;
}

// Fixed notation with six decimals through locale-independent to_chars, for example 1.5 gives
// "1.500000 s".
std::string seconds(double v) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 6);
  return std::string(buf, res.ptr) + " s";
}

const char* solveStatusName(int status) {
  switch (status) {
    case XPRS_SOLVESTATUS_STOPPED:
      return "stopped";
    case XPRS_SOLVESTATUS_FAILED:
      return "failed";
    case XPRS_SOLVESTATUS_COMPLETED:
      return "completed";
    default:
      return "unstarted";
  }
}

const char* solStatusName(int status) {
  switch (status) {
    case XPRS_SOLSTATUS_OPTIMAL:
      return "optimal";
    case XPRS_SOLSTATUS_FEASIBLE:
      return "feasible";
    case XPRS_SOLSTATUS_INFEASIBLE:
      return "infeasible";
    case XPRS_SOLSTATUS_UNBOUNDED:
      return "unbounded";
    default:
      return "no solution";
  }
}

std::string describe(const Outcome& o) {
  if (o.rc != 0) return text("refused: ", o.error);
  const RunRecord& r = o.run;
  std::string out = text(solveStatusName(r.solveStatus), ", ", solStatusName(r.solStatus));
  if (o.results.primalAvail != 0) out += text(", objective ", r.objVal);
  return out + ", time " + seconds(r.time);
}

// Ctrl-C, a user stop, or any stop code of 1000 or more ends the whole tuning session, not only
// the trial.
bool interrupted(const RunRecord& run) {
  return run.stopStatus == XPRS_STOP_CTRLC || run.stopStatus == XPRS_STOP_USER ||
         run.stopStatus >= 1000;
}

// Information for the problem's message callbacks, unless output is off or limited to warnings.
void note(Problem& problem, int outputLog, const std::string& line) {
  emitLogged(problem, line, XPRS_MSG_INFO, outputLog);
}

// The directory is TUNEROUTPUTPATH joined with the session name, falling back to the problem name
// and then to "problem". An existing directory is not an error. The file is truncated on every
// call, and failures throw ApiError, which runTune turns into a refusal.
std::string writeResult(const ProblemRecord& rec, const RunSettings& settings,
                        const std::vector<std::string>& lines) {
  std::string name = settings.tunerSessionName;
  if (name.empty()) name = rec.model.probName.empty() ? "problem" : rec.model.probName;
  const std::filesystem::path dir = std::filesystem::path(settings.tunerOutputPath) / name;
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) fail("cannot create the tuner output directory \"", dir.string(), "\"");
  const std::string path = (dir / "tuneresult.txt").string();
  std::ofstream out(path);
  for (const std::string& line : lines) out << line << '\n';
  if (!out) fail("cannot write the tuner result file \"", path, "\"");
  return path;
}

// What a tuning session keeps of the problem to give every trial the same start, and what it
// learnt.
struct Session {
  // Everything is copied before the first trial, so every trial starts from the same controls and
  // warm starts. The budget is TUNERMAXTIME when positive, else the time limit, which is -1
  // without one; a budget that is not positive means no limit.
  explicit Session(Problem& p)
      : problem(p),
        ownInt(p.rec.intControls),
        ownDbl(p.rec.dblControls),
        basis(p.pendingBasis),
        starts(p.pendingMipSols),
        runs(p.rec.runs),
        settings(readRunSettings(p.rec)),
        outputLog(outputLogOf(p.rec)),
        budget(settings.tunerMaxTime > 0 ? settings.tunerMaxTime : settings.timeLimit) {}

  // The problem's own controls with the trial's settings.
  void apply(const Trial& trial) {
    // Restoring both maps first drops the previous trial's settings and the TIMELIMIT that
    // runTrial may have written.
    problem.rec.intControls = ownInt;
    problem.rec.dblControls = ownDbl;
    for (const Setting& s : trial) problem.rec.intControls[s.id] = s.value;
  }

  Problem& problem;
  const std::map<int, int> ownInt;
  const std::map<int, double> ownDbl;
  const std::optional<BasisRecord> basis;
  const std::vector<MipSolRecord> starts;
  const int runs;
  const RunSettings settings;
  const int outputLog;
  double budget;
  const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  std::vector<Outcome> outcomes;
  // Starts as the LP list; runTrials switches it after the first trial. best indexes both outcomes
  // and *trials.
  const std::vector<Trial>* trials = &trialsFor(false);
  std::size_t best = 0;
};

// One trial with used seconds of the budget gone.
Outcome runTrial(Session& session, const Trial& trial, double used) {
  Problem& problem = session.problem;
  ProblemRecord& rec = problem.rec;
  session.apply(trial);
  // The trials' own log lines would drown the tuner's: only their warnings and errors pass.
  passOnlyWarnings(rec, session.outputLog);
  // The remaining budget becomes the trial's time limit, floored so it stays positive: with 60 s
  // budget and 59.9999 s used, the limit is 1e-3. Without a budget, the problem's own TIMELIMIT,
  // restored by apply, stays.
  if (session.budget > 0) rec.dblControls[XPRS_TIMELIMIT] = std::max(session.budget - used, 1e-3);
  // The warm starts are reset from the snapshot so that no trial starts from what the previous one
  // left behind.
  problem.pendingBasis = session.basis;
  problem.pendingMipSols = session.starts;
  Outcome o;
  o.rc = runOptimize(problem, kFunction, "", nullptr, nullptr);
  // The engine's error text is kept for the trial's line in the log and the result file.
  if (o.rc != 0) o.error = problem.lastError;
  o.run = rec.run;
  o.results = rec.results;
  return o;
}

// Runs the trials within the budget until one is interrupted. Returns the code of the first
// trial when the engine refused the model, else 0.
int runTrials(Session& session) {
  Problem& problem = session.problem;
  // The size is read on every pass, because session.trials may be swapped after the first trial.
  for (std::size_t k = 0; k < session.trials->size(); ++k) {
    const double used =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - session.start).count();
    // The first trial always runs: it gives the problem its results.
    if (k > 0 && session.budget > 0 && used >= session.budget) {
      note(problem, session.outputLog, "Tuner: time limit reached");
      break;
    }
    const Trial& trial = (*session.trials)[k];
    session.outcomes.push_back(runTrial(session, trial, used));
    const Outcome& done = session.outcomes.back();
    if (k == 0) {
      // A model the engine refuses is refused under any settings.
      if (done.rc != 0) return done.rc;
      // Both lists hold an empty trial at index 0, so the outcome just recorded stays aligned with
      // the new list.
      session.trials = &trialsFor(done.run.optType == XPRS_OPTIMIZETYPE_MIP);
    }
    note(problem, session.outputLog,
         text("Tuner trial ", k + 1, " of ", session.trials->size(), ": ", describe(trial), ": ",
              describe(done)));
    // At k == 0 the outcome is compared with itself; equal times give false, so best stays 0.
    if (better(done, session.outcomes[session.best], problem.rec.model.sense)) session.best = k;
    // The interrupted trial is still recorded and may already be the best.
    if (interrupted(done.run)) {
      note(problem, session.outputLog, "Tuner: interrupted");
      break;
    }
  }
  return 0;
}

// The lines of the tuner's result file.
std::vector<std::string> resultLines(const Session& session) {
  // There is one line per outcome, which may be fewer than the trials when the budget or an
  // interruption stopped the loop.
  const ProblemRecord& rec = session.problem.rec;
  const std::vector<Trial>& trials = *session.trials;
  std::vector<std::string> lines;
  lines.push_back(text("Tuner result for problem \"",
                       rec.model.probName.empty() ? "problem" : rec.model.probName, "\""));
  lines.push_back(text("Model: ", rec.run.optType == XPRS_OPTIMIZETYPE_MIP ? "MIP" : "LP"));
  lines.push_back(session.budget > 0 ? "Time budget: " + seconds(session.budget)
                                     : "Time budget: none");
  lines.push_back(
      "Choice: the best outcome (completed, then stopped with a solution, then stopped without "
      "one, then failed), then the better objective, then the shorter time");
  for (std::size_t k = 0; k < session.outcomes.size(); ++k) {
    lines.push_back(
        text("trial ", k + 1, ": ", describe(trials[k]), ": ", describe(session.outcomes[k])));
  }
  lines.push_back(text("best: trial ", session.best + 1, ": ", describe(trials[session.best])));
  return lines;
}

}  // namespace

// Scripted problems go straight to runOptimize with their flags. Otherwise any non-empty flag
// string is refused, naming its first character.
int runTune(Problem& problem, const char* flags) {
  ProblemRecord& rec = problem.rec;
  if (!rec.scripts.empty()) return runOptimize(problem, kFunction, flags, nullptr, nullptr);
  if (problem.solving)
    return refuseRun(problem, kFunction, "the problem is already being optimised");
  if (flags != nullptr && *flags != '\0') {
    return refuseRun(problem, kFunction, text("unsupported flag '", *flags, "'"));
  }
  Session session(problem);
  // On a refusal, the problem's own controls come back and the tuning counts as one run. rec.run
  // and rec.results stay as the refused trial left them.
  if (const int rc = runTrials(session); rc != 0) {
    session.apply({});
    rec.runs = session.runs + 1;
    return rc;
  }
  const Trial& chosen = (*session.trials)[session.best];
  session.apply(chosen);
  // The best trial's run and results replace those of the last trial run, and the problem keeps
  // the winning controls.
  rec.run = session.outcomes[session.best].run;
  rec.results = std::move(session.outcomes[session.best].results);
  rec.runs = session.runs + 1;
  note(problem, session.outputLog,
       text("Tuner: best is trial ", session.best + 1, ": ", describe(chosen)));

  if (!session.settings.tunerOutput) return 0;
  try {
    const std::string path = writeResult(rec, session.settings, resultLines(session));
    rec.files.push_back({kFunction, "", "", path});
    note(problem, session.outputLog, text("Tuner: results written to ", path));
  } catch (const ApiError& e) {
    // A failure to write the file still returns an error code, although the problem already holds
    // the best results.
    return refuseRun(problem, kFunction, e.what());
  }
  return 0;
}

}  // namespace xprs::standin
