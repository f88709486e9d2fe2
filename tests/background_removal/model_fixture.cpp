#include "model_fixture.h"

#include <stdexcept>

namespace trevanquil::test {

TestModels::TestModels() {
  const auto made = run_process({"/usr/bin/python3", TREVANQUIL_TEST_SOURCE_DIR "/background_removal/make_models.py",
                                 folder_.path()});
  if (made.exit_code != 0) throw std::runtime_error("make_models.py failed: " + made.err);
}

}  // namespace trevanquil::test
