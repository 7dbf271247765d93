// Renders the logo (web/public/icon.svg) into the bundle icons of host/icons/:
// 32x32.png, 128x128.png, 128x128@2x.png, icon.png (512), icon.ico and icon.icns, and the other
// sizes a Linux desktop's icon theme looks for (16x16.png, 24x24.png, 48x48.png, 64x64.png).
// Run after changing the logo:  cmake --build build --target host-icons
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gdk-pixbuf/gdk-pixbuf.h>

namespace fs = std::filesystem;

namespace {

// Rasterises the logo afresh for the asked size instead of scaling a bitmap, then encodes it as
// PNG in memory. Failures of either step are thrown with GLib's message, and main reports them.
std::vector<std::uint8_t> renderPng(const fs::path& svg, int side) {
  GError* error = nullptr;
  // The image is fitted inside a side by side box with its proportions kept, so only a square logo
  // fills both dimensions.
  GdkPixbuf* pixbuf = gdk_pixbuf_new_from_file_at_size(svg.c_str(), side, side, &error);
  if (pixbuf == nullptr) {
    // The text is copied before g_clear_error frees the error that owns it.
    std::string message = error != nullptr ? error->message : "cannot render";
    g_clear_error(&error);
    throw std::runtime_error(message);
  }
  gchar* buffer = nullptr;
  gsize size = 0;
  const gboolean ok = gdk_pixbuf_save_to_buffer(pixbuf, &buffer, &size, "png", &error, nullptr);
  // Released before the result is checked, so the failing path frees it too.
  g_object_unref(pixbuf);
  if (!ok) {
    std::string message = error != nullptr ? error->message : "cannot encode";
    g_clear_error(&error);
    throw std::runtime_error(message);
  }
  std::vector<std::uint8_t> png(buffer, buffer + size);
  g_free(buffer);
  return png;
}

// Low byte first, as ICO wants: 0x0120 is stored as 20 01.
void put16(std::vector<std::uint8_t>& out, unsigned v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xff));
  out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xff));
}
void put32le(std::vector<std::uint8_t>& out, std::size_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xff));
}
// High byte first, the order of ICNS lengths: 264 is stored as 00 00 01 08.
void put32be(std::vector<std::uint8_t>& out, std::size_t v) {
  for (int i = 3; i >= 0; --i) out.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xff));
}

void write(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
  // The temporary stream is closed at the end of this statement, so the bytes are flushed before
  // the line below reports them.
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  std::printf("wrote %s (%zu bytes)\n", file.c_str(), bytes.size());
}

/// ICO with PNG entries (Windows Vista and later read these).
std::vector<std::uint8_t> ico(const fs::path& svg, const std::vector<int>& sides) {
  std::vector<std::vector<std::uint8_t>> images;
  for (int side : sides) images.push_back(renderPng(svg, side));
  std::vector<std::uint8_t> out;
  // The six-byte ICO header: a reserved zero, type 1 for icons, then the number of images.
  put16(out, 0);
  put16(out, 1);
  put16(out, static_cast<unsigned>(images.size()));
  // Image data starts after the header and one 16-byte entry per image: with six images, at 6 + 96
  // = 102.
  std::size_t offset = 6 + 16 * images.size();
  for (std::size_t i = 0; i < images.size(); ++i) {
    // Width and height have one byte each, and 0 stands for 256.
    out.push_back(static_cast<std::uint8_t>(sides[i] >= 256 ? 0 : sides[i]));
    out.push_back(static_cast<std::uint8_t>(sides[i] >= 256 ? 0 : sides[i]));
    out.push_back(0);
    out.push_back(0);
    // One colour plane, then 32 bits per pixel.
    put16(out, 1);
    put16(out, 32);
    put32le(out, images[i].size());
    put32le(out, offset);
    offset += images[i].size();
  }
  // The images must follow in the order of their entries, or the offsets written above would point
  // at the wrong ones.
  for (const auto& image : images) out.insert(out.end(), image.begin(), image.end());
  return out;
}

/// ICNS with PNG entries: ic07 128, ic08 256, ic09 512, ic10 1024 (512@2x), ic11 32 (16@2x), ic12
/// 64 (32@2x).
std::vector<std::uint8_t> icns(const fs::path& svg) {
  const std::pair<const char*, int> kinds[] = {{"ic11", 32},  {"ic12", 64},  {"ic07", 128},
                                               {"ic08", 256}, {"ic09", 512}, {"ic10", 1024}};
  std::vector<std::uint8_t> body;
  for (const auto& [type, side] : kinds) {
    const auto png = renderPng(svg, side);
    // Copies the four letters of the type without the terminating NUL.
    body.insert(body.end(), type, type + 4);
    // The length counts the entry's own 8 bytes of type and length, so a 1000-byte PNG is recorded
    // as 1008.
    put32be(body, png.size() + 8);
    body.insert(body.end(), png.begin(), png.end());
  }
  std::vector<std::uint8_t> out = {'i', 'c', 'n', 's'};
  // The file length likewise includes this 8-byte header.
  put32be(out, body.size() + 8);
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: tavelune-make-icons LOGO.svg OUTPUT_FOLDER\n");
    return 2;
  }
  const fs::path svg = argv[1];
  const fs::path folder = argv[2];
  try {
    fs::create_directories(folder);
    for (int side : {16, 24, 32, 48, 64}) {
      const std::string name = std::to_string(side) + "x" + std::to_string(side) + ".png";
      write(folder / name, renderPng(svg, side));
    }
    write(folder / "128x128.png", renderPng(svg, 128));
    // The @2x name gives the size in points, so the image has twice as many pixels a side.
    write(folder / "128x128@2x.png", renderPng(svg, 256));
    write(folder / "icon.png", renderPng(svg, 512));
    write(folder / "icon.ico", ico(svg, {16, 24, 32, 48, 64, 256}));
    write(folder / "icon.icns", icns(svg));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tavelune-make-icons: %s\n", e.what());
    return 1;
  }
  return 0;
}
