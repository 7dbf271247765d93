// Where /ws connections live: rooms, their sessions and the sessions' registry on one io_context,
// so a room's fan-out runs on one thread with no locking and no hand-over per recipient. The local
// mode has one host and one room; the cloud mode one host per io_context, each room on one host.
#pragma once

#include "common/client_limits.hpp"
#include "relay/room.hpp"
#include "relay/session_registry.hpp"
#include "relay/websocket_session.hpp"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include <memory>
#include <string>

namespace tavelune::relay {

class RelayHost {
 public:
  // `room`: where adopt() puts connections that name no room (none in the cloud mode).
  RelayHost(boost::asio::io_context& ioc, std::shared_ptr<Room> room = {});

  const std::shared_ptr<Room>& room() const { return room_; }
  boost::asio::io_context& context() { return ioc_; }

  // Takes a socket whose upgrade request was read (on any io_context) and accepted: sends
  // `handshake_answer`, then relays into the room `find_room` gives when the page says hello (the
  // host's own room when none is given; the room must be one whose timers run on this host's
  // io_context). `early_bytes` were read past the request; `client` counts the connection.
  void adopt(boost::asio::ip::tcp::socket&& socket, std::string handshake_answer,
             std::string early_bytes, common::ClientSlot client, RoomFinder find_room = {});

  void stop();
  // Asks every page to reconnect (a close frame with `code`) while the io_context still runs.
  void ask_all_to_leave(std::uint16_t code);
  // Ends every connection at once; for teardown, once no thread runs the io_context any more.
  void close_all();

 private:
  boost::asio::io_context& ioc_;
  std::shared_ptr<Room> room_;
  SessionRegistry registry_;
};

}  // namespace tavelune::relay
