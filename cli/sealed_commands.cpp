// krn's work on sealed files. Sealing reads a file's bytes as they are, so
// every file can be sealed, pictures of types the tool cannot decode
// included; restoring writes the bytes back under the name they were sealed
// with. Outputs are written through the descriptor of a new private file that
// takes its name only once it is whole, so a failed or interrupted file
// leaves nothing, and no clear byte of a damaged file stays on disk.
#include "cli/sealed_commands.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <set>
#include <utility>

#include <QGuiApplication>

#include "app/core/files/path_helpers.h"
#include "app/core/image/image_object.h"
#include "app/core/image/save_target.h"
#include "app/core/image/sealed_image_io.h"
#include "app/core/image/unreadable_file.h"
#include "app/core/password_manager.h"
#include "app/core/settings/settings_store.h"
#include "cli/console.h"
#include "cli/interrupt.h"
#include "cli/json_text.h"
#include "cli/terminal_prompts.h"
#include "cli/tool_support.h"
#include "imagelib/core/codec_file.h"
#include "imagelib/core/library_state.h"
#include "platform/desktop/memory_file.h"
#include "platform/desktop/owner_name.h"
#include "platform/desktop/replacement_file.h"
#include "protect/sealed/sealed_key_ring.h"
#include "protect/sealed/sealed_stream.h"
#include "protect/secure_wipe.h"

namespace cli {
namespace {

// An open file descriptor, closed when it goes.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  [[nodiscard]] int get() const { return fd_; }
  [[nodiscard]] bool IsOpen() const { return fd_ >= 0; }

 private:
  int fd_;
};

std::string SystemText(int error) { return std::strerror(error); }

// The last part of a path.
std::string BaseName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}
// The folder part of a path ("." for none).
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}
// ".jpg" of "photo.jpg"; empty for "README" and ".profile".
std::string DotExtension(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot);
}
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// A source for reading: a regular file, or why not.
Descriptor OpenSource(const std::string& path, std::string& error) {
  Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (!fd.IsOpen()) {
    error = SystemText(errno);
    return fd;
  }
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
    error = S_ISDIR(info.st_mode) ? "a folder, not a file" : "not a regular file";
    return Descriptor();
  }
  return fd;
}

// Writes into an open descriptor.
class DescriptorSink : public sealed::OpenedSink {
 public:
  void SetDescriptor(int fd) { fd_ = fd; }
  sealed::Status Begin(const sealed::Metadata&, std::uint64_t) override {
    return sealed::Status::Ok;
  }
  sealed::Status Write(const std::uint8_t* data, std::size_t size) override {
    while (size > 0) {
      const ssize_t n = ::write(fd_, data, size);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        error = errno;
        return sealed::Status::WriteFailed;
      }
      data += n;
      size -= static_cast<std::size_t>(n);
    }
    return sealed::Status::Ok;
  }
  int error = 0;

 private:
  int fd_ = -1;
};

// What happened to one file, for the lines and the summary.
// Exists: a target that is there, with nobody to ask about it.
enum class Outcome { Converted, Skipped, Exists, Failed, Stopped };

struct Counts {
  int converted = 0;
  int skipped = 0;
  int exists = 0;
  int failed = 0;
  int notDone = 0;
};

class Report {
 public:
  Report(const ToolOptions& options, int total) : options_(options), total_(total) {}

