#pragma once
// The error text of a registry whose lock an earlier holder left poisoned.

namespace trevanquil {

inline constexpr const char* POISONED_LOCK_MESSAGE = "poisoned lock: another task failed inside";

}  // namespace trevanquil
