#include "relay/ws_codec.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace tavelune::relay::ws {
namespace {

// A client frame: masked with `key`, final unless `fin` is false.
std::string client_frame(Opcode opcode, const std::string& payload, bool fin = true,
                         unsigned char key0 = 0x37) {
  std::string frame;
  frame.push_back(static_cast<char>((fin ? 0x80 : 0) | static_cast<int>(opcode)));
  const std::size_t n = payload.size();
  if (n < 126) {
    frame.push_back(static_cast<char>(0x80 | n));
  } else if (n < 65536) {
    frame.push_back(static_cast<char>(0x80 | 126));
    frame.push_back(static_cast<char>(n >> 8));
    frame.push_back(static_cast<char>(n & 0xFF));
  } else {
    frame.push_back(static_cast<char>(0x80 | 127));
    for (int i = 7; i >= 0; --i) frame.push_back(static_cast<char>((n >> (8 * i)) & 0xFF));
  }
  const unsigned char key[4] = {key0, 0xFA, 0x21, 0x3D};
  frame.append(reinterpret_cast<const char*>(key), 4);
  for (std::size_t i = 0; i < n; ++i) frame.push_back(static_cast<char>(payload[i] ^ key[i % 4]));
  return frame;
}

struct Read {
  FrameReader::Event event;
  std::string payload;
};

// Feeds `bytes` in pieces of `step` bytes, keeping incomplete frames as the session does.
std::vector<Read> read_all(FrameReader& reader, const std::string& bytes, std::size_t step) {
  std::vector<Read> out;
  std::string carry;
  for (std::size_t at = 0; at < bytes.size(); at += step) {
    carry += bytes.substr(at, step);
    std::size_t used = 0;
    for (;;) {
      std::size_t consumed = 0;
      const auto event = reader.next(carry.data() + used, carry.size() - used, consumed);
      if (event == FrameReader::Event::need_more) break;
      used += consumed;
      if (event != FrameReader::Event::fragment)
        out.push_back({event, std::string(reader.payload())});
      if (event == FrameReader::Event::error) return out;
    }
    carry.erase(0, used);
  }
  return out;
}

TEST(WsCodec, AcceptKeyOfTheRfcExample) {
  EXPECT_EQ(accept_key("dGhlIHNhbXBsZSBub25jZQ=="), "s3pPLMBiTxaQ9kYGzzhZRbK+xOo=");
  EXPECT_EQ(accept_key("short"), std::nullopt);
  EXPECT_EQ(accept_key("dGhlIHNhbXBsZSBub25jZQ=x"), std::nullopt);
}

TEST(WsCodec, HeadersForEachLengthForm) {
  unsigned char header[kMaxHeaderBytes];
  EXPECT_EQ(write_header(Opcode::text, 125, header), 2u);
  EXPECT_EQ(header[0], 0x81);
  EXPECT_EQ(header[1], 125);
  EXPECT_EQ(write_header(Opcode::text, 126, header), 4u);
  EXPECT_EQ(header[1], 126);
  EXPECT_EQ((header[2] << 8) | header[3], 126);
  EXPECT_EQ(write_header(Opcode::ping, 70000, header), 10u);
  EXPECT_EQ(header[0], 0x89);
  EXPECT_EQ(header[1], 127);
  EXPECT_EQ((header[7] << 16) | (header[8] << 8) | header[9], 70000);
}

TEST(WsCodec, ReadsMessagesOfEverySizeWhateverTheChunking) {
  const std::string small = R"({"type":"hello","role":"output"})";
  const std::string medium(3000, 'm');
  const std::string large(70000, 'L');
  const std::string bytes = client_frame(Opcode::text, small) + client_frame(Opcode::text, medium) +
                            client_frame(Opcode::ping, "hb") + client_frame(Opcode::text, large);
  for (const std::size_t step : {bytes.size(), std::size_t{1}, std::size_t{7}, std::size_t{4096}}) {
    FrameReader reader(1024 * 1024);
    const auto reads = read_all(reader, bytes, step);
    ASSERT_EQ(reads.size(), 4u) << step;
    EXPECT_EQ(reads[0].payload, small);
    EXPECT_EQ(reads[1].payload, medium);
    EXPECT_EQ(reads[2].event, FrameReader::Event::ping);
    EXPECT_EQ(reads[2].payload, "hb");
    EXPECT_EQ(reads[3].payload, large);
  }
}

TEST(WsCodec, AssemblesFragmentedMessagesAroundControlFrames) {
  const std::string bytes = client_frame(Opcode::text, "Hel", false) +
                            client_frame(Opcode::ping, "") +
                            client_frame(Opcode::continuation, "lo, ", false) +
                            client_frame(Opcode::continuation, "world");
  FrameReader reader(1024);
  const auto reads = read_all(reader, bytes, 5);
  ASSERT_EQ(reads.size(), 2u);
  EXPECT_EQ(reads[0].event, FrameReader::Event::ping);
  EXPECT_EQ(reads[1].event, FrameReader::Event::message);
  EXPECT_EQ(reads[1].payload, "Hello, world");
}

TEST(WsCodec, ProtocolViolationsAndOversizeAreErrors) {
  struct Case {
    std::string bytes;
    std::uint16_t code;
    const char* note;
  };
  std::string unmasked = client_frame(Opcode::text, "x");
  unmasked[1] = static_cast<char>(unmasked[1] & 0x7F);
  std::string reserved = client_frame(Opcode::text, "x");
  reserved[0] = static_cast<char>(reserved[0] | 0x40);
  const Case cases[] = {
      {unmasked, kCloseProtocolError, "unmasked client frame"},
      {reserved, kCloseProtocolError, "reserved bit without an extension"},
      {client_frame(Opcode::continuation, "x"), kCloseProtocolError, "continuation first"},
      {client_frame(Opcode::ping, "p", false), kCloseProtocolError, "fragmented control frame"},
      {client_frame(Opcode::ping, std::string(126, 'p')), kCloseProtocolError, "long ping"},
      {client_frame(Opcode::text, std::string(2000, 'x')), kCloseTooBig, "over the limit"},
      {client_frame(Opcode::text, std::string(600, 'x'), false) +
           client_frame(Opcode::continuation, std::string(600, 'x')),
       kCloseTooBig, "fragments over the limit"},
  };
  for (const auto& c : cases) {
    FrameReader reader(1024);
    const auto reads = read_all(reader, c.bytes, c.bytes.size());
    ASSERT_FALSE(reads.empty()) << c.note;
    EXPECT_EQ(reads.back().event, FrameReader::Event::error) << c.note;
    EXPECT_EQ(reader.error_code(), c.code) << c.note;
  }
  // A 64-bit length with its top bit set is malformed, not merely large.
  {
    FrameReader top_bit(1024);
    const std::string header = std::string("\x81\xFF\x80", 3) + std::string(7, '\0') + "mask";
    std::size_t used = 0;
    std::string bytes = header;
    EXPECT_EQ(top_bit.next(bytes.data(), bytes.size(), used), FrameReader::Event::error);
    EXPECT_EQ(top_bit.error_code(), kCloseProtocolError);
  }
  // The size limit is known from the header alone: no need to wait for a huge payload.
  FrameReader reader(1024);
  std::string header = client_frame(Opcode::text, std::string(5000, 'x')).substr(0, 8);
  std::size_t consumed = 0;
  EXPECT_EQ(reader.next(header.data(), header.size(), consumed), FrameReader::Event::error);
}

TEST(WsCodec, Utf8IsCheckedStrictly) {
  const std::string ascii(40, 'a');  // long enough for the word-at-a-time path
  const std::pair<std::string, bool> cases[] = {
      {"", true},
      {ascii, true},
      {"Alléluia — Gloire à Dieu 🙏", true},
      {"\xC3\xA9", true},
      {"\xF4\x8F\xBF\xBF", true},       // U+10FFFF, the last code point
      {"\xC3", false},                  // cut short
      {ascii + "\xE2\x82", false},      // cut short after a long ASCII run
      {ascii + "\xFF" + ascii, false},  // never valid
      {"\xC0\xAF", false},              // overlong "/"
      {"\xE0\x80\xAF", false},          // overlong again
      {"\xED\xA0\x80", false},          // a UTF-16 surrogate
      {"\xF4\x90\x80\x80", false},      // past U+10FFFF
      {"\xC3\x28", false},              // continuation byte missing
      {std::string("a\0b", 3), true},   // NUL is a character like any other
  };
  for (const auto& [text, valid] : cases) EXPECT_EQ(is_valid_utf8(text), valid) << text;
}

TEST(WsCodec, ClosePayloadsAreAnsweredWithACodeAPeerMaySend) {
  const auto payload = [](int code, std::string reason = {}) {
    return std::string{static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)} + reason;
  };
  struct Case {
    std::string payload;
    bool has_code;
    std::uint16_t code;
  };
  const Case cases[] = {
      {"", false, 0},
      {"\x03", true, kCloseProtocolError},  // one byte: no whole code
      {payload(1000), true, 1000},
      {payload(1001, "bye"), true, 1001},
      {payload(1003), true, 1003},
      {payload(1007), true, 1007},
      {payload(1011), true, 1011},
      {payload(3000), true, 3000},
      {payload(4401), true, 4401},
      {payload(4999), true, 4999},
      {payload(0), true, kCloseProtocolError},
      {payload(999), true, kCloseProtocolError},
      {payload(1004), true, kCloseProtocolError},
      {payload(1005), true, kCloseProtocolError},  // never on the wire
      {payload(1006), true, kCloseProtocolError},
      {payload(1015), true, kCloseProtocolError},
      {payload(1016), true, kCloseProtocolError},
      {payload(2999), true, kCloseProtocolError},
      {payload(5000), true, kCloseProtocolError},
      {payload(65535), true, kCloseProtocolError},
      {payload(1000, "\xC0\xAF"), true, kCloseInvalidText},
  };
  for (const auto& c : cases) {
    const auto reply = answer_close(c.payload);
    EXPECT_EQ(reply.has_code, c.has_code) << c.code;
    if (c.has_code) {
      EXPECT_EQ(reply.code, c.code) << c.code;
    }
  }
}

