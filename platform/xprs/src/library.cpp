/*
 * Implements the library singleton: a registry of problems, pools and enumerators keyed by tokens,
 * a bounded call journal, a queue of injected failures, the global last error, the initialisation
 * count and a misuse counter. Every member that reads or changes this state holds mutex_. The
 * enter functions journal the call first, then resolve the handle, then serve an injected failure,
 * so refused calls still appear in the journal. Injected failures and handle errors go to the
 * object's last error when there is one, else to the global error.
 */
#include "library.hpp"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "pool/pool.hpp"

namespace xprs::standin {

namespace {

// Set once a process asks for the journal.
std::atomic<bool> journalOn{false};

// Handles are tokens, never addresses: a destroyed handle stays unknown for ever, even when
// the memory of its problem is reused.
constexpr std::uintptr_t kTokenBase = 0x7f000000;
// Tokens are kTokenBase plus 16 times a counter that starts at 1 and only grows, so no token is
// handed out twice.
constexpr std::uintptr_t kTokenStep = 16;

std::uintptr_t key(const void* handle) { return reinterpret_cast<std::uintptr_t>(handle); }

}  // namespace

Library& Library::instance() {
  static Library library;
  return library;
}

// Serves the earliest queued injection for this function. Each call while skip is positive spends
// one skip and passes: skip 2 lets two calls through and fails the third. A served injection is
// removed; keepHandle may be null.
bool Library::takeInjection(const char* function, int* rc, std::string* message, bool* keepHandle) {
  for (auto it = injections_.begin(); it != injections_.end(); ++it) {
    if (it->function != function) continue;
    if (it->skip > 0) {
      --it->skip;
      return false;
    }
    *rc = it->rc;
    *message = it->text;
    if (keepHandle) *keepHandle = it->keepHandle;
    injections_.erase(it);
    return true;
  }
  return false;
}

// Relaxed load, because Digest reads the flag when constructed, outside mutex_.
bool journalKept() { return journalOn.load(std::memory_order_relaxed); }

void Library::keepJournal() { journalOn = true; }

void Library::journal(const char* function, const void* handle, const std::string& digest) {
  if (!journalKept()) return;
  // Once full, the oldest entry is dropped, so the journal holds the most recent kJournalCapacity
  // calls.
  if (journal_.size() == kJournalCapacity) journal_.pop_front();
  journal_.push_back({function, handle, digest});
}

int Library::enter(const char* function, XPRSprob prob, const std::string& digest, Problem** out,
                   bool allowNull) {
  std::lock_guard lock(mutex_);
  journal(function, prob, digest);
  Problem* problem = nullptr;
  if (prob != nullptr || !allowNull) {
    auto it = problems_.find(key(prob));
    // There is no problem to hold the text, so an unknown or null handle counts as misuse and sets
    // the global error.
    if (it == problems_.end()) {
      ++misuse_;
      globalErrorCode_ = kErrorCode;
      globalError_ =
          text(function, ": ",
               prob ? "unknown or destroyed problem handle" : "the problem handle is NULL");
      return kErrorCode;
    }
    problem = it->second.get();
  }
  int rc = 0;
  std::string message;
  // The injected text goes on the problem and on its owner, so a failure on a callback handle
  // shows on the main problem. *out is set only when the call passes.
  if (takeInjection(function, &rc, &message, nullptr)) {
    if (problem) {
      problem->lastError = message;
      problem->lastErrorCode = rc;
      if (problem->owner) {
        problem->owner->lastError = message;
        problem->owner->lastErrorCode = rc;
      }
    } else {
      globalError_ = message;
      globalErrorCode_ = rc;
    }
    return rc;
  }
  *out = problem;
  return 0;
}

int Library::enterGlobal(const char* function, const void* handle, const std::string& digest,
                         bool* keepHandle) {
  std::lock_guard lock(mutex_);
  journal(function, handle, digest);
  int rc = 0;
  std::string message;
  if (takeInjection(function, &rc, &message, keepHandle)) {
    globalError_ = message;
    globalErrorCode_ = rc;
    return rc;
  }
  return 0;
}

std::uintptr_t Library::newToken() { return kTokenBase + kTokenStep * nextToken_++; }

// The object is allocated before locking, and only the token is taken under the lock. The returned
// reference stays valid until erasure, because unique_ptr keeps the object's address across
// rehashing.
template <class Object>
Object& Library::createIn(Objects<Object>& objects) {
  auto object = std::make_unique<Object>();
  std::lock_guard lock(mutex_);
  const std::uintptr_t token = newToken();
  object->handle = reinterpret_cast<decltype(object->handle)>(token);
  Object& ref = *object;
  objects.emplace(token, std::move(object));
  return ref;
}

template <class Object>
Object* Library::findIn(Objects<Object>& objects, const void* handle) {
  std::lock_guard lock(mutex_);
  auto it = objects.find(key(handle));
  return it == objects.end() ? nullptr : it->second.get();
}

template <class Object>
void Library::eraseFrom(Objects<Object>& objects, const void* handle) {
  std::lock_guard lock(mutex_);
  objects.erase(key(handle));
}

Problem& Library::createProblem() { return createIn(problems_); }

void Library::destroyProblem(Problem& problem) {
  std::lock_guard lock(mutex_);
  // Every pool forgets the handle before the problem goes, so poolOf never answers with a
  // destroyed problem.
  for (auto& [token, pool] : pools_) std::erase(pool->rec.attached, problem.handle);
  problems_.erase(key(problem.handle));
}

// A callback problem gets its own token and counts in liveProblems until destroyed.
Problem& Library::createCallbackProblem(Problem& owner, CallbackView& view) {
  Problem& problem = createProblem();
  problem.owner = &owner;
  problem.view = &view;
  return problem;
}

void Library::destroyCallbackProblem(Problem& problem) { destroyProblem(problem); }

Problem* Library::find(XPRSprob prob) { return findIn(problems_, prob); }

// Like enter, but a null handle is always refused, and an injected failure goes only to the
// object's own last error.
template <class Object, class Map>
int Library::enterObject(const char* function, const void* handle, const std::string& digest,
                         Map& objects, const char* kind, Object** out) {
  std::lock_guard lock(mutex_);
  journal(function, handle, digest);
  auto it = objects.find(key(handle));
  if (it == objects.end()) {
    ++misuse_;
    globalErrorCode_ = kErrorCode;
    globalError_ = text(function, ": ", handle ? "unknown or destroyed " : "the ", kind,
                        handle ? " handle" : " handle is NULL");
    return kErrorCode;
  }
  Object* object = it->second.get();
  int rc = 0;
  std::string message;
  if (takeInjection(function, &rc, &message, nullptr)) {
    object->lastError = message;
    object->lastErrorCode = rc;
    return rc;
  }
  *out = object;
  return 0;
}

int Library::enterPool(const char* function, XPRSmipsolpool msp, const std::string& digest,
                       Pool** out) {
  return enterObject(function, msp, digest, pools_, "solution pool", out);
}

int Library::enterEnumerator(const char* function, XPRSmipsolenum mse, const std::string& digest,
                             Enumerator** out) {
  return enterObject(function, mse, digest, enumerators_, "solution enumerator", out);
}

Pool& Library::createPool() { return createIn(pools_); }

void Library::destroyPool(Pool& pool) { eraseFrom(pools_, pool.handle); }

Pool* Library::findPool(XPRSmipsolpool msp) { return findIn(pools_, msp); }

// Linear scan over every pool; the first pool that lists prob is returned.
Pool* Library::poolOf(XPRSprob prob) {
  std::lock_guard lock(mutex_);
  for (auto& [token, pool] : pools_) {
    const auto& attached = pool->rec.attached;
    if (std::find(attached.begin(), attached.end(), prob) != attached.end()) return pool.get();
  }
  return nullptr;
}

Enumerator& Library::createEnumerator() { return createIn(enumerators_); }

void Library::destroyEnumerator(Enumerator& mse) { eraseFrom(enumerators_, mse.handle); }

Enumerator* Library::findEnumerator(XPRSmipsolenum mse) { return findIn(enumerators_, mse); }

void Library::setGlobalError(int code, std::string message) {
  std::lock_guard lock(mutex_);
  globalErrorCode_ = code;
  globalError_ = std::move(message);
}

std::string Library::globalError() {
  std::lock_guard lock(mutex_);
  return globalError_;
}

int Library::globalErrorCode() {
  std::lock_guard lock(mutex_);
  return globalErrorCode_;
}

void Library::countMisuse() {
  std::lock_guard lock(mutex_);
  ++misuse_;
}

bool Library::init() {
  std::lock_guard lock(mutex_);
  ++initCount_;
  return true;
}

// Calls to init nest: free returns the remaining count, or -1 when the library was not
// initialised.
int Library::free() {
  std::lock_guard lock(mutex_);
  if (initCount_ == 0) return -1;
  return --initCount_;
}

bool Library::initialised() {
  std::lock_guard lock(mutex_);
  return initCount_ > 0;
}

std::vector<CallRecord> Library::calls() {
  std::lock_guard lock(mutex_);
  return {journal_.begin(), journal_.end()};
}

void Library::clearCalls() {
  std::lock_guard lock(mutex_);
  journal_.clear();
}

void Library::failNext(const std::string& function, int rc, const std::string& message, int skip,
                       bool keepHandle) {
  std::lock_guard lock(mutex_);
  injections_.push_back({function, rc, message, std::max(skip, 0), keepHandle});
}

void Library::clearFailures() {
  std::lock_guard lock(mutex_);
  injections_.clear();
}

int Library::initCount() {
  std::lock_guard lock(mutex_);
  return initCount_;
}

int Library::handleMisuse() {
  std::lock_guard lock(mutex_);
  return misuse_;
}

int Library::liveProblems() {
  std::lock_guard lock(mutex_);
  return static_cast<int>(problems_.size());
}

int Library::livePools() {
  std::lock_guard lock(mutex_);
  return static_cast<int>(pools_.size());
}

int Library::liveEnumerators() {
  std::lock_guard lock(mutex_);
  return static_cast<int>(enumerators_.size());
}

// Live problems, pools, enumerators, the initialisation count and the journal switch survive a
// reset.
void Library::reset() {
  std::lock_guard lock(mutex_);
  journal_.clear();
  injections_.clear();
  misuse_ = 0;
  globalError_.clear();
  globalErrorCode_ = 0;
}

void setProblemError(Problem& problem, const char* function, const std::string& message, int code) {
  std::string full = text(function, ": ", message);
  // The owner gets the same text and code, so a failure on a callback handle is visible on the
  // main problem.
  if (problem.owner) {
    problem.owner->lastError = full;
    problem.owner->lastErrorCode = code;
  }
  problem.lastError = std::move(full);
  problem.lastErrorCode = code;
}

void copyMessage(const std::string& message, char* buffer) {
  // Cut to XPRS_MAXMESSAGELENGTH - 1 characters plus the terminator; the buffer must hold
  // XPRS_MAXMESSAGELENGTH bytes.
  const std::size_t n = std::min<std::size_t>(message.size(), XPRS_MAXMESSAGELENGTH - 1);
  std::memcpy(buffer, message.data(), n);
  buffer[n] = '\0';
}

}  // namespace xprs::standin
