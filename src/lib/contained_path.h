#pragma once
// Checks for relative paths taken from outside input before they are joined below a base
// folder, so that input cannot reach files beside or above that folder.

#include <string_view>

namespace trevanquil {

// True when `relative` is not absolute (does not begin with "/") and no prefix of its
// "/"-separated pieces climbs above the folder it is joined to through "..".
// "a/../b" stays inside; "../x", "a/../../x" and "/etc" do not. Links are not followed.
bool stays_below_when_joined(std::string_view relative);

}  // namespace trevanquil
