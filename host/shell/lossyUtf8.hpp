// Bytes to text: every maximal ill-formed subsequence becomes one U+FFFD (Unicode's
// "maximal subpart" practice, as WHATWG decoders and Rust's from_utf8_lossy do).
#pragma once

#include <string>
#include <string_view>

namespace tavelune::shell {

std::string lossyUtf8(std::string_view bytes);

}  // namespace tavelune::shell
