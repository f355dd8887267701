// Arbitrary bytes read as a store of sealed-file keys under a fixed login
// password. An input that starts with "kss" is taken as the contents of
// records, appended to a new store for that password, so that mutations reach
// the record reader and not only the header checks. Costs
// above the lowest are refused, so that no input makes a run derive for long.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "protect/store/sealed_key_store.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = fuzzsupport::WriteInput(data, 0, ".kss");
  std::vector<std::uint8_t> file(data, data + size);
  if (size >= 3 && std::memcmp(data, "kss", 3) == 0) {
    SealedKeyStore made;
    std::error_code error;
    if (SealedKeyStore::Create(path, "fixture", sealed::kMinCost, made, error) !=
        SealedKeyStore::Result::Ok) {
      std::abort();
    }
    // Each 56 bytes after "kss" become one record: salt, passes, KiB, key.
    for (std::size_t at = 3; at + 56 <= size; at += 56) {
      sealed::Salt salt;
      std::memcpy(salt.data(), data + at, salt.size());
      std::uint32_t ops = 0, kib = 0;
      std::memcpy(&ops, data + at + 16, 4);
      std::memcpy(&kib, data + at + 20, 4);
      sealed::MasterKey key;
      if (sealed::MasterKey::FromBytes(salt, {ops, kib}, data + at + 24, key) !=
              sealed::Status::Ok ||
          made.Add(key, error) != SealedKeyStore::Result::Ok) {
        std::abort();
      }
    }
    std::ifstream in(path, std::ios::binary);
    file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // The bytes after the records cut or extend the file.
    const std::size_t rest = (size - 3) % 56;
    if (rest > 0) file.resize(file.size() - std::min(file.size(), std::size_t{data[size - 1]}));
  }
  SealedKeyStore store;
  const SealedKeyStore::Result opened =
      SealedKeyStore::Open(path, "fixture", store, sealed::kMinCost);
  if (opened == SealedKeyStore::Result::Ok) {
    sealed::KeyRing ring;
    std::size_t damaged = 0;
    (void)store.ReadKeys(ring, damaged);
  }
  return 0;
}
