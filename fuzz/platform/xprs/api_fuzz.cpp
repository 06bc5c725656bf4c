// Sequences of calls to the optimizer stand-in's C API, decoded from the input: every exported
// function, with arrays of exactly the sizes the declarations ask for, values among them ±1e20,
// ±infinity, NaN, huge and tiny numbers, callbacks that call back into the library (on their
// own handle, on the problem being solved and on others), copies and destroyed handles.
//
// Beyond the sanitizers, two rules are checked after every call: a non-zero return leaves a
// last-error text that names the function, and a destroyed (or never created) handle is refused.
//
// The input is read front to back, one byte per decision (see Input); once it is used up every
// further decision reads 0. Files are written into the working directory under a few fixed
// names.
#include <xprs.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>
#include <xprs_standin/hook_access.hpp>

namespace {

// Positive infinity, one of the special values the decoder can hand to the library.
constexpr double kInf = std::numeric_limits<double>::infinity();
// Upper bound on top-level operations per input; run() stops earlier once the input is used up, so
// a short input ends its session before 128 steps.
constexpr int kMaxOps = 128;
// Calls a run's callbacks make back into the library, per input.
constexpr int kCallbackBudget = 48;
// Runs (optimisations, tunings, enumerations) per input, and the time limit of each.
constexpr int kMaxRuns = 8;
// mayRun() writes this into both XPRS_TIMELIMIT and XPRS_TUNERMAXTIME of a live problem just
// before each run.
constexpr double kRunSeconds = 1.0;
// Largest array the harness hands over for a count it cannot bound otherwise.
constexpr int kMaxArray = 4096;

// Reports a broken rule as "xprs_api_fuzz: <function>: <rule> <detail>" on standard error and
// aborts, so the fuzzer records the input as a crash; the stream is flushed first so the line is
// written before abort ends the process.
[[noreturn]] void violated(const char* rule, const char* function, const char* detail = "") {
  std::fprintf(stderr, "xprs_api_fuzz: %s: %s %s\n", function, rule, detail);
  std::fflush(stderr);
  std::abort();
}

// Turns the fuzz input into decisions, each taken from the front of the input: byte(), flag(),
// index(), count(), integer() and letter() take one byte, value() one or nine, text() one plus one
// per letter, and pick(n) one only when n > 0. Because later decisions depend on earlier ones,
// inserting or removing a single byte changes the meaning of everything after it.
class Input {
 public:
  // Keeps the pointer without copying, so the buffer must outlive the Input;
  // LLVMFuzzerTestOneInput keeps both alive for the whole session.
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  // Past the end every read yields 0, which each decoder maps to a fixed choice (value() gives
  // 0.0, integer() gives -100, index() and count() give -1, pick() gives 0), so a truncated input
  // still decodes the same way every time.
  std::uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  bool done() const { return pos_ >= size_; }
  // Reduces one byte by remainder, e.g. pick(3) on byte 7 gives 1; for n <= 0 it returns 0 and
  // consumes no byte.
  int pick(int n) { return n <= 0 ? 0 : byte() % n; }
  // Only the lowest bit counts: bytes 2 and 4 read false, 1 and 3 read true.
  bool flag() { return (byte() & 1) != 0; }

  // Numbers a model may hold: plain ones, infinities in both spellings, NaN and the extremes.
  double value() {
    // Twenty entries, selected directly by bytes 0..19.
    static constexpr double kSpecial[] = {0.0,    1.0,     -1.0, 0.5,   2.0,  1e20,  -1e20,
                                          1e30,   -1e30,   kInf, -kInf, 1e19, -1e19, 1e-300,
                                          5e-324, 1.7e308, -0.0, 1e15,  3.0,  10.0};
    // Byte ranges: 0..19 the table, 20 a quiet NaN, 21..119 the integers -49..49, 120..199 quarter
    // steps from -10 to 9.75, and 200..255 eight further bytes reinterpreted as a double, which
    // can be any bit pattern, subnormals, NaN payloads and infinities included.
    const int k = byte();
    if (k < 20) return kSpecial[k];
    if (k == 20) return std::numeric_limits<double>::quiet_NaN();
    // Byte 70 gives 0, byte 21 gives -49, byte 119 gives 49.
    if (k < 120) return k - 70;
    // Byte 160 gives 0.0, byte 164 gives 1.0, byte 120 gives -10.0, byte 199 gives 9.75.
    if (k < 200) return (k - 160) * 0.25;
    double raw = 0;
    std::uint8_t bytes[sizeof raw];
    for (std::uint8_t& b : bytes) b = byte();
    // memcpy copies the eight bytes into the double's storage as they are, so the result follows
    // the machine's byte order; past the end of the input all eight bytes are 0 and the value is
    // +0.0.
    std::memcpy(&raw, bytes, sizeof raw);
    return raw;
  }

  // An index for something with n entries: mostly in range, sometimes just outside or extreme.
  int index(int n) {
    // Bytes below 240 give k % (n + 2) - 1, i.e. -1 through n: one before the first entry, every
    // valid index, and one past the last; with n = 3, byte 0 gives -1, byte 1 gives 0 and byte 4
    // gives 3.
    const int k = byte();
    if (k < 240) return k % (n + 2) - 1;
    static constexpr int kSpecial[] = {std::numeric_limits<int>::min(),
                                       std::numeric_limits<int>::max(), -2, 1 << 20, -1000};
    // Bytes 240..255 choose by k % 5: 240 gives INT_MIN, 241 INT_MAX, 242 -2, 243 1 << 20 and 244
    // -1000.
    return kSpecial[k % 5];
  }

  // A count of at most max entries, sometimes -1.
  int count(int max) { return byte() % (max + 2) - 1; }

  // Bytes 0..199 give -100..99; the rest choose from the table by k % 5, e.g. byte 201 gives
  // INT_MAX and byte 202 gives 1000.
  int integer() {
    const int k = byte();
    if (k < 200) return k - 100;
    static constexpr int kSpecial[] = {std::numeric_limits<int>::min(),
                                       std::numeric_limits<int>::max(), 1000, 1001, 999999};
    return kSpecial[k % 5];
  }

  // Picks from the alphabet by remainder, which needs a non-empty alphabet; bytes 240..255 bypass
  // it and come back as that byte cast to char, which is negative where char is signed.
  char letter(const char* alphabet) {
    const int k = byte();
    if (k >= 240) return static_cast<char>(k);  // anything at all, now and then
    return alphabet[k % std::strlen(alphabet)];
  }

  // A text of at most maxLength letters; with safe, only characters a file name may hold.
  std::string text(int maxLength, bool safe) {
    // The first byte sets the length as k % (maxLength + 1), so with maxLength 12 byte 30 gives 4
    // letters, each taking one more byte.
    const int k = byte();
    std::size_t n = static_cast<std::size_t>(k % (maxLength + 1));
    // Only byte 255 gives this length, whatever maxLength is.
    if (k == 255) n = 1025;  // just beyond the longest problem name
    std::string s;
    for (std::size_t i = 0; i < n; ++i) {
      // The unsafe alphabet holds quotes, separators, whitespace and operator characters that name
      // and file parsers treat specially.
      const char c = safe ? letter("abcXYZ_.019") : letter("abc ;:\"'\n\t-+*/#[]{}");
      // In safe mode the out-of-alphabet bytes 240..255, '/' and NUL become 'q', so a name stays
      // in the working directory and keeps the decoded length.
      s += safe && (c == '/' || c == '\0' || static_cast<unsigned char>(c) >= 240) ? 'q' : c;
    }
    return s;
  }

 private:
  // Start of the caller's input buffer.
  const std::uint8_t* data_;
  // Length of that buffer in bytes.
  std::size_t size_;
  // Next byte to read; it only grows, and done() compares it with size_.
  std::size_t pos_ = 0;
};

// first + k without passing the largest int.
int after(int first, int k) {
  // Saturates instead of overflowing, e.g. after(INT_MAX - 1, 3) is INT_MAX; every caller passes a
  // non-negative k from pick(), so only the upper end is guarded.
  return first > std::numeric_limits<int>::max() - k ? std::numeric_limits<int>::max() : first + k;
}

// A handle as the harness chose it: live, destroyed, null or never created.
template <class Handle>
struct Pick {
  // Live, destroyed, null or a made-up pointer value, as chosen by prob(), pool() or enumerator().
  Handle handle = nullptr;
  // Set for every choice except a live handle; call(), callPool() and callEnum() abort when a call
  // made with such a handle returns 0.
  bool refused = false;  // a call with it must fail
};

// Declared ahead so CallbackData can point to it.
class Session;

// Callback data: the session, and which callback it is for reporting.
struct CallbackData {
  // Points back to the Session that registered the callback; each extern "C" callback casts its
  // user data to CallbackData and forwards through this pointer.
  Session* session = nullptr;
};

// Holds every object one input creates, problems, pools and enumerators, each split into live and
// destroyed lists, plus counters that bound runs, callback re-entries and nesting. step()
// dispatches one decoded operation; callbacks re-enter the same Session through data_, so decoding
// continues from inside library calls on the same Input.
class Session {
 public:
  // data_ is the user data handed to every callback registration, so it must point here before
  // anything is registered, and the Session must stay at one address while callbacks can fire.
  explicit Session(Input& in) : in_(in) { data_.session = this; }

  // One session: initialise the library, create a problem, run up to kMaxOps decoded operations,
  // then tear everything down in finish().
  void run() {
    // inits_ counts only successful initialisations, so finish() releases exactly as many.
    if (call("XPRSinit", XPRSinit(nullptr)) == 0) ++inits_;
    create();
    // Each iteration consumes one byte to choose the operation kind; the chosen operation reads
    // its own further bytes.
    for (int op = 0; op < kMaxOps && !in_.done(); ++op) step(in_.byte());
    finish();
  }

