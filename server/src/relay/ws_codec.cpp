/*
 * Turns the bytes a WebSocket client sends into events, and builds the handshake key, close
 * answers and frame headers that go back. A frame passes through the reader in a fixed order:
 * header checks, size limit, wait for the whole frame, unmasking in place, then the opcode, with
 * text checked as UTF-8 before it is reported. What the reader carries between calls is a message
 * being assembled, not unread bytes, so the caller presents an incomplete frame again from its
 * first byte. A payload view must be used before the next call.
 */
#include "relay/ws_codec.hpp"

#include <openssl/evp.h>
#include <openssl/sha.h>

#include <cstring>

namespace tavelune::relay::ws {

namespace {
constexpr std::string_view kAcceptGuid = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
constexpr std::size_t kMaxControlPayload = 125;

void unmask(char* data, std::size_t size, const unsigned char key[4]) {
  // Word at a time, then the tail; the key rotates with the byte position.
  std::uint64_t key8 = 0;
  // Key byte i lands at bits 8*i, which is memory order on a little-endian machine.
  for (int i = 0; i < 8; ++i) key8 |= static_cast<std::uint64_t>(key[i % 4]) << (8 * i);
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, data + i, 8);
    word ^= key8;
    std::memcpy(data + i, &word, 8);
  }
  // Eight is a multiple of the key's four bytes, so the tail stays in step: of 11 bytes, the last
  // three take key[0], key[1] and key[2].
  for (; i < size; ++i) data[i] = static_cast<char>(data[i] ^ key[i % 4]);
}
bool allowed_close_code(std::uint16_t code) {
  return (code >= 1000 && code <= 1003) || (code >= 1007 && code <= 1014) ||
         (code >= 3000 && code <= 4999);
}
}  // namespace

bool is_valid_utf8(std::string_view text) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t size = text.size();
  std::size_t i = 0;
  while (i < size) {
    // ASCII eight bytes at a time: JSON states are mostly ASCII.
    if (i + 8 <= size) {
      std::uint64_t word;
      std::memcpy(&word, bytes + i, 8);
      // A set top bit means a non-ASCII byte somewhere in the word; the code below then takes one
      // character and the loop tries a word again.
      if ((word & 0x8080808080808080ull) == 0) {
        i += 8;
        continue;
      }
    }
    const unsigned char lead = bytes[i];
    if (lead < 0x80) {
      ++i;
      continue;
    }
    std::size_t length;
    unsigned char low = 0x80;  // bounds of the second byte (the others are 0x80..0xBF)
    unsigned char high = 0xBF;
    // C0 and C1 could only begin overlong forms of ASCII, so two-byte leads start at C2. A stray
    // continuation byte fails in the last branch.
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      if (lead == 0xE0) low = 0xA0;   // overlong
      if (lead == 0xED) high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) low = 0x90;   // overlong
      if (lead == 0xF4) high = 0x8F;  // past U+10FFFF
    } else {
      return false;
    }
    if (size - i < length) return false;
    if (bytes[i + 1] < low || bytes[i + 1] > high) return false;
    for (std::size_t k = 2; k < length; ++k)
      if ((bytes[i + k] & 0xC0) != 0x80) return false;
    i += length;
  }
  return true;
}

CloseReply answer_close(std::string_view payload) {
  if (payload.empty()) return {};
  if (payload.size() == 1) return {true, kCloseProtocolError};
  // Network byte order: 03 E8 gives 1000.
  const auto code = static_cast<std::uint16_t>((static_cast<unsigned char>(payload[0]) << 8) |
                                               static_cast<unsigned char>(payload[1]));
  if (!allowed_close_code(code)) return {true, kCloseProtocolError};
  if (!is_valid_utf8(payload.substr(2))) return {true, kCloseInvalidText};
  return {true, code};
}

