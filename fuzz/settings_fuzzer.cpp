// Arbitrary bytes read as the settings file. Whatever loads must save and load
// again to the same values: two round trips give back the first file written
// (each load puts names at the head of their chains, so one round trip
// reverses the chains and the second restores them).
#include <cstdint>
#include <cstdlib>

#include "app/core/settings/settings_store.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& path = fuzzsupport::WriteInput(data, size, ".dat");
  CSettingsStore store;
  const bool loaded = store.LoadFrom(path);

  // The accessors convert whatever kind a name holds.
  (void)store.GetBkColor();
  (void)store.GetAuthor();
  (void)store.GetSlideShowDelay();
  (void)store.GetSlideShowRecurse();
  (void)store.GetSlideShowFormats();
  (void)store.GetStorePrefix();
  if (!loaded) return 0;

  auto first = store.SaveToMemory();
  if (!first) std::abort();
  CSettingsStore second;
  if (!second.LoadFromMemory(*first, "first") || second.Count() != store.Count()) std::abort();
  auto middle = second.SaveToMemory();
  CSettingsStore third;
  if (!middle || !third.LoadFromMemory(*middle, "middle")) std::abort();
  auto last = third.SaveToMemory();
  if (!last || *last != *first) std::abort();
  return 0;
}