  // From the callbacks.
  void reenter(XPRSprob cb);
  // Checks the text against its length before re-entering the library.
  void message(XPRSprob cb, const char* msg, int len);
  void objectMessage(const char* msg, int type);
  // Checks the arguments the enumeration hands its solution handler, then decides from the input
  // how to answer.
  int enumeratedSolution(XPRSprob prob, int* nMaxSols, const double* x, int nCols, double* modified,
                         int* reject, int* update);
  // While the budget lasts, answers 1 for a quarter of byte values (0, 4, 8, ...) and 0 otherwise;
  // with the budget spent it answers 0 without reading input.
  int checkTimeAnswer() { return budget() ? in_.pick(4) == 0 : 0; }
  // Same rule as checkTimeAnswer(); onOptNode stores the result in the infeasible flag.
  int nodeAnswer() { return budget() ? in_.pick(4) == 0 : 0; }

 private:
  // ---- checks --------------------------------------------------------------------------

  // Every failure leaves a last error that names the function, on the problem given (NULL: the
  // library's own error, where calls on handles that are no problem leave theirs). The readers
  // of last errors themselves report through their buffers and are not checked.
  int call(const char* function, int rc, XPRSprob prob = nullptr, bool refused = false) {
    // Every checked call is traced, whether it succeeded or not.
    trace(function, rc);
    // A refused handle that is accepted breaks the rule whatever else the call did.
    if (refused && rc == 0) violated("a destroyed or unknown handle was accepted", function);
    if (rc == 0) return rc;
    // The buffer starts empty, so a failure whose error reader writes nothing fails the naming
    // check instead of reading stale stack bytes.
    char buffer[XPRS_MAXMESSAGELENGTH];
    buffer[0] = '\0';
    // With prob null this reads the library's own last error, where failures on null or unknown
    // handles are looked for (see at()).
    XPRSgetlasterror(prob, buffer);
    expectNamed(function, buffer);
    return rc;
  }

  // The same check as call() for solution pool functions; the pool's error comes from its own
  // reader, which takes the buffer size.
  int callPool(const char* function, int rc, XPRSmipsolpool msp, bool refused) {
    trace(function, rc);
    if (refused && rc == 0) violated("a destroyed or unknown pool was accepted", function);
    if (rc == 0) return rc;
    char buffer[XPRS_MAXMESSAGELENGTH];
    buffer[0] = '\0';
    // The code and length outputs are passed as null; only the text is checked.
    XPRS_msp_getlasterror(msp, nullptr, buffer, sizeof buffer, nullptr);
    expectNamed(function, buffer);
    return rc;
  }

  // The same check for solution enumerator functions, reading the enumerator's own last error.
  int callEnum(const char* function, int rc, XPRSmipsolenum mse, bool refused) {
    trace(function, rc);
    if (refused && rc == 0) violated("a destroyed or unknown enumerator was accepted", function);
    if (rc == 0) return rc;
    char buffer[XPRS_MAXMESSAGELENGTH];
    buffer[0] = '\0';
    XPRS_mse_getlasterror(mse, nullptr, buffer, sizeof buffer, nullptr);
    expectNamed(function, buffer);
    return rc;
  }

  // With XPRS_FUZZ_TRACE set, every checked call and its result go to standard error, and each
  // problem is described there before it is optimised.
  static bool tracing() {
    // Read from the environment once, on the first call, and cached for the rest of the process.
    static const bool on = std::getenv("XPRS_FUZZ_TRACE") != nullptr;
    return on;
  }
  // In trace mode: the problem about to be optimised, as the library holds it.
  void dump(XPRSprob p, const char* flags) {
    const xprs::standin::ProblemRecord* rec = xprs_standin_hook_access()->problem(p);
    if (rec == nullptr) return;
    const auto& m = rec->model;
    // Doubles are printed with %.17g throughout, enough digits to reproduce each value exactly.
    std::fprintf(stderr, "model: %d cols %d rows sense %d flags '%s'\n", m.cols(), m.rows(),
                 m.sense, flags ? flags : "(null)");
    for (int j = 0; j < m.cols(); ++j) {
      const auto u = static_cast<std::size_t>(j);
      std::fprintf(stderr, " col %d %c [%.17g, %.17g] limit %.17g\n", j, m.colType[u], m.colLb[u],
                   m.colUb[u], m.limitOf(u));
    }
    for (int i = 0; i < m.rows(); ++i) {
      const auto u = static_cast<std::size_t>(i);
      std::fprintf(stderr, " row %d %c rhs %.17g rng %.17g\n", i, m.rowType[u], m.rowRhs[u],
                   m.rowRange[u]);
    }
    // Visits the stored constraint coefficients as (row, column, value) triples through the
    // model's own iteration.
    m.forEachElem([](int row, int col, double v) {
      std::fprintf(stderr, " a(%d,%d) = %.17g\n", row, col, v);
    });
    // Quadratic objective entries are keyed by a pair of column indices.
    for (const auto& [key, v] : m.objQ) {
      std::fprintf(stderr, " q(%d,%d) = %.17g\n", key.first, key.second, v);
    }
    // Each objective prints its constant and its coefficients, then any per-objective integer and
    // double controls.
    for (std::size_t o = 0; o < m.objectives.size(); ++o) {
      const auto& obj = m.objectives[o];
      std::fprintf(stderr, " objective %zu rhs %.17g:", o, obj.rhs);
      for (double c : obj.coef) std::fprintf(stderr, " %.17g", c);
      for (const auto& [id, v] : obj.intControls) std::fprintf(stderr, " [%d]=%d", id, v);
      for (const auto& [id, v] : obj.dblControls) std::fprintf(stderr, " [%d]=%.17g", id, v);
      std::fprintf(stderr, "\n");
    }
    // Controls set on the problem itself, listed by id.
    for (const auto& [id, v] : rec->intControls) std::fprintf(stderr, " control %d = %d\n", id, v);
    for (const auto& [id, v] : rec->dblControls) {
      std::fprintf(stderr, " control %d = %.17g\n", id, v);
    }
    std::fprintf(stderr, " sets %d formulas %zu qrows %zu\n", m.sets(), m.formulas.size(),
                 m.qRow.size());
  }

  // Prints only in trace mode; used by the three checked-call helpers.
  static void trace(const char* function, int rc) {
    if (tracing()) std::fprintf(stderr, "%s -> %d\n", function, rc);
  }

  // Passes only when the text begins with the exact function name followed at once by ':', e.g.
  // "XPRSchgobj: ..." for XPRSchgobj; "XPRSchgobjn: ..." fails for XPRSchgobj because the
  // character after the name is 'n', and an empty text fails too.
  static void expectNamed(const char* function, const char* text) {
    const std::size_t n = std::strlen(function);
    if (std::strncmp(text, function, n) != 0 || text[n] != ':') {
      violated("a failure left no last error naming the function", function, text);
    }
  }

  // ---- handles -------------------------------------------------------------------------

  Pick<XPRSprob> prob() {
    // One byte decides: below 200 a live problem (k modulo their count), below 230 a destroyed
    // one, below 245 null, otherwise a made-up pointer 0x1000 + k. A range with nothing to offer
    // falls to the next: with three live problems byte 7 gives live_[1]; with none, byte 7 gives a
    // destroyed problem if there is one, else null.
    const int k = in_.byte();
    if (k < 200 && !live_.empty())
      return {live_[static_cast<std::size_t>(k) % live_.size()], false};
    if (k < 230 && !dead_.empty()) return {dead_[static_cast<std::size_t>(k) % dead_.size()], true};
    if (k < 245) return {nullptr, true};
    // A pointer value built from the byte, 0x10F5..0x10FF, which the harness never dereferences
    // and expects the library to refuse.
    return {reinterpret_cast<XPRSprob>(static_cast<std::uintptr_t>(0x1000 + k)), true};
  }

  // The same byte rule as prob() for pools, with made-up pointers 0x2000 + k.
  Pick<XPRSmipsolpool> pool() {
    const int k = in_.byte();
    if (k < 200 && !pools_.empty())
      return {pools_[static_cast<std::size_t>(k) % pools_.size()], false};
    if (k < 230 && !deadPools_.empty()) {
      return {deadPools_[static_cast<std::size_t>(k) % deadPools_.size()], true};
    }
    if (k < 245) return {nullptr, true};
    return {reinterpret_cast<XPRSmipsolpool>(static_cast<std::uintptr_t>(0x2000 + k)), true};
  }

  // The same byte rule for enumerators, with made-up pointers 0x3000 + k.
  Pick<XPRSmipsolenum> enumerator() {
    const int k = in_.byte();
    if (k < 200 && !enums_.empty())
      return {enums_[static_cast<std::size_t>(k) % enums_.size()], false};
    if (k < 230 && !deadEnums_.empty()) {
      return {deadEnums_[static_cast<std::size_t>(k) % deadEnums_.size()], true};
    }
    if (k < 245) return {nullptr, true};
    return {reinterpret_cast<XPRSmipsolenum>(static_cast<std::uintptr_t>(0x3000 + k)), true};
  }

  // Where a call with the handle leaves its error: on the object, or the library's own error when
  // it is none.
  template <class Handle>
  static Handle at(const Pick<Handle>& h) {
    // A refused handle may be null, destroyed or made up, so its error is looked for in the
    // library's own last error; a live handle's error is read through the handle.
    return h.refused ? nullptr : h.handle;
  }

  // The row and column counts of a problem, 0 when it has none or is no problem.
  int rows(XPRSprob p) {
    // Failures of this read are not checked: they mean size 0, so a refused problem gets index
    // ranges of -1..0.
    int n = 0;
    if (XPRSgetintattrib(p, XPRS_ROWS, &n) != 0) return 0;
    return n;
  }
  int cols(XPRSprob p) {
    int n = 0;
    if (XPRSgetintattrib(p, XPRS_COLS, &n) != 0) return 0;
    return n;
  }
  // Counted the same way; loaddirs uses it to pick set references.
  int sets(XPRSprob p) {
    int n = 0;
    if (XPRSgetintattrib(p, XPRS_SETS, &n) != 0) return 0;
    return n;
  }

