#pragma once
// Checking files signed with minisign: Ed25519 signatures over the file itself (the
// legacy form) or over its BLAKE2b-512 hash (the prehashed form), each with a trusted
// comment that a second signature binds to the first.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "lib/result.h"

namespace trevanquil {

using MinisignKeyId = std::array<uint8_t, 8>;

struct MinisignPublicKey {
  MinisignKeyId key_id{};
  std::array<uint8_t, 32> key{};
};

struct MinisignSignature {
  bool prehashed = false;
  MinisignKeyId key_id{};
  std::array<uint8_t, 64> signature{};
  std::string trusted_comment;  // the text after "trusted comment: "
  std::array<uint8_t, 64> global_signature{};
};

// The text of a public-key file ("untrusted comment: ..." and the Base64 key line), or
// the key line alone. Fails with "Invalid minisign public key: <reason>".
Result<MinisignPublicKey> parse_minisign_public_key(std::string_view text);

// The text of a signature file: untrusted comment, signature line, trusted comment and
// global signature. Fails with "Invalid minisign signature: <reason>".
Result<MinisignSignature> parse_minisign_signature(std::string_view text);

// Succeeds when the signature was made by the key over `message` and its trusted comment
// is the one that was signed. Errors: "The signature was made with another key (key id
// <id>, expected <id>)", "The signature does not match the file", "The trusted comment
// of the signature was changed".
Status verify_minisign(const MinisignPublicKey& key, const MinisignSignature& signature, std::string_view message);

// A key id as minisign prints it: 16 upper-case hex digits of the little-endian number.
std::string minisign_key_id_text(const MinisignKeyId& key_id);

}  // namespace trevanquil
