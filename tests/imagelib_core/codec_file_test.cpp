#include "imagelib/core/codec_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/test_paths.h"

namespace {

std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(CodecFile, WritesAndReadsBack) {
  testpaths::ScratchDir dir;
  const std::string path = dir.file("a.bin");
  {
    CodecFile out;
    ASSERT_TRUE(out.Open(path.c_str(), "wb"));
    EXPECT_TRUE(out.PutLE16(0x1234));
    EXPECT_TRUE(out.PutLE32(0xA1B2C3D4));
    EXPECT_TRUE(out.Close());
    EXPECT_FALSE(out.WriteFailed());
  }
  CodecFile in;
  ASSERT_TRUE(in.Open(path.c_str(), "rb"));
  EXPECT_EQ(in.Length(), 6);
  unsigned char bytes[6];
  ASSERT_TRUE(in.ReadExact(bytes, 6));
  // Low byte first: 0x1234 is stored as 34 12, and the last of the six bytes is the top byte of
  // 0xA1B2C3D4.
  EXPECT_EQ(bytes[0], 0x34);
  EXPECT_EQ(bytes[5], 0xA1);
  EXPECT_EQ(in.GetByte(), EOF);
}

TEST(CodecFile, MissingFileDoesNotOpen) {
  CodecFile in;
  EXPECT_FALSE(in.Open("/nonexistent/dir/file", "rb"));
  EXPECT_FALSE(in.IsOpen());
}

// A reader handed a FIFO (or a device) would wait in the open or the reads.
TEST(CodecFile, OnlyRegularFilesOpenForReading) {
  testpaths::ScratchDir dir;
  const std::string fifo = dir.file("fifo");
  // Opening a FIFO for reading blocks until a writer comes, so without the check this test would
  // hang.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& path : {fifo, dir.path().string(), std::string("/dev/zero")}) {
    CodecFile in;
    EXPECT_FALSE(in.Open(path.c_str(), "rb")) << path;
    EXPECT_FALSE(in.IsOpen()) << path;
  }
}

// A full disk shows either at the write (large writes) or only at the close
// (small writes that sat in the buffer); both must be remembered.
TEST(CodecFile, FullDiskIsCaughtAtTheWriteOrAtTheClose) {
  {
    CodecFile out;
    ASSERT_TRUE(out.Open("/dev/full", "wb"));
    std::vector<char> big(1 << 20, 'x');
    EXPECT_FALSE(out.Write(big.data(), big.size()));
    EXPECT_FALSE(out.Close());
    EXPECT_TRUE(out.WriteFailed());
  }
  {
    CodecFile out;
    ASSERT_TRUE(out.Open("/dev/full", "wb"));
    EXPECT_TRUE(out.Write("abc", 3)) << "small writes stay in the buffer";
    EXPECT_FALSE(out.Close());
    EXPECT_TRUE(out.WriteFailed());
  }
}

TEST(CodecFile, RawStreamErrorsCountAsFailedWrites) {
  CodecFile out;
  ASSERT_TRUE(out.Open("/dev/full", "wb"));
  std::vector<char> big(1 << 16, 'x');
  // Writing through the raw stream bypasses Write, so Close has to notice the error on the stream
  // itself.
  std::fwrite(big.data(), 1, big.size(), out.get());  // as libjpeg would
  EXPECT_FALSE(out.Close());
  EXPECT_TRUE(out.WriteFailed());
}

TEST(CodecFile, InjectedFaultsFailAfterTheByteBudget) {
  testpaths::ScratchDir dir;
  const std::string path = dir.file("b.bin");
  SetCodecFileFaultForTesting(CodecFileFault::Write, 10);
  {
    CodecFile out;
    ASSERT_TRUE(out.Open(path.c_str(), "wb"));
    std::vector<char> data(100, 'y');
    // The result is ignored; the test looks at Close and at the 10 of 100 bytes that reached the
    // file.
    out.Write(data.data(), data.size());
    EXPECT_FALSE(out.Close());
  }
  ClearCodecFileFaultForTesting();
  {
    CodecFile in;
    ASSERT_TRUE(in.Open(path.c_str(), "rb"));
    EXPECT_EQ(in.Length(), 10);
  }
  SetCodecFileFaultForTesting(CodecFileFault::Read, 4);
  CodecFile in;
  ASSERT_TRUE(in.Open(path.c_str(), "rb"));
  char buf[10];
  // A read that fails part way returns the bytes it got, 4 of the 10 asked for.
  EXPECT_EQ(in.Read(buf, 10), 4u);
  ClearCodecFileFaultForTesting();
}

// A save hands its writers the descriptor of the file it made: whatever is
// put at the name since (here a link to another file) is not written.
TEST(CodecFile, BoundNameWritesTheDescriptorNotTheName) {
  testpaths::ScratchDir dir;
  const std::string made = dir.file(".out.XXXXXX");
  const std::string moved = dir.file("moved");
  const std::string victim = dir.file("victim");
  std::ofstream(victim) << "keep";
  const int fd = ::open(made.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, "old bytes", 9), 9);
  ASSERT_EQ(::rename(made.c_str(), moved.c_str()), 0);
  ASSERT_EQ(::symlink(victim.c_str(), made.c_str()), 0);
  {
    const CodecWriteDescriptor bound(made.c_str(), fd);
    for (const char* mode : {"wb", "w+b"}) {
      CodecFile out;
      ASSERT_TRUE(out.Open(made.c_str(), mode)) << mode;
      EXPECT_TRUE(out.Write("new", 3));
      EXPECT_TRUE(out.Close());
    }
  }
  ::close(fd);
  EXPECT_EQ(Contents(victim), "keep");
  EXPECT_EQ(Contents(moved), "new");
  // Once the binding is gone, the name is opened as names are.
  CodecFile out;
  ASSERT_TRUE(out.Open(made.c_str(), "wb"));
  EXPECT_TRUE(out.Close());
  EXPECT_EQ(Contents(victim), "");
}