  void Progress(const std::string& file) {
    if (!options_.quiet && !options_.json) Console::Get().Progress(done_, total_, file);
  }
  void Done(const std::string& source, const std::string& target, Outcome outcome,
            std::string message = {}) {
    ++done_;
    const char* status = "converted";
    switch (outcome) {
      case Outcome::Converted:
        ++counts_.converted;
        if (options_.verbose && !options_.json)
          std::cout << Printable(source) << " -> " << Printable(target) << '\n';
        break;
      case Outcome::Skipped:
        ++counts_.skipped;
        status = "skipped";
        break;
      case Outcome::Exists:
        // Told already by the prompts, which could ask nobody.
        ++counts_.exists;
        status = "exists";
        if (message.empty()) message = target + ": already exists";
        break;
      case Outcome::Failed:
        ++counts_.failed;
        status = "failed";
        if (!message.empty()) Console::Get().Message(message);
        break;
      case Outcome::Stopped:
        ++counts_.notDone;
        status = "stopped";
        break;
    }
    if (options_.json) {
      std::cout << "{\"source\":" << JsonString(source) << ",\"target\":" << JsonString(target)
                << ",\"status\":\"" << status << "\",\"message\":" << JsonString(OneLine(message))
                << "}\n";
      std::cout.flush();
    }
  }
  [[nodiscard]] int Finish() const {
    Console& console = Console::Get();
    console.ClearProgress();
    if (Interrupted()) console.Message("interrupted");
    if (!options_.quiet) {
      const int total =
          counts_.converted + counts_.skipped + counts_.exists + counts_.failed + counts_.notDone;
      std::string text = std::to_string(total) + (total == 1 ? " file: " : " files: ") +
                         std::to_string(counts_.converted) + " converted";
      if (counts_.skipped > 0) text += ", " + std::to_string(counts_.skipped) + " skipped";
      if (counts_.exists > 0) text += ", " + std::to_string(counts_.exists) + " exists";
      if (counts_.failed > 0) text += ", " + std::to_string(counts_.failed) + " failed";
      if (counts_.notDone > 0) text += ", " + std::to_string(counts_.notDone) + " not converted";
      console.Message(text);
    }
    if (Interrupted()) return kExitInterrupted;
    return counts_.exists > 0 || counts_.failed > 0 || counts_.notDone > 0 ? kExitFailed : kExitOk;
  }

 private:
  const ToolOptions& options_;
  int total_;
  int done_ = 0;
  Counts counts_;
};

// The output folder of a run, open, and the names given in it so far: a name
// that two sources of one run would take gets a number in the second. The
// folder is walked to as any save's folder is: another user's link on the
// way, in a shared folder, is not followed.
class OutputFolder {
 public:
  OutputFolder(std::string path, OverwritePolicy policy)
      : path_(std::move(path)), prompts_(policy) {
    if (path_.size() > 1 && path_.back() == '/') path_.pop_back();
    ClearSystemError();
    const ImageError walked = OpenSaveFolder(path_, place_);
    fd_ = walked == kErrNone ? place_.folderFd() : -1;
    if (walked == kErrUnsafeLink) {
      problem_ = OneLine(ImageErrorText(walked));
    } else if (walked != kErrNone) {
      problem_ = SystemText(GetSystemError());
    }
  }
  OutputFolder(const OutputFolder&) = delete;
  OutputFolder& operator=(const OutputFolder&) = delete;

  [[nodiscard]] bool IsOpen() const { return fd_ >= 0; }
  // Why the folder is not open.
  [[nodiscard]] const std::string& Problem() const { return problem_; }
  [[nodiscard]] int fd() const { return fd_; }

  [[nodiscard]] std::string PathOf(const std::string& name) const { return path_ + "/" + name; }

