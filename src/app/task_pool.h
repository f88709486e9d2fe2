#pragma once
// The worker pool behind action_call and file_function_command_invoke. Every request is
// its own task; a task that waits for a long external program never holds up the others,
// because a task that finds no idle worker gets a new one. Idle workers beyond a few
// leave after a while.

#include <functional>
#include <memory>

namespace trevanquil {

class TaskPool {
 public:
  static TaskPool& shared();

  void submit(std::function<void()> task);

  // For tests: workers currently alive.
  size_t worker_count() const;

  TaskPool();
  ~TaskPool();
  TaskPool(const TaskPool&) = delete;
  TaskPool& operator=(const TaskPool&) = delete;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace trevanquil
