// Room ids and access keys. A room's control key is random and fixed for the room's life; its
// remote and view keys are derived from the control key and the room's generation, so a rotation
// (a new generation) replaces both. Only SHA-256 digests of keys are kept, and they are compared
// in constant time.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavelune::cloud {

inline constexpr std::size_t kRoomIdLength = 12;
// Random bytes of a control key: 192 bits, 32 characters once encoded.
inline constexpr std::size_t kControlKeyRandomBytes = 24;
// Characters of the encoded digest a derived key keeps.
inline constexpr std::size_t kDerivedKeyChars = 32;

enum class KeyRole { control, remote, view };

// By prefix: "c_", "r_", "v_"; nothing for any other text.
std::optional<KeyRole> key_role(std::string_view key);

// Twelve lower-case letters or digits.
bool is_room_id(std::string_view text);

// Fresh random values from OpenSSL's generator; throws when it fails (never a weak fallback).
std::string new_room_id();
std::string new_control_key();

// The key of `role` (remote or view) for a control key and a generation: "r_" or "v_" and the
// first 32 characters of the URL-safe base64 of HMAC-SHA256(control key, label:role:generation).
std::string derive_role_key(std::string_view control_key, KeyRole role, std::uint64_t generation);

using KeyDigest = std::array<unsigned char, 32>;
KeyDigest digest_of(std::string_view key);
bool same_digest(const KeyDigest& a, const KeyDigest& b);

}  // namespace tavelune::cloud
