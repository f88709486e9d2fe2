// Minisign public keys and signatures from outside: any text parses or fails cleanly, and
// a parsed signature is checked against a parsed key without crashing. Input: the key
// text, a NUL byte, the signature text, a NUL byte, the signed message.
#include <cstdint>
#include <string_view>

#include "lib/minisign.h"

using namespace trevanquil;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t first = input.find('\0');
  const std::string_view key_text = input.substr(0, first);
  const std::string_view rest = first == std::string_view::npos ? std::string_view() : input.substr(first + 1);
  const size_t second = rest.find('\0');
  const std::string_view signature_text = rest.substr(0, second);
  const std::string_view message = second == std::string_view::npos ? std::string_view() : rest.substr(second + 1);

  auto key = parse_minisign_public_key(key_text);
  auto signature = parse_minisign_signature(signature_text);
  if (key.ok() && signature.ok()) (void)verify_minisign(*key, *signature, message);
  return 0;
}
