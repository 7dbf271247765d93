/*
 * Decides what a room key may do and holds what a loaded room checks its keys against. role_of
 * finds which current key was presented; grants then compares that role with the needed right, on
 * two rank scales that share their numbers. mutex_ guards the name, generation, digests and use
 * times, which CloudService changes as a friend.
 */
#include "cloud/cloud_room.hpp"

#include <algorithm>

namespace tavelune::cloud {

namespace {

int rank(KeyRole role) {
  switch (role) {
    case KeyRole::view:
      return 0;
    case KeyRole::remote:
      return 1;
    case KeyRole::control:
      return 2;
  }
  // Below every right, so an unknown role is granted nothing.
  return -1;
}

// The remote key, rank 1, reaches view (0) and command (1) but not control (2).
int rank(Right right) {
  switch (right) {
    case Right::view:
      return 0;
    case Right::command:
      return 1;
    case Right::control:
      return 2;
  }
  return 3;
}

}  // namespace

bool grants(KeyRole role, Right needed) { return rank(role) >= rank(needed); }

Right right_for(relay::Role role) {
  switch (role) {
    case relay::Role::control:
      return Right::control;
    case relay::Role::remote:
      return Right::command;
    case relay::Role::output:
    case relay::Role::view:
      return Right::view;
  }
  return Right::control;
}

CloudRoom::CloudRoom(const RoomRecord& record, relay::RelayHost& host)
    : id_(record.id),
      host_(host),
      name_(record.name),
      gen_(record.gen),
      control_(record.control_digest),
      remote_(record.remote_digest),
      view_(record.view_digest),
      used_at_(record.used_at),
      saved_used_at_(record.used_at) {}

std::optional<KeyRole> CloudRoom::role_of(std::string_view key) const {
  const auto claimed = key_role(key);
  if (!claimed) return std::nullopt;
  // Hashed before locking, to keep the lock short.
  const KeyDigest digest = digest_of(key);
  std::lock_guard lock(mutex_);
  const KeyDigest& expected = *claimed == KeyRole::control  ? control_
                              : *claimed == KeyRole::remote ? remote_
                                                            : view_;
  if (!same_digest(digest, expected)) return std::nullopt;
  return claimed;
}

std::string CloudRoom::name() const {
  std::lock_guard lock(mutex_);
  return name_;
}

std::uint64_t CloudRoom::gen() const {
  std::lock_guard lock(mutex_);
  return gen_;
}

void CloudRoom::touch(std::int64_t now_ms) {
  std::lock_guard lock(mutex_);
  // Concurrent calls may arrive out of order; the time must not go back.
  used_at_ = std::max(used_at_, now_ms);
}

}  // namespace tavelune::cloud
