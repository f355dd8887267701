// Saving never destroys the file it replaces: the writers get a temporary
// file beside the target, which replaces it only when the write succeeded.
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/desktop/replacement_file.h"
#include "tests/app_core_image/image_object_fixture.h"

namespace {

namespace fs = std::filesystem;
using imagetest::FolderEntries;
using imagetest::ReadBytes;
using imagetest::WriteBytes;
using ImageObjectSaveTest = imagetest::ImageObjectTest;

// Serves both as the side of the test pictures and as the total by which StopAtFirstRow knows a
// writer's row reports, so a picture it watches has to be kSide rows high.
constexpr int kSide = 64;

struct WrittenType {
  ImageTypeCode type;
  const char* name;
};
const WrittenType kWrittenTypes[] = {
    {kImageTypeBmp, "old.bmp"},  {kImageTypePng, "old.png"},  {kImageTypePcx, "old.pcx"},
    {kImageTypeTiff, "old.tif"}, {kImageTypeTga, "old.tga"},  {kImageTypeKrn, "old.krn"},
    {kImageTypeGif, "old.gif"},  {kImageTypeJpeg, "old.jpg"},
};

const std::vector<std::uint8_t> kOriginal = {'t', 'h', 'e', ' ', 'o', 'l', 'd', ' ',
                                             'p', 'i', 'c', 't', 'u', 'r', 'e', '\n'};

// Keeps the permission, set-id and sticky bits and drops the file type. A failed stat is reported
// as a test failure and gives 0, as info starts zeroed.
unsigned ModeOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

// The umask belongs to the whole process, so the destructor puts it back even when an ASSERT
// leaves the test early.
class UmaskScope {
 public:
  explicit UmaskScope(mode_t mask) : old_(::umask(mask)) {}
  ~UmaskScope() { ::umask(old_); }

