/*
 * Turns random bytes into room ids and control keys, and turns a control key into the keys of the
 * other roles. Both kinds of key pass through the same URL-safe encoder and start with a role
 * letter and an underscore, which is what the prefix check reads back. Nothing here keeps state
 * between calls, and a failure in OpenSSL's generator or HMAC surfaces as an exception.
 */
#include "cloud/keys.hpp"

#include "cloud/room_key_label.hpp"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <algorithm>
#include <stdexcept>

namespace tavelune::cloud {

namespace {

constexpr std::string_view kRoomIdAlphabet = "abcdefghijklmnopqrstuvwxyz0123456789";

void random_bytes(unsigned char* out, std::size_t count) {
  if (RAND_bytes(out, static_cast<int>(count)) != 1)
    throw std::runtime_error("no random bytes from OpenSSL");
}

std::string base64_url(const unsigned char* bytes, std::size_t count) {
  // EVP_EncodeBlock ends its output with a zero byte, hence the extra one: 32 bytes need 4 * 11 +
  // 1 = 45, of which 44 are text, and 43 remain once the padding is gone.
  std::string out(4 * ((count + 2) / 3) + 1, '\0');
  const int written =
      EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes, static_cast<int>(count));
  out.resize(static_cast<std::size_t>(written));
  for (char& c : out) {
    if (c == '+') c = '-';
    if (c == '/') c = '_';
  }
  while (!out.empty() && out.back() == '=') out.pop_back();
  return out;
}

std::string_view role_word(KeyRole role) {
  switch (role) {
    case KeyRole::control:
      return "control";
    case KeyRole::remote:
      return "remote";
    case KeyRole::view:
      return "view";
  }
  return "";
}

}  // namespace

std::optional<KeyRole> key_role(std::string_view key) {
  if (key.starts_with("c_")) return KeyRole::control;
  if (key.starts_with("r_")) return KeyRole::remote;
  if (key.starts_with("v_")) return KeyRole::view;
  return std::nullopt;
}

bool is_room_id(std::string_view text) {
  return text.size() == kRoomIdLength && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
         });
}

std::string new_room_id() {
  // Rejection sampling keeps every character equally likely: 252 is the largest multiple of 36
  // below 256.
  constexpr unsigned kUnbiasedBelow = 252;
  std::string id;
  unsigned char pool[32];
  while (id.size() < kRoomIdLength) {
    random_bytes(pool, sizeof pool);
    for (unsigned char byte : pool) {
      // Once the id is full, the rest of the pool is skipped. Byte 36 gives 'a' and byte 251 gives
      // '9' (251 = 6 * 36 + 35).
      if (byte >= kUnbiasedBelow || id.size() == kRoomIdLength) continue;
      id += kRoomIdAlphabet[byte % kRoomIdAlphabet.size()];
    }
  }
  return id;
}

std::string new_control_key() {
  unsigned char bytes[kControlKeyRandomBytes];
  random_bytes(bytes, sizeof bytes);
  std::string key = "c_" + base64_url(bytes, sizeof bytes);
  // A plain memset of a buffer about to go out of scope could be optimised away; this one is not.
  OPENSSL_cleanse(bytes, sizeof bytes);
  return key;
}

std::string derive_role_key(std::string_view control_key, KeyRole role, std::uint64_t generation) {
  const std::string_view word = role_word(role);
  const std::string message =
      std::string(kRoomKeyLabel) + ":" + std::string(word) + ":" + std::to_string(generation);
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (!HMAC(EVP_sha256(), control_key.data(), static_cast<int>(control_key.size()),
            reinterpret_cast<const unsigned char*>(message.data()), message.size(), digest,
            &length))
    throw std::runtime_error("HMAC-SHA256 failed");
  std::string encoded = base64_url(digest, length);
  OPENSSL_cleanse(digest, sizeof digest);
  // The 43 encoded characters are cut to 32, which still carry 192 bits of the digest.
  encoded.resize(std::min(encoded.size(), kDerivedKeyChars));
  // The first letter of the role word makes the prefix, so it must stay in step with key_role().
  return std::string(1, word.front()) + "_" + encoded;
}

KeyDigest digest_of(std::string_view key) {
  KeyDigest out{};
  SHA256(reinterpret_cast<const unsigned char*>(key.data()), key.size(), out.data());
  return out;
}

bool same_digest(const KeyDigest& a, const KeyDigest& b) {
  return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace tavelune::cloud
