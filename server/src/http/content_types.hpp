// Content types of the files the server sends, by file name extension.
#pragma once

#include <filesystem>
#include <string_view>

namespace tavelune::http {

std::string_view content_type_for(const std::filesystem::path& file);

}  // namespace tavelune::http