std::optional<std::string> accept_key(std::string_view client_key) {
  // The key is base64 of 16 bytes: 24 characters ending in "==".
  if (client_key.size() != 24 || client_key.substr(22) != "==") return std::nullopt;
  unsigned char decoded[18];
  // The two padding characters decode to zero bytes that are counted too, hence 18 and not 16.
  if (EVP_DecodeBlock(decoded, reinterpret_cast<const unsigned char*>(client_key.data()), 24) != 18)
    return std::nullopt;
  std::string text(client_key);
  text += kAcceptGuid;
  unsigned char digest[SHA_DIGEST_LENGTH];
  SHA1(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
  // 20 digest bytes become 28 characters and a terminating NUL, which the returned length leaves
  // out.
  unsigned char encoded[32];
  const int length = EVP_EncodeBlock(encoded, digest, SHA_DIGEST_LENGTH);
  return std::string(reinterpret_cast<char*>(encoded), static_cast<std::size_t>(length));
}

std::size_t write_header(Opcode opcode, std::uint64_t payload_size, unsigned char* out) {
  out[0] = static_cast<unsigned char>(0x80 | static_cast<unsigned>(opcode));
  if (payload_size < 126) {
    out[1] = static_cast<unsigned char>(payload_size);
    return 2;
  }
  // The length goes out high byte first: 300 becomes 126, 01, 2C.
  if (payload_size < 65536) {
    out[1] = 126;
    out[2] = static_cast<unsigned char>(payload_size >> 8);
    out[3] = static_cast<unsigned char>(payload_size & 0xFF);
    return 4;
  }
  out[1] = 127;
  for (int i = 0; i < 8; ++i)
    out[2 + i] = static_cast<unsigned char>((payload_size >> (8 * (7 - i))) & 0xFF);
  return 10;
}

FrameReader::Event FrameReader::next(char* data, std::size_t size, std::size_t& consumed) {
  consumed = 0;
  // The last assembled message has been handed over: its buffer goes back.
  if (!in_fragmented_ && !fragments_.empty()) std::string().swap(fragments_);
  if (size < 2) return Event::need_more;
  const auto* bytes = reinterpret_cast<const unsigned char*>(data);
  const bool fin = bytes[0] & 0x80;
  if (bytes[0] & 0x70) return fail(kCloseProtocolError);  // no extension was agreed
  const auto opcode = static_cast<Opcode>(bytes[0] & 0x0F);
  if (!(bytes[1] & 0x80)) return fail(kCloseProtocolError);  // clients must mask
  std::uint64_t length = bytes[1] & 0x7F;
  std::size_t header = 2;
  if (length == 126) {
    if (size < 4) return Event::need_more;
    length = (static_cast<std::uint64_t>(bytes[2]) << 8) | bytes[3];
    header = 4;
  } else if (length == 127) {
    if (size < 10) return Event::need_more;
    if (bytes[2] & 0x80) return fail(kCloseProtocolError);  // the top bit must be 0
    length = 0;
    for (int i = 0; i < 8; ++i) length = (length << 8) | bytes[2 + i];
    header = 10;
  }
  const bool control = static_cast<unsigned>(opcode) & 0x8;
  if (control && (!fin || length > kMaxControlPayload)) return fail(kCloseProtocolError);
  const std::uint64_t so_far = in_fragmented_ && !control ? fragments_.size() : 0;
  // Testing length alone first keeps a huge declared length out of the sum. With a limit of 1000
  // and 600 bytes assembled, a fragment of 500 is refused here, before its payload is waited for.
  if (length > max_message_bytes_ || so_far + length > max_message_bytes_)
    return fail(kCloseTooBig);
  if (size < header + 4) return Event::need_more;
  unsigned char key[4];
  std::memcpy(key, bytes + header, 4);
  header += 4;
  // Nothing has been changed or consumed up to here. Unmasking a partial frame would apply the key
  // twice when the caller comes back with more.
  if (size - header < length) return Event::need_more;

  char* payload = data + header;
  const auto n = static_cast<std::size_t>(length);
  unmask(payload, n, key);
  consumed = header + n;
  payload_ = std::string_view(payload, n);

  switch (opcode) {
    case Opcode::ping:
      return Event::ping;
    case Opcode::pong:
      return Event::pong;
    case Opcode::close:
      return Event::close;
    case Opcode::text:
    case Opcode::binary:
      // Control frames may come between fragments and leave the assembly alone, but a new data
      // frame may not.
      if (in_fragmented_) return fail(kCloseProtocolError);
      if (fin) {
        opcode_ = opcode;
        if (opcode == Opcode::text && !is_valid_utf8(payload_)) return fail(kCloseInvalidText);
        return Event::message;
      }
      in_fragmented_ = true;
      fragmented_opcode_ = opcode;
      fragments_.assign(payload, n);
      return Event::fragment;
    case Opcode::continuation:
      if (!in_fragmented_) return fail(kCloseProtocolError);
      fragments_.append(payload, n);
      if (!fin) return Event::fragment;
      in_fragmented_ = false;
      opcode_ = fragmented_opcode_;
      // The view now points into fragments_, which the next call frees because in_fragmented_ is
      // false.
      payload_ = fragments_;
      // Checked on the whole message, since a character may be split between two fragments.
      if (opcode_ == Opcode::text && !is_valid_utf8(payload_)) return fail(kCloseInvalidText);
      return Event::message;
    default:
      return fail(kCloseProtocolError);
  }
}

}  // namespace tavelune::relay::ws
