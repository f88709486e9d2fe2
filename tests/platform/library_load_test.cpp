// Loading shared libraries on first use: a library that cannot be had is an error value
// that names it, never a crash.
#include <gtest/gtest.h>

#include <string>

#include "platform/platform.h"
#include "support/test_support.h"

namespace trevanquil {
namespace {

TEST(LibrarySymbol, FindsASymbolOrNamesWhatIsMissing) {
  test::TempDir dir;
  test::write_file(dir / "not_a_library.so", "plain text, not an ELF file");
  const struct {
    std::string library;
    const char* symbol;
    std::string error_begins;  // empty when the symbol is found
  } cases[] = {
      {"libc.so.6", "strlen", ""},
      {"libtrevanquil-missing.so.1", "x", "Cannot load libtrevanquil-missing.so.1: "},
      {dir / "not_a_library.so", "x", "Cannot load " + (dir / "not_a_library.so") + ": "},
      {"libz.so.1", "OrtGetApiBase", "libz.so.1 has no symbol OrtGetApiBase"},
  };
  for (const auto& c : cases) {
    auto found = platform::library_symbol(c.library, c.symbol);
    if (c.error_begins.empty()) {
      ASSERT_TRUE(found) << found.message();
      EXPECT_NE(*found, nullptr);
    } else {
      ASSERT_FALSE(found) << c.library;
      EXPECT_EQ(found.message().rfind(c.error_begins, 0), 0u) << found.message();
      EXPECT_GT(found.message().size(), c.error_begins.size() - 1) << found.message();
    }
  }
  // The same symbol a second time is the same address.
  auto again = platform::library_symbol("libc.so.6", "strlen");
  ASSERT_TRUE(again);
  EXPECT_EQ(*again, *platform::library_symbol("libc.so.6", "strlen"));
}

TEST(LibrarySymbol, TheHarnessMapsNoLibraryOfASingleCommandFamilyAtStart) {
  const auto listed = test::run_process({"ldd", TREVANQUIL_INVOKE_PATH});
  ASSERT_EQ(listed.exit_code, 0) << listed.err;
  EXPECT_EQ(listed.out.find("libonnxruntime"), std::string::npos) << listed.out;
  EXPECT_EQ(listed.out.find("librsvg"), std::string::npos) << listed.out;
  EXPECT_EQ(listed.out.find("libcurl"), std::string::npos) << listed.out;
  EXPECT_NE(listed.out.find("libc.so"), std::string::npos) << listed.out;
}

}  // namespace
}  // namespace trevanquil
