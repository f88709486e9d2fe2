#pragma once
// Running programs named by commands, and opening addresses.

#include <string>
#include <vector>

#include "commands/command_result.h"

namespace trevanquil {

// Runs the program with the flattened `arguments` of the params; with `ignore_error`
// present (any value) a failure answers "ok" with the error text as content.
CommandAnswer run_shell_command(const std::string& program, const Json& params);

// Every element of the array flattened in order; the first bad element's error.
Result<std::vector<std::string>> collect_shell_arguments(const Json& arguments);

// Appends the texts of one argument value: a text as is, a whole number 0..2^64-1 in
// decimal, any other number as the shortest decimal without exponent, an array
// recursively; null, booleans and objects fail with
// "Invalid type of command argument : <compact JSON>".
Status flatten_shell_argument(const Json& value, std::vector<std::string>& out);

// "url.open": opens an http, https or mailto `url` in its default application.
CommandAnswer url_open(const Json& params);

}  // namespace trevanquil
