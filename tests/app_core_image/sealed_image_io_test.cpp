// Pictures opened from sealed files: decoded from a file in memory, under a
// key of the password manager's, of the session's or of a password asked for
// once per run of files, and refused with the sealed format's messages;
// pictures sealed as a save writes them: their original bytes while they are
// as read, else a PNG of their pixels.
#include "app/core/image/sealed_image_io.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/app_core_image/image_object_fixture.h"

namespace {

using imagetest::Fill;
using imagetest::Gradient;
using SealedImageIoTest = imagetest::ImageObjectTest;

class FileSink final : public sealed::Sink {
 public:
  explicit FileSink(const std::string& path) : out_(path, std::ios::binary) {}
  sealed::Status Write(const std::uint8_t* data, std::size_t size) override {
    out_.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return out_ ? sealed::Status::Ok : sealed::Status::WriteFailed;
  }

 private:
  std::ofstream out_;
};

std::vector<char> Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class SealedPictures : public SealedImageIoTest {
 protected:
  // A PNG of a gradient, sealed under `key` as `name` (a name without the
  // picture's extension: the sealed type tells).
  std::string SealedPng(const sealed::MasterKey& key, const std::string& name) {
    const std::string png = scratch_.file(name + ".png");
    CImageObject image;
    Fill(image, 64, 48, Gradient);
    EXPECT_EQ(image.SaveFile(png, kImageTypePng, PasswordKey(), KrnFileId()), kErrNone);
    const std::string path = scratch_.file(name);
    FileSink out(path);
    std::ifstream in(png, std::ios::binary);
    const std::vector<char> bytes = Bytes(png);
    const sealed::MemorySource source(bytes.data(), bytes.size());
    EXPECT_EQ(sealed::Seal(key, {name + ".png", "image/png", ""}, source, out), sealed::Status::Ok);
    return path;
  }
  static sealed::MasterKey Key(const char* password) {
    sealed::MasterKey key;
    EXPECT_EQ(sealed::MasterKey::DeriveNew(password, sealed::kMinCost, key), sealed::Status::Ok);
    return key;
  }
};

TEST_F(SealedPictures, OpenFromMemoryAskingThePasswordOncePerRun) {
  const sealed::MasterKey run = Key("holiday");
  const std::string first = SealedPng(run, "first"), second = SealedPng(run, "second");
  EXPECT_TRUE(IsSealedFile(first));
  EXPECT_FALSE(IsSealedFile(scratch_.file("first.png")));

  sealed::KeyRing session;
  int asked = 0;
  std::vector<std::string> answers = {"wrong", "holiday"};
  auto ask = [&](std::string& password) {
    if (asked >= static_cast<int>(answers.size())) return false;
    password = answers[static_cast<std::size_t>(asked++)];
    return true;
  };
  OpenedSealedFile opened;
  ASSERT_EQ(OpenSealedFile(first, nullptr, session, ask, opened), sealed::Status::Ok);
  EXPECT_EQ(asked, 2);
  EXPECT_TRUE(opened.keyFromPassword);
  EXPECT_EQ(opened.metadata.name, "first.png");
  // Nothing of the picture is on disk: the readers get a memory-only file.
  EXPECT_EQ(opened.memory.path().rfind("/proc/self/fd/", 0), 0u);
  const ImageTypeCode type = ImageTypeOfSealedContent(opened.metadata, opened.memory.path());
  EXPECT_EQ(type, kImageTypePng);
  CImageObject image;
  KrnFileId id;
  ASSERT_EQ(image.LoadFileAs(opened.memory.path(), type, PasswordKey(), id), kErrNone);
  CImageObject original;
  ASSERT_EQ(original.LoadFile(scratch_.file("first.png"), PasswordKey(), id), kErrNone);
  EXPECT_EQ(imagetest::Pixels(image), imagetest::Pixels(original));

  // The second file of the run opens with the session's key, unasked.
  OpenedSealedFile next;
  ASSERT_EQ(OpenSealedFile(second, nullptr, session, ask, next), sealed::Status::Ok);
  EXPECT_EQ(asked, 2);
  EXPECT_FALSE(next.keyFromPassword);

  // A file of another run: the password manager's keys, then the prompt.
  const sealed::MasterKey other = Key("other");
  const std::string third = SealedPng(other, "third");
  sealed::KeyRing manager;
  sealed::MasterKey copy;
  ASSERT_EQ(other.CopyTo(copy), sealed::Status::Ok);
  manager.Add(std::move(copy));
  OpenedSealedFile known;
  EXPECT_EQ(OpenSealedFile(third, &manager, session, ask, known), sealed::Status::Ok);
  EXPECT_EQ(asked, 2);
  OpenedSealedFile cancelled;
  EXPECT_EQ(OpenSealedFile(third, nullptr, session, ask, cancelled), sealed::Status::Cancelled);
}

TEST_F(SealedPictures, ADamagedFileGivesNothing) {
  const sealed::MasterKey run = Key("pw");
  const std::string path = SealedPng(run, "photo");
  std::vector<char> bytes = Bytes(path);
  bytes[bytes.size() - 3] ^= 1;
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  sealed::KeyRing session;
  OpenedSealedFile opened;
  const auto ask = [](std::string& password) {
    password = "pw";
    return true;
  };
  EXPECT_EQ(OpenSealedFile(path, nullptr, session, ask, opened), sealed::Status::Damaged);
  EXPECT_FALSE(opened.memory.IsOpen());
  // Three wrong passwords, then the answer.
  const auto wrong = [](std::string& password) {
    password = "nope";
    return true;
  };
  sealed::KeyRing fresh;
  EXPECT_EQ(OpenSealedFile(SealedPng(run, "again"), nullptr, fresh, wrong, opened),
            sealed::Status::WrongPassword);
}

// What a sealed file at `path` holds, opened with `key`.
sealed::Status OpenWith(const sealed::MasterKey& key, const std::string& path,
                        sealed::BufferSink& out) {
  const std::vector<char> bytes = Bytes(path);
  const sealed::MemorySource source(bytes.data(), bytes.size());
  sealed::Header header;
  if (const sealed::Status s = sealed::ReadHeader(source, header); s != sealed::Status::Ok)
    return s;
  return sealed::Open(header, key, source, out);
}

TEST_F(SealedPictures, APictureAsReadKeepsItsBytesAnEditedOneIsSealedAsAPng) {
  const sealed::MasterKey key = Key("save");
  const std::string jpeg = scratch_.file("photo.jpg");
  {
    CImageObject made;
    Fill(made, 40, 24, Gradient);
    ASSERT_EQ(made.SaveFile(jpeg, kImageTypeJpeg, PasswordKey(), KrnFileId()), kErrNone);
  }
  CImageObject image;
  KrnFileId id;
  ASSERT_EQ(image.LoadFileAs(jpeg, kImageTypeJpeg, PasswordKey(), id), kErrNone);
  const auto origin = OriginOfFile(jpeg, kImageTypeJpeg, image.PixelsGeneration());
  ASSERT_NE(origin, nullptr);
  EXPECT_EQ(OriginOfFile(jpeg, kImageTypeKrn, 0), nullptr) << "a KRN file has no bytes to keep";

  // As read: the JPEG itself, under its own name and type, by the sealer.
  const std::string same = scratch_.file("same.krs");
  ASSERT_EQ(SealPicture(same, key, image, origin.get(), "Ann"), kErrNone);
  struct stat info {};
  ASSERT_EQ(::stat(same.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  sealed::BufferSink out;
  ASSERT_EQ(OpenWith(key, same, out), sealed::Status::Ok);
  const std::vector<char> original = Bytes(jpeg);
  EXPECT_EQ(std::vector<char>(out.bytes.begin(), out.bytes.end()), original);
  EXPECT_EQ(out.metadata.name, "photo.jpg");
  EXPECT_EQ(out.metadata.type, "image/jpeg");
  EXPECT_EQ(out.metadata.author, "Ann");

  // Turned, or with the file changed on disk since: a PNG of the pixels,
  // named after the target.
  const auto expectPng = [&](const std::string& target, const char* name) {
    sealed::BufferSink png;
    ASSERT_EQ(OpenWith(key, target, png), sealed::Status::Ok) << target;
    EXPECT_EQ(png.metadata.name, name);
    EXPECT_EQ(png.metadata.type, "image/png");
    ASSERT_GT(png.bytes.size(), 8u);
    EXPECT_EQ(std::string(png.bytes.begin() + 1, png.bytes.begin() + 4), "PNG") << target;
  };
  ASSERT_EQ(image.Turn(ImageTurn::kRight), kErrNone);
  ASSERT_EQ(SealPicture(scratch_.file("turned.jpg.krs"), key, image, origin.get(), ""), kErrNone);
  expectPng(scratch_.file("turned.jpg.krs"), "turned.png");

  ASSERT_EQ(image.LoadFileAs(jpeg, kImageTypeJpeg, PasswordKey(), id), kErrNone);
  const auto read = OriginOfFile(jpeg, kImageTypeJpeg, image.PixelsGeneration());
  std::ofstream(jpeg, std::ios::app) << "more";
  ASSERT_EQ(SealPicture(scratch_.file("Changed.KRS"), key, image, read.get(), ""), kErrNone);
  expectPng(scratch_.file("Changed.KRS"), "Changed.png");
}

TEST_F(SealedPictures, AFailedSealLeavesTheTargetAsItWas) {
  const sealed::MasterKey key = Key("save");
  const std::string target = scratch_.file("kept.krs");
  std::ofstream(target) << "before";
  CImageObject empty;
  EXPECT_EQ(SealPicture(target, key, empty, nullptr, ""), kErrParameter);
  CImageObject image;
  Fill(image, 8, 8, Gradient);
  EXPECT_EQ(SealPicture(scratch_.file("missing/x.krs"), key, image, nullptr, ""), kErrOpenFile);
  const std::vector<char> kept = Bytes(target);
  EXPECT_EQ(std::string(kept.begin(), kept.end()), "before");
  for (const auto& entry : std::filesystem::directory_iterator(scratch_.path())) {
    EXPECT_NE(entry.path().filename().string()[0], '.') << "left behind: " << entry.path();
  }
}

}  // namespace
