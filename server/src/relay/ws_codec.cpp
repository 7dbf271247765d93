#include "relay/ws_codec.hpp"

#include <openssl/evp.h>
#include <openssl/sha.h>

#include <cstring>

namespace tavelune::relay::ws {

namespace {
constexpr std::string_view kAcceptGuid = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
constexpr std::size_t kMaxControlPayload = 125;
// The assembly buffer of a large fragmented message is given back past this size.
constexpr std::size_t kKeptFragmentBytes = 64 * 1024;

void unmask(char* data, std::size_t size, const unsigned char key[4]) {
  // Word at a time, then the tail; the key rotates with the byte position.
  std::uint64_t key8 = 0;
  for (int i = 0; i < 8; ++i) key8 |= static_cast<std::uint64_t>(key[i % 4]) << (8 * i);
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, data + i, 8);
    word ^= key8;
    std::memcpy(data + i, &word, 8);
  }
  for (; i < size; ++i) data[i] = static_cast<char>(data[i] ^ key[i % 4]);
}
}  // namespace

std::optional<std::string> accept_key(std::string_view client_key) {
  // The key is base64 of 16 bytes: 24 characters ending in "==".
  if (client_key.size() != 24 || client_key.substr(22) != "==") return std::nullopt;
  unsigned char decoded[18];
  if (EVP_DecodeBlock(decoded, reinterpret_cast<const unsigned char*>(client_key.data()), 24) != 18)
    return std::nullopt;
  std::string text(client_key);
  text += kAcceptGuid;
  unsigned char digest[SHA_DIGEST_LENGTH];
  SHA1(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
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
    length = 0;
    for (int i = 0; i < 8; ++i) length = (length << 8) | bytes[2 + i];
    header = 10;
  }
  const bool control = static_cast<unsigned>(opcode) & 0x8;
  if (control && (!fin || length > kMaxControlPayload)) return fail(kCloseProtocolError);
  const std::uint64_t so_far = in_fragmented_ && !control ? fragments_.size() : 0;
  if (length > max_message_bytes_ || so_far + length > max_message_bytes_)
    return fail(kCloseTooBig);
  if (size < header + 4) return Event::need_more;
  unsigned char key[4];
  std::memcpy(key, bytes + header, 4);
  header += 4;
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
      if (in_fragmented_) return fail(kCloseProtocolError);
      if (fin) {
        opcode_ = opcode;
        return Event::message;
      }
      in_fragmented_ = true;
      fragmented_opcode_ = opcode;
      if (fragments_.capacity() > kKeptFragmentBytes) std::string().swap(fragments_);
      fragments_.assign(payload, n);
      return Event::fragment;
    case Opcode::continuation:
      if (!in_fragmented_) return fail(kCloseProtocolError);
      fragments_.append(payload, n);
      if (!fin) return Event::fragment;
      in_fragmented_ = false;
      opcode_ = fragmented_opcode_;
      payload_ = fragments_;
      return Event::message;
    default:
      return fail(kCloseProtocolError);
  }
}

}  // namespace tavelune::relay::ws