  // Unasked: a target that is there, with nobody to ask about it (told
  // already), which fails the file.
  enum class Choice { Write, Skip, Unasked, Stop };
  // The name to write `wanted` under: a number put before the extension when
  // this run wrote that name already, then the overwrite rules for a file
  // that is there.
  Choice Choose(std::string& name) {
    std::string candidate = name;
    for (int n = 2; taken_.count(candidate) != 0; ++n) {
      const std::string extension = DotExtension(name);
      candidate =
          name.substr(0, name.size() - extension.size()) + "-" + std::to_string(n) + extension;
    }
    name = candidate;
    struct stat info {};
    if (::fstatat(fd_, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
      std::string newName;
      switch (prompts_.AskOverwrite(PathOf(name), newName)) {
        case OverwriteAnswer::Overwrite:
        case OverwriteAnswer::OverwriteAll: break;
        case OverwriteAnswer::SkipThisFile:
          return prompts_.SkippedUnasked(PathOf(name)) ? Choice::Unasked : Choice::Skip;
        case OverwriteAnswer::SkipAll: return Choice::Skip;
        case OverwriteAnswer::Abort: return Choice::Stop;
        case OverwriteAnswer::UseNewName: {
          // Only a name in this folder.
          const std::string chosen = BaseName(newName);
          if (PathOf(chosen) != newName || !sealed::IsStorableName(chosen)) return Choice::Skip;
          name = chosen;
          break;
        }
      }
    }
    taken_.insert(name);
    return Choice::Write;
  }

  // A new private file for `name`, put in place by Place.
  [[nodiscard]] std::unique_ptr<platform::ReplacementFile> Create(const std::string& name) const {
    return std::make_unique<platform::ReplacementFile>(fd_, path_, "." + name + ".XXXXXX", 0);
  }

 private:
  std::string path_;
  TerminalPrompts prompts_;
  SaveTargetPlace place_;
  int fd_ = -1;
  std::string problem_;
  std::set<std::string> taken_;
};

// What becomes of a file whose target is not written.
Outcome NotWritten(OutputFolder::Choice choice) {
  switch (choice) {
    case OutputFolder::Choice::Skip: return Outcome::Skipped;
    case OutputFolder::Choice::Unasked: return Outcome::Exists;
    case OutputFolder::Choice::Write:
    case OutputFolder::Choice::Stop: break;
  }
  return Outcome::Stopped;
}

// The media type a sealed file records for `path`.
std::string MediaTypeOf(const std::string& path) {
  const ImageTypeInfo* info = FindImageType(ImageTypeOfFile(path));
  return info != nullptr && !info->mimeType.empty() ? std::string(info->mimeType)
                                                    : "application/octet-stream";
}

sealed::Options RunOptions() {
  sealed::Options options;
  options.goOn = [](std::uint64_t, std::uint64_t) { return !Interrupted(); };
  return options;
}

std::string SealedText(sealed::Status status, int systemError) {
  std::string text = sealed::StatusText(status);
  if (systemError != 0) text += " (" + SystemText(systemError) + ")";
  return text;
}

// Seals `bytes` into `folder` as `name`.
Outcome SealBytesTo(const sealed::MasterKey& key, const sealed::Metadata& metadata,
                    const sealed::Source& bytes, OutputFolder& folder, std::string name,
                    const std::string& source, std::string& target, std::string& message) {
  const OutputFolder::Choice choice = folder.Choose(name);
  target = folder.PathOf(name);
  if (choice != OutputFolder::Choice::Write) return NotWritten(choice);
  const auto out = folder.Create(name);
  if (!out->IsOpen()) {
    message = target + ": cannot be written (" + SystemText(errno) + ")";
    return Outcome::Failed;
  }
  DescriptorSink sink;
  sink.SetDescriptor(out->fd());
  const sealed::Status status = sealed::Seal(key, metadata, bytes, sink, RunOptions());
  if (status == sealed::Status::Cancelled) return Outcome::Stopped;
  if (status != sealed::Status::Ok) {
    message = (status == sealed::Status::WriteFailed ? target : source) + ": " +
              SealedText(status, sink.error);
    return Outcome::Failed;
  }
  if (::fsync(out->fd()) != 0 || !out->Place(name)) {
    message = target + ": cannot be written (" + SystemText(errno) + ")";
    return Outcome::Failed;
  }
  return Outcome::Converted;
}

// Copies the file open at `fd` into `folder` as `name`, private to its owner.
Outcome CopyTo(int fd, OutputFolder& folder, std::string name, const std::string& source,
               std::string& target, std::string& message) {
  const OutputFolder::Choice choice = folder.Choose(name);
  target = folder.PathOf(name);
  if (choice != OutputFolder::Choice::Write) return NotWritten(choice);
  const auto out = folder.Create(name);
  if (!out->IsOpen()) {
    message = target + ": cannot be written (" + SystemText(errno) + ")";
    return Outcome::Failed;
  }
  DescriptorSink sink;
  sink.SetDescriptor(out->fd());
  std::vector<std::uint8_t> buffer(std::size_t{1} << 20);
  for (off_t at = 0;;) {
    const ssize_t n = ::pread(fd, buffer.data(), buffer.size(), at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      message = source + ": " + SystemText(errno);
      return Outcome::Failed;
    }
    if (n == 0) break;
    if (sink.Write(buffer.data(), static_cast<std::size_t>(n)) != sealed::Status::Ok) {
      message = target + ": cannot be written (" + SystemText(sink.error) + ")";
      return Outcome::Failed;
    }
    at += n;
  }
  if (::fsync(out->fd()) != 0 || !out->Place(name)) {
    message = target + ": cannot be written (" + SystemText(errno) + ")";
    return Outcome::Failed;
  }
  return Outcome::Converted;
}

// The name a sealed file keeps for `source`: its own, or for standard input
// (kept in a temporary file whose name is no one's) "stdin" with the
// extension of the type its content shows, if any.
std::string SealedNameOf(const std::string& source) {
  if (ShownName(source) != "-") return BaseName(source);
  const ImageTypeCode type = ImageTypeFromFileContent(source);
  const std::string extension = type != 0 ? ExtensionFromImageType(type) : std::string("xxx");
  return extension == "xxx" ? std::string("stdin") : "stdin." + extension;
}

// Seals the file `source` into `folder` as "<name>.krs".
Outcome SealOne(const sealed::MasterKey& key, const std::string& source, OutputFolder& folder,
                std::string& target, std::string& message) {
  const std::string shown = ShownName(source);
  std::string error;
  const Descriptor in = OpenSource(source, error);
  if (!in.IsOpen()) {
    message = shown + ": " + error;
    return Outcome::Failed;
  }
  const sealed::Metadata metadata{SealedNameOf(source), MediaTypeOf(source),
                                  theSettings.GetAuthor()};
  const std::string name = metadata.name + "." + std::string(kSealedExtension);
  if (!sealed::IsStorableName(name)) {
    message = shown + ": the name is too long for a sealed file";
    return Outcome::Failed;
  }
  const sealed::FileSource bytes(in.get());
  return SealBytesTo(key, metadata, bytes, folder, name, shown, target, message);
}

// The sink of a restore into a folder: the target is made once the sealed
// name is known.
class RestoreSink final : public sealed::OpenedSink {
 public:
  RestoreSink(OutputFolder& folder, std::optional<ImageTypeCode> format)
      : folder_(folder), format_(format) {}

