// The keys derived for sealed files so far, so that a folder of files sealed
// in one run, a slide show or a batch pays for one derivation and not one per
// file. The keys live in locked memory and are wiped when the ring is
// cleared or goes; a ring never holds a password.
#pragma once

#include <deque>
#include <string_view>

#include "protect/sealed/sealed_format.h"
#include "protect/sealed/sealed_key.h"

namespace sealed {

class KeyRing {
 public:
  // The key of the ring that opens `header`; null when none does.
  [[nodiscard]] const MasterKey* Find(const Header& header) const;
  // The key that opens `header`: from the ring, or derived from `password`
  // and kept. WrongPassword when the password does not open it. Keys handed
  // out stay where they are until Clear.
  [[nodiscard]] Status KeyFor(const Header& header, std::string_view password,
                              const MasterKey*& key);
  // True when the ring has this very key (salt, cost and bytes).
  [[nodiscard]] bool Holds(const MasterKey& key) const;
  // Keeps a key made elsewhere (a sealing run's, the store's).
  void Add(MasterKey key);
  [[nodiscard]] bool Empty() const { return keys_.empty(); }
  // Wipes every key.
  void Clear();

 private:
  std::deque<MasterKey> keys_;
};

}  // namespace sealed
