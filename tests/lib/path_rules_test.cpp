#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "lib/paths.h"

using namespace trevanquil;

namespace {

struct SplitCase {
  std::string path, dir, stem, ext;
};

TEST(SplitPath, TakesFolderStemAndExtensionApart) {
  const SplitCase cases[] = {
      {"/photos/trip.tar.gz", "/photos", "trip.tar", "gz"},
      {"/photos/.gitignore", "/photos", ".gitignore", ""},
      {"/photos/a.", "/photos", "a", ""},
      {"a.txt", "", "a", "txt"},
      {"/", "", "", ""},
      {"/photos/", "/", "photos", ""},
      {"/x/..", "/x", "", ""},
      {"", "", "", ""},
      {"IMG.JPG", "", "IMG", "JPG"},
      {"/a//b///c.png//", "/a//b", "c", "png"},
      {"/a/./b/./c.png", "/a/./b", "c", "png"},
      {"./a.txt", ".", "a", "txt"},
      {".", "", "", ""},
      {"dir/..foo", "dir", ".", "foo"},
      {"//", "", "", ""},
  };
  for (const auto& c : cases) {
    const SplitPath split = split_path(c.path);
    EXPECT_EQ(split.dir, c.dir) << c.path;
    EXPECT_EQ(split.stem, c.stem) << c.path;
    EXPECT_EQ(split.ext, c.ext) << c.path;
  }
}

TEST(ParentPath, FollowsTheComponentRules) {
  const std::pair<std::string, std::optional<std::string>> cases[] = {
      {"", std::nullopt},
      {"/", std::nullopt},
      {"///", std::nullopt},
      {"a.txt", ""},
      {"/a.txt", "/"},
      {"/a/b/c.txt", "/a/b"},
      {"/a/b/", "/a"},
      {"a/b/.", "a"},
      {"a/./b", "a"},
      {"./a", "."},
      {"../a", ".."},
      {"/x/..", "/x"},
  };
  for (const auto& [path, parent] : cases) EXPECT_EQ(parent_path(path), parent) << path;
}

TEST(FileNameOf, IsTheLastOrdinaryComponent) {
  const std::pair<std::string, std::optional<std::string>> cases[] = {
      {"", std::nullopt},     {"/", std::nullopt},       {"/a/..", std::nullopt},
      {".", std::nullopt},    {"/a/b.txt", "b.txt"},     {"/a/b/", "b"},
      {"a/b/.", "b"},         {"name", "name"},
  };
  for (const auto& [path, name] : cases) EXPECT_EQ(file_name_of(path), name) << path;
}

TEST(WithExtension, ReplacesTheFileNamesExtension) {
  const std::pair<std::string, std::optional<std::string>> cases[] = {
      {"photo.jpg", "photo.png"},       {"a/archive.tar.gz", "a/archive.tar.png"},
      {"out", "out.png"},               {"dir/", "dir.png"},
      {"/a/dir//", "/a/dir.png"},       {"dot.", "dot.png"},
      {".hidden", ".hidden.png"},       {"..two", "..png"},
      {"a.b/name", "a.b/name.png"},     {"a/b/.", "a/b.png"},
      {"", std::nullopt},               {"/", std::nullopt},
      {"a/..", std::nullopt},           {".", std::nullopt},
  };
  for (const auto& [path, replaced] : cases) EXPECT_EQ(with_extension(path, "png"), replaced) << path;
}

TEST(JoinPath, AppendsWithOneSeparator) {
  struct JoinCase {
    std::string base, part, joined;
  };
  const JoinCase cases[] = {
      {"/a", "b", "/a/b"},        {"/a/", "b", "/a/b"},   {"", "b", "b"},
      {"a", "", "a/"},            {"", "", ""},           {"/a", "/x", "/x"},
      {"a", "b/c.txt", "a/b/c.txt"}, {"/", "x", "/x"},    {"a", "../b", "a/../b"},
  };
  for (const auto& c : cases) EXPECT_EQ(join_path(c.base, c.part), c.joined) << c.base << " + " << c.part;
}

}  // namespace
