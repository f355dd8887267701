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
#include <map>
#include <memory>
#include <set>
#include <utility>

#include "app/core/files/path_helpers.h"
#include "app/core/image/image_object.h"
#include "app/core/image/save_target.h"
#include "app/core/image/sealed_image_io.h"
#include "app/core/image/temporary_save_file.h"
#include "app/core/image/unreadable_file.h"
#include "app/core/password_manager.h"
#include "app/core/settings/settings_store.h"
#include "app/core/translated_text.h"
#include "cli/console.h"
#include "cli/graphics_module.h"
#include "cli/interrupt.h"
#include "cli/json_text.h"
#include "cli/terminal_prompts.h"
#include "cli/tool_support.h"
#include "cli/tool_text.h"
#include "imagelib/core/codec_file.h"
#include "imagelib/core/library_state.h"
#include "platform/desktop/memory_file.h"
#include "platform/desktop/owner_name.h"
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

// What happened to one file, for the lines and the summary, in the words of
// the KRN files' (terminal_batch_ui.cpp). Exists: a target that is there,
// with nobody to ask about it. The three failures count as failed.
enum class Outcome { Converted, Skipped, Exists, WrongPassword, ReadFailed, WriteFailed, Stopped };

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
      case Outcome::WrongPassword:
      case Outcome::ReadFailed:
      case Outcome::WriteFailed:
        ++counts_.failed;
        status = outcome == Outcome::WrongPassword ? "wrong-password"
                 : outcome == Outcome::ReadFailed  ? "read-failed"
                                                   : "write-failed";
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

// Where a run's files go: the names given so far in each folder (a name
// that two sources of one run would take gets a number in the second) and
// one set of overwrite answers for all of them. Targets are written as saves
// are (temporary_save_file.h): through the descriptor of a new private file
// that takes its name once whole, with every link on the way checked by the
// save-target rules, so a link that may not be followed fails the file and
// stays as it is.
class Outputs {
 public:
  explicit Outputs(OverwritePolicy policy) : prompts_(policy) {}

  [[nodiscard]] static std::string PathOf(const std::string& folder, const std::string& name) {
    std::string path = folder;
    if (path.size() > 1 && path.back() == '/') path.pop_back();
    return path == "/" ? "/" + name : path + "/" + name;
  }

  // Unasked: a target that is there, with nobody to ask about it (told
  // already), which fails the file.
  enum class Choice { Write, Skip, Unasked, Stop };
  // The name to write `name` under in `folder`: a number put before the
  // extension when this run wrote that name already, then the overwrite
  // rules for a file that is there. `target` is the file the write
  // replaces: the name's path, or where our own link there leads.
  Choice Choose(const std::string& folder, std::string& name, std::string& target) {
    std::set<std::string>& taken = taken_[PathOf(folder, "")];
    std::string candidate = name;
    for (int n = 2; taken.count(candidate) != 0; ++n) {
      const std::string extension = DotExtension(name);
      candidate =
          name.substr(0, name.size() - extension.size()) + "-" + std::to_string(n) + extension;
    }
    name = candidate;
    (void)ResolveSaveTarget(PathOf(folder, name), target);
    struct stat info {};
    if (::lstat(target.c_str(), &info) == 0) {
      std::string newName;
      switch (prompts_.AskOverwrite(target, newName)) {
        case OverwriteAnswer::Overwrite:
        case OverwriteAnswer::OverwriteAll: break;
        case OverwriteAnswer::SkipThisFile:
          return prompts_.SkippedUnasked(target) ? Choice::Unasked : Choice::Skip;
        case OverwriteAnswer::SkipAll: return Choice::Skip;
        case OverwriteAnswer::Abort: return Choice::Stop;
        case OverwriteAnswer::UseNewName: {
          // Only a name in this folder.
          const std::string chosen = BaseName(newName);
          if (PathOf(folder, chosen) != newName || !sealed::IsStorableName(chosen)) {
            return Choice::Skip;
          }
          name = chosen;
          (void)ResolveSaveTarget(PathOf(folder, name), target);
          break;
        }
      }
    }
    taken.insert(name);
    return Choice::Write;
  }

