/*
 * Checks that font_dirs takes the <dir> entries of the fontconfig file named by FONTCONFIG_FILE
 * and returns, in file order, those that exist as folders. The missing path and the plain file are
 * dropped, the cachedir entry is not listed, and the subfolder truetype does not appear as an
 * entry of its own.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "support/test_support.h"

using namespace trevanquil;
using trevanquil::test::ScopedEnv;
using trevanquil::test::TempDir;
using trevanquil::test::write_file;

namespace {

TEST(FontDirs, AreTheConfiguredFoldersThatExist) {
  TempDir temp;
  std::filesystem::create_directories(temp / "user-fonts");
  std::filesystem::create_directories(temp / "system-fonts/truetype");
  write_file(temp / "not-a-folder", "x");
  write_file(temp / "fonts.conf", "<?xml version=\"1.0\"?>\n<fontconfig>\n<dir>" + (temp / "system-fonts") +
                                      "</dir>\n<dir>" + (temp / "missing") + "</dir>\n<dir>" +
                                      (temp / "not-a-folder") + "</dir>\n<dir>" + (temp / "user-fonts") +
                                      "</dir>\n<cachedir>" + (temp / "cache") + "</cachedir>\n</fontconfig>\n");
  ScopedEnv config("FONTCONFIG_FILE", (temp / "fonts.conf").c_str());
  EXPECT_EQ(platform::font_dirs(), (std::vector<std::string>{temp / "system-fonts", temp / "user-fonts"}));
}

}  // namespace
