#include "common/client_limits.hpp"

namespace tavelune::common {

struct ClientSlot::Entry {
  explicit Entry(std::size_t incoming_bytes)
      : incoming(std::make_shared<IncomingBudget>(incoming_bytes)) {}
  std::size_t connections = 0;  // under the table's mutex, as is `unadmitted`
  std::size_t unadmitted = 0;
  std::shared_ptr<IncomingBudget> incoming;
};

ClientSlot::ClientSlot(ClientTable* table, std::string key, std::shared_ptr<Entry> entry)
    : table_(table), key_(std::move(key)), entry_(std::move(entry)) {}

ClientSlot::ClientSlot(ClientSlot&& other) noexcept
    : table_(other.table_),
      key_(std::move(other.key_)),
      entry_(std::move(other.entry_)),
      waiting_(other.waiting_) {
  other.table_ = nullptr;
  other.waiting_ = false;
}

ClientSlot& ClientSlot::operator=(ClientSlot&& other) noexcept {
  if (this != &other) {
    release();
    table_ = other.table_;
    key_ = std::move(other.key_);
    entry_ = std::move(other.entry_);
    waiting_ = other.waiting_;
    other.table_ = nullptr;
    other.waiting_ = false;
  }
  return *this;
}

ClientSlot::~ClientSlot() { release(); }

void ClientSlot::release() {
  if (!entry_) return;
  admitted();
  table_->disconnect(key_, *entry_);
  entry_.reset();
  table_ = nullptr;
}

bool ClientSlot::wait_for_hello() {
  if (!entry_ || waiting_) return true;
  std::lock_guard lock(table_->mutex_);
  if (entry_->unadmitted >= table_->limits_.unadmitted) return false;
  ++entry_->unadmitted;
  waiting_ = true;
  return true;
}

void ClientSlot::admitted() {
  if (!entry_ || !waiting_) return;
  std::lock_guard lock(table_->mutex_);
  --entry_->unadmitted;
  waiting_ = false;
}

std::shared_ptr<IncomingBudget> ClientSlot::incoming() const {
  return entry_ ? entry_->incoming : nullptr;
}

ClientTable& ClientTable::process() {
  static ClientTable table;
  return table;
}

std::optional<ClientSlot> ClientTable::connect(const Client& client) {
  if (client.on_this_machine) return ClientSlot{};
  std::lock_guard lock(mutex_);
  auto& entry = clients_[client.key];
  if (!entry) entry = std::make_shared<ClientSlot::Entry>(limits_.incoming_bytes);
  if (entry->connections >= limits_.connections) return std::nullopt;
  ++entry->connections;
  return ClientSlot(this, client.key, entry);
}

std::size_t ClientTable::connections(const std::string& key) {
  std::lock_guard lock(mutex_);
  const auto found = clients_.find(key);
  return found == clients_.end() ? 0 : found->second->connections;
}

void ClientTable::disconnect(const std::string& key, ClientSlot::Entry& entry) {
  std::lock_guard lock(mutex_);
  if (--entry.connections > 0) return;
  // Its budget share lives on in any BudgetShare that still points at it.
  clients_.erase(key);
}

}  // namespace tavelune::common