  sealed::Status Begin(const sealed::Metadata& metadata, std::uint64_t) override {
    metadata_ = metadata;
    if (format_) {
      // The bytes are decoded from memory and written as the type asked for.
      if (!memory_.Create("korrin-sealed")) {
        error_ = errno;
        return sealed::Status::NoMemory;
      }
      fd_ = memory_.fd();
      return sealed::Status::Ok;
    }
    name_ = metadata.name;
    choice_ = folder_.Choose(name_);
    if (choice_ != OutputFolder::Choice::Write) return sealed::Status::Cancelled;
    out_ = folder_.Create(name_);
    if (!out_->IsOpen()) {
      error_ = errno;
      return sealed::Status::WriteFailed;
    }
    fd_ = out_->fd();
    return sealed::Status::Ok;
  }
  sealed::Status Write(const std::uint8_t* data, std::size_t size) override {
    while (size > 0) {
      const ssize_t n = ::write(fd_, data, size);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        error_ = errno;
        return format_ ? sealed::Status::NoMemory : sealed::Status::WriteFailed;
      }
      data += n;
      size -= static_cast<std::size_t>(n);
    }
    return sealed::Status::Ok;
  }

  // The restored bytes put in place.
  bool Place() {
    if (::fsync(fd_) != 0 || !out_->Place(name_)) {
      error_ = errno;
      return false;
    }
    return true;
  }

  [[nodiscard]] const sealed::Metadata& metadata() const { return metadata_; }
  [[nodiscard]] OutputFolder::Choice choice() const { return choice_; }
  [[nodiscard]] const std::string& name() const { return name_; }
  [[nodiscard]] int error() const { return error_; }
  [[nodiscard]] platform::MemoryFile& memory() { return memory_; }

 private:
  OutputFolder& folder_;
  std::optional<ImageTypeCode> format_;
  sealed::Metadata metadata_;
  std::string name_;
  OutputFolder::Choice choice_ = OutputFolder::Choice::Write;
  std::unique_ptr<platform::ReplacementFile> out_;
  platform::MemoryFile memory_;
  int fd_ = -1;
  int error_ = 0;
};

// "photo.png" for "photo.jpg" restored as PNG.
std::string ConvertedName(const std::string& sealedName, ImageTypeCode format) {
  const std::string title =
      sealedName.substr(0, sealedName.size() - DotExtension(sealedName).size());
  return title + "." + ExtensionFromImageType(format);
}