  void create() {
    XPRSprob p = nullptr;
    // One in sixteen calls passes no place to store the handle; the problem is recorded only when
    // creation returned 0.
    if (call("XPRScreateprob", XPRScreateprob(in_.pick(16) == 0 ? nullptr : &p)) == 0) {
      live_.push_back(p);
      // Logging level 0, 1 or 2 from the input; the result of this write is not checked.
      XPRSsetintcontrol(p, XPRS_OUTPUTLOG, in_.pick(3));
    }
  }

  void forget(XPRSprob p) {
    // Removes every copy of the handle from the live list and keeps it, so later picks can hand it
    // back as a refused handle.
    live_.erase(std::remove(live_.begin(), live_.end(), p), live_.end());
    dead_.push_back(p);
  }

  // ---- arguments -----------------------------------------------------------------------

  template <class T>
  T* maybe(std::vector<T>& v) {
    // One argument in twelve becomes null; for an empty vector data() may be null as well.
    return in_.pick(12) == 0 ? nullptr : v.data();
  }

  std::vector<double> values(int n) {
    // A count of -1 from count() gives an empty vector while the count itself still reaches the
    // library unchanged.
    std::vector<double> v(static_cast<std::size_t>(std::max(n, 0)));
    for (double& x : v) x = in_.value();
    return v;
  }

  std::vector<int> indices(int n, int range) {
    std::vector<int> v(static_cast<std::size_t>(std::max(n, 0)));
    // Each index comes from Input::index(), so it is mostly within 0..range-1 and sometimes -1,
    // range or an extreme.
    for (int& x : v) x = in_.index(range);
    return v;
  }

  // Start offsets of n blocks within ncoefs entries: usually consistent, sometimes not.
  std::vector<XPRSint64> starts(int n, XPRSint64 ncoefs) {
    // Offsets usually rise by 0, 1 or 2 per block, capped at ncoefs, and the first is reset to 0
    // three times in four: with ncoefs 3 and steps 2, 2, 2 this gives 2, 3, 3, then 0, 3, 3 after
    // the reset.
    std::vector<XPRSint64> v(static_cast<std::size_t>(std::max(n, 0)));
    XPRSint64 at = 0;
    for (XPRSint64& s : v) {
      if (in_.pick(16) == 0) {
        // One entry in sixteen is an arbitrary integer; the running offset is not moved by it.
        s = in_.integer();
      } else {
        // With ncoefs -1 the cap makes every such offset -1.
        at = std::min<XPRSint64>(ncoefs, at + in_.pick(3));
        s = at;
      }
    }
    if (!v.empty() && in_.pick(4) != 0) v.front() = 0;
    return v;
  }

  std::vector<char> letters(int n, const char* alphabet) {
    // Same sizing rule as values(); letters come from Input::letter(), so a few are bytes 240..255
    // outside the alphabet.
    std::vector<char> v(static_cast<std::size_t>(std::max(n, 0)));
    for (char& c : v) c = in_.letter(alphabet);
    return v;
  }

  // An output array for first..last, or a one-entry array when that range cannot be valid.
  template <class T>
  static std::vector<T> outArray(int first, int last) {
    // Computed in long long so ranges such as INT_MIN..INT_MAX cannot overflow; first -1 and last
    // 2 give four entries, while an empty, reversed or oversized range gives one entry, so the
    // array itself is never empty.
    const long long n = static_cast<long long>(last) - first + 1;
    return std::vector<T>(static_cast<std::size_t>(n >= 1 && n <= kMaxArray ? n : 1));
  }

  // One in eight returns null; otherwise 0..3 letters go into the caller's storage and its c_str()
  // is returned, valid only until that storage next changes.
  const char* flags(std::string& storage, const char* alphabet) {
    const int k = in_.pick(8);
    if (k == 0) return nullptr;
    storage.clear();
    for (int i = in_.pick(4); i > 0; --i) storage += in_.letter(alphabet);
    return storage.c_str();
  }

  const char* fileName() {
    // Seven choices: plain and suffixed names in the working directory, an empty name and a null
    // pointer.
    static const char* kNames[] = {"fz", "fz.mps", "fz.lp", "", "fz.xtm", "missing.xtm", nullptr};
    return kNames[in_.pick(7)];
  }

  // Bytes below 200 pick a listed id by remainder; 200..229 give 6000 + 12·j for j in 0..255, i.e.
  // 6000 up to 9060; the rest come from integer(), negative and extreme ids included.
  int control() {
    static constexpr int kControls[] = {XPRS_LPITERLIMIT,
                                        XPRS_PRESOLVE,
                                        XPRS_MAXNODE,
                                        XPRS_MAXTIME,
                                        XPRS_MAXMIPSOL,
                                        XPRS_DEFAULTALG,
                                        XPRS_OUTPUTLOG,
                                        XPRS_CROSSOVER,
                                        XPRS_BARITERLIMIT,
                                        XPRS_THREADS,
                                        XPRS_MIPTHREADS,
                                        XPRS_FEASTOL,
                                        XPRS_OPTIMALITYTOL,
                                        XPRS_MIPTOL,
                                        XPRS_MIPADDCUTOFF,
                                        XPRS_MIPABSCUTOFF,
                                        XPRS_MIPRELSTOP,
                                        XPRS_MIPABSSTOP,
                                        XPRS_TIMELIMIT,
                                        XPRS_OUTPUTMASK,
                                        XPRS_TUNERMETHODFILE,
                                        XPRS_CALLBACKCHECKTIMEDELAY,
                                        XPRS_MULTIOBJOPS,
                                        XPRS_SCALING,
                                        XPRS_TUNERMAXTIME,
                                        12364,
                                        12417,
                                        XPRS_MIPPRESOLVE,
                                        XPRS_HEUREMPHASIS};
    const int k = in_.byte();
    // std::size gives the array's entry count at compile time, so ids can be appended without
    // touching this line.
    if (k < 200) return kControls[k % std::size(kControls)];
    if (k < 230) return 6000 + in_.pick(256) * 12;  // ids of every typed range and beyond
    return in_.integer();
  }

  // Bytes below 220 pick a listed attribute, 220..239 give 1000 + 16·j up to 5080, the rest an
  // integer from integer().
  int attribute() {
    static constexpr int kAttribs[] = {XPRS_ROWS,
                                       XPRS_SETS,
                                       XPRS_ELEMS,
                                       XPRS_LPSTATUS,
                                       XPRS_MIPSTATUS,
                                       XPRS_NODES,
                                       XPRS_MIPSOLS,
                                       XPRS_COLS,
                                       XPRS_ERRORCODE,
                                       XPRS_ALGORITHM,
                                       XPRS_SOLSTATUS,
                                       XPRS_STOPSTATUS,
                                       XPRS_OPTIMIZETYPEUSED,
                                       XPRS_SOLVESTATUS,
                                       XPRS_OBJECTIVES,
                                       XPRS_TIME,
                                       XPRS_LPOBJVAL,
                                       XPRS_MIPOBJVAL,
                                       XPRS_BESTBOUND,
                                       XPRS_OBJVAL,
                                       XPRS_BARITER,
                                       XPRS_QELEMS,
                                       XPRS_NAMELENGTH,
                                       XPRS_NLPSTOPSTATUS,
                                       XPRS_CURRENTNODE,
                                       XPRS_SUMPRIMALINF,
                                       XPRS_OBJRHS};
    const int k = in_.byte();
    if (k < 220) return kAttribs[k % std::size(kAttribs)];
    if (k < 240) return 1000 + in_.pick(256) * 16;
    return in_.integer();
  }

  // A run may start: at most kMaxRuns per input, each under a time limit of kRunSeconds, so that
  // only an engine that ignores the limit makes an input slow.
  bool mayRun(const Pick<XPRSprob>& p) {
    // Runs are counted whether or not the handle is refused, and a refused run still goes ahead so
    // that the library has to reject it.
    if (runs_ >= kMaxRuns) return false;
    ++runs_;
    if (!p.refused) {
      // Written just before each run, so a time limit set by an earlier operation is overridden;
      // the results of these writes are not checked.
      XPRSsetdblcontrol(p.handle, XPRS_TIMELIMIT, kRunSeconds);
      XPRSsetdblcontrol(p.handle, XPRS_TUNERMAXTIME, kRunSeconds);
    }
    return true;
  }

  bool budget() {
    // Shared by every callback path: reenter(), checkTimeAnswer(), nodeAnswer() and
    // enumeratedSolution() each spend one unit, and once 48 are spent callbacks return without
    // reading the input.
    if (callbackCalls_ >= kCallbackBudget) return false;
    ++callbackCalls_;
    return true;
  }

  // ---- one call ------------------------------------------------------------------------

  void step(int op);
  // Each operation kind reduces its selecting byte by remainder to one call.
  void modelCall(int which);
  void controlCall(int which);
  void solveCall(int which);
  void resultCall(int which);
  void poolCall(int which);
  void enumCall(int which);
  void finish();