 private:
  mode_t old_;
};

TEST_F(ImageObjectSaveTest, AFailingWriteLeavesTheOldFileAndNoTemporaryFile) {
  for (const WrittenType& t : kWrittenTypes) {
    SCOPED_TRACE(t.name);
    testpaths::ScratchDir dir;
    const std::string target = dir.file(t.name);
    WriteBytes(target, kOriginal);
    ::chmod(target.c_str(), 0640);
    CImageObject image;
    imagetest::Fill(image, kSide, kSide, imagetest::Gradient);

    SetCodecFileFaultForTesting(CodecFileFault::Write, 20);
    const ImageError code = image.SaveFile(target, t.type, noKey_, noId_);
    ClearCodecFileFaultForTesting();
    EXPECT_NE(code, kErrNone);
    EXPECT_EQ(ReadBytes(target), kOriginal);
    EXPECT_EQ(ModeOf(target), 0640u);
    EXPECT_EQ(FolderEntries(dir.path()), std::vector<std::string>{t.name});
  }
}

// What the progress callback saw of the target's folder while a save ran.
struct SeenWhileWriting {
  fs::path folder;
  std::vector<std::string> entries;
  int calls = 0;
};
// Global because the progress callback is a plain function and gets no pointer of the test's own.
SeenWhileWriting g_seen;

// Stops at the first row of a file: reports of the colour reducer (whose
// total is its stage count) go on, so the GIF writer's own stop is reached.
int StopAtFirstRow(unsigned, int total) {
  if (total != kSide) return 1;
  // Only the first row report takes the listing, so a later one can't overwrite what was seen
  // while the file was being written.
  if (g_seen.calls++ == 0) g_seen.entries = FolderEntries(g_seen.folder);
  return 0;
}

// Where the file system has unnamed files (O_TMPFILE) the file being written
// is not in the folder at all; elsewhere it is a hidden one beside the target
// with the target's extension.
TEST_F(ImageObjectSaveTest, AStoppedSaveLeavesTheOldFileAndNoTemporaryFile) {
  for (const bool named : {false, true}) {
    platform::SetReplacementFilesNamedForTesting(named);
    for (const WrittenType& t : kWrittenTypes) {
      SCOPED_TRACE(std::string(t.name) + (named ? " named" : " unnamed"));
      testpaths::ScratchDir dir;
      const std::string target = dir.file(t.name);
      WriteBytes(target, kOriginal);
      CImageObject image;
      imagetest::Fill(image, kSide, kSide, imagetest::Gradient);

      // Setting calls back to 0 matters: with a count left from the last type, StopAtFirstRow
      // would take no listing.
      g_seen = {dir.path(), {}, 0};
      SetImageProgressCallback(StopAtFirstRow);
      const ImageError code = image.SaveFile(target, t.type, noKey_, noId_);
      SetImageProgressCallback(nullptr);
      EXPECT_EQ(code, kErrCancelled);
      EXPECT_EQ(ReadBytes(target), kOriginal);
      EXPECT_EQ(FolderEntries(dir.path()), std::vector<std::string>{t.name});
      if (!named) {
        // One entry, the target, where the file is unnamed; two where the file system has no
        // unnamed files and the hidden one shows.
        EXPECT_LE(g_seen.entries.size(), 2u);
        continue;
      }
      ASSERT_EQ(g_seen.entries.size(), 2u);
      // The temporary is entry 0 because its leading '.' sorts before the 'o' of the target; this
      // leans on FolderEntries giving sorted names.
      const std::string& temporary = g_seen.entries[0];
      const std::string extension = fs::path(t.name).extension().string();
      EXPECT_EQ(temporary.rfind(".old.", 0), 0u) << temporary;
      // For old.bmp this is 11 characters of ".old.XXXXXX" plus 4 of ".bmp", 15 in all, the six X
      // being the part that varies.
      EXPECT_EQ(temporary.size(), std::string(".old.XXXXXX").size() + extension.size())
          << temporary;
      EXPECT_TRUE(temporary.ends_with(extension)) << temporary;
    }
  }
  platform::SetReplacementFilesNamedForTesting(false);
}

// Another user who may write the folder moves the file written away just
// before the rename, and may put a file of theirs at its name: the save
// fails with a code of its own, writes nothing of theirs and leaves the
// target as it was.
std::string g_swapFolder;
// With nothing put back, the hidden name no longer exists when the rename comes. The folder is
// taken from g_swapFolder, as the hook's arguments carry a descriptor and a name but no path.
void MoveAway(int /*folderFd*/, const char* hiddenName) {
  fs::rename(fs::path(g_swapFolder) / hiddenName, fs::path(g_swapFolder) / "moved");
}
// The move comes first so that the new bytes go into a separate file; writing at once would
// overwrite the save's own file instead.
void SwapForTheirFile(int folderFd, const char* hiddenName) {
  MoveAway(folderFd, hiddenName);
  WriteBytes(fs::path(g_swapFolder) / hiddenName, {'t', 'h', 'e', 'i', 'r', 's'});
}

TEST_F(ImageObjectSaveTest, ANameSwappedBeforeTheRenameFailsTheSave) {
  // The first hook leaves a different file at the hidden name, the second leaves none; both must
  // end in the same code.
  for (const platform::ReplacementSwapHook hook : {&SwapForTheirFile, &MoveAway}) {
    CImageObject image;
    imagetest::Fill(image, 9, 9, imagetest::Gradient);
    const std::string target = scratch_.file("out.bmp");
    WriteBytes(target, kOriginal);
    g_swapFolder = scratch_.path().string();
    platform::SetReplacementSwapHookForTesting(hook);
    const ImageError code = image.SaveFile(target, kImageTypeBmp, noKey_, noId_);
    platform::SetReplacementSwapHookForTesting(nullptr);
    EXPECT_EQ(code, kErrFileReplaced);
    EXPECT_EQ(GetSystemError(), 0) << "the code tells it; the system's text would not";
    EXPECT_EQ(ReadBytes(target), kOriginal);
    for (const std::string& name : FolderEntries(scratch_.path())) {
      if (name.starts_with(".out.")) {
        EXPECT_EQ(ReadBytes(scratch_.file(name)),
                  (std::vector<std::uint8_t>{'t', 'h', 'e', 'i', 'r', 's'}));
        fs::remove(scratch_.file(name));
      }
    }
    fs::remove(scratch_.file("moved"));
  }
}

TEST_F(ImageObjectSaveTest, AReplacedFileKeepsItsPermissionsANewOneFollowsTheUmask) {
  CImageObject image;
  imagetest::Fill(image, 9, 9, imagetest::Gradient);
  const std::string existing = scratch_.file("shared.png");
  WriteBytes(existing, kOriginal);
  ::chmod(existing.c_str(), 0604);
  // 0604 differs from the 0644 a new file gets under a umask of 022, so finding it again shows
  // that the mode was carried over.
  ASSERT_EQ(image.SaveFile(existing, kImageTypePng, noKey_, noId_), kErrNone);
  EXPECT_NE(ReadBytes(existing), kOriginal);
  EXPECT_EQ(ModeOf(existing), 0604u);

  for (mode_t mask : {mode_t{022}, mode_t{077}}) {
    UmaskScope scope(mask);
    // The mask prints in decimal, giving new18.krn and new63.krn, so each round saves to a name
    // that doesn't exist yet.
    const std::string fresh = scratch_.file("new" + std::to_string(mask) + ".krn");
    ASSERT_EQ(image.SaveFile(fresh, kImageTypeKrn, noKey_, noId_), kErrNone);
    // 0666 without 022 leaves 0644, and without 077 it leaves 0600.
    EXPECT_EQ(ModeOf(fresh), 0666u & ~mask) << std::oct << mask;
  }
}

TEST_F(ImageObjectSaveTest, SavingThroughALinkReplacesTheFileItPointsTo) {
  CImageObject image;
  imagetest::Fill(image, 9, 9, imagetest::Gradient);
  fs::create_directory(scratch_.path() / "real");
  const fs::path real = scratch_.path() / "real" / "photo.bmp";
  WriteBytes(real, kOriginal);
  const fs::path link = scratch_.path() / "link.bmp";
  fs::create_symlink(real, link);

  ASSERT_EQ(image.SaveFile(link.string(), kImageTypeBmp, noKey_, noId_), kErrNone);
  // Renaming over the link's own path would turn it into a regular file and leave photo.bmp old;
  // this check and the load below rule out both.
  EXPECT_TRUE(fs::is_symlink(link));
  CImageObject back;
  ASSERT_EQ(back.LoadFile(real.string(), noKey_, noId_), kErrNone);
  EXPECT_EQ(back.GetSize(), (ImageSize{9, 9}));
  EXPECT_EQ(FolderEntries(scratch_.path() / "real"), std::vector<std::string>{"photo.bmp"});
}

TEST_F(ImageObjectSaveTest, TargetsThatCannotBeReplacedAreLeftAlone) {
  CImageObject image;
  imagetest::Fill(image, 9, 9, imagetest::Gradient);
  EXPECT_EQ(image.SaveFile(scratch_.file("no/such/folder.png"), kImageTypePng, noKey_, noId_),
            kErrOpenFile);
  fs::create_directory(scratch_.path() / "folder.png");
  EXPECT_EQ(image.SaveFile(scratch_.file("folder.png"), kImageTypePng, noKey_, noId_),
            kErrOpenFile);
  EXPECT_TRUE(fs::is_directory(scratch_.path() / "folder.png"));
  EXPECT_EQ(image.SaveFile("", kImageTypePng, noKey_, noId_), kErrOpenFile);

  EXPECT_EQ(FolderEntries(scratch_.path()).size(), 1u);
}

// Runs `save` as the calling user, or, for root (who may write any file), in
// a child process that has become the unprivileged user "nobody" and owns
// `folder`. Returns the save's result.
template <typename Save>
ImageError SaveAsOrdinaryUser(const fs::path& folder, Save save) {
  if (::geteuid() != 0) return save();
  constexpr uid_t kNobody = 65534;
  // The iterator does not visit the folder itself, hence the chown after the loop. lchown changes
  // a link rather than the file it points to.
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    EXPECT_EQ(::lchown(entry.path().c_str(), kNobody, kNobody), 0);
  }
  EXPECT_EQ(::chown(folder.c_str(), kNobody, kNobody), 0);
  // Giving up root can't be undone, so a child does it. Only the files it writes and its exit
  // status come back; changes to the image stay in the child.
  const pid_t child = ::fork();
  if (child == 0) {
    // Groups first, user last: once setuid has dropped root, the other two calls would be refused.
    if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) {
      ::_exit(255);
    }
    ::_exit(save());
  }
  int status = 0;
  EXPECT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status));
  // An exit status holds 8 bits, so the code has to lie within 0 to 255.
  return static_cast<ImageError>(WEXITSTATUS(status));
}

