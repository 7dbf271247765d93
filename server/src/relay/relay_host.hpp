// Where /ws connections live: one room, its sessions and their registry on one io_context, so a
// room's fan-out runs on one thread with no locking and no hand-over per recipient. (The cloud
// mode would keep one of these per room, spread over the io_contexts.)
#pragma once

#include "relay/room.hpp"
#include "relay/session_registry.hpp"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include <memory>
#include <string>

namespace tavelune::relay {

class RelayHost {
 public:
  RelayHost(boost::asio::io_context& ioc, std::shared_ptr<Room> room);

  const std::shared_ptr<Room>& room() const { return room_; }

  // Takes a socket whose upgrade request was read (on any io_context) and accepted: sends
  // `handshake_answer`, then relays. `early_bytes` were read past the request.
  void adopt(boost::asio::ip::tcp::socket&& socket, std::string handshake_answer,
             std::string early_bytes);

  void stop();
  // Ends every connection at once; for teardown, once no thread runs the io_context any more.
  void close_all();

 private:
  boost::asio::io_context& ioc_;
  std::shared_ptr<Room> room_;
  SessionRegistry registry_;
};

}  // namespace tavelune::relay