// The restored picture in `memory` decoded and written as `format` under
// `name`, private to its owner (a KRN file under `key`).
Outcome WriteConverted(platform::MemoryFile& memory, const sealed::Metadata& metadata,
                       ImageTypeCode format, const PasswordKey& key, const ToolOptions& options,
                       OutputFolder& folder, std::string name, const std::string& source,
                       std::string& target, std::string& message) {
  if (!memory.Finish()) {
    message = source + ": " + SystemText(errno);
    return Outcome::Failed;
  }
  const ImageTypeCode type = ImageTypeOfSealedContent(metadata, memory.path());
  if (!IsReadableImageType(type)) {
    message = source + ": holds " + metadata.name +
              ", not a picture of a type that can be read; restore it without --format";
    return Outcome::Failed;
  }
  CImageObject image;
  image.SetSaveOptions(SaveOptionsFor(options));
  KrnFileId id;
  const ImageError loaded = image.LoadFileAs(memory.path(), type, PasswordKey(), id);
  if (loaded != kErrNone) {
    message = source + ": " + ErrorText(loaded, GetSystemError());
    return Outcome::Failed;
  }
  const OutputFolder::Choice choice = folder.Choose(name);
  target = folder.PathOf(name);
  if (choice != OutputFolder::Choice::Write) return NotWritten(choice);
  const auto out = folder.Create(name);
  if (!out->IsOpen()) {
    message = target + ": cannot be written (" + SystemText(errno) + ")";
    return Outcome::Failed;
  }
  // The writers open the file by its path; the descriptor is what they get.
  const std::string writePath = folder.PathOf("." + name + ".writing");
  ImageError saved;
  {
    const CodecWriteDescriptor bound(writePath.c_str(), out->fd());
    KrnFileId newId;
    if (format == kImageTypeKrn && !newId.Generate(folder.PathOf(name), platform::OwnerName())) {
      message = target + ": " + ErrorText(kErrInternal, 0);
      return Outcome::Failed;
    }
    saved = image.WriteFile(writePath, format, key, newId);
  }
  if (saved != kErrNone) {
    message = target + ": " + ErrorText(saved, GetSystemError());
    return Outcome::Failed;
  }
  if (::fsync(out->fd()) != 0 || !out->Place(name)) {
    message = target + ": cannot be written (" + SystemText(errno) + ")";
    return Outcome::Failed;
  }
  return Outcome::Converted;
}

// Tells which keys a run's one password gives, deriving once per salt and
// cost it meets.
class RunKeys {
 public:
  // `known`: the password manager's keys, tried first; may be null.
  RunKeys(std::string_view password, const sealed::KeyRing* known)
      : password_(password), known_(known) {}
  sealed::Status KeyFor(const sealed::Header& header, const sealed::MasterKey*& key) {
    if (known_ != nullptr && (key = known_->Find(header)) != nullptr) return sealed::Status::Ok;
    for (const auto& [salt, cost] : refused_) {
      if (salt == header.salt && cost == header.cost) return sealed::Status::WrongPassword;
    }
    const sealed::Status status = ring_.KeyFor(header, password_, key);
    if (status == sealed::Status::WrongPassword) refused_.emplace_back(header.salt, header.cost);
    return status;
  }

 private:
  std::string_view password_;
  const sealed::KeyRing* known_;
  sealed::KeyRing ring_;
  std::vector<std::pair<sealed::Salt, sealed::Cost>> refused_;
};

Outcome RestoreOne(RunKeys& keys, const std::string& source, OutputFolder& folder,
                   std::optional<ImageTypeCode> format, const ToolOptions& options,
                   std::string& target, std::string& message) {
  const std::string shown = ShownName(source);
  std::string error;
  const Descriptor in = OpenSource(source, error);
  if (!in.IsOpen()) {
    message = shown + ": " + error;
    return Outcome::Failed;
  }
  const sealed::FileSource bytes(in.get());
  sealed::Header header;
  sealed::Status status = sealed::ReadHeader(bytes, header);
  const sealed::MasterKey* key = nullptr;
  if (status == sealed::Status::NotSealed) {
    // Named as sealed: empty, cut inside the magic, or something else.
    message = shown + ": " + UnreadableFileText(source);
    return Outcome::Failed;
  }
  if (status == sealed::Status::Ok) status = keys.KeyFor(header, key);
  RestoreSink sink(folder, format);
  if (status == sealed::Status::Ok) status = sealed::Open(header, *key, bytes, sink, RunOptions());
  if (!sink.name().empty()) target = folder.PathOf(sink.name());
  if (status == sealed::Status::Cancelled) {
    return Interrupted() ? Outcome::Stopped : NotWritten(sink.choice());
  }
  if (status != sealed::Status::Ok) {
    message = (status == sealed::Status::WriteFailed ? target : shown) + ": " +
              SealedText(status, sink.error());
    return Outcome::Failed;
  }
  if (format) {
    return WriteConverted(sink.memory(), sink.metadata(), *format, PasswordKey(), options, folder,
                          ConvertedName(sink.metadata().name, *format), shown, target, message);
  }
  if (!sink.Place()) {
    message = target + ": cannot be written (" + SystemText(sink.error()) + ")";
    return Outcome::Failed;
  }
  return Outcome::Converted;
}