 private:
  TerminalPrompts prompts_;
  std::map<std::string, std::set<std::string>> taken_;
};

// Why files cannot be written into `folder`, walked to as a save walks to
// its folder (another user's link on the way, in a shared folder, is not
// followed); empty when they can.
std::string FolderProblem(const std::string& folder) {
  ClearSystemError();
  SaveTargetPlace place;
  const ImageError walked = OpenSaveFolder(folder, place);
  if (walked == kErrNone) return {};
  if (walked == kErrUnsafeLink) return OneLine(ImageErrorText(walked));
  return SystemText(GetSystemError());
}

// The folder source `i` of a run goes into: its own of `targetFolders`, or
// `folder`.
const std::string& FolderFor(std::size_t i, const std::vector<std::string>& targetFolders,
                             const std::string& folder) {
  return i < targetFolders.size() ? targetFolders[i] : folder;
}

// What becomes of a file whose target is not written.
Outcome NotWritten(Outputs::Choice choice) {
  switch (choice) {
    case Outputs::Choice::Skip: return Outcome::Skipped;
    case Outputs::Choice::Unasked: return Outcome::Exists;
    case Outputs::Choice::Write:
    case Outputs::Choice::Stop: break;
  }
  return Outcome::Stopped;
}

// Why `target` could not be made, written or put in place.
std::string NotWrittenText(const std::string& target, ImageError code) {
  return target + ": cannot be written (" + ErrorText(code, GetSystemError()) + ")";
}