  // The same Input the callbacks read from, so bytes consumed inside a run are gone for the
  // top-level loop.
  Input& in_;
  // Its address is the user data of every registered callback.
  CallbackData data_;
  // Destroyed problems stay in dead_ so later operations can pass them as refused handles.
  std::vector<XPRSprob> live_, dead_;
  std::vector<XPRSmipsolpool> pools_, deadPools_;
  std::vector<XPRSmipsolenum> enums_, deadEnums_;
  // Successful XPRSinit calls minus successful XPRSfree calls.
  int inits_ = 0;
  // Re-entries spent so far; see budget().
  int callbackCalls_ = 0;
  // Runs started so far, capped at kMaxRuns by mayRun().
  int runs_ = 0;
  int depth_ = 0;  // nested runs started from callbacks
  // Backing storage for the flag strings of optimize and tune.
  std::string scratch_;
};

// ---- callbacks ---------------------------------------------------------------------------

extern "C" void XPRS_CC onMessage(XPRSprob cb, void* data, const char* msg, int len, int) {
  // Forwards to Session::message(); the last argument is ignored.
  static_cast<CallbackData*>(data)->session->message(cb, msg, len);
}
extern "C" int XPRS_CC onCheckTime(XPRSprob cb, void* data) {
  Session& s = *static_cast<CallbackData*>(data)->session;
  // The callback acts on the library first, then answers from the input.
  s.reenter(cb);
  return s.checkTimeAnswer();
}
extern "C" void XPRS_CC onIntSol(XPRSprob cb, void* data) {
  // Only re-enters; the callback has nothing to answer.
  static_cast<CallbackData*>(data)->session->reenter(cb);
}
extern "C" void XPRS_CC onOptNode(XPRSprob cb, void* data, int* infeasible) {
  Session& s = *static_cast<CallbackData*>(data)->session;
  s.reenter(cb);
  // The flag is written only when the library passes a pointer.
  if (infeasible) *infeasible = s.nodeAnswer();
}
extern "C" int XPRS_CC onObjectMessage(XPRSobject, void* data, void*, const char* msg, int type,
                                       int) {
  // Message handler for pools and enumerators; it returns 0 in every case.
  static_cast<CallbackData*>(data)->session->objectMessage(msg, type);
  return 0;
}
extern "C" int XPRS_CC onSolution(XPRSmipsolenum, XPRSprob prob, XPRSmipsolpool, void* data,
                                  int* nMaxSols, const double* x, int nCols, double,
                                  double* modified, int* reject, int* update) {
  // The enumerator, pool and objective value are dropped; the rest is forwarded.
  return static_cast<CallbackData*>(data)->session->enumeratedSolution(prob, nMaxSols, x, nCols,
                                                                       modified, reject, update);
}

void Session::message(XPRSprob cb, const char* msg, int len) {
  // The text must be non-null, exactly len characters before its terminator, and shorter than
  // XPRS_MAXMESSAGELENGTH; the || order evaluates strlen only after the null test passed.
  if (msg == nullptr || len < 0 || std::strlen(msg) != static_cast<std::size_t>(len) ||
      len >= XPRS_MAXMESSAGELENGTH) {
    violated("a message does not match its length", "message callback");
  }
  // Only after the text passed does the callback re-enter the library on the problem that logged.
  reenter(cb);
}

void Session::objectMessage(const char* msg, int type) {
  // A null text is accepted only with a negative type.
  if (msg == nullptr && type >= 0) violated("a message without text", "object message handler");
  // Texts of 65536 characters or more count as a violation.
  if (msg != nullptr && std::strlen(msg) >= 65536) violated("an endless message", "handler");
}

int Session::enumeratedSolution(XPRSprob prob, int* nMaxSols, const double* x, int nCols,
                                double* modified, int* reject, int* update) {
  // nMaxSols is what the caller of XPRS_mse_opt passed, NULL included.
  if (modified == nullptr || reject == nullptr || update == nullptr ||
      (nCols > 0 && x == nullptr)) {
    // x may be null only when nCols is zero or negative; the three output pointers must always be
    // present.
    violated("the solution handler got a NULL argument", "XPRS_mse_opt");
  }
  double sum = 0;
  // Reading every entry lets the sanitizers catch an x shorter than nCols; the sum is discarded.
  for (int j = 0; j < nCols; ++j) sum += x[j];  // reads every value handed over
  (void)sum;
  // Re-entry comes first and spends its own budget unit, so the answer below draws on what
  // remains.
  reenter(prob);
  if (!budget()) return 0;
  // With budget left: 1 rejects the solution, 2 sets update, 3 writes a modified value, 4
  // overwrites the caller's maximum solution count when one was passed, 5 returns 1; 0, 6 and 7
  // change nothing.
  const int k = in_.pick(8);
  if (k == 1) *reject = 1;
  if (k == 2) *update = 1;
  if (k == 3) *modified = in_.value();
  if (k == 4 && nMaxSols != nullptr) *nMaxSols = in_.integer();
  return k == 5 ? 1 : 0;
}

// What a callback does inside a run: reads, interrupts, and calls that must be refused.
void Session::reenter(XPRSprob cb) {
  // Each re-entry spends a unit before reading anything, so however often callbacks fire, at most
  // 48 re-entries and answers happen per input.
  if (!budget()) return;
  // Twelve choices, of which 9..11 do nothing; every checked call reads its error through the
  // callback's own problem.
  const int k = in_.pick(12);
  int n = 0;
  double v = 0;
  switch (k) {
    case 0:
      // Two times in three the reason is XPRS_STOP_USER, otherwise any integer from integer().
      call("XPRSinterrupt", XPRSinterrupt(cb, in_.pick(3) == 0 ? in_.integer() : XPRS_STOP_USER),
           cb);
      break;
    case 1:
      call("XPRSgetintattrib", XPRSgetintattrib(cb, attribute(), &n), cb);
      call("XPRSgetdblattrib", XPRSgetdblattrib(cb, attribute(), &v), cb);
      break;
    case 2: {
      // cols() gives 0 on failure, so the solution is only requested when the problem reports
      // columns, into a buffer of exactly that size.
      const int c = cols(cb);
      if (c > 0) {
        std::vector<double> x(static_cast<std::size_t>(c));
        int status = 0;
        call("XPRSgetsolution", XPRSgetsolution(cb, &status, x.data(), 0, c - 1), cb);
      }
      break;
    }
    case 3:
      // Adds one empty column with every array null in the middle of a run.
      call("XPRSaddcols64",
           XPRSaddcols64(cb, 1, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), cb);
      break;
    case 4:
      // Destroys the problem being solved from inside its own callback.
      call("XPRSdestroyprob", XPRSdestroyprob(cb), cb);
      break;
    case 5:
      // A nested optimisation of the same problem; it is not counted by mayRun().
      call("XPRSoptimize", XPRSoptimize(cb, "", nullptr, nullptr), cb);
      break;
    case 6: {
      // Another problem, possibly the one being solved.
      if (depth_ > 0) break;
      // depth_ stops a nested operation from opening another one through this case, though its own
      // callbacks still re-enter while the budget lasts.
      ++depth_;
      // The nested step reads its own kind byte and may act on any handle, the one whose run is in
      // progress included.
      step(in_.byte());
      --depth_;
      break;
    }
    case 7: {
      char buffer[XPRS_MAXMESSAGELENGTH];
      // Neither the return value nor the text is checked.
      XPRSgetlasterror(cb, buffer);
      break;
    }
    case 8:
      // Writes a control of the running problem with an unclamped value.
      call("XPRSsetintcontrol", XPRSsetintcontrol(cb, control(), in_.integer()), cb);
      break;
    default:
      break;
  }
}

// ---- the operations --------------------------------------------------------------------

void Session::step(int op) {
  // op % 8 weights the kinds: model changes and solving get two of the eight residues each, the
  // other four kinds one each; the next byte then chooses the call within the kind.
  switch (op % 8) {
    case 0:
    case 1:
      modelCall(in_.byte());
      break;
    case 2:
      controlCall(in_.byte());
      break;
    case 3:
    case 4:
      solveCall(in_.byte());
      break;
    case 5:
      resultCall(in_.byte());
      break;
    case 6:
      poolCall(in_.byte());
      break;
    default:
      enumCall(in_.byte());
      break;
  }
}

void Session::modelCall(int which) {
  // The problem is picked before the case is known, so even case 20 consumes a byte here; row and
  // column counts are 0 for a refused problem.
  const Pick<XPRSprob> p = prob();
  const int nr = rows(p.handle);
  const int nc = cols(p.handle);
  // which % 22 gives 0..21; only 21 reaches the default.
  switch (which % 22) {
    case 0: {
      // n is -1..6 columns and ncoefs -1..12 coefficients; arrays are sized from them, so a count
      // of -1 reaches the library with empty arrays.
      const int n = in_.count(6);
      const auto ncoefs = static_cast<XPRSint64>(in_.count(12));
      std::vector<double> obj = values(n);
      std::vector<XPRSint64> start = starts(n, ncoefs);
      // Row indices range over -1..nr, one outside the model at each end.
      std::vector<int> rowind = indices(static_cast<int>(ncoefs), nr);
      std::vector<double> coef = values(static_cast<int>(ncoefs));
      std::vector<double> lb = values(n);
      std::vector<double> ub = values(n);
      call("XPRSaddcols64",
           XPRSaddcols64(p.handle, n, ncoefs, maybe(obj), maybe(start), maybe(rowind), maybe(coef),
                         maybe(lb), maybe(ub)),
           at(p), p.refused);
      break;
    }
    case 1: {
      const int n = in_.count(6);
      const auto ncoefs = static_cast<XPRSint64>(in_.count(12));
      // Row types L, G, E, R and N, with L, G and E twice as likely.
      std::vector<char> type = letters(n, "LGERNLGE");
      std::vector<double> rhs = values(n);
      std::vector<double> rng = values(n);
      std::vector<XPRSint64> start = starts(n, ncoefs);
      std::vector<int> colind = indices(static_cast<int>(ncoefs), nc);
      std::vector<double> coef = values(static_cast<int>(ncoefs));
      call("XPRSaddrows64",
           XPRSaddrows64(p.handle, n, ncoefs, maybe(type), maybe(rhs), maybe(rng), maybe(start),
                         maybe(colind), maybe(coef)),
           at(p), p.refused);
      break;
    }
    case 2: {
      const int n = in_.count(6);
      std::vector<int> c1 = indices(n, nc);
      std::vector<int> c2 = indices(n, nc);
      // Mostly diagonal and positive: convex models get solved.
      std::vector<double> q(static_cast<std::size_t>(std::max(n, 0)));
      for (std::size_t k = 0; k < q.size(); ++k) {
        // Half of the pairs are made diagonal by copying the first column.
        if (in_.flag()) c2[k] = c1[k];
        // Half of the values are made non-negative; fabs keeps NaN as NaN and turns -infinity into
        // infinity.
        q[k] = in_.flag() ? std::fabs(in_.value()) : in_.value();
      }
      call("XPRSchgmqobj64", XPRSchgmqobj64(p.handle, n, maybe(c1), maybe(c2), maybe(q)), at(p),
           p.refused);
      break;
    }
    case 3: {
      const int n = in_.count(4);
      std::vector<int> c1 = indices(n, nc);
      std::vector<int> c2 = indices(n, nc);
      std::vector<double> q = values(n);
      // The row index comes from index(nr), so it is sometimes -1, nr or an extreme.
      call("XPRSaddqmatrix64",
           XPRSaddqmatrix64(p.handle, in_.index(nr), n, maybe(c1), maybe(c2), maybe(q)), at(p),
           p.refused);
      break;
    }
    case 4: {
      // Formulas: mostly well formed (x op constant), sometimes any tokens.
      const int n = in_.count(3);
      std::vector<int> row = indices(n, nr);
      std::vector<int> start;
      std::vector<int> type;
      std::vector<double> value;
      for (int f = 0; f < std::max(n, 0); ++f) {
        start.push_back(static_cast<int>(type.size()));
        // One formula in four is 0..5 random tokens (99 is none of the listed token kinds), with
        // values mostly 0..39 and one in four from value().
        if (in_.pick(4) == 0) {
          for (int t = in_.pick(6); t > 0; --t) {
            static constexpr int kTokens[] = {
                XPRS_TOK_EOF, XPRS_TOK_CON, XPRS_TOK_COL, XPRS_TOK_FUN, XPRS_TOK_IFUN,
                XPRS_TOK_LB,  XPRS_TOK_RB,  XPRS_TOK_DEL, XPRS_TOK_OP,  99};
            type.push_back(kTokens[in_.pick(10)]);
            value.push_back(in_.pick(4) == 0 ? in_.value() : in_.pick(40));
          }
        } else {
          static constexpr int kOps[] = {XPRS_OP_MULTIPLY, XPRS_OP_PLUS, XPRS_OP_EXPONENT,
                                         XPRS_OP_DIVIDE, XPRS_OP_MINUS};
          // Reverse Polish: column, constant, then the operator, so the values read like {3, 2.0,
          // PLUS} for column 3 plus 2.
          type.insert(type.end(), {XPRS_TOK_COL, XPRS_TOK_CON, XPRS_TOK_OP});
          value.insert(value.end(), {static_cast<double>(in_.index(nc)), in_.value(),
                                     static_cast<double>(kOps[in_.pick(5)])});
          if (in_.flag()) {
            static constexpr int kFunctions[] = {XPRS_IFUN_EXP, XPRS_IFUN_LN,  XPRS_IFUN_SQRT,
                                                 XPRS_IFUN_ABS, XPRS_IFUN_SIN, XPRS_IFUN_LOG10};
            // f(expression) in reverse Polish: RB, the argument, the function.
            type.insert(type.begin() + start.back(), XPRS_TOK_RB);
            // start.back() is this formula's first token, so the RB and its 0.0 value go in front
            // of it; one such formula becomes RB, COL, CON, OP, IFUN, EOF.
            value.insert(value.begin() + start.back(), 0.0);
            type.push_back(XPRS_TOK_IFUN);
            value.push_back(kFunctions[in_.pick(6)]);
          }
        }
        // Every formula ends with EOF, random or not.
        type.push_back(XPRS_TOK_EOF);
        value.push_back(0.0);
      }
      start.push_back(static_cast<int>(type.size()));
      // The argument after start is 0 for one byte value in five and 1 otherwise.
      call("XPRSnlpaddformulas",
           XPRSnlpaddformulas(p.handle, n, maybe(row), maybe(start), in_.pick(5) == 0 ? 0 : 1,
                              maybe(type), maybe(value)),
           at(p), p.refused);
      break;
    }
    case 5: {
      const int n = in_.count(3);
      const auto nelems = static_cast<XPRSint64>(in_.count(8));
      // Set types '1' and '2' only.
      std::vector<char> type = letters(n, "1212");
      std::vector<XPRSint64> start = starts(n, nelems);
      std::vector<int> colind = indices(static_cast<int>(nelems), nc);
      std::vector<double> ref(static_cast<std::size_t>(nelems < 0 ? 0 : nelems));
      // Reference weights are either k + 1, i.e. 1, 2, 3 in order, or values from value() that may
      // repeat, decrease or be NaN.
      for (std::size_t k = 0; k < ref.size(); ++k) ref[k] = in_.flag() ? k + 1.0 : in_.value();
      call("XPRSaddsets64",
           XPRSaddsets64(p.handle, n, nelems, maybe(type), maybe(start), maybe(colind), maybe(ref)),
           at(p), p.refused);
      break;
    }
    case 6: {
      const int n = in_.count(3);
      std::vector<int> row = indices(n, nr);
      std::vector<int> col = indices(n, nc);
      std::vector<int> complement(static_cast<std::size_t>(std::max(n, 0)));
      // Mostly -1, 0 or 1; one in eight an arbitrary integer.
      for (int& c : complement) c = in_.pick(8) == 0 ? in_.integer() : in_.pick(3) - 1;
      call("XPRSsetindicators",
           XPRSsetindicators(p.handle, n, maybe(row), maybe(col), maybe(complement)), at(p),
           p.refused);
      break;
    }
    case 7: {
      static constexpr int kTypes[] = {
          XPRS_NAMES_ROW, XPRS_NAMES_COLUMN, XPRS_NAMES_SET, XPRS_NAMES_OBJECTIVE, 4, 0};
      // The table includes 4 and 0 beside the named name types.
      const int type = kTypes[in_.pick(6)];
      // first and last range over the larger of the two counts; with the flag, last stays at most
      // three after first without overflowing.
      const int first = in_.index(std::max(nr, nc));
      const int last = in_.flag() ? after(first, in_.pick(4)) : in_.index(std::max(nr, nc));
      const long long n = static_cast<long long>(last) - first + 1;
      std::string names;
      // One NUL-terminated name per index of first..last, or a single name when that range is
      // empty, reversed or longer than kMaxArray; names use the unsafe alphabet.
      for (long long i = 0; i < (n >= 1 && n <= kMaxArray ? n : 1); ++i) {
        names += in_.text(12, false);
        names += '\0';
      }
      call("XPRSaddnames",
           XPRSaddnames(p.handle, type, in_.pick(12) == 0 ? nullptr : names.data(), first, last),
           at(p), p.refused);
      break;
    }
    case 8: {
      const int n = in_.count(4);
      std::vector<int> col = indices(n, nc);
      std::vector<char> type = letters(n, "CIBSRPIBC");
      call("XPRSchgcoltype", XPRSchgcoltype(p.handle, n, maybe(col), maybe(type)), at(p),
           p.refused);
      break;
    }
    case 9: {
      const int n = in_.count(3);
      std::vector<int> col = indices(n, nc);
      std::vector<double> limit = values(n);
      call("XPRSchgglblimit", XPRSchgglblimit(p.handle, n, maybe(col), maybe(limit)), at(p),
           p.refused);
      break;
    }
    case 10: {
      const int n = in_.count(4);
      std::vector<int> col = indices(n, nc);
      std::vector<double> coef = values(n);
      call("XPRSchgobj", XPRSchgobj(p.handle, n, maybe(col), maybe(coef)), at(p), p.refused);
      break;
    }
    case 11: {
      const int n = in_.count(4);
      // Objective index 0..2 half the time, otherwise an integer from integer().
      const int objidx = in_.flag() ? in_.pick(3) : in_.integer();
      std::vector<int> col = indices(n, nc);
      std::vector<double> coef = values(n);
      call("XPRSchgobjn", XPRSchgobjn(p.handle, objidx, n, maybe(col), maybe(coef)), at(p),
           p.refused);
      break;
    }
    case 12: {
      const int n = in_.count(4);
      std::vector<int> col = indices(n, nc);
      std::vector<double> coef = values(n);
      call("XPRSaddobj",
           XPRSaddobj(p.handle, n, maybe(col), maybe(coef), in_.integer(), in_.value()), at(p),
           p.refused);
      break;
    }
    case 13:
      // Half the time 1 or -1, otherwise any integer from integer().
      call("XPRSchgobjsense",
           XPRSchgobjsense(p.handle, in_.flag() ? (in_.flag() ? 1 : -1) : in_.integer()), at(p),
           p.refused);
      break;
    case 14: {
      const int n = in_.count(4);
      std::vector<int> col = indices(n, nc);
      // Bound types U, L and B, equally likely.
      std::vector<char> type = letters(n, "ULBULB");
      std::vector<double> bound = values(n);
      call("XPRSchgbounds", XPRSchgbounds(p.handle, n, maybe(col), maybe(type), maybe(bound)),
           at(p), p.refused);
      break;
    }
    case 15: {
      const int first = in_.index(nr);
      // With the flag, last is first plus 0..2; otherwise an independent index, which can give a
      // reversed range.
      const int last = in_.flag() ? after(first, in_.pick(3)) : in_.index(nr);
      // Sized from the range, so a valid range gets exactly its length; see outArray().
      std::vector<char> out = outArray<char>(first, last);
      call("XPRSgetrowtype", XPRSgetrowtype(p.handle, maybe(out), first, last), at(p), p.refused);
      break;
    }
    case 16: {
      // The source is picked independently and may be the target itself; the call counts as
      // refused if either handle is.
      const Pick<XPRSprob> src = prob();
      const std::string name = in_.text(8, true);
      call("XPRScopyprob",
           XPRScopyprob(p.handle, src.handle, in_.pick(4) == 0 ? nullptr : name.c_str()), at(p),
           p.refused || src.refused);
      break;
    }
    case 17: {
      const Pick<XPRSprob> src = prob();
      call("XPRScopycallbacks", XPRScopycallbacks(p.handle, src.handle), at(p),
           p.refused || src.refused);
      break;
    }
    case 18: {
      const std::string name = in_.text(12, true);
      // Names come from the safe alphabet and can be 1025 characters long.
      call("XPRSsetprobname", XPRSsetprobname(p.handle, in_.pick(12) == 0 ? nullptr : name.c_str()),
           at(p), p.refused);
      break;
    }
    case 19: {
      // A 1025-byte buffer, passed as null one time in twelve.
      std::vector<char> name(1025);
      call("XPRSgetprobname", XPRSgetprobname(p.handle, maybe(name)), at(p), p.refused);
      break;
    }
    case 20:
      // Creates another problem only while fewer than six are live.
      if (live_.size() < 6) create();
      break;
    default:
      // Only a destroy that returns 0 moves the problem to the destroyed list.
      if (call("XPRSdestroyprob", XPRSdestroyprob(p.handle), at(p), p.refused) == 0) {
        forget(p.handle);
      }
      break;
  }
}

void Session::controlCall(int which) {
  // n and v receive outputs that are not read afterwards.
  const Pick<XPRSprob> p = prob();
  int n = 0;
  double v = 0;
  // which % 16: 0..14 are listed, 15 is the library life cycle.
  switch (which % 16) {
    case 0:
      // The output pointer is null half the time.
      call("XPRSgetintcontrol", XPRSgetintcontrol(p.handle, control(), in_.flag() ? &n : nullptr),
           at(p), p.refused);
      break;
    case 1: {
      const int id = control();
      // Limits on work stay small: a long run is the engine's fault only without them.
      int value = in_.integer();
      // 999999 threads become 4, while negative values pass unchanged, since only the upper side
      // is capped.
      if (id == XPRS_THREADS || id == XPRS_MIPTHREADS) value = std::min(value, 4);
      call("XPRSsetintcontrol", XPRSsetintcontrol(p.handle, id, value), at(p), p.refused);
      break;
    }
    case 2:
      call("XPRSgetdblcontrol", XPRSgetdblcontrol(p.handle, control(), in_.flag() ? &v : nullptr),
           at(p), p.refused);
      break;
    case 3: {
      const int id = control();
      const double value = in_.value();
      call("XPRSsetdblcontrol", XPRSsetdblcontrol(p.handle, id, value), at(p), p.refused);
      break;
    }
    case 4: {
      // maxbytes -1..40 is passed as the buffer size and the buffer holds max(maxbytes, 1) bytes,
      // so the declared size never exceeds it.
      const int maxbytes = in_.count(40);
      std::vector<char> out(static_cast<std::size_t>(std::max(maxbytes, 1)));
      call("XPRSgetstringcontrol",
           XPRSgetstringcontrol(p.handle, control(), in_.flag() ? out.data() : nullptr, maxbytes,
                                in_.flag() ? &n : nullptr),
           at(p), p.refused);
      break;
    }
    case 5: {
      // A kMaxArray-byte buffer, since this reader takes no size.
      std::vector<char> out(kMaxArray);
      call("XPRSgetstrcontrol", XPRSgetstrcontrol(p.handle, control(), maybe(out)), at(p),
           p.refused);
      break;
    }
    case 6: {
      // Any letters, quotes, separators and bytes 240..255 included; passed as null one time in
      // ten.
      const std::string text = in_.text(40, false);
      call("XPRSsetstrcontrol",
           XPRSsetstrcontrol(p.handle, control(), in_.pick(10) == 0 ? nullptr : text.c_str()),
           at(p), p.refused);
      break;
    }
    case 7:
      call("XPRSsetdefaultcontrol", XPRSsetdefaultcontrol(p.handle, control()), at(p), p.refused);
      break;
    case 8:
      // Objective index -1..3 or an extreme; control ids 20000..20006.
      call("XPRSgetobjintcontrol",
           XPRSgetobjintcontrol(p.handle, in_.index(3), 20000 + in_.pick(7),
                                in_.flag() ? &n : nullptr),
           at(p), p.refused);
      break;
    case 9:
      call("XPRSsetobjintcontrol",
           XPRSsetobjintcontrol(p.handle, in_.index(3), 20000 + in_.pick(7), in_.integer()), at(p),
           p.refused);
      break;
    case 10:
      call("XPRSgetobjdblcontrol",
           XPRSgetobjdblcontrol(p.handle, in_.index(3), 20000 + in_.pick(7),
                                in_.flag() ? &v : nullptr),
           at(p), p.refused);
      break;
    case 11:
      call("XPRSsetobjdblcontrol",
           XPRSsetobjdblcontrol(p.handle, in_.index(3), 20000 + in_.pick(7), in_.value()), at(p),
           p.refused);
      break;
    case 12:
      call("XPRSgetintattrib", XPRSgetintattrib(p.handle, attribute(), in_.flag() ? &n : nullptr),
           at(p), p.refused);
      break;
    case 13:
      call("XPRSgetdblattrib", XPRSgetdblattrib(p.handle, attribute(), in_.flag() ? &v : nullptr),
           at(p), p.refused);
      break;
    case 14: {
      const bool add = in_.flag();
      // Every addition passes &data_, while removal passes null data one time in six, so removal
      // is tried both with matching and with null data.
      void* data = in_.pick(6) == 0 ? nullptr : &data_;
      // One priority per operation, used only when adding.
      const int priority = in_.integer();
      // Four callback kinds, each either added or removed according to add.
      switch (in_.pick(4)) {
        case 0:
          if (add) {
            // One addition in eight passes a null function.
            call("XPRSaddcbmessage",
                 XPRSaddcbmessage(p.handle, in_.pick(8) == 0 ? nullptr : onMessage, &data_,
                                  priority),
                 at(p), p.refused);
          } else {
            // Removal passes the function or null, half the time each.
            call("XPRSremovecbmessage",
                 XPRSremovecbmessage(p.handle, in_.flag() ? onMessage : nullptr, data), at(p),
                 p.refused);
          }
          break;
        case 1:
          if (add) {
            call("XPRSaddcbchecktime",
                 XPRSaddcbchecktime(p.handle, in_.pick(8) == 0 ? nullptr : onCheckTime, &data_,
                                    priority),
                 at(p), p.refused);
          } else {
            call("XPRSremovecbchecktime",
                 XPRSremovecbchecktime(p.handle, in_.flag() ? onCheckTime : nullptr, data), at(p),
                 p.refused);
          }
          break;
        case 2:
          if (add) {
            call("XPRSaddcbintsol",
                 XPRSaddcbintsol(p.handle, in_.pick(8) == 0 ? nullptr : onIntSol, &data_, priority),
                 at(p), p.refused);
          } else {
            call("XPRSremovecbintsol",
                 XPRSremovecbintsol(p.handle, in_.flag() ? onIntSol : nullptr, data), at(p),
                 p.refused);
          }
          break;
        default:
          if (add) {
            call("XPRSaddcboptnode",
                 XPRSaddcboptnode(p.handle, in_.pick(8) == 0 ? nullptr : onOptNode, &data_,
                                  priority),
                 at(p), p.refused);
          } else {
            call("XPRSremovecboptnode",
                 XPRSremovecboptnode(p.handle, in_.flag() ? onOptNode : nullptr, data), at(p),
                 p.refused);
          }
          break;
      }
      break;
    }
    default: {
      // The library's own life cycle, kept balanced by finish().
      const int k = in_.pick(6);
      if (k == 0) {
        // The path argument is null or ".", chosen by flag.
        if (call("XPRSinit", XPRSinit(in_.flag() ? nullptr : ".")) == 0) ++inits_;
      } else if (k == 1) {
        // A successful free lowers inits_, which can drop below zero; finish() frees only while it
        // is positive.
        if (call("XPRSfree", XPRSfree()) == 0) --inits_;
      } else {
        // A buffer of 1..600 bytes, passed as null half the time; the result is not checked.
        std::vector<char> out(static_cast<std::size_t>(std::max(1, in_.count(600))));
        XPRSgetlicerrmsg(in_.flag() ? out.data() : nullptr, static_cast<int>(out.size()));
      }
      break;
    }
  }
}

void Session::solveCall(int which) {
  // The problem and its sizes are read before the case is known, so a byte is consumed here even
  // when the case then does nothing.
  const Pick<XPRSprob> p = prob();
  const int nr = rows(p.handle);
  const int nc = cols(p.handle);
  // which % 14: three residues optimise, 13 does nothing.
  switch (which % 14) {
    case 0:
    case 1:
    case 2: {
      // After kMaxRuns runs the case is skipped before reading any more input.
      if (!mayRun(p)) break;
      int solve = 0;
      int sol = 0;
      // The flags live in scratch_; the pointer is handed to the library for the run.
      const char* f = flags(scratch_, "dpbnlxs");
      // In trace mode the model is printed before the run, so a hang or crash can be matched with
      // the model that preceded it.
      if (tracing()) dump(p.handle, f);
      // Each status output is passed as null half the time.
      call("XPRSoptimize",
           XPRSoptimize(p.handle, f, in_.flag() ? &solve : nullptr, in_.flag() ? &sol : nullptr),
           at(p), p.refused);
      break;
    }
    case 3:
      if (!mayRun(p)) break;
      // Tuning counts as a run and gets the same limits.
      call("XPRStune", XPRStune(p.handle, flags(scratch_, "dpbnlxs")), at(p), p.refused);
      break;
    case 4:
      if (in_.flag()) {
        // Writes or reads a tuner method file under one of the fixed names, an empty name or null.
        call("XPRStunerwritemethod", XPRStunerwritemethod(p.handle, fileName()), at(p), p.refused);
      } else {
        call("XPRStunerreadmethod", XPRStunerreadmethod(p.handle, fileName()), at(p), p.refused);
      }
      break;
    case 5:
      // Half the time 0..15, otherwise any integer from integer().
      call("XPRSinterrupt", XPRSinterrupt(p.handle, in_.flag() ? in_.pick(16) : in_.integer()),
           at(p), p.refused);
      break;
    case 6:
      // The argument is -1..4 or an extreme.
      call("XPRSfixmipentities", XPRSfixmipentities(p.handle, in_.index(4)), at(p), p.refused);
      break;
    case 7: {
      // At least one entry even for an empty problem; statuses are mostly 0..3, one in ten an
      // arbitrary integer.
      std::vector<int> rowstat(static_cast<std::size_t>(std::max(nr, 1)));
      std::vector<int> colstat(static_cast<std::size_t>(std::max(nc, 1)));
      for (int& s : rowstat) s = in_.pick(10) == 0 ? in_.integer() : in_.pick(4);
      for (int& s : colstat) s = in_.pick(10) == 0 ? in_.integer() : in_.pick(4);
      call("XPRSloadbasis", XPRSloadbasis(p.handle, maybe(rowstat), maybe(colstat)), at(p),
           p.refused);
      break;
    }
    case 8: {
      // Dense solutions give values per column: exactly nc half the time, otherwise -1..nc+1
      // values; sparse ones give -1..6 values with column indices.
      const bool dense = in_.flag();
      const int n = dense ? (in_.flag() ? nc : in_.count(nc + 1)) : in_.count(6);
      std::vector<double> x = values(n);
      std::vector<int> col = indices(n, nc);
      const std::string name = in_.text(6, false);
      // Dense solutions pass no column array, and the name is null half the time.
      call("XPRSaddmipsol",
           XPRSaddmipsol(p.handle, n, maybe(x), dense ? nullptr : col.data(),
                         in_.flag() ? nullptr : name.c_str()),
           at(p), p.refused);
      break;
    }
    case 9: {
      const int n = in_.count(4);
      std::vector<int> col(static_cast<std::size_t>(std::max(n, 0)));
      // Half the entries are column indices; the others encode a set pick i as -1 - i, so i = 0
      // gives -1 and i = 2 gives -3, while an out-of-range pick i = -1 gives 0.
      for (int& c : col) c = in_.flag() ? in_.index(nc) : -1 - in_.index(sets(p.handle));
      std::vector<int> priority(col.size());
      // Priorities mostly 0..1000; one in eight arbitrary.
      for (int& q : priority) q = in_.pick(8) == 0 ? in_.integer() : in_.pick(1001);
      // Directions U, D and N.
      std::vector<char> dir = letters(n, "UDNUDN");
      std::vector<double> up = values(n);
      std::vector<double> down = values(n);
      call("XPRSloaddirs",
           XPRSloaddirs(p.handle, n, maybe(col), maybe(priority), maybe(dir), maybe(up),
                        maybe(down)),
           at(p), p.refused);
      break;
    }
    case 10: {
      const int n = in_.count(4);
      std::vector<int> col = indices(n, nc);
      std::vector<double> x = values(n);
      call("XPRSnlpsetinitval", XPRSnlpsetinitval(p.handle, n, maybe(col), maybe(x)), at(p),
           p.refused);
      break;
    }
    case 11: {
      const std::string text = in_.text(10, false);
      // The name is null half the time, the index -1..7 or extreme, and the trailing data pointer
      // always null.
      call("XPRSmsaddpreset",
           XPRSmsaddpreset(p.handle, in_.flag() ? nullptr : text.c_str(), in_.index(7),
                           in_.integer(), nullptr),
           at(p), p.refused);
      break;
    }
    case 12: {
      // Local storage for this call's flags, so scratch_ is left as it is.
      std::string storage;
      const char* name = fileName();
      switch (in_.pick(4)) {
        case 0:
          // Files are written into the working directory under the chosen name.
          call("XPRSwriteprob", XPRSwriteprob(p.handle, name, flags(storage, "lsponvxz")), at(p),
               p.refused);
          break;
        case 1:
          call("XPRSwritebasis", XPRSwritebasis(p.handle, name, flags(storage, "itnhxpv")), at(p),
               p.refused);
          break;
        case 2:
          call("XPRSwriteprtsol", XPRSwriteprtsol(p.handle, name, flags(storage, "xvq")), at(p),
               p.refused);
          break;
        default:
          // XPRSsave takes no file name.
          call("XPRSsave", XPRSsave(p.handle), at(p), p.refused);
          break;
      }
      break;
    }
    default:
      break;
  }
}

void Session::resultCall(int which) {
  const Pick<XPRSprob> p = prob();
  const int nr = rows(p.handle);
  const int nc = cols(p.handle);
  int status = 0;
  // which % 8: 0..3 read per-row or per-column vectors, 4..6 basis and infeasibility data, 7 the
  // last error.
  switch (which % 8) {
    case 0:
    case 1:
    case 2:
    case 3: {
      static constexpr const char* kNames[] = {"XPRSgetsolution", "XPRSgetslacks", "XPRSgetduals",
                                               "XPRSgetredcosts"};
      using Reader = int (*)(XPRSprob, int*, double*, int, int);
      // Function pointers indexed like kNames; all four share the Reader signature, so one call
      // site covers them.
      static constexpr Reader kReaders[] = {XPRSgetsolution, XPRSgetslacks, XPRSgetduals,
                                            XPRSgetredcosts};
      // Equal to which % 8 here, since only 0..3 reach this case.
      const int k = which % 4;
      // Slacks and duals are per row, solution values and reduced costs per column.
      const int n = k == 1 || k == 2 ? nr : nc;
      const int first = in_.index(n);
      // With the flag the range runs to the last entry, e.g. nc = 3 and first = 1 reads entries
      // 1..2 into a two-entry buffer.
      const int last = in_.flag() ? n - 1 : in_.index(n);
      std::vector<double> out = outArray<double>(first, last);
      call(kNames[k],
           kReaders[k](p.handle, in_.flag() ? &status : nullptr, maybe(out), first, last), at(p),
           p.refused);
      break;
    }
    case 4: {
      std::vector<int> rowstat(static_cast<std::size_t>(std::max(nr, 1)));
      std::vector<int> colstat(static_cast<std::size_t>(std::max(nc, 1)));
      // Both arrays hold at least one entry; either may be passed as null.
      call("XPRSgetbasis", XPRSgetbasis(p.handle, maybe(rowstat), maybe(colstat)), at(p),
           p.refused);
      break;
    }
    case 5: {
      int r = 0;
      int c = 0;
      // Row and column indices from index(); each output pointer is null half the time.
      call("XPRSgetbasisval",
           XPRSgetbasisval(p.handle, in_.index(nr), in_.index(nc), in_.flag() ? &r : nullptr,
                           in_.flag() ? &c : nullptr),
           at(p), p.refused);
      break;
    }
    case 6: {
      int counts[4] = {};
      std::vector<int> x(static_cast<std::size_t>(std::max(nc, 1)));
      std::vector<int> slack(static_cast<std::size_t>(std::max(nr, 1)));
      std::vector<int> duals(slack.size());
      std::vector<int> djs(x.size());
      // The four count outputs are never null; the index arrays may be.
      call("XPRSgetscaledinfeas",
           XPRSgetscaledinfeas(p.handle, &counts[0], &counts[1], &counts[2], &counts[3], maybe(x),
                               maybe(slack), maybe(duals), maybe(djs)),
           at(p), p.refused);
      break;
    }
    default: {
      char buffer[XPRS_MAXMESSAGELENGTH];
      // Not routed through call(): the reader reports through its buffer, and only its return on
      // refused handles is checked.
      const int rc = XPRSgetlasterror(p.handle, in_.pick(10) == 0 ? nullptr : buffer);
      // A null handle may succeed, since null addresses the library's own error; a destroyed or
      // made-up one must be refused.
      if (p.refused && rc == 0 && p.handle != nullptr) {
        violated("a destroyed or unknown handle was accepted", "XPRSgetlasterror");
      }
      break;
    }
  }
}

void Session::poolCall(int which) {
  // Picked before the case, so creation also consumes a pool byte.
  const Pick<XPRSmipsolpool> m = pool();
  int n = 0;
  double v = 0;
  // which % 14: create, destroy, attach, detach, solution list, solution read and deletion,
  // message handler, last error, then controls and attributes.
  switch (which % 14) {
    case 0: {
      XPRSmipsolpool created = nullptr;
      // At most four live pools; the output pointer is null one time in sixteen, and the error is
      // read from the library since there is no pool yet.
      if (pools_.size() < 4 &&
          callPool("XPRS_msp_create", XPRS_msp_create(in_.pick(16) == 0 ? nullptr : &created),
                   nullptr, false) == 0) {
        pools_.push_back(created);
      }
      break;
    }
    case 1:
      if (callPool("XPRS_msp_destroy", XPRS_msp_destroy(m.handle), at(m), m.refused) == 0) {
        // Removes the destroyed pool from the live list and keeps it for refused picks.
        pools_.erase(std::remove(pools_.begin(), pools_.end(), m.handle), pools_.end());
        deadPools_.push_back(m.handle);
      }
      break;
    case 2: {
      // The problem is picked independently; the call counts as refused if either handle is.
      const Pick<XPRSprob> p = prob();
      callPool("XPRS_msp_probattach", XPRS_msp_probattach(m.handle, p.handle), at(m),
               m.refused || p.refused);
      break;
    }
    case 3: {
      const Pick<XPRSprob> p = prob();
      callPool("XPRS_msp_probdetach", XPRS_msp_probdetach(m.handle, p.handle), at(m),
               m.refused || p.refused);
      break;
    }
    case 4: {
      const Pick<XPRSprob> p = prob();
      // Without rank the problem argument is null and its pick plays no part in the refusal rule.
      const bool rank = in_.flag();
      const int first = in_.index(8);
      const int last = in_.flag() ? after(first, in_.pick(6)) : in_.index(8);
      std::vector<int> ids = outArray<int>(first, last);
      int returned = 0;
      int total = 0;
      // A null problem does not count as refused; only a destroyed or made-up one passed with rank
      // does.
      callPool("XPRS_msp_getsollist",
               XPRS_msp_getsollist(m.handle, rank ? p.handle : nullptr,
                                   in_.flag() ? XPRS_MSP_SOLPRB_OBJ : in_.pick(3), in_.pick(2),
                                   first, last, maybe(ids), in_.flag() ? &returned : nullptr,
                                   in_.flag() ? &total : nullptr),
               at(m), m.refused || (rank && p.refused && p.handle != nullptr));
      break;
    }
    case 5: {
      const int first = in_.index(8);
      const int last = in_.flag() ? after(first, in_.pick(6)) : in_.index(8);
      std::vector<double> x = outArray<double>(first, last);
      int status = 0;
      int returned = 0;
      // Solution id -1..8 or an extreme; the status and count outputs are each null half the time.
      callPool("XPRS_msp_getsol",
               XPRS_msp_getsol(m.handle, in_.index(8), in_.flag() ? &status : nullptr, maybe(x),
                               first, last, in_.flag() ? &returned : nullptr),
               at(m), m.refused);
      break;
    }
    case 6: {
      int status = 0;
      callPool("XPRS_msp_delsol",
               XPRS_msp_delsol(m.handle, in_.index(8), in_.flag() ? &status : nullptr), at(m),
               m.refused);
      break;
    }
    case 7:
      // Registers or clears the message handler, always with &data_ as data.
      callPool("XPRS_msp_setcbmsghandler",
               XPRS_msp_setcbmsghandler(m.handle, in_.flag() ? onObjectMessage : nullptr, &data_),
               at(m), m.refused);
      break;
    case 8: {
      const int bytes = in_.count(40);
      std::vector<char> out(static_cast<std::size_t>(std::max(bytes, 1)));
      int code = 0;
      int length = 0;
      // Unchecked like XPRSgetlasterror: bytes may be -1 or 0, and the buffer holds max(bytes, 1).
      XPRS_msp_getlasterror(m.handle, in_.flag() ? &code : nullptr,
                            in_.flag() ? out.data() : nullptr, bytes,
                            in_.flag() ? &length : nullptr);
      break;
    }
    case 9:
      // Control and attribute ids 6200..6215.
      callPool("XPRS_msp_getintcontrol",
               XPRS_msp_getintcontrol(m.handle, 6200 + in_.pick(16), in_.flag() ? &n : nullptr),
               at(m), m.refused);
      break;
    case 10:
      callPool("XPRS_msp_setintcontrol",
               XPRS_msp_setintcontrol(m.handle, 6200 + in_.pick(16), in_.integer()), at(m),
               m.refused);
      break;
    case 11:
      if (in_.flag()) {
        callPool("XPRS_msp_getdblcontrol",
                 XPRS_msp_getdblcontrol(m.handle, 6200 + in_.pick(16), in_.flag() ? &v : nullptr),
                 at(m), m.refused);
      } else {
        callPool("XPRS_msp_setdblcontrol",
                 XPRS_msp_setdblcontrol(m.handle, 6200 + in_.pick(16), in_.value()), at(m),
                 m.refused);
      }
      break;
    case 12:
      callPool("XPRS_msp_getintattrib",
               XPRS_msp_getintattrib(m.handle, 6200 + in_.pick(16), in_.flag() ? &n : nullptr),
               at(m), m.refused);
      break;
    default:
      callPool("XPRS_msp_getdblattrib",
               XPRS_msp_getdblattrib(m.handle, 6200 + in_.pick(16), in_.flag() ? &v : nullptr),
               at(m), m.refused);
      break;
  }
}

void Session::enumCall(int which) {
  // Picked before the case, like the pool in poolCall().
  const Pick<XPRSmipsolenum> e = enumerator();
  int n = 0;
  double v = 0;
  // which % 12: create, destroy, two residues run the enumeration, cull choice, handler, last
  // error, then controls and attributes.
  switch (which % 12) {
    case 0: {
      XPRSmipsolenum created = nullptr;
      // At most four live enumerators; otherwise handled like pool creation.
      if (enums_.size() < 4 &&
          callEnum("XPRS_mse_create", XPRS_mse_create(in_.pick(16) == 0 ? nullptr : &created),
                   nullptr, false) == 0) {
        enums_.push_back(created);
      }
      break;
    }
    case 1:
      if (callEnum("XPRS_mse_destroy", XPRS_mse_destroy(e.handle), at(e), e.refused) == 0) {
        enums_.erase(std::remove(enums_.begin(), enums_.end(), e.handle), enums_.end());
        deadEnums_.push_back(e.handle);
      }
      break;
    case 2:
    case 3: {
      // Both are picked before mayRun(), so their bytes are consumed even when the run is skipped.
      const Pick<XPRSprob> p = prob();
      const Pick<XPRSmipsolpool> m = pool();
      if (!mayRun(p)) break;
      // Passed by address half the time, so the solution handler can see and overwrite it.
      int maxSols = in_.integer();
      // A null pool does not count as refused; a destroyed or made-up one does.
      callEnum("XPRS_mse_opt",
               XPRS_mse_opt(e.handle, p.handle, m.handle, in_.flag() ? onSolution : nullptr, &data_,
                            in_.flag() ? &maxSols : nullptr),
               at(e), e.refused || p.refused || (m.refused && m.handle != nullptr));
      break;
    }
    case 4: {
      const int nmax = in_.count(6);
      // ids holds at least one entry, while nmax -1..6 is what the library is told.
      std::vector<int> ids(static_cast<std::size_t>(std::max(nmax, 1)));
      const int ncols = in_.count(8);
      // x holds at least one value read from the input, while ncols -1..8 is passed as the count.
      std::vector<double> x = values(std::max(ncols, 1));
      int count = 0;
      int reject = 0;
      // Control ids 6600..6607; count and reject outputs are each null half the time.
      callEnum("XPRS_mse_getcullchoice",
               XPRS_mse_getcullchoice(e.handle, 6600 + in_.pick(8), maybe(ids), nmax,
                                      in_.flag() ? &count : nullptr, in_.value(), maybe(x), ncols,
                                      in_.flag() ? &reject : nullptr),
               at(e), e.refused);
      break;
    }
    case 5:
      callEnum("XPRS_mse_setcbmsghandler",
               XPRS_mse_setcbmsghandler(e.handle, in_.flag() ? onObjectMessage : nullptr, &data_),
               at(e), e.refused);
      break;
    case 6: {
      const int bytes = in_.count(40);
      std::vector<char> out(static_cast<std::size_t>(std::max(bytes, 1)));
      int code = 0;
      int length = 0;
      XPRS_mse_getlasterror(e.handle, in_.flag() ? &code : nullptr,
                            in_.flag() ? out.data() : nullptr, bytes,
                            in_.flag() ? &length : nullptr);
      break;
    }
    case 7:
      // Ids 6600..6611.
      callEnum("XPRS_mse_getintcontrol",
               XPRS_mse_getintcontrol(e.handle, 6600 + in_.pick(12), in_.flag() ? &n : nullptr),
               at(e), e.refused);
      break;
    case 8:
      callEnum("XPRS_mse_setintcontrol",
               XPRS_mse_setintcontrol(e.handle, 6600 + in_.pick(12), in_.integer()), at(e),
               e.refused);
      break;
    case 9:
      if (in_.flag()) {
        callEnum("XPRS_mse_getdblcontrol",
                 XPRS_mse_getdblcontrol(e.handle, 6600 + in_.pick(12), in_.flag() ? &v : nullptr),
                 at(e), e.refused);
      } else {
        callEnum("XPRS_mse_setdblcontrol",
                 XPRS_mse_setdblcontrol(e.handle, 6600 + in_.pick(12), in_.value()), at(e),
                 e.refused);
      }
      break;
    case 10:
      callEnum("XPRS_mse_getintattrib",
               XPRS_mse_getintattrib(e.handle, 6600 + in_.pick(12), in_.flag() ? &n : nullptr),
               at(e), e.refused);
      break;
    default:
      callEnum("XPRS_mse_getdblattrib",
               XPRS_mse_getdblattrib(e.handle, 6600 + in_.pick(12), in_.flag() ? &v : nullptr),
               at(e), e.refused);
      break;
  }
}

// Leaves the library as it found it: every object destroyed, every XPRSinit matched.
void Session::finish() {
  // Enumerators and pools go first, then the problems that pools may have been attached to; each
  // destroy on a listed object is expected to succeed.
  for (XPRSmipsolenum e : enums_) {
    if (XPRS_mse_destroy(e) != 0) violated("a live enumerator was refused", "XPRS_mse_destroy");
  }
  for (XPRSmipsolpool m : pools_) {
    if (XPRS_msp_destroy(m) != 0) violated("a live pool was refused", "XPRS_msp_destroy");
  }
  for (XPRSprob p : live_) {
    if (XPRSdestroyprob(p) != 0) violated("a live problem was refused", "XPRSdestroyprob");
  }
  // Calls XPRSfree once per net successful XPRSinit; the results are not checked.
  for (; inits_ > 0; --inits_) XPRSfree();
}

}  // namespace

// Each input gets a fresh Input and Session, so only the library's own state carries over between
// inputs; the return value is 0 in every case.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input in(data, size);
  Session session(in);
  // run() aborts the process on a broken rule, so reaching the return means every check passed.
  session.run();
  return 0;
}