std::string Hex(const std::uint8_t* data, std::size_t size) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  for (std::size_t i = 0; i < size; ++i) {
    text.push_back(kDigits[data[i] >> 4]);
    text.push_back(kDigits[data[i] & 15]);
  }
  return text;
}

}  // namespace

int SealSources(const ToolOptions& options, const std::vector<std::string>& sources,
                PasswordManager& manager) {
  Console& console = Console::Get();
  OutputFolder folder(options.output, options.overwrite);
  if (!folder.IsOpen()) {
    console.Message(options.output + ": " + folder.Problem());
    return kExitUsage;
  }
  std::string error;
  std::optional<std::string> password =
      ReadPassword(options, "Password for the new sealed files: ", true, true, error);
  if (!password || password->empty()) {
    console.Message(!error.empty() ? error : "You must enter a password for these files");
    if (password) protect::SecureWipe(*password);
    return Interrupted() ? kExitInterrupted : kExitUsage;
  }
  // One derivation for the whole run; the text goes as soon as it is done.
  sealed::MasterKey key;
  const sealed::Status derived = sealed::MasterKey::DeriveNew(*password, sealed::kDefaultCost, key);
  protect::SecureWipe(*password);
  if (derived != sealed::Status::Ok) {
    console.Message(std::string("cannot derive the key: ") + sealed::StatusText(derived));
    return kExitFailed;
  }
  if (options.addToManager && manager.IsLoggedIn()) {
    std::string why;
    if (manager.AddSealedKey(key, &why) == AddPasswordResult::NotStored) {
      console.Message("the password manager could not keep the key of these files: " + why);
    }
  }
  Report report(options, static_cast<int>(sources.size()));
  for (const std::string& source : sources) {
    if (Interrupted()) {
      report.Done(source, {}, Outcome::Stopped);
      continue;
    }
    report.Progress(ShownName(source));
    std::string target, message;
    const Outcome outcome = SealOne(key, source, folder, target, message);
    report.Done(ShownName(source), target, outcome, message);
  }
  return report.Finish();
}

int RestoreSealedSources(const ToolOptions& options, const std::vector<std::string>& sources,
                         const std::string& folderPath, std::string_view password,
                         const PasswordManager& manager, std::optional<ImageTypeCode> format) {
  OutputFolder folder(folderPath, options.overwrite);
  if (!folder.IsOpen()) {
    Console::Get().Message(folderPath + ": " + folder.Problem());
    return kExitUsage;
  }
  std::unique_ptr<QGuiApplication> graphics;
  if (format && QGuiApplication::instance() == nullptr) {
    // A sealed metafile is drawn to be read.
    static int argc = 1;
    static char name[] = "krn";
    static char* argv[] = {name, nullptr};
    graphics = std::make_unique<QGuiApplication>(argc, argv);
  }
  RunKeys keys(password, manager.IsLoggedIn() ? &manager.SealedKeys() : nullptr);
  Report report(options, static_cast<int>(sources.size()));
  for (const std::string& source : sources) {
    if (Interrupted()) {
      report.Done(source, {}, Outcome::Stopped);
      continue;
    }
    report.Progress(ShownName(source));
    std::string target, message;
    const Outcome outcome = RestoreOne(keys, source, folder, format, options, target, message);
    report.Done(ShownName(source), target, outcome, message);
  }
  return report.Finish();
}

bool IsSealedSource(const std::string& path) {
  if (IsSealedFile(path)) return true;
  return ImageTypeFromExtension(GetExtension(path)) == kImageTypeSealed &&
         !IsReadableImageType(ImageTypeFromFileContent(path));
}

