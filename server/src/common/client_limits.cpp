/*
 * Counts, per client key, the connections open and those still waiting for a hello, and refuses
 * more past the limits. ClientTable::connect finds or creates the key's entry and returns a
 * ClientSlot that shares it; the slot's release, run on destruction or when another slot is
 * assigned to it, undoes both counts. The last connection to leave erases the entry. The counts
 * and the map are guarded by the table's one mutex.
 */
#include "common/client_limits.hpp"

namespace tavelune::common {

struct ClientSlot::Entry {
  Entry(ClientTable& owner, std::string client_key, std::size_t incoming_bytes)
      : table(owner), key(std::move(client_key)), incoming(incoming_bytes) {}
  ClientTable& table;
  const std::string key;
  std::size_t connections = 0;  // under the table's mutex, as is `unadmitted`
  std::size_t unadmitted = 0;
  IncomingBudget incoming;
};

ClientSlot::ClientSlot(ClientSlot&& other) noexcept
    : entry_(std::move(other.entry_)), waiting_(other.waiting_) {
  other.waiting_ = false;
}

ClientSlot& ClientSlot::operator=(ClientSlot&& other) noexcept {
  if (this != &other) {
    release();
    entry_ = std::move(other.entry_);
    waiting_ = other.waiting_;
    other.waiting_ = false;
  }
  return *this;
}

ClientSlot::~ClientSlot() { release(); }

const std::string& ClientSlot::key() const {
  static const std::string none;
  return entry_ ? entry_->key : none;
}

void ClientSlot::release() {
  if (!entry_) return;
  // admitted and disconnect each lock the table's mutex themselves, and std::mutex is not
  // recursive, so release must not hold it here.
  admitted();
  entry_->table.disconnect(*entry_);
  entry_.reset();
}

bool ClientSlot::wait_for_hello() {
  // A slot already waiting is not counted twice, so admitted takes back exactly one.
  if (!entry_ || waiting_) return true;
  std::lock_guard lock(entry_->table.mutex_);
  if (entry_->unadmitted >= entry_->table.limits_.unadmitted) return false;
  ++entry_->unadmitted;
  waiting_ = true;
  return true;
}

void ClientSlot::admitted() {
  if (!entry_ || !waiting_) return;
  std::lock_guard lock(entry_->table.mutex_);
  --entry_->unadmitted;
  waiting_ = false;
}

IncomingBudget* ClientSlot::incoming() const { return entry_ ? &entry_->incoming : nullptr; }

ClientTable& ClientTable::process() {
  static ClientTable table;
  return table;
}

std::optional<ClientSlot> ClientTable::connect(const Client& client) {
  if (client.on_this_machine) return ClientSlot{};
  std::lock_guard lock(mutex_);
  auto& entry = clients_[client.key];
  if (!entry)
    entry = std::make_shared<ClientSlot::Entry>(*this, client.key, limits_.incoming_bytes);
  if (entry->connections >= limits_.connections) return std::nullopt;
  ++entry->connections;
  return ClientSlot(entry);
}

std::size_t ClientTable::connections(const std::string& key) {
  std::lock_guard lock(mutex_);
  const auto found = clients_.find(key);
  return found == clients_.end() ? 0 : found->second->connections;
}

void ClientTable::disconnect(ClientSlot::Entry& entry) {
  std::lock_guard lock(mutex_);
  if (--entry.connections > 0) return;
  // The calling slot still holds its shared_ptr, so the entry and its key outlive the map's copy
  // while erase runs.
  clients_.erase(entry.key);
}

}  // namespace tavelune::common
