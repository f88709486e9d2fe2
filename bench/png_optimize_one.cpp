// One optimisation per process, as the command runs it, without the harness's start-up:
// png_optimize_one INPUT OUTPUT. The side-by-side script runs it once per file.
#include <cstdio>

#include "image/png_optimize/png_optimize.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: png_optimize_one INPUT OUTPUT\n");
    return 2;
  }
  auto answer = trevanquil::optimize_png(argv[1], argv[2]);
  if (!answer) {
    std::fprintf(stderr, "%s\n", answer.message().c_str());
    return 1;
  }
  return 0;
}
