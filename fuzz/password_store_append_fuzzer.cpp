// Appending a record to a store of arbitrary bytes, with the disk filling up
// part way: the first input byte says after how many bytes of the record the
// write fails (144 and more: it does not fail), the rest is the store. An
// append adds one whole record or leaves every record as it was.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/store_fuzz_support.h"
#include "platform/desktop/atomic_file.h"
#include "protect/store/password_store_file.h"

namespace {

using storefuzz::kLogin;

const PasswordStoreFile& Store() { return storefuzz::ScratchStore("append"); }

StoredPassword NewRecord() {
  StoredPassword record;
  record.key.SetFromText("appended");
  record.fileId.bytes.fill(0x5C);
  return record;
}

bool SameRecords(const std::vector<StoredPassword>& a, const std::vector<StoredPassword>& b,
                 std::size_t count) {
  if (a.size() < count || b.size() < count) return false;
  for (std::size_t i = 0; i < count; ++i) {
    if (!(a[i].key == b[i].key) || !a[i].fileId.Equals(b[i].fileId)) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t faultAfter = data[0];
  const std::string name = Store().StoreFileName(kLogin);
  std::FILE* f = std::fopen(name.c_str(), "wb");
  if (f == nullptr) std::abort();
  if (size > 1 && std::fwrite(data + 1, 1, size - 1, f) != size - 1) std::abort();
  if (std::fclose(f) != 0) std::abort();
  const std::size_t length = size - 1;

  std::vector<StoredPassword> before;
  const bool readBefore = Store().ReadStore(kLogin, before);

  const StoredPassword record = NewRecord();
  const bool faulty = faultAfter < PasswordStoreFile::kRecordSize;
  if (faulty) platform::SetAtomicWriteFaultForTesting(faultAfter);
  const bool appended = Store().AppendRecord(kLogin, record);
  platform::ClearAtomicWriteFaultForTesting();

  // Only a file too short for its magic, or a failing disk, refuses a record.
  const bool canAppend = length >= PasswordStoreFile::kMagic.size() && !faulty;
  if (appended != canAppend) std::abort();
  const std::size_t whole =
      length < PasswordStoreFile::kMagic.size()
          ? length
          : PasswordStoreFile::kMagic.size() + (length - PasswordStoreFile::kMagic.size()) /
                                                   PasswordStoreFile::kRecordSize *
                                                   PasswordStoreFile::kRecordSize;
  const auto after = static_cast<std::size_t>(std::filesystem::file_size(name));
  if (after != (appended ? whole + PasswordStoreFile::kRecordSize
                         : (length < PasswordStoreFile::kMagic.size() ? length : whole))) {
    std::abort();
  }

  std::vector<StoredPassword> records;
  const bool readAfter = Store().ReadStore(kLogin, records);
  if (readAfter != readBefore) std::abort();
  if (!readBefore) return 0;
  if (records.size() != before.size() + (appended ? 1 : 0)) std::abort();
  if (!SameRecords(records, before, before.size())) std::abort();
  if (appended && !SameRecords({records.back()}, {record}, 1)) std::abort();
  return 0;
}