// A rename needs write permission on the folder, not on the file it replaces, so the save has to
// look at the target's own permissions to refuse this one.
TEST_F(ImageObjectSaveTest, AReadOnlyTargetIsLeftAloneEvenWhereTheFolderIsWritable) {
  CImageObject image;
  imagetest::Fill(image, 9, 9, imagetest::Gradient);
  const fs::path folder = scratch_.path() / "mine";
  fs::create_directory(folder);
  const std::string readOnly = (folder / "locked.png").string();
  WriteBytes(readOnly, kOriginal);
  ::chmod(readOnly.c_str(), 0444);
  EXPECT_EQ(SaveAsOrdinaryUser(
                folder, [&] { return image.SaveFile(readOnly, kImageTypePng, noKey_, noId_); }),
            kErrOpenFile);
  EXPECT_EQ(ReadBytes(readOnly), kOriginal);
  EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"locked.png"});
}

TEST_F(ImageObjectSaveTest, TypesWithoutAWriterWriteNothing) {
  CImageObject image;
  const std::string existing = scratch_.file("picture.wmf");
  WriteBytes(existing, kOriginal);
  // The image is still empty here, so even a type with a writer is refused.
  EXPECT_EQ(image.SaveFile(existing, kImageTypeBmp, noKey_, noId_), kErrParameter) << "no image";

  imagetest::Fill(image, 4, 4, imagetest::Gradient);
  for (ImageTypeCode type : {kImageTypeMetafile, kImageTypeUnknown, static_cast<ImageTypeCode>(3),
                             static_cast<ImageTypeCode>(99)}) {
    EXPECT_EQ(image.SaveFile(existing, type, noKey_, noId_), kErrParameter) << type;
    EXPECT_EQ(image.SaveFile(scratch_.file("fresh.xxx"), type, noKey_, noId_), kErrParameter);
  }
  EXPECT_EQ(ReadBytes(existing), kOriginal);
  EXPECT_EQ(FolderEntries(scratch_.path()), std::vector<std::string>{"picture.wmf"});
}

TEST_F(ImageObjectSaveTest, LongFileNamesStillGetATemporaryFile) {
  CImageObject image;
  imagetest::Fill(image, 4, 4, imagetest::Gradient);
  // 251 + 4 makes 255 bytes, the usual limit of a file name on Linux. The hidden form adds a dot
  // in front, and a dot and six characters before the extension, 263 in all, so the stem has to be
  // cut for it.
  const std::string name = std::string(251, 'n') + ".png";
  ASSERT_EQ(image.SaveFile(scratch_.file(name), kImageTypePng, noKey_, noId_), kErrNone);
  EXPECT_EQ(FolderEntries(scratch_.path()), std::vector<std::string>{name});
}

}  // namespace
