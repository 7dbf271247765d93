// What one client (common::client_of: an address, an IPv6 /64) may hold at once: connections,
// /ws connections that have not said hello yet, and bytes of the incoming budget. Without these, a
// single machine could take every descriptor of the process with sockets that never say hello, or
// the whole budget with incomplete messages, and the pages that do hold keys would be refused.
// Clients on this machine are not counted: the desktop host's windows and OBS share an address,
// and so would every visitor behind a proxy that --trust-proxy does not name.
#pragma once

#include "common/client_address.hpp"
#include "common/incoming_budget.hpp"

#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace tavelune::common {

// Connections one client holds at once, HTTP and /ws alike: two full rooms of pages behind one
// church's address, with room to spare. Past it a connection is closed at once.
inline constexpr std::size_t kMaxConnectionsPerClient = 1000;
// /ws connections of one client that have not said hello yet: a page says it at once, so only a
// whole building's pages reconnecting together come near. Past it the upgrade answers 503 and the
// page retries.
inline constexpr std::size_t kMaxUnadmittedPerClient = 64;
// What one client's connections hold of the process's incoming budget (kIncomingBudgetBytes), so
// that it takes a few clients to fill it, never one.
inline constexpr std::size_t kMaxIncomingBytesPerClient = 16u * 1024 * 1024;

struct ClientLimits {
  std::size_t connections = kMaxConnectionsPerClient;
  std::size_t unadmitted = kMaxUnadmittedPerClient;
  std::size_t incoming_bytes = kMaxIncomingBytesPerClient;
};

class ClientTable;

// One connection of a client, counted while it lives (moved along with the socket). An empty slot
// (a client on this machine, or none yet) counts nothing and limits nothing.
class ClientSlot {
 public:
  ClientSlot() = default;
  ClientSlot(ClientSlot&& other) noexcept;
  ClientSlot& operator=(ClientSlot&& other) noexcept;
  ~ClientSlot();

  // The client's key; empty for an empty slot.
  const std::string& key() const;
  // Counts the connection as waiting for its hello; false (nothing counted) when the client
  // already has its share of those.
  bool wait_for_hello();
  // The hello came (or the connection ends): no longer waiting.
  void admitted();
  // The client's own share of the incoming budget, for a BudgetShare (which must let go of it
  // before the slot ends); none for an empty slot.
  IncomingBudget* incoming() const;

 private:
  friend class ClientTable;
  struct Entry;
  explicit ClientSlot(std::shared_ptr<Entry> entry) : entry_(std::move(entry)) {}
  void release();

  // Every /ws connection holds one: kept to a pointer and a flag.
  std::shared_ptr<Entry> entry_;
  bool waiting_ = false;
};

class ClientTable {
 public:
  explicit ClientTable(ClientLimits limits = {}) : limits_(limits) {}
  ClientTable(const ClientTable&) = delete;
  ClientTable& operator=(const ClientTable&) = delete;

  // The one table of this process.
  static ClientTable& process();

  // Counts one more connection for `client`: its slot, or nothing when the client already holds
  // its limit. A client on this machine gets an empty slot.
  std::optional<ClientSlot> connect(const Client& client);
  // Connections counted for `key` now (tests).
  std::size_t connections(const std::string& key);

 private:
  friend class ClientSlot;
  void disconnect(ClientSlot::Entry& entry);

  const ClientLimits limits_;
  std::mutex mutex_;
  std::unordered_map<std::string, std::shared_ptr<ClientSlot::Entry>> clients_;
};

}  // namespace tavelune::common
