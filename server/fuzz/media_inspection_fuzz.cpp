// An uploaded file's bytes as the content check reads them, declared as each accepted type: the
// segment and box walks follow lengths the file itself gives.
#include "media/media_inspection.hpp"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const auto read = [&](std::uint64_t offset, std::size_t count) {
    return offset >= bytes.size() ? std::string() : bytes.substr(offset, count);
  };
  for (const auto& type : tavelune::media::kAcceptedMediaTypes)
    (void)tavelune::media::inspect_media(type.family, bytes.size(), read);
  return 0;
}