TEST(WsCodec, TextMessagesMustBeUtf8WholeButMaySplitACharacterAcrossFragments) {
  FrameReader reader(1024);
  auto reads = read_all(reader, client_frame(Opcode::text, "caf\xC3"), 64);
  ASSERT_EQ(reads.size(), 1u);
  EXPECT_EQ(reads[0].event, FrameReader::Event::error);
  EXPECT_EQ(reader.error_code(), kCloseInvalidText);

  FrameReader split(1024);
  reads = read_all(split,
                   client_frame(Opcode::text, "caf\xC3", false) +
                       client_frame(Opcode::continuation, "\xA9 cr\xC3\xA8me"),
                   3);
  ASSERT_EQ(reads.size(), 1u);
  EXPECT_EQ(reads[0].event, FrameReader::Event::message);
  EXPECT_EQ(reads[0].payload, "caf\xC3\xA9 cr\xC3\xA8me");

  FrameReader broken(1024);
  reads = read_all(
      broken,
      client_frame(Opcode::text, "ok", false) + client_frame(Opcode::continuation, "\xED\xA0\x80"),
      100);
  ASSERT_EQ(reads.size(), 1u);
  EXPECT_EQ(reads[0].event, FrameReader::Event::error);
  EXPECT_EQ(broken.error_code(), kCloseInvalidText);

  // Binary messages carry any bytes.
  FrameReader binary(1024);
  reads = read_all(binary, client_frame(Opcode::binary, "\xFF\xFE"), 64);
  ASSERT_EQ(reads.size(), 1u);
  EXPECT_EQ(reads[0].event, FrameReader::Event::message);
}

}  // namespace
}  // namespace tavelune::relay::ws
