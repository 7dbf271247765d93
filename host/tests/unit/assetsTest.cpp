/*
 * Checks looking up, resolving and decoding Brotli-compressed assets, first on a small hand-made
 * table and then on the one embedded in the host. The fixture tests compress two short texts,
 * point asset records at the results and query a table built over them. The embedded tests take
 * their data from the host functions instead, so they check what the build produced: decodable
 * files, script digests and the window icon.
 */
#include "shell/assets.hpp"

#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/hostConfig.hpp"

using namespace tavelune;

namespace {

std::vector<std::uint8_t> brotli(const std::string& text) {
  // The size goes in as the buffer's capacity and comes back as the number of bytes written, so
  // the resize below must follow the call.
  std::size_t size = BrotliEncoderMaxCompressedSize(text.size()) + 16;
  std::vector<std::uint8_t> out(size);
  // ASSERT_TRUE would not compile here, because it returns void and this helper returns a vector.
  EXPECT_TRUE(BrotliEncoderCompress(BROTLI_DEFAULT_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_TEXT,
                                    text.size(), reinterpret_cast<const std::uint8_t*>(text.data()),
                                    &size, out.data()));
  out.resize(size);
  return out;
}

// Declaration order matters: members initialise top to bottom, and the asset records keep raw
// pointers into the compressed vectors, which must therefore be built first and stay unmodified.
class Table : public ::testing::Test {
 protected:
  const std::string index = "<!doctype html><title>TaveluneLive</title>";
  // The accented letter takes two bytes in UTF-8, so size() gives 21 for 20 characters.
  const std::string script = "console.log('régie')";
  const std::vector<std::uint8_t> indexZ = brotli(index);
  const std::vector<std::uint8_t> scriptZ = brotli(script);
  const shell::Asset assets[2] = {
      {"/assets/index-abc.js", "text/javascript", scriptZ.data(), scriptZ.size(), script.size(),
       "'sha256-x'"},
      {"/index.html", "text/html", indexZ.data(), indexZ.size(), index.size(), ""},
  };
  const shell::AssetTable table{assets};
};

TEST_F(Table, FindsFilesByPath) {
  // Stops the test on null, since the next line dereferences the result.
  ASSERT_NE(table.find("/index.html"), nullptr);
  EXPECT_EQ(table.find("/index.html")->mimeType, "text/html");
  EXPECT_EQ(table.find("/nope.js"), nullptr);
}

TEST_F(Table, DecodesBrotli) {
  auto bytes = shell::decodeAsset(*table.find("/assets/index-abc.js"));
  ASSERT_TRUE(bytes) << bytes.error();
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), script);
}

TEST_F(Table, DamagedBytesAreAnError) {
  std::vector<std::uint8_t> junk = {1, 2, 3, 4};
  shell::Asset broken{"/x.js", "text/javascript", junk.data(), junk.size(), 10, ""};
  EXPECT_FALSE(shell::decodeAsset(broken));
}

// Page routes with no file of their own get the entry document, while a missing file under
// /assets/ or a path without a leading slash gives null.
TEST_F(Table, ResolvesPagesToTheEntryDocument) {
  EXPECT_EQ(table.resolve("/")->path, "/index.html");
  EXPECT_EQ(table.resolve("/output/main")->path, "/index.html");
  EXPECT_EQ(table.resolve("/remote")->path, "/index.html");
  EXPECT_EQ(table.resolve("/assets/index-abc.js")->path, "/assets/index-abc.js");
  EXPECT_EQ(table.resolve("/assets/missing.js"), nullptr);
  EXPECT_EQ(table.resolve("relative"), nullptr);
}

TEST_F(Table, KeepsTheScriptsSources) {
  // The HTML entry has an empty source and adds nothing to the list.
  EXPECT_EQ(table.scriptSources(), std::vector<std::string_view>{"'sha256-x'"});
}

// The table generated from web/dist at build time.
TEST(EmbeddedTable, HoldsTheBuiltClientWithDigestsOfItsScripts) {
  const auto table = host::embeddedAssets();
  if (table.empty()) GTEST_SKIP() << "built without web/dist";
  const auto* index = table.find("/index.html");
  ASSERT_NE(index, nullptr);
  auto html = shell::decodeAsset(*index);
  ASSERT_TRUE(html) << html.error();
  EXPECT_NE(std::string(html->begin(), html->end()).find("<div id=\"root\">"), std::string::npos);
  std::size_t scripts = 0;
  for (const auto& asset : table.all()) {
    // Nothing hidden, such as the bundler's /.vite/manifest.json: pages never load those.
    EXPECT_EQ(asset.path.find("/."), std::string::npos) << asset.path;
    auto decoded = shell::decodeAsset(asset);
    EXPECT_TRUE(decoded) << asset.path;
    // Allows for tiny files, which Brotli framing can make slightly larger.
    EXPECT_LE(asset.brotliSize, asset.size + 8) << asset.path;
    const bool script = asset.path.ends_with(".js");
    // Holds both ways: scripts must have a source and other files must not.
    EXPECT_EQ(!asset.cspSource.empty(), script) << asset.path;
    if (script) {
      ++scripts;
      EXPECT_TRUE(asset.cspSource.starts_with("'sha256-")) << asset.cspSource;
      EXPECT_TRUE(asset.cspSource.ends_with("='"))
          << asset.cspSource;  // 32 bytes: one padding character
      EXPECT_EQ(asset.mimeType, "text/javascript");
    }
  }
  EXPECT_EQ(table.scriptSources().size(), scripts);
  EXPECT_NE(table.find("/sw.js"), nullptr);
  EXPECT_NE(table.find("/registerSW.js"), nullptr);
  EXPECT_NE(table.find("/manifest.webmanifest"), nullptr);
}

TEST(EmbeddedTable, CarriesThe32PixelWindowIcon) {
  const auto icon = host::windowIconPng();
  ASSERT_GT(icon.size(), 24u);
  EXPECT_EQ(icon[1], 'P');  // PNG signature
  // Width and height in the IHDR chunk (big-endian at bytes 16 and 20).
  EXPECT_EQ(icon[19], 32);
  // Big-endian puts the low byte last, so a height of 32 is stored as 0, 0, 0, 32 in bytes 20 to
  // 23.
  EXPECT_EQ(icon[23], 32);
  EXPECT_EQ(icon[25], 6);  // colour type 6: RGBA
}

}  // namespace
