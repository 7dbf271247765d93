// How large a message a /ws page may send, before and after its hello.
#pragma once

#include <cstddef>

namespace tavelune::relay {

// Largest message a page may send: a whole LiveState with a long live item fits many times over.
inline constexpr std::size_t kMaxFrameBytes = 1024 * 1024;
// Largest message before "hello": a hello with its key is some 150 bytes. Past it the connection
// is closed with 1009.
inline constexpr std::size_t kMaxPreHelloFrameBytes = 4 * 1024;
// What all connections that have not said hello hold at once of incomplete messages: a pool of
// their own, so that they never take the budget the admitted pages need (kIncomingBudgetBytes).
// A connection that would take more is closed with 1008.
inline constexpr std::size_t kPreHelloBudgetBytes = 2u * 1024 * 1024;

}  // namespace tavelune::relay