bool PrintSealedInfo(const std::string& path, bool json) {
  std::string error;
  const Descriptor fd = OpenSource(path, error);
  sealed::Header header;
  sealed::Status status = sealed::Status::ReadFailed;
  if (fd.IsOpen()) {
    const sealed::FileSource source(fd.get());
    status = sealed::ReadHeader(source, header);
    if (status == sealed::Status::Ok && header.FileBytes() != source.Size()) {
      status = sealed::Status::Damaged;
    }
    if (error.empty() && status != sealed::Status::Ok) error = sealed::StatusText(status);
  }
  const bool ok = status == sealed::Status::Ok;
  if (json) {
    std::cout << "{\"file\":" << JsonString(ShownName(path)) << ",\"format\":\"sealed\"";
    if (ok) {
      std::cout << ",\"version\":" << int{sealed::kVersion} << ",\"kdf\":\"argon2id\""
                << ",\"ops\":" << header.cost.ops << ",\"memoryKiB\":" << header.cost.memoryKiB
                << ",\"salt\":\"" << Hex(header.salt.data(), header.salt.size()) << "\""
                << ",\"cipher\":\"xchacha20-poly1305\",\"chunkBytes\":" << header.ChunkBytes()
                << ",\"chunks\":" << header.ChunkCount()
                << ",\"payloadBytes\":" << header.payloadBytes;
    }
    std::cout << ",\"message\":" << JsonString(ok ? "" : error) << "}\n";
  } else if (ok) {
    std::cout << Printable(ShownName(path)) << '\n'
              << "  format:          Korrin sealed file, version " << int{sealed::kVersion} << '\n'
              << "  key derivation:  Argon2id, " << header.cost.ops << " passes over "
              << header.cost.memoryKiB / 1024 << " MiB"
              << (header.cost.memoryKiB % 1024 != 0
                      ? " " + std::to_string(header.cost.memoryKiB % 1024) + " KiB"
                      : std::string())
              << '\n'
              << "  salt:            " << Hex(header.salt.data(), header.salt.size()) << '\n'
              << "  cipher:          XChaCha20-Poly1305, " << header.ChunkCount() << " chunk"
              << (header.ChunkCount() == 1 ? "" : "s") << " of " << header.ChunkBytes() / 1024
              << " KiB\n"
              << "  sealed bytes:    " << header.payloadBytes
              << " (the file, its name, type and author)\n";
  }
  if (!ok) Console::Get().Message(ShownName(path) + ": " + error);
  return ok;
}

