// Writes the KRN fixtures into the folder given on the command line (normally
// tests/fixtures/krn): small files under the password "fixture", a cut one, and
// clear copies ("krn" in lower case, every span deciphered) that the fuzz
// target enciphers again before reading, so its mutations reach past the
// header check.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/protect/krn_fixture_samples.h"
#include "tests/support/protect_krn_plain.h"

namespace {

std::vector<std::uint8_t> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool WriteAll(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

bool WritePlainCopy(const std::string& from, const std::string& to) {
  auto bytes = ReadAll(from);
  BlowfishSchedule schedule;
  if (schedule.SetKey(krnfiles::KeyOf(krnfixtures::kPassword)) != kErrNone) return false;
  krnplain::Transform(bytes, schedule, krnplain::Direction::Decipher);
  bytes[0] = 'k', bytes[1] = 'r', bytes[2] = 'n';
  return WriteAll(to, bytes);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1];
  const PasswordKey key = krnfiles::KeyOf(krnfixtures::kPassword);
  const KrnFileId id = krnfixtures::FixtureId();
  bool ok = true;
  ok &= krnfiles::Write(dir + "/rgb_24x16.krn", key, krnfixtures::Rgb(), id, "Korrin",
                        krnfixtures::kAuthor) == kErrNone;
  ok &= krnfiles::Write(dir + "/indexed_16x8.krn", key, krnfixtures::Indexed(), id, "Korrin",
                        krnfixtures::kAuthor) == kErrNone;
  auto rgb = ReadAll(dir + "/rgb_24x16.krn");
  rgb.resize(rgb.size() * 2 / 3);
  ok &= WriteAll(dir + "/truncated_rgb.krn", rgb);
  ok &= WritePlainCopy(dir + "/rgb_24x16.krn", dir + "/plain_rgb_24x16.krnp");
  ok &= WritePlainCopy(dir + "/indexed_16x8.krn", dir + "/plain_indexed_16x8.krnp");
  if (!ok) std::fprintf(stderr, "could not write the fixtures into %s\n", dir.c_str());
  return ok ? 0 : 1;
}
