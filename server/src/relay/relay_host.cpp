/*
 * Brings accepted sockets onto one io_context and starts a WebSocketSession there for each. adopt
 * may be called from another thread: it moves the socket over first, then posts the session's
 * creation, so the registry is used from the host's own context. The posted handlers capture this,
 * so the host has to outlive them.
 */
#include "relay/relay_host.hpp"

#include "common/socket_handover.hpp"
#include "relay/websocket_session.hpp"

#include <boost/asio/post.hpp>

namespace tavelune::relay {

namespace net = boost::asio;
using tcp = net::ip::tcp;

RelayHost::RelayHost(net::io_context& ioc, std::shared_ptr<Room> room)
    : ioc_(ioc), room_(std::move(room)), registry_(ioc) {
  net::post(ioc_, [this] { registry_.start_sweeps(); });
}

void RelayHost::adopt(tcp::socket&& socket, std::string handshake_answer, std::string early_bytes,
                      common::ClientSlot client, RoomFinder find_room) {
  // With neither a finder nor a room, this returns before the socket is moved from, so the caller
  // still holds it.
  if (!find_room) {
    if (!room_) return;
    find_room = [room = room_] { return room; };
  }
  // Onto this host's io_context, where the rooms' connections live.
  auto moved = common::hand_over(std::move(socket), ioc_, "/ws");
  if (!moved) return;
  net::post(ioc_, [this, find_room = std::move(find_room), moved = std::move(*moved),
                   answer = std::move(handshake_answer), early = std::move(early_bytes),
                   client = std::move(client)]() mutable {
    std::make_shared<WebSocketSession>(std::move(moved), std::move(find_room), registry_,
                                       std::move(client))
        ->start(answer, std::move(early));
  });
}

// Called directly, since a posted handler would not run once no thread runs the io_context.
void RelayHost::close_all() { registry_.close_all(); }

void RelayHost::ask_all_to_leave(std::uint16_t code) {
  net::post(ioc_, [this, code] { registry_.ask_all_to_leave(code); });
}

void RelayHost::stop() {
  net::post(ioc_, [this] { registry_.stop(); });
}

}  // namespace tavelune::relay
