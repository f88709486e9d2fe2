#include "app/task_pool.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace trevanquil {

namespace {
constexpr size_t RESIDENT_WORKERS = 4;
constexpr auto IDLE_LIFETIME = std::chrono::seconds(30);
}  // namespace

struct TaskPool::State {
  std::mutex mutex;
  std::condition_variable work_ready;
  std::condition_variable all_stopped;
  std::deque<std::function<void()>> queue;
  size_t workers = 0;
  size_t idle = 0;
  bool stopping = false;

  void run_worker() {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
      ++idle;
      const bool woke = work_ready.wait_for(lock, IDLE_LIFETIME, [&] { return stopping || !queue.empty(); });
      --idle;
      if (queue.empty() && (stopping || (!woke && workers > RESIDENT_WORKERS))) break;
      if (queue.empty()) continue;
      auto task = std::move(queue.front());
      queue.pop_front();
      lock.unlock();
      // Requests answer their own failures; this only keeps the worker (and the
      // process) alive should one still escape.
      try {
        task();
      } catch (...) {
      }
      lock.lock();
    }
    if (--workers == 0) all_stopped.notify_all();
  }
};

TaskPool& TaskPool::shared() {
  static TaskPool* pool = new TaskPool();  // lives to the end of the process
  return *pool;
}

TaskPool::TaskPool() : state_(std::make_unique<State>()) {}

TaskPool::~TaskPool() {
  std::unique_lock<std::mutex> lock(state_->mutex);
  state_->stopping = true;
  state_->work_ready.notify_all();
  state_->all_stopped.wait(lock, [&] { return state_->workers == 0; });
}

void TaskPool::submit(std::function<void()> task) {
  State& s = *state_;
  std::lock_guard<std::mutex> hold(s.mutex);
  s.queue.push_back(std::move(task));
  if (s.idle < s.queue.size()) {
    ++s.workers;
    std::thread([&s] { s.run_worker(); }).detach();
  }
  s.work_ready.notify_one();
}

size_t TaskPool::worker_count() const {
  State& s = *state_;
  std::lock_guard<std::mutex> hold(s.mutex);
  return s.workers;
}

}  // namespace trevanquil
