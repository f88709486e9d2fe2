#pragma once
// Guarded<T>: one value behind one mutex, reachable only through a lock.
// C++ mutexes never poison, so the lock marks itself poisoned when an exception
// leaves a locked section; the mark stays for the rest of the process, as the
// lock rules of the settings, the version and the registries expect.

#include <chrono>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace trevanquil {

template <class T>
class Guarded {
 public:
  class Locked {
   public:
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;
    Locked(Locked&& other) noexcept
        : owner_(std::exchange(other.owner_, nullptr)),
          lock_(std::move(other.lock_)),
          exceptions_at_lock_(other.exceptions_at_lock_) {}
    ~Locked() {
      if (owner_ && std::uncaught_exceptions() > exceptions_at_lock_) owner_->poisoned_ = true;
    }

    // True when an earlier holder left by an exception; the value may be half-changed.
    bool poisoned() const { return owner_->poisoned_; }
    T& operator*() { return owner_->value_; }
    T* operator->() { return &owner_->value_; }

   private:
    friend class Guarded;
    explicit Locked(Guarded& owner)
        : owner_(&owner), lock_(owner.mutex_), exceptions_at_lock_(std::uncaught_exceptions()) {}
    Guarded* owner_;
    std::unique_lock<std::mutex> lock_;
    int exceptions_at_lock_;
  };

  template <class... Args>
  explicit Guarded(Args&&... args) : value_(std::forward<Args>(args)...) {}
  Guarded(const Guarded&) = delete;
  Guarded& operator=(const Guarded&) = delete;

  // Waits for any holder; the caller checks poisoned().
  Locked lock() { return Locked(*this); }

  // The retry rule for poisoned locks: while poisoned, sleep 10 ms and lock again;
  // give up once more than 200 ms have passed since the first attempt. A lock held
  // by another thread is simply waited for.
  std::optional<Locked> lock_retrying_poisoned(
      std::chrono::milliseconds limit = std::chrono::milliseconds(200),
      std::chrono::milliseconds pause = std::chrono::milliseconds(10)) {
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
      Locked locked(*this);
      if (!locked.poisoned()) return std::optional<Locked>(std::move(locked));
      if (std::chrono::steady_clock::now() - start > limit) return std::nullopt;
      std::this_thread::sleep_for(pause);
    }
  }

  // For tests that check the poisoned-lock paths.
  void poison() {
    std::lock_guard<std::mutex> hold(mutex_);
    poisoned_ = true;
  }
  void clear_poison_for_test() {
    std::lock_guard<std::mutex> hold(mutex_);
    poisoned_ = false;
  }

 private:
  std::mutex mutex_;
  T value_;
  bool poisoned_ = false;
};

}  // namespace trevanquil
