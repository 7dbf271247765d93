// --exit-with-parent: calls back when the process that started the server is gone, however it
// died. Everything platform-specific is behind watch_parent().
#pragma once

#include <boost/asio/io_context.hpp>

#include <chrono>
#include <functional>

namespace tavelune::app {

// How often the parent is checked, which bounds how late a vanished parent is noticed.
inline constexpr std::chrono::milliseconds kParentCheckInterval{200};

// Must be called early in main (before threads start) so the signal set-up applies process-wide.
void watch_parent(boost::asio::io_context& ioc, std::function<void()> on_parent_gone);

}  // namespace tavelune::app
