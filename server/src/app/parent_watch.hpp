// --exit-with-parent: calls back when the process that started the server is gone, however it
// died. Everything platform-specific is behind watch_parent().
#pragma once

#include <boost/asio/io_context.hpp>

#include <chrono>
#include <functional>

#include <sys/types.h>

namespace tavelune::app {

// How often the parent is checked, which bounds how late a vanished parent is noticed.
inline constexpr std::chrono::milliseconds kParentCheckInterval{200};

// Whether `parent` (read first thing at start-up) is no longer this process's parent. A parent of
// 1 counts as gone: the server was orphaned before it could even read who started it.
bool parent_gone(pid_t parent);

// Calls `on_parent_gone` once `parent` is no longer this process's parent; at once when that is
// already so. Must be called before threads start so the signal set-up applies process-wide.
void watch_parent(boost::asio::io_context& ioc, pid_t parent, std::function<void()> on_parent_gone);

}  // namespace tavelune::app
