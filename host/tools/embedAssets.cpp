// Build-time generator of the host's embedded asset table: every file of the built web client,
// brotli-compressed, with the SHA-256 content-security-policy source of each script, and the
// default window icon.
//
//   tavelune-embed-assets --out FILE.cpp [--web DIR] [--icon PNG]
//
// Without --web (no built client) the table is empty.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <brotli/encode.h>
#include <openssl/evp.h>

namespace fs = std::filesystem;

namespace {

struct Entry {
  std::string path;  // "/index.html"
  std::string mime;
  std::vector<std::uint8_t> compressed;
  std::size_t size = 0;
  std::string cspSource;
};

std::vector<std::uint8_t> readFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string extensionOf(const std::string& path) {
  const auto slash = path.rfind('/');
  const auto dot = path.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  std::string ext = path.substr(dot + 1);
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext;
}

std::string mimeOf(const std::string& ext) {
  static const std::pair<const char*, const char*> kTypes[] = {
      {"html", "text/html"},        {"js", "text/javascript"},
      {"mjs", "text/javascript"},   {"css", "text/css"},
      {"json", "application/json"}, {"webmanifest", "application/manifest+json"},
      {"svg", "image/svg+xml"},     {"png", "image/png"},
      {"jpg", "image/jpeg"},        {"jpeg", "image/jpeg"},
      {"webp", "image/webp"},       {"ico", "image/x-icon"},
      {"woff2", "font/woff2"},      {"woff", "font/woff"},
      {"ttf", "font/ttf"},          {"txt", "text/plain"},
      {"map", "application/json"},  {"wasm", "application/wasm"},
  };
  for (const auto& [e, type] : kTypes) {
    if (ext == e) return type;
  }
  return "application/octet-stream";
}

bool isScript(const std::string& ext) { return ext == "js" || ext == "mjs"; }

BrotliEncoderMode modeOf(const std::string& mime) {
  if (mime.starts_with("font/")) return BROTLI_MODE_FONT;
  if (mime.starts_with("text/") || mime.find("json") != std::string::npos ||
      mime == "image/svg+xml") {
    return BROTLI_MODE_TEXT;
  }
  return BROTLI_MODE_GENERIC;
}

std::vector<std::uint8_t> compress(const std::vector<std::uint8_t>& data, BrotliEncoderMode mode) {
  std::size_t size = BrotliEncoderMaxCompressedSize(data.size());
  if (size == 0) size = 16;
  std::vector<std::uint8_t> out(size);
  if (!BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, mode, data.size(),
                             data.data(), &size, out.data())) {
    throw std::runtime_error("brotli compression failed");
  }
  out.resize(size);
  return out;
}

std::string cspSourceOf(const std::vector<std::uint8_t>& data) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(data.data(), data.size(), digest, &length, EVP_sha256(), nullptr) != 1) {
    throw std::runtime_error("SHA-256 failed");
  }
  std::string base64(4 * ((length + 2) / 3) + 1, '\0');
  const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(base64.data()), digest,
                                      static_cast<int>(length));
  base64.resize(static_cast<std::size_t>(written));
  return "'sha256-" + base64 + "'";
}

std::string literal(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\' || c < 0x20 || c >= 0x7f) {
      char octal[8];
      std::snprintf(octal, sizeof octal, "\\%03o", c);
      out += octal;
    } else {
      out.push_back(static_cast<char>(c));
    }
  }
  return out + "\"";
}

void writeBytes(std::ostream& out, const std::string& name,
                const std::vector<std::uint8_t>& bytes) {
  out << "alignas(16) const std::uint8_t " << name << "[] = {";
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i % 24 == 0) out << "\n   ";
    out << ' ' << static_cast<unsigned>(bytes[i]) << ',';
  }
  out << "\n};\n";
}

int usage() {
  std::cerr << "usage: tavelune-embed-assets --out FILE.cpp [--web DIR] [--icon PNG]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  fs::path outFile, webDir, iconFile;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--out")
      outFile = argv[i + 1];
    else if (flag == "--web")
      webDir = argv[i + 1];
    else if (flag == "--icon")
      iconFile = argv[i + 1];
    else
      return usage();
  }
  if (outFile.empty() || argc % 2 == 0) return usage();

  try {
    std::vector<Entry> entries;
    std::size_t rawTotal = 0;
    std::size_t packedTotal = 0;
    if (!webDir.empty()) {
      for (const auto& item : fs::recursive_directory_iterator(webDir)) {
        if (!item.is_regular_file()) continue;
        Entry entry;
        entry.path = "/" + fs::relative(item.path(), webDir).generic_string();
        const std::string ext = extensionOf(entry.path);
        entry.mime = mimeOf(ext);
        const auto data = readFile(item.path());
        entry.size = data.size();
        entry.compressed = compress(data, modeOf(entry.mime));
        if (isScript(ext)) entry.cspSource = cspSourceOf(data);
        rawTotal += entry.size;
        packedTotal += entry.compressed.size();
        entries.push_back(std::move(entry));
      }
    }
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.path < b.path; });

    std::ostringstream out;
    out << "// Generated by tavelune-embed-assets"
        << (webDir.empty() ? " with no web client" : " from " + webDir.string())
        << ": do not edit.\n";
    out << "#include <cstdint>\n#include <span>\n\n#include \"app/hostConfig.hpp\"\n\n";
    out << "namespace tavelune::host {\nnamespace {\n\n";
    for (std::size_t i = 0; i < entries.size(); ++i)
      writeBytes(out, "kFile" + std::to_string(i), entries[i].compressed);
    std::vector<std::uint8_t> icon;
    if (!iconFile.empty()) icon = readFile(iconFile);
    if (!icon.empty()) writeBytes(out, "kIcon", icon);
    if (!entries.empty()) {
      out << "\nconst shell::Asset kAssets[] = {\n";
      for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& e = entries[i];
        out << "    {" << literal(e.path) << ", " << literal(e.mime) << ", kFile" << i
            << ", sizeof kFile" << i << ", " << e.size << "u, " << literal(e.cspSource) << "},\n";
      }
      out << "};\n";
    }
    out << "\n}  // namespace\n\n";
    out << "shell::AssetTable embeddedAssets() { return "
        << (entries.empty() ? "shell::AssetTable()" : "shell::AssetTable(kAssets)") << "; }\n\n";
    out << "std::span<const std::uint8_t> windowIconPng() { return "
        << (icon.empty() ? "{}" : "std::span<const std::uint8_t>(kIcon)") << "; }\n\n";
    out << "}  // namespace tavelune::host\n";

    if (outFile.has_parent_path()) fs::create_directories(outFile.parent_path());
    std::ofstream(outFile, std::ios::binary) << out.str();
    std::cout << "embedded " << entries.size() << " files: " << rawTotal / 1024 << " KiB, "
              << packedTotal / 1024 << " KiB with brotli\n";
  } catch (const std::exception& e) {
    std::cerr << "tavelune-embed-assets: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