int ConvertSealed(const ToolOptions& options, const std::string& in, const std::string& out) {
  Console& console = Console::Get();
  console.SetQuiet(options.quiet);
  const bool toSealed = Lower(DotExtension(BaseName(out))) == "." + std::string(kSealedExtension);
  const ImageTypeCode outType = ImageTypeFromExtension(DotExtension(BaseName(out)));
  if (!toSealed) {
    const int status = CheckTargetType(options, outType, IsWritableImageType(outType),
                                       out + ": not a type that can be written (by its extension)");
    if (status != kGoOn) return status;
  }
  if (in == "-") {
    console.Message("-: a sealed file is read from a file, not from standard input");
    return kExitUsage;
  }
  std::string error;
  const Descriptor source = OpenSource(in, error);
  if (!source.IsOpen()) {
    console.Message(in + ": " + error);
    return kExitFailed;
  }
  const std::string name = BaseName(out);
  if (!sealed::IsStorableName(name)) {
    console.Message(out + ": not a file name");
    return kExitUsage;
  }
  OutputFolder folder(FolderOf(out), options.overwrite);
  if (!folder.IsOpen()) {
    console.Message(FolderOf(out) + ": " + folder.Problem());
    return kExitFailed;
  }
  LoadSettings(options);

  // A sealed IN is opened into memory first.
  const bool fromSealed = IsSealedFile(in);
  RestoreSink restored(folder, kImageTypePng);
  if (fromSealed) {
    std::optional<std::string> password =
        ReadPassword(options, "Password of " + in + ": ", false, true, error);
    if (!password) {
      console.Message(!error.empty() ? error : in + ": a sealed file needs its password");
      return Interrupted() ? kExitInterrupted : kExitUsage;
    }
    const sealed::FileSource bytes(source.get());
    const sealed::Status status =
        sealed::OpenWithPassword(*password, bytes, restored, RunOptions());
    protect::SecureWipe(*password);
    if (status == sealed::Status::Cancelled) return kExitInterrupted;
    if (status != sealed::Status::Ok) {
      console.Message(in + ": " + SealedText(status, restored.error()));
      return kExitFailed;
    }
    if (!restored.memory().Finish()) {
      console.Message(in + ": " + SystemText(errno));
      return kExitFailed;
    }
  }
  // A KRN IN going into a sealed file is read with its password first.
  const bool fromKrn = toSealed && !fromSealed && ImageTypeOfFile(in) == kImageTypeKrn;
  CImageObject krnImage;
  if (fromKrn) {
    PasswordKey inKey;
    const int status = ReadKey(options, "Password of " + in + ": ", false, true,
                               in + ": a KRN file needs its password", inKey);
    if (status != kGoOn) return status;
    KrnFileId id;
    const ImageError loaded = krnImage.LoadFileAs(in, kImageTypeKrn, inKey, id);
    if (loaded != kErrNone) {
      console.Message(in + ": " + ErrorText(loaded, GetSystemError()));
      return kExitFailed;
    }
  }
  std::string target = folder.PathOf(name);
  std::string message;
  Outcome outcome = Outcome::Failed;
  if (toSealed) {
    std::optional<std::string> password =
        ReadPassword(options, "Password for " + out + ": ", true, true, error);
    if (!password || password->empty()) {
      console.Message(!error.empty() ? error : out + ": a sealed file needs a password");
      if (password) protect::SecureWipe(*password);
      return Interrupted() ? kExitInterrupted : kExitUsage;
    }
    sealed::MasterKey key;
    const sealed::Status derived =
        sealed::MasterKey::DeriveNew(*password, sealed::kDefaultCost, key);
    protect::SecureWipe(*password);
    if (derived != sealed::Status::Ok) {
      console.Message(std::string("cannot derive the key: ") + sealed::StatusText(derived));
      return kExitFailed;
    }
    sealed::Metadata metadata =
        fromSealed ? restored.metadata()
                   : sealed::Metadata{BaseName(in), MediaTypeOf(in), theSettings.GetAuthor()};
    // A KRN file has no original bytes to keep: its pixels are sealed as a
    // lossless PNG, made in memory.
    platform::MemoryFile png;
    if (fromKrn) {
      if (!png.Create("korrin-png")) {
        console.Message(in + ": " + SystemText(errno));
        return kExitFailed;
      }
      ImageError written;
      {
        // The binding keeps the name's characters, so the name must outlive it.
        const std::string pngPath = png.path();
        const CodecWriteDescriptor bound(pngPath.c_str(), png.fd());
        written = krnImage.WriteFile(pngPath, kImageTypePng, PasswordKey(), KrnFileId());
      }
      if (written != kErrNone || !png.Finish()) {
        console.Message(in + ": " +
                        ErrorText(written != kErrNone ? written : kErrWriteFile, GetSystemError()));
        return kExitFailed;
      }
      metadata.name = ConvertedName(metadata.name, kImageTypePng);
      metadata.type = "image/png";
    }
    const sealed::FileSource bytes(fromSealed ? restored.memory().fd()
                                   : fromKrn  ? png.fd()
                                              : source.get());
    outcome = SealBytesTo(key, metadata, bytes, folder, name, in, target, message);
  } else if (fromSealed &&
             ImageTypeOfSealedContent(restored.metadata(), restored.memory().path()) == outType) {
    // Into its own type: the bytes as they were sealed, not decoded again.
    outcome = CopyTo(restored.memory().fd(), folder, name, in, target, message);
  } else if (fromSealed) {
    const std::unique_ptr<QGuiApplication> graphics = GraphicsFor({restored.memory().path()});
    PasswordKey outKey;
    if (outType == kImageTypeKrn) {
      const int status = ReadKey(options, "Password for " + out + ": ", true, true,
                                 out + ": a KRN file needs a password", outKey);
      if (status != kGoOn) return status;
    }
    outcome = WriteConverted(restored.memory(), restored.metadata(), outType, outKey, options,
                             folder, name, in, target, message);
  }
  switch (outcome) {
    case Outcome::Converted:
      if (options.verbose) console.Raw(Printable(in) + " -> " + Printable(target) + "\n");
      return kExitOk;
    case Outcome::Skipped: return kExitOk;
    case Outcome::Stopped: return Interrupted() ? kExitInterrupted : kExitFailed;
    case Outcome::Exists: return kExitFailed;
    case Outcome::Failed:
      if (!message.empty()) console.Message(message);
      return kExitFailed;
  }
  return kExitFailed;
}

}  // namespace cli
