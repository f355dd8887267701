/*
 * Gathers random bytes and feeds them, then the path, then the owner, through one digest that
 * fills the whole id.
 */
#include "protect/krn_file_id.h"

#include <sys/random.h>
#include <cerrno>

#include "protect/sapphire_digest.h"
#include "protect/secure_wipe.h"

bool KrnFileId::Generate(std::string_view path, std::string_view owner) {
  bytes.fill(0);
  std::array<std::uint8_t, kRandomBytes> random{};
  std::size_t got = 0;
  // getrandom may return fewer bytes than asked or be interrupted by a signal, so the loop asks
  // for the rest.
  while (got < random.size()) {
    ssize_t n = ::getrandom(random.data() + got, random.size() - got, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    got += static_cast<std::size_t>(n);
  }
  GenerateFrom(random, path, owner);
  protect::SecureWipe(random.data(), random.size());
  return true;
}

void KrnFileId::GenerateFrom(const std::array<std::uint8_t, kRandomBytes>& random,
                             std::string_view path, std::string_view owner) {
  SapphireDigest digest;
  for (std::uint8_t r : random) {
    // 255 becomes 0, while 0 to 254 stay as they are.
    const auto reduced = static_cast<std::uint8_t>(r % 255);
    digest.Update(&reduced, 1);
  }
  digest.Update(path);
  digest.Update(owner);
  digest.Final(bytes.data(), bytes.size());
}
