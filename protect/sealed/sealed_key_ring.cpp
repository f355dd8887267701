/*
 * Looks up, derives and keeps master keys, so that one derivation serves every file with the same
 * salt, cost and password. KeyFor tries the held keys first and runs the slow derivation only when
 * none opens the header.
 */
#include "protect/sealed/sealed_key_ring.h"

#include <sodium.h>

#include <algorithm>
#include <utility>

#include "protect/sealed/sealed_stream.h"

namespace sealed {

const MasterKey* KeyRing::Find(const Header& header) const {
  for (const MasterKey& key : keys_) {
    // Keys of different passwords can share salt and cost, so a key that fits but fails the check
    // does not end the search.
    if (key.Fits(header) && CheckKey(header, key) == Status::Ok) return &key;
  }
  return nullptr;
}

Status KeyRing::KeyFor(const Header& header, std::string_view password, const MasterKey*& key) {
  key = Find(header);
  if (key != nullptr) return Status::Ok;
  MasterKey derived;
  if (const Status s = MasterKey::Derive(password, header.salt, header.cost, derived);
      s != Status::Ok) {
    return s;
  }
  // Checked before it is kept, so wrong passwords leave nothing in the ring.
  if (const Status s = CheckKey(header, derived); s != Status::Ok) return s;
  // push_back on a deque does not move the elements already there, so pointers handed out earlier
  // stay valid; a vector would break them.
  keys_.push_back(std::move(derived));
  key = &keys_.back();
  return Status::Ok;
}

bool KeyRing::Holds(const MasterKey& key) const {
  return std::any_of(keys_.begin(), keys_.end(), [&key](const MasterKey& held) {
    return held.salt() == key.salt() && held.cost() == key.cost() &&
           sodium_memcmp(held.bytes(), key.bytes(), kKeyBytes) == 0;
  });
}

void KeyRing::Add(MasterKey key) {
  if (key.IsSet()) keys_.push_back(std::move(key));
}

void KeyRing::Clear() { keys_.clear(); }

}  // namespace sealed
