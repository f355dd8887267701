// Arbitrary bytes read as the password store of a fixed login (the login and
// prefix of the committed fixtures). A store with the magic reads every whole
// record, each as a 7-byte key.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/store_fuzz_support.h"
#include "protect/store/password_store_file.h"

namespace {

using storefuzz::kLogin;

const PasswordStoreFile& Store() { return storefuzz::ScratchStore("store"); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string name = Store().StoreFileName(kLogin);
  std::FILE* f = std::fopen(name.c_str(), "wb");
  if (f == nullptr) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
  if (std::fclose(f) != 0) std::abort();

  const bool hasMagic =
      size >= PasswordStoreFile::kMagic.size() &&
      std::string_view(reinterpret_cast<const char*>(data), PasswordStoreFile::kMagic.size()) ==
          PasswordStoreFile::kMagic;
  if (Store().StoreExists(kLogin) != hasMagic) std::abort();
  std::vector<StoredPassword> records;
  const bool read = Store().ReadStore(kLogin, records);
  if (read != hasMagic) std::abort();
  const std::size_t whole =
      hasMagic ? (size - PasswordStoreFile::kMagic.size()) / PasswordStoreFile::kRecordSize : 0;
  if (records.size() != whole) std::abort();
  for (const StoredPassword& r : records) {
    if (r.key.keyLength != PasswordKey::kDerivedKeyBytes || !r.path.empty()) std::abort();
    for (std::size_t i = PasswordKey::kDerivedKeyBytes; i < r.key.keyBytes.size(); ++i) {
      if (r.key.keyBytes[i] != 0) std::abort();
    }
  }
  return 0;
}
