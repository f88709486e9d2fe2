#include "lib/minisign.h"

#include <fmt/format.h>
#include <sodium.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "lib/base64.h"

namespace trevanquil {
namespace {

constexpr std::string_view UNTRUSTED_PREFIX = "untrusted comment:";
constexpr std::string_view TRUSTED_PREFIX = "trusted comment: ";
constexpr std::string_view LEGACY_ALGORITHM = "Ed";
constexpr std::string_view PREHASHED_ALGORITHM = "ED";

// Lines without their "\n" or "\r\n"; a final line break adds no empty line.
std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

bool starts_with(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

Result<std::string> decode_fixed(std::string_view line, size_t size, std::string_view what) {
  auto bytes = base64_decode(line);
  if (!bytes) return make_error(fmt::format("{} is not Base64: {}", what, bytes.message()));
  if (bytes->size() != size) {
    return make_error(fmt::format("{} has {} bytes, expected {}", what, bytes->size(), size));
  }
  return bytes;
}

bool init_sodium() {
  static const bool ready = sodium_init() >= 0;
  return ready;
}

}  // namespace

std::string minisign_key_id_text(const MinisignKeyId& key_id) {
  std::string text;
  for (size_t i = key_id.size(); i-- > 0;) text += fmt::format("{:02X}", key_id[i]);
  return text;
}

Result<MinisignPublicKey> parse_minisign_public_key(std::string_view text) {
  const auto fail = [](std::string_view reason) {
    return make_error(fmt::format("Invalid minisign public key: {}", reason));
  };
  auto lines = split_lines(text);
  if (!lines.empty() && starts_with(lines.front(), UNTRUSTED_PREFIX)) lines.erase(lines.begin());
  if (lines.size() != 1) return fail("expected one key line");
  auto bytes = decode_fixed(lines.front(), 2 + 8 + 32, "the key line");
  if (!bytes) return fail(bytes.message());
  if (std::string_view(*bytes).substr(0, 2) != LEGACY_ALGORITHM) return fail("unknown key algorithm");
  MinisignPublicKey key;
  std::memcpy(key.key_id.data(), bytes->data() + 2, key.key_id.size());
  std::memcpy(key.key.data(), bytes->data() + 10, key.key.size());
  return key;
}

Result<MinisignSignature> parse_minisign_signature(std::string_view text) {
  const auto fail = [](std::string_view reason) {
    return make_error(fmt::format("Invalid minisign signature: {}", reason));
  };
  const auto lines = split_lines(text);
  if (lines.size() != 4) return fail(fmt::format("expected 4 lines, found {}", lines.size()));
  if (!starts_with(lines[0], UNTRUSTED_PREFIX)) return fail("the first line is not an untrusted comment");
  if (!starts_with(lines[2], TRUSTED_PREFIX)) return fail("the third line is not a trusted comment");

  auto signature_bytes = decode_fixed(lines[1], 2 + 8 + 64, "the signature line");
  if (!signature_bytes) return fail(signature_bytes.message());
  auto global_bytes = decode_fixed(lines[3], 64, "the trusted comment's signature");
  if (!global_bytes) return fail(global_bytes.message());

  MinisignSignature signature;
  const std::string_view algorithm = std::string_view(*signature_bytes).substr(0, 2);
  if (algorithm == PREHASHED_ALGORITHM)
    signature.prehashed = true;
  else if (algorithm != LEGACY_ALGORITHM)
    return fail("unknown signature algorithm");
  std::memcpy(signature.key_id.data(), signature_bytes->data() + 2, signature.key_id.size());
  std::memcpy(signature.signature.data(), signature_bytes->data() + 10, signature.signature.size());
  signature.trusted_comment = std::string(lines[2].substr(TRUSTED_PREFIX.size()));
  std::memcpy(signature.global_signature.data(), global_bytes->data(), signature.global_signature.size());
  return signature;
}

Status verify_minisign(const MinisignPublicKey& key, const MinisignSignature& signature, std::string_view message) {
  if (!init_sodium()) return make_error("The signature library could not be started");
  if (signature.key_id != key.key_id) {
    return make_error(fmt::format("The signature was made with another key (key id {}, expected {})",
                                  minisign_key_id_text(signature.key_id), minisign_key_id_text(key.key_id)));
  }

  std::array<uint8_t, crypto_generichash_BYTES_MAX> digest{};
  const auto* signed_bytes = reinterpret_cast<const unsigned char*>(message.data());
  size_t signed_size = message.size();
  if (signature.prehashed) {
    crypto_generichash(digest.data(), digest.size(), signed_bytes, message.size(), nullptr, 0);
    signed_bytes = digest.data();
    signed_size = digest.size();
  }
  if (crypto_sign_verify_detached(signature.signature.data(), signed_bytes, signed_size, key.key.data()) != 0) {
    return make_error("The signature does not match the file");
  }

  std::string global_message(reinterpret_cast<const char*>(signature.signature.data()), signature.signature.size());
  global_message += signature.trusted_comment;
  if (crypto_sign_verify_detached(signature.global_signature.data(),
                                  reinterpret_cast<const unsigned char*>(global_message.data()), global_message.size(),
                                  key.key.data()) != 0) {
    return make_error("The trusted comment of the signature was changed");
  }
  return {};
}

}  // namespace trevanquil
