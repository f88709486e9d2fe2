#pragma once
// A desktop whose only application is a stand-in program that writes the arguments it
// was started with to a file: default-application lookups are real, yet no browser or
// file manager is ever started. The session bus points nowhere, so D-Bus services
// cannot answer either. GIO reads all this once per process: use it from a fresh
// process (the invoke harness or a probe program).

#include <string>

#include "support/test_support.h"

namespace trevanquil::test {

class StandInDesktop {
 public:
  StandInDesktop();

  // Where the stand-in writes its arguments, each followed by "|".
  std::string received_path() const { return temp_ / "received"; }

  // What the stand-in was started with, once it has run (it runs in the background);
  // "(stand-in never ran)" after about ten seconds.
  std::string wait_for_received() const;

 private:
  TempDir temp_;
  TempAppData app_data_;
  ScopedEnv config_env_, data_dirs_env_, desktop_env_, bus_env_;
};

}  // namespace trevanquil::test
