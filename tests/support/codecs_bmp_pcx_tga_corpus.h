// Shared by the BMP, PCX and TGA codec tests: decoding a file into plain bytes,
// small file helpers, and the check of a corpus folder against its reference
// decodes with a table of the files where this system's rules differ.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "imagelib/core/library_state.h"
#include "platform/byte_order.h"
#include "platform/memory_block.h"
#include "tests/support/ppm.h"
#include "tests/support/test_paths.h"

namespace bptcorpus {

using Reader = ImageHandle (*)(const char*, int*, int*);

struct Decoded {
  bool image = false;
  int width = 0;
  int height = 0;
  ImageError error = kErrNone;
  std::vector<std::uint8_t> rgb;
};

// Runs a reader and copies out what it returned; the handle is freed here.
inline Decoded Decode(Reader reader, const std::string& path) {
  Decoded d;
  d.width = -1;
  d.height = -1;
  ImageHandle h = reader(path.c_str(), &d.width, &d.height);
  d.error = GetLastImageError();
  if (h != nullptr) {
    d.image = true;
    const std::size_t bytes = platform::BlockSize(h);
    EXPECT_EQ(bytes, static_cast<std::size_t>(d.width) * d.height * 3) << path;
    EXPECT_EQ(platform::BlockLockCount(h), 0) << path << ": handle returned locked";
    const auto* p = static_cast<const std::uint8_t*>(platform::BlockLock(h));
    d.rgb.assign(p, p + bytes);
    platform::BlockUnlock(h);
    platform::BlockFree(h);
  }
  return d;
}

inline std::vector<std::uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

inline void PutLE16(std::vector<std::uint8_t>& v, std::size_t at, unsigned value) {
  byteorder::PutLE16(v.data() + at, static_cast<std::uint16_t>(value));
}

inline void PutLE32(std::vector<std::uint8_t>& v, std::size_t at, std::uint32_t value) {
  byteorder::PutLE32(v.data() + at, value);
}

// A corpus file that this reader refuses by the system's rules.
struct Refused {
  const char* file;
  ImageError code;
  const char* reason;
};

// What a listed file is compared with.
enum class Against {
  Reference,  // FILE.ref.ppm
  Upstream,   // the source's own expected rendering, FILE.upstream.ppm
  Digest,     // neither rendering is right: a digest of the decode, checked by eye
};

// A corpus file whose decode differs from the reference decode by the
// system's own rules or because the reference decoder is wrong.
struct Different {
  const char* file;
  Against against = Against::Reference;
  int tolerance = 0;              // per channel
  bool alphaComposited = false;   // the rendering put the file's alpha onto black; we drop it
  bool alphaDropped = false;      // the rendering dropped the file's alpha; we put it onto black
  bool mirrored = false;          // the file's rows run right to left; we keep them as stored
  std::uint64_t digest = 0;       // Against::Digest
  const char* sibling = nullptr;  // compare with the reference of this file of the same picture
  const char* reason = "";
};

// 64-bit FNV-1a of the decoded bytes.
inline std::uint64_t Digest(const std::vector<std::uint8_t>& bytes) {
  std::uint64_t h = 14695981039346656037ull;
  for (std::uint8_t b : bytes) {
    h ^= b;
    h *= 1099511628211ull;
  }
  return h;
}

// Pixels of `rgb` that do not match the rendering `ref` under the rules of
// `how` (an exact match when null).
inline std::size_t CountOver(const ppm::Image& ref, const std::vector<std::uint8_t>& rgb,
                             const Different* how) {
  const int tolerance = how != nullptr ? how->tolerance : 0;
  const bool alpha = how != nullptr && how->alphaComposited;
  const bool dropped = how != nullptr && how->alphaDropped;
  const bool mirrored = how != nullptr && how->mirrored;
  std::size_t over = 0;
  for (int y = 0; y < ref.height; ++y) {
    for (int x = 0; x < ref.width; ++x) {
      const std::uint8_t* r = &ref.rgb[(static_cast<std::size_t>(y) * ref.width + x) * 3];
      const std::uint8_t* o =
          &rgb[(static_cast<std::size_t>(y) * ref.width + (mirrored ? ref.width - 1 - x : x)) * 3];
      auto within = [r, o](int slack, auto scale) {
        for (int c = 0; c < 3; ++c) {
          if (std::abs(int{r[c]} - scale(int{o[c]})) > slack) return false;
        }
        return true;
      };
      // Ours is the rendering's pixel x alpha / 255 for one alpha.
      auto withinDropped = [r, o](int slack, int a) {
        for (int c = 0; c < 3; ++c) {
          if (std::abs((int{r[c]} * a + 127) / 255 - int{o[c]}) > slack) return false;
        }
        return true;
      };
      bool ok = within(tolerance, [](int v) { return v; });
      // Composited onto black, every channel is ours x alpha / 255 for one alpha.
      for (int a = 0; alpha && !ok && a < 256; ++a) {
        ok = within(tolerance + 1, [a](int v) { return (v * a + 127) / 255; });
      }
      for (int a = 0; dropped && !ok && a < 256; ++a) ok = withinDropped(tolerance + 1, a);
      if (!ok) ++over;
    }
  }
  return over;
}

// One corpus file against its rendering; true when it counts as compared.
inline bool CheckCorpusFile(const std::filesystem::path& file, Reader reader,
                            std::span<const Refused> refused,
                            std::span<const Different> different) {
  const std::string name = file.filename().string();
  SCOPED_TRACE(name);
  const Decoded d = Decode(reader, file.string());
  for (const auto& r : refused) {
    if (name != r.file) continue;
    EXPECT_FALSE(d.image) << r.reason;
    EXPECT_EQ(d.error, r.code) << r.reason;
    return false;
  }
  const Different* how = nullptr;
  for (const auto& x : different) {
    if (name == x.file) how = &x;
  }
  const Against against = how != nullptr ? how->against : Against::Reference;
  if (against == Against::Digest) {
    EXPECT_TRUE(d.image) << "error " << d.error;
    EXPECT_EQ(Digest(d.rgb), how->digest)
        << std::hex << "digest 0x" << Digest(d.rgb) << ": " << how->reason;
    return true;
  }
  std::filesystem::path refPath = file;
  if (how != nullptr && how->sibling != nullptr) refPath.replace_filename(how->sibling);
  refPath += against == Against::Upstream ? ".upstream.ppm" : ".ref.ppm";
  const auto ref = ppm::Read(refPath);
  if (!ref) {
    // Unreadable for the reference decoders too: it must still give an error
    // or a well-formed image.
    EXPECT_TRUE(d.image || d.error != 0) << "no image and no error";
    return false;
  }
  EXPECT_TRUE(d.image) << "error " << d.error;
  EXPECT_EQ(d.error, 0);
  EXPECT_EQ(d.width, ref->width);
  EXPECT_EQ(d.height, ref->height);
  if (!d.image || d.width != ref->width || d.height != ref->height) return false;
  const std::size_t over = CountOver(*ref, d.rgb, how);
  EXPECT_EQ(over, 0u) << (how != nullptr
                              ? how->reason
                              : ppm::Describe(*ref, ppm::Compare(*ref, d.rgb.data(), 0)));
  return true;
}

// Every readable file of `folder` decodes to its reference (exactly, unless
// listed in `different`); every file listed in `refused` gives its code.
inline void CheckCorpusFolder(const std::filesystem::path& folder, Reader reader,
                              std::span<const Refused> refused,
                              std::span<const Different> different) {
  const auto files = ppm::CorpusFiles(folder);
  ASSERT_FALSE(files.empty()) << folder;
  std::size_t compared = 0;
  for (const auto& file : files) {
    if (CheckCorpusFile(file, reader, refused, different)) ++compared;
  }
  for (const auto& r : refused) {
    EXPECT_TRUE(std::filesystem::exists(folder / r.file)) << "stale table row " << r.file;
  }
  for (const auto& x : different) {
    EXPECT_TRUE(std::filesystem::exists(folder / x.file)) << "stale table row " << x.file;
  }
  EXPECT_GT(compared, 0u);
}

// Every malformed file of the corpus with this extension gives an error code
// or a well-formed image, and leaks no block.
inline void CheckBadFiles(Reader reader, const std::string& extension) {
  const auto folder = testpaths::TestData() / "bad";
  std::size_t seen = 0;
  for (const auto& file : ppm::CorpusFiles(folder)) {
    if (file.extension() != extension) continue;
    SCOPED_TRACE(file.filename().string());
    const long blocks = platform::LiveBlockCountForTesting();
    const Decoded d = Decode(reader, file.string());
    EXPECT_EQ(platform::LiveBlockCountForTesting(), blocks);
    if (d.image) {
      EXPECT_EQ(d.error, 0);
      EXPECT_GT(d.width, 0);
      EXPECT_GT(d.height, 0);
    } else {
      EXPECT_NE(d.error, 0);
    }
    ++seen;
  }
  EXPECT_GT(seen, 0u);
}

// A file of tests/fixtures/layouts (see its make_fixtures.sh) whose decode
// may differ from its expected picture by up to `tolerance` per channel.
struct Tolerated {
  const char* file;
  int tolerance;
  const char* reason;
};

// Every file with this extension in tests/fixtures/layouts, written by
// another encoder, decodes to the picture beside it (FILE.expected.ppm).
inline void CheckLayoutFixtures(Reader reader, const std::string& extension,
                                std::span<const Tolerated> tolerated) {
  const auto folder = testpaths::Fixtures() / "layouts";
  std::size_t seen = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const auto& file = entry.path();
    if (file.extension() != extension) continue;
    const std::string name = file.filename().string();
    SCOPED_TRACE(name);
    const auto expected = ppm::Read(file.string() + ".expected.ppm");
    ASSERT_TRUE(expected) << "no expected picture";
    const Decoded d = Decode(reader, file.string());
    ASSERT_TRUE(d.image) << "error " << d.error;
    ASSERT_EQ(d.width, expected->width);
    ASSERT_EQ(d.height, expected->height);
    int tolerance = 0;
    const char* reason = "";
    for (const auto& t : tolerated) {
      if (name == t.file) tolerance = t.tolerance, reason = t.reason;
    }
    const auto diff = ppm::Compare(*expected, d.rgb.data(), tolerance);
    EXPECT_EQ(diff.pixelsOver, 0u) << ppm::Describe(*expected, diff) << " " << reason;
    ++seen;
  }
  EXPECT_GT(seen, 0u);
}

}  // namespace bptcorpus