// Writes `name` in `folder` through `write`, which is given the new file
// and returns Converted or a failure (with `message` set): the choice of the
// name, then the file made, written and put in place, or nothing left.
template <typename Write>
Outcome WriteTarget(Outputs& outputs, const std::string& folder, std::string name,
                    std::string& target, std::string& message, Write write) {
  const Outputs::Choice choice = outputs.Choose(folder, name, target);
  if (choice != Outputs::Choice::Write) return NotWritten(choice);
  ClearSystemError();
  TemporarySaveFile out(target, true);
  if (out.status() != kErrNone) {
    message = NotWrittenText(target, out.status());
    return Outcome::WriteFailed;
  }
  const Outcome written = write(out);
  if (written != Outcome::Converted) return written;
  if (const ImageError committed = out.Commit(); committed != kErrNone) {
    message = NotWrittenText(target, committed);
    return Outcome::WriteFailed;
  }
  return Outcome::Converted;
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

// A sealed file's status in the user's language, from the viewer's catalogue.
std::string StatusWords(sealed::Status status) {
  return Translated("SealedStatus", sealed::StatusText(status));
}

std::string SealedText(sealed::Status status, int systemError) {
  std::string text = StatusWords(status);
  if (systemError != 0) text += " (" + SystemText(systemError) + ")";
  return text;
}

// Seals `bytes` into `folder` as `name`.
Outcome SealBytesTo(const sealed::MasterKey& key, const sealed::Metadata& metadata,
                    const sealed::Source& bytes, Outputs& outputs, const std::string& folder,
                    const std::string& name, const std::string& source, std::string& target,
                    std::string& message) {
  return WriteTarget(outputs, folder, name, target, message, [&](TemporarySaveFile& out) {
    DescriptorSink sink;
    sink.SetDescriptor(out.fd());
    const sealed::Status status = sealed::Seal(key, metadata, bytes, sink, RunOptions());
    if (status == sealed::Status::Cancelled) return Outcome::Stopped;
    if (status == sealed::Status::Ok) return Outcome::Converted;
    const bool written = status == sealed::Status::WriteFailed;
    message = (written ? target : source) + ": " + SealedText(status, sink.error);
    return written ? Outcome::WriteFailed : Outcome::ReadFailed;
  });
}

// Copies the file open at `fd` into `folder` as `name`, private to its owner.
Outcome CopyTo(int fd, Outputs& outputs, const std::string& folder, const std::string& name,
               const std::string& source, std::string& target, std::string& message) {
  return WriteTarget(outputs, folder, name, target, message, [&](TemporarySaveFile& out) {
    DescriptorSink sink;
    sink.SetDescriptor(out.fd());
    std::vector<std::uint8_t> buffer(std::size_t{1} << 20);
    for (off_t at = 0;;) {
      const ssize_t n = ::pread(fd, buffer.data(), buffer.size(), at);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        message = source + ": " + SystemText(errno);
        return Outcome::ReadFailed;
      }
      if (n == 0) return Outcome::Converted;
      if (sink.Write(buffer.data(), static_cast<std::size_t>(n)) != sealed::Status::Ok) {
        message = target + ": cannot be written (" + SystemText(sink.error) + ")";
        return Outcome::WriteFailed;
      }
      at += n;
    }
  });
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
Outcome SealOne(const sealed::MasterKey& key, const std::string& source, Outputs& outputs,
                const std::string& folder, std::string& target, std::string& message) {
  const std::string shown = ShownName(source);
  std::string error;
  const Descriptor in = OpenSource(source, error);
  if (!in.IsOpen()) {
    message = shown + ": " + error;
    return Outcome::ReadFailed;
  }
  const sealed::Metadata metadata{SealedNameOf(source), MediaTypeOf(source),
                                  theSettings.GetAuthor()};
  const std::string name = metadata.name + "." + std::string(kSealedExtension);
  if (!sealed::IsStorableName(name)) {
    message = shown + ": the name is too long for a sealed file";
    return Outcome::ReadFailed;
  }
  const sealed::FileSource bytes(in.get());
  return SealBytesTo(key, metadata, bytes, outputs, folder, name, shown, target, message);
}

// The sink of a restore into a folder: the target is made once the sealed
// name is known.
class RestoreSink final : public sealed::OpenedSink {
 public:
  RestoreSink(Outputs& outputs, std::string folder, std::optional<ImageTypeCode> format)
      : outputs_(outputs), folder_(std::move(folder)), format_(format) {}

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
    choice_ = outputs_.Choose(folder_, name_, target_);
    if (choice_ != Outputs::Choice::Write) return sealed::Status::Cancelled;
    ClearSystemError();
    out_ = std::make_unique<TemporarySaveFile>(target_, true);
    if (out_->status() != kErrNone) {
      made_ = out_->status();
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

  // The restored bytes put in place; kErrNone or why not.
  ImageError Place() { return out_->Commit(); }

  [[nodiscard]] const sealed::Metadata& metadata() const { return metadata_; }
  [[nodiscard]] Outputs::Choice choice() const { return choice_; }
  [[nodiscard]] const std::string& name() const { return name_; }
  [[nodiscard]] const std::string& target() const { return target_; }
  [[nodiscard]] int error() const { return error_; }
  // Why the target could not be made; kErrNone when it was.
  [[nodiscard]] ImageError made() const { return made_; }
  [[nodiscard]] platform::MemoryFile& memory() { return memory_; }

 private:
  Outputs& outputs_;
  std::string folder_;
  std::optional<ImageTypeCode> format_;
  sealed::Metadata metadata_;
  std::string name_;
  std::string target_;
  Outputs::Choice choice_ = Outputs::Choice::Write;
  std::unique_ptr<TemporarySaveFile> out_;
  platform::MemoryFile memory_;
  int fd_ = -1;
  int error_ = 0;
  ImageError made_ = kErrNone;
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
                       Outputs& outputs, const std::string& folder, const std::string& name,
                       const std::string& source, std::string& target, std::string& message) {
  if (!memory.Finish()) {
    message = source + ": " + SystemText(errno);
    return Outcome::ReadFailed;
  }
  const ImageTypeCode type = ImageTypeOfSealedContent(metadata, memory.path());
  if (!IsReadableImageType(type)) {
    message = source + ": holds " + metadata.name +
              ", not a picture of a type that can be read; restore it without --format";
    return Outcome::ReadFailed;
  }
  CImageObject image;
  image.SetSaveOptions(SaveOptionsFor(options));
  KrnFileId id;
  const ImageError loaded = image.LoadFileAs(memory.path(), type, PasswordKey(), id);
  if (loaded != kErrNone) {
    message = source + ": " + ErrorText(loaded, GetSystemError());
    return Outcome::ReadFailed;
  }
  return WriteTarget(outputs, folder, name, target, message, [&](TemporarySaveFile& out) {
    KrnFileId newId;
    if (format == kImageTypeKrn && !newId.Generate(target, platform::OwnerName())) {
      message = target + ": " + ErrorText(kErrInternal, 0);
      return Outcome::WriteFailed;
    }
    ImageError saved;
    {
      // The writers open the file by its path; the descriptor is what they get.
      const CodecWriteDescriptor bound = out.WriteThrough();
      saved = image.WriteFile(out.path(), format, key, newId);
    }
    if (saved == kErrNone) return Outcome::Converted;
    message = target + ": " + ErrorText(saved, GetSystemError());
    return Outcome::WriteFailed;
  });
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

Outcome RestoreOne(RunKeys& keys, const std::string& source, Outputs& outputs,
                   const std::string& folder, std::optional<ImageTypeCode> format,
                   const ToolOptions& options, std::string& target, std::string& message) {
  const std::string shown = ShownName(source);
  std::string error;
  const Descriptor in = OpenSource(source, error);
  if (!in.IsOpen()) {
    message = shown + ": " + error;
    return Outcome::ReadFailed;
  }
  const sealed::FileSource bytes(in.get());
  sealed::Header header;
  sealed::Status status = sealed::ReadHeader(bytes, header);
  const sealed::MasterKey* key = nullptr;
  if (status == sealed::Status::NotSealed) {
    // Named as sealed: empty, cut inside the magic, or something else.
    message = shown + ": " + UnreadableFileText(source);
    return Outcome::ReadFailed;
  }
  if (status == sealed::Status::Ok) status = keys.KeyFor(header, key);
  RestoreSink sink(outputs, folder, format);
  if (status == sealed::Status::Ok) status = sealed::Open(header, *key, bytes, sink, RunOptions());
  if (!sink.name().empty()) target = sink.target();
  if (status == sealed::Status::Cancelled) {
    return Interrupted() ? Outcome::Stopped : NotWritten(sink.choice());
  }
  if (sink.made() != kErrNone) {
    message = NotWrittenText(target, sink.made());
    return Outcome::WriteFailed;
  }
  if (status != sealed::Status::Ok) {
    const bool written = status == sealed::Status::WriteFailed;
    message = (written ? target : shown) + ": " + SealedText(status, sink.error());
    return written                                   ? Outcome::WriteFailed
           : status == sealed::Status::WrongPassword ? Outcome::WrongPassword
                                                     : Outcome::ReadFailed;
  }
  if (format) {
    return WriteConverted(sink.memory(), sink.metadata(), *format, PasswordKey(), options, outputs,
                          folder, ConvertedName(sink.metadata().name, *format), shown, target,
                          message);
  }
  if (const ImageError placed = sink.Place(); placed != kErrNone) {
    message = NotWrittenText(target, placed);
    return Outcome::WriteFailed;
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
                const std::vector<std::string>& targetFolders, PasswordManager& manager) {
  Console& console = Console::Get();
  if (targetFolders.empty()) {
    if (const std::string problem = FolderProblem(options.output); !problem.empty()) {
      console.Message(options.output + ": " + problem);
      return kExitUsage;
    }
  }
  std::string error;
  std::optional<std::string> password =
      ReadPassword(options, "Password for the new sealed files: ", true, true, error);
  if (!password || password->empty()) {
    console.Message(
        !error.empty() ? error
                       : ToolText(KORRIN_TEXT("krn", "You must enter a password for these files")));
    if (password) protect::SecureWipe(*password);
    return Interrupted() ? kExitInterrupted : kExitUsage;
  }
  // One derivation for the whole run; the text goes as soon as it is done.
  sealed::MasterKey key;
  const sealed::Status derived = sealed::MasterKey::DeriveNew(*password, sealed::kDefaultCost, key);
  protect::SecureWipe(*password);
  if (derived != sealed::Status::Ok) {
    console.Message(std::string("cannot derive the key: ") + StatusWords(derived));
    return kExitFailed;
  }
  if (options.addToManager && manager.IsLoggedIn()) {
    std::string why;
    if (manager.AddSealedKey(key, &why) == AddPasswordResult::NotStored) {
      console.Message("the password manager could not keep the key of these files: " + why);
    }
  }
  Outputs outputs(options.overwrite);
  Report report(options, static_cast<int>(sources.size()));
  for (std::size_t i = 0; i < sources.size(); ++i) {
    const std::string& source = sources[i];
    if (Interrupted()) {
      report.Done(source, {}, Outcome::Stopped);
      continue;
    }
    report.Progress(ShownName(source));
    std::string target, message;
    const Outcome outcome =
        SealOne(key, source, outputs, FolderFor(i, targetFolders, options.output), target, message);
    report.Done(ShownName(source), target, outcome, message);
  }
  return report.Finish();
}

int RestoreSealedSources(const ToolOptions& options, const std::vector<std::string>& sources,
                         const std::vector<std::string>& targetFolders,
                         const std::string& folderPath, std::string_view password,
                         const PasswordManager& manager, std::optional<ImageTypeCode> format) {
  if (targetFolders.empty()) {
    if (const std::string problem = FolderProblem(folderPath); !problem.empty()) {
      Console::Get().Message(folderPath + ": " + problem);
      return kExitUsage;
    }
  }
  // A sealed metafile is drawn to be read.
  if (format) PrepareGraphics();
  RunKeys keys(password, manager.IsLoggedIn() ? &manager.SealedKeys() : nullptr);
  Outputs outputs(options.overwrite);
  Report report(options, static_cast<int>(sources.size()));
  for (std::size_t i = 0; i < sources.size(); ++i) {
    const std::string& source = sources[i];
    if (Interrupted()) {
      report.Done(source, {}, Outcome::Stopped);
      continue;
    }
    report.Progress(ShownName(source));
    std::string target, message;
    const Outcome outcome =
        RestoreOne(keys, source, outputs, FolderFor(i, targetFolders, folderPath), format, options,
                   target, message);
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
    if (error.empty() && status != sealed::Status::Ok) error = StatusWords(status);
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
  std::string error;
  // Standard input is kept in a private file first (a sealed file on it is
  // opened as any other).
  const std::string path = in == "-" ? StandardInputFile(error) : in;
  if (path.empty()) {
    console.Message(error);
    return kExitUsage;
  }
  const Descriptor source = OpenSource(path, error);
  if (!source.IsOpen()) {
    console.Message(in + ": " + error);
    return kExitFailed;
  }
  const std::string name = BaseName(out);
  if (!sealed::IsStorableName(name)) {
    console.Message(out + ": not a file name");
    return kExitUsage;
  }
  const std::string folder = FolderOf(out);
  if (const std::string problem = FolderProblem(folder); !problem.empty()) {
    console.Message(folder + ": " + problem);
    return kExitFailed;
  }
  Outputs outputs(options.overwrite);
  LoadSettings(options);

  // A sealed IN is opened into memory first.
  const bool fromSealed = IsSealedFile(path);
  RestoreSink restored(outputs, folder, kImageTypePng);
  if (fromSealed) {
    std::optional<std::string> password =
        ReadPassword(options, "Password of " + in + ": ", false, true, error);
    if (!password) {
      console.Message(
          !error.empty()
              ? error
              : ToolText(KORRIN_TEXT("krn", "%1: a sealed file needs its password"), in));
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
  const bool fromKrn = toSealed && !fromSealed && ImageTypeOfFile(path) == kImageTypeKrn;
  CImageObject krnImage;
  if (fromKrn) {
    PasswordKey inKey;
    const int status =
        ReadKey(options, "Password of " + in + ": ", false, true,
                ToolText(KORRIN_TEXT("krn", "%1: a KRN file needs its password"), in), inKey);
    if (status != kGoOn) return status;
    KrnFileId id;
    const ImageError loaded = krnImage.LoadFileAs(path, kImageTypeKrn, inKey, id);
    if (loaded != kErrNone) {
      console.Message(in + ": " + ErrorText(loaded, GetSystemError()));
      return kExitFailed;
    }
  }
  std::string target = Outputs::PathOf(folder, name);
  std::string message;
  Outcome outcome = Outcome::WriteFailed;
  if (toSealed) {
    std::optional<std::string> password =
        ReadPassword(options, "Password for " + out + ": ", true, true, error);
    if (!password || password->empty()) {
      console.Message(
          !error.empty() ? error
                         : ToolText(KORRIN_TEXT("krn", "%1: a sealed file needs a password"), out));
      if (password) protect::SecureWipe(*password);
      return Interrupted() ? kExitInterrupted : kExitUsage;
    }
    sealed::MasterKey key;
    const sealed::Status derived =
        sealed::MasterKey::DeriveNew(*password, sealed::kDefaultCost, key);
    protect::SecureWipe(*password);
    if (derived != sealed::Status::Ok) {
      console.Message(std::string("cannot derive the key: ") + StatusWords(derived));
      return kExitFailed;
    }
    sealed::Metadata metadata = fromSealed ? restored.metadata()
                                           : sealed::Metadata{SealedNameOf(path), MediaTypeOf(path),
                                                              theSettings.GetAuthor()};
    // A KRN file has no original bytes to keep: its pixels are sealed as a
    // lossless PNG, made in memory.
    platform::MemoryFile png;
    if (fromKrn) {
      if (const ImageError written = WritePngToMemory(krnImage, png); written != kErrNone) {
        console.Message(in + ": " + ErrorText(written, GetSystemError()));
        return kExitFailed;
      }
      metadata.name = ConvertedName(metadata.name, kImageTypePng);
      metadata.type = "image/png";
    }
    const sealed::FileSource bytes(fromSealed ? restored.memory().fd()
                                   : fromKrn  ? png.fd()
                                              : source.get());
    outcome = SealBytesTo(key, metadata, bytes, outputs, folder, name, in, target, message);
  } else if (fromSealed &&
             ImageTypeOfSealedContent(restored.metadata(), restored.memory().path()) == outType) {
    // Into its own type: the bytes as they were sealed, not decoded again.
    outcome = CopyTo(restored.memory().fd(), outputs, folder, name, in, target, message);
  } else if (fromSealed) {
    PrepareGraphicsFor({restored.memory().path()});
    PasswordKey outKey;
    if (outType == kImageTypeKrn) {
      const int status =
          ReadKey(options, "Password for " + out + ": ", true, true,
                  ToolText(KORRIN_TEXT("krn", "%1: a KRN file needs a password"), out), outKey);
      if (status != kGoOn) return status;
    }
    outcome = WriteConverted(restored.memory(), restored.metadata(), outType, outKey, options,
                             outputs, folder, name, in, target, message);
  }
  switch (outcome) {
    case Outcome::Converted:
      if (options.verbose) console.Raw(Printable(in) + " -> " + Printable(target) + "\n");
      return kExitOk;
    case Outcome::Skipped: return kExitOk;
    case Outcome::Stopped: return Interrupted() ? kExitInterrupted : kExitFailed;
    case Outcome::Exists: return kExitFailed;
    case Outcome::WrongPassword:
    case Outcome::ReadFailed:
    case Outcome::WriteFailed:
      if (!message.empty()) console.Message(message);
      return kExitFailed;
  }
  return kExitFailed;
}

}  // namespace cli
