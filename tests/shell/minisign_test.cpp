// Signatures made by Debian's minisign tool, with keys made for each test.
#include "lib/minisign.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "minisign_tool.h"
#include "support/test_support.h"

using namespace trevanquil;
using trevanquil::test::make_minisign_keys;
using trevanquil::test::minisign_sign;
using trevanquil::test::MinisignKeyFiles;
using trevanquil::test::read_file;
using trevanquil::test::TempDir;
using trevanquil::test::write_file;

namespace {

class Minisign : public ::testing::Test {
 protected:
  void SetUp() override {
    key_ = make_minisign_keys(dir_, "release");
    file_ = dir_ / "package.tar.gz";
    write_file(file_, std::string("package bytes \0 and more", 24));
    auto key = parse_minisign_public_key(read_file(key_.public_file));
    ASSERT_TRUE(key.ok()) << key.message();
    public_key_ = *key;
  }

  Status verify(const std::string& signature_text, const std::string& message) {
    auto signature = parse_minisign_signature(signature_text);
    if (!signature) return std::move(signature).error();
    return verify_minisign(public_key_, *signature, message);
  }

  TempDir dir_;
  MinisignKeyFiles key_;
  std::string file_;
  MinisignPublicKey public_key_;
};

TEST_F(Minisign, AcceptsPrehashedAndLegacySignatures) {
  for (bool legacy : {false, true}) {
    const std::string signature = minisign_sign(dir_, key_, file_, legacy);
    auto parsed = parse_minisign_signature(signature);
    ASSERT_TRUE(parsed.ok()) << parsed.message();
    EXPECT_EQ(parsed->prehashed, !legacy);
    EXPECT_EQ(parsed->trusted_comment, "timestamp:1700000000\tfile:package");
    const auto verified = verify(signature, read_file(file_));
    EXPECT_TRUE(verified.ok()) << (legacy ? "legacy: " : "prehashed: ") << verified.message();
  }
}

TEST_F(Minisign, RefusesAFlippedByteOfTheFile) {
  for (bool legacy : {false, true}) {
    const std::string signature = minisign_sign(dir_, key_, file_, legacy);
    std::string changed = read_file(file_);
    changed[3] ^= 0x01;
    const auto verified = verify(signature, changed);
    ASSERT_FALSE(verified.ok());
    EXPECT_EQ(verified.message(), "The signature does not match the file");
  }
}

TEST_F(Minisign, RefusesASignatureOfAnotherKeyByItsKeyId) {
  const MinisignKeyFiles other = make_minisign_keys(dir_, "other");
  const std::string signature = minisign_sign(dir_, other, file_, false);
  auto other_key = parse_minisign_public_key(read_file(other.public_file));
  ASSERT_TRUE(other_key.ok());
  const auto verified = verify(signature, read_file(file_));
  ASSERT_FALSE(verified.ok());
  EXPECT_EQ(verified.message(), "The signature was made with another key (key id " +
                                    minisign_key_id_text(other_key->key_id) + ", expected " +
                                    minisign_key_id_text(public_key_.key_id) + ")");
  // The id as minisign itself prints it on the public key's comment line, where it leaves
  // out leading zeros.
  const std::string id = minisign_key_id_text(other_key->key_id);
  const std::string printed = id.substr(std::min(id.find_first_not_of('0'), id.size() - 1));
  EXPECT_NE(read_file(other.public_file).find("minisign public key " + printed + "\n"), std::string::npos);
}

TEST_F(Minisign, RefusesAChangedTrustedComment) {
  std::string signature = minisign_sign(dir_, key_, file_, false, "timestamp:1700000000");
  const size_t at = signature.find("timestamp:1700000000");
  signature.replace(at, 20, "timestamp:1800000000");
  const auto verified = verify(signature, read_file(file_));
  ASSERT_FALSE(verified.ok());
  EXPECT_EQ(verified.message(), "The trusted comment of the signature was changed");
}

TEST_F(Minisign, RefusesAFlippedByteOfTheSignatureItself) {
  const std::string signature = minisign_sign(dir_, key_, file_, false);
  auto parsed = parse_minisign_signature(signature);
  ASSERT_TRUE(parsed.ok());
  parsed->signature[10] ^= 0x40;
  EXPECT_FALSE(verify_minisign(public_key_, *parsed, read_file(file_)).ok());
}

TEST(MinisignText, MalformedKeysAndSignaturesAreRefusedWithTheirReason) {
  const std::pair<std::string, std::string> keys[] = {
      {"", "Invalid minisign public key: expected one key line"},
      {"untrusted comment: x\nnot base64!\n", "Invalid minisign public key: the key line is not Base64: "},
      {"untrusted comment: x\nRWQ=\n", "Invalid minisign public key: the key line has 2 bytes, expected 42"},
      {"untrusted comment: x\nRWQ=\nRWQ=\n", "Invalid minisign public key: expected one key line"},
  };
  for (const auto& [text, error] : keys) {
    auto key = parse_minisign_public_key(text);
    ASSERT_FALSE(key.ok()) << text;
    EXPECT_EQ(key.message().substr(0, error.size()), error) << text;
  }
  const std::pair<std::string, std::string> signatures[] = {
      {"", "Invalid minisign signature: expected 4 lines, found 0"},
      {"a\nb\nc\nd\n", "Invalid minisign signature: the first line is not an untrusted comment"},
      {"untrusted comment: x\nb\nc\nd\n", "Invalid minisign signature: the third line is not a trusted comment"},
      {"untrusted comment: x\nRUQ=\ntrusted comment: t\nd\n",
       "Invalid minisign signature: the signature line has 2 bytes, expected 74"},
  };
  for (const auto& [text, error] : signatures) {
    auto signature = parse_minisign_signature(text);
    ASSERT_FALSE(signature.ok()) << text;
    EXPECT_EQ(signature.message().substr(0, error.size()), error) << text;
  }
}

}  // namespace
