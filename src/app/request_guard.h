#pragma once
// One request's work with every exception turned into its error, so a failing request
// answers and the process goes on serving the next one.

#include <exception>
#include <new>
#include <string>

#include "lib/result.h"

namespace trevanquil {

// Runs `work` (answering Result<T>); std::bad_alloc becomes "out of memory", any other
// exception its own text.
template <class Work>
auto run_guarded(Work&& work) noexcept -> decltype(work()) {
  try {
    return work();
  } catch (const std::bad_alloc&) {
    return make_error("out of memory");
  } catch (const std::exception& fault) {
    return make_error(fault.what());
  } catch (...) {
    return make_error("unknown failure");
  }
}

}  // namespace trevanquil
