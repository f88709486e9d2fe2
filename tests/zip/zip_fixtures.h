#pragma once
// Archives for the archive tests, made at test time by real tools: Info-ZIP zip, p7zip's
// 7z and Python's zipfile (through tests/data/zip/make_zip.py).

#include <string>
#include <vector>

#include "lib/json.h"

namespace trevanquil::test {

// Bytes that compress somewhat and repeat at distances beyond 32 KiB, so the long
// matches of Deflate64 and several blocks are used.
std::string sample_bytes(size_t size, unsigned seed);

// Runs a shell command line inside `dir`; fails the test when it does not exit 0.
void run_in(const std::string& dir, const std::string& command_line);

// Writes the archive described by `spec` (see make_zip.py) to `zip_path`.
void make_zip(const std::string& zip_path, const Json& spec);

// Every path below `dir`, relative, sorted (links not followed).
std::vector<std::string> list_tree(const std::string& dir);

}  // namespace trevanquil::test
