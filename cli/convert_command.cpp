// krn convert IN OUT: one file through the image object, from any readable
// type into the type of OUT's extension.
#include <sys/stat.h>
#include <unistd.h>

#include <unordered_set>

#include "app/core/batch/cancel_protocol.h"
#include "app/core/files/path_helpers.h"
#include "app/core/image/file_probe.h"
#include "app/core/image/image_object.h"
#include "app/core/image/image_types.h"
#include "app/core/image/unreadable_file.h"
#include "cli/commands.h"
#include "cli/console.h"
#include "cli/graphics_module.h"
#include "cli/image_stream.h"
#include "cli/interrupt.h"
#include "cli/sealed_commands.h"
#include "cli/secret_source.h"
#include "cli/source_features.h"
#include "cli/terminal.h"
#include "cli/terminal_batch_ui.h"
#include "cli/tool_support.h"
#include "cli/tool_text.h"
#include "imagelib/core/image_memory.h"
#include "imagelib/core/library_state.h"
#include "platform/desktop/owner_name.h"

namespace cli {
namespace {

bool Exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

int Failed(const std::string& file, ImageError code) {
  if (code == kErrCancelled && Interrupted()) {
    Console::Get().Message("interrupted");
    return kExitInterrupted;
  }
  BatchFileResult details;
  details.source = file;
  details.systemError = GetSystemError();
  details.damagedRow = GetDamagedRow();
  const RefusedImageSize refused = LastRefusedImageSize();
  Console::Get().Message(file + ": " +
                         (code == kErrTooManyPixels ? PixelLimitText(refused.width, refused.height)
                                                    : FileErrorText(code, details)));
  return kExitFailed;
}

// The image a conversion reads: a file, or standard input ("-") kept in a
// private temporary file.
struct Source {
  // As messages name it.
  std::string name;
  // Where it is read from.
  std::string path;
  ImageTypeCode type = kImageTypeUnknown;
  StdinImage piped;
};

// Reads standard input when it is the source, and tells the type to read
// `source` as: "-" is known by its content alone; a file is read by its
// content when that shows a readable type other than its extension's.
int OpenSource(const std::string& argument, Source& source) {
  Console& console = Console::Get();
  const bool fromStdin = argument == "-";
  source.name = fromStdin ? "standard input" : argument;
  if (fromStdin) {
    if (::isatty(STDIN_FILENO) == 1) {
      console.Message("-: standard input is a terminal; send an image into it");
      return kExitUsage;
    }
    std::string error;
    if (!source.piped.Read(error)) {
      console.Message(error);
      return kExitFailed;
    }
  }
  source.path = fromStdin ? source.piped.path() : argument;
  const ImageTypeCode byName =
      fromStdin ? kImageTypeUnknown : ImageTypeFromExtension(GetExtension(argument));
  const ImageTypeCode byContent = ImageTypeFromFileContent(source.path);
  source.type = IsReadableImageType(byContent) ? byContent : byName;
  if (!IsReadableImageType(source.type)) {
    console.Message(source.name + (fromStdin || Exists(argument)
                                       ? ": " + UnreadableFileText(source.path)
                                       : ": not a type that can be read (by its extension)"));
    return kExitUsage;
  }
  if (byName != kImageTypeUnknown && source.type != byName) {
    console.Note(source.name + ": this is a " + ImageTypeNoun(source.type));
  }
  return kGoOn;
}

// Whether `out` may be written: kGoOn when it is not there or may be
// replaced; kExitOk when it is to be kept.
int MayWrite(const ToolOptions& options, const std::string& out) {
  Console& console = Console::Get();
  if (!Exists(out)) return kGoOn;
  switch (options.overwrite) {
    case OverwritePolicy::All: return kGoOn;
    case OverwritePolicy::Skip:
      if (options.verbose) console.Raw(Printable(out) + ": already exists; kept\n");
      return kExitOk;
    case OverwritePolicy::NewName:
      console.Message("--overwrite new-name is for encrypt and decrypt; convert writes OUT");
      return kExitUsage;
    case OverwritePolicy::Ask: break;
  }
  const Terminal& terminal = Terminal::Get();
  if (!terminal.Available()) {
    console.Message(out +
                    ": already exists (use --overwrite all or -f to replace it, "
                    "--overwrite skip to keep it)");
    return kExitFailed;
  }
  const std::optional<std::string> answer =
      terminal.Ask(out + " already exists. Replace it? [y/N] ", false);
  if (!answer || answer->empty() || (answer->front() != 'y' && answer->front() != 'Y')) {
    return Interrupted() ? kExitInterrupted : kExitFailed;
  }
  return kGoOn;
}

// Writes the loaded image as `out`, a new KRN file under a new id and a
// password typed twice.
int Write(const ToolOptions& options, CImageObject& image, const Source& source,
          const std::string& out, ImageTypeCode outType) {
  PasswordKey outKey;
  KrnFileId newId;
  if (outType == kImageTypeKrn) {
    const int status =
        ReadKey(options, "Password for " + out + ": ", true, true,
                ToolText(KORRIN_TEXT("krn", "%1: a KRN file needs a password"), out), outKey);
    if (status != kGoOn) return status;
    if (!newId.Generate(out, platform::OwnerName())) return Failed(out, kErrInternal);
  }
  const ImageError saved = image.SaveFile(out, outType, outKey, newId);
  if (saved == kErrKrnCompress && image.GetSize().cx < kKrnMinimumWidth) {
    const int width = image.GetSize().cx;
    Console::Get().Message(source.name + ": the image is " + std::to_string(width) +
                           (width == 1 ? " pixel" : " pixels") +
                           " wide, too small for a KRN file, which needs at least " +
                           std::to_string(kKrnMinimumWidth) + " pixels");
    return kExitFailed;
  }
  if (saved != kErrNone) return Failed(out, saved);
  return kGoOn;
}

}  // namespace

int RunConvert(const ToolOptions& options) {
  Console& console = Console::Get();
  console.SetQuiet(options.quiet);
  std::string out = options.files[1];
  if (GetExtension(out) == "." + std::string(kSealedExtension) || IsSealedFile(options.files[0])) {
    return ConvertSealed(options, options.files[0], out);
  }
  // OUT -: the image is written in a private folder and copied out.
  const bool toStdout = out == "-";
  const ImageTypeCode outType =
      ImageTypeFromExtension(toStdout ? "." + options.format : GetExtension(out));
  int status = CheckTargetType(
      options, outType, IsWritableImageType(outType) && (!toStdout || options.formatGiven),
      !toStdout ? out + ": not a type that can be written (by its extension)"
      : options.formatGiven
          ? "--format takes a type that can be written, not '" + options.format + "'"
          : "OUT - needs --format to name the type written to standard output");
  if (status != kGoOn) return status;
  ScratchFolder scratch;
  if (toStdout) {
    if ((status = CheckStdoutTarget(options, "OUT -")) != kGoOn) return status;
    std::string error;
    if (!scratch.Make(error)) {
      console.Message(error);
      return kExitFailed;
    }
    out = scratch.path() + "/stdout." + ExtensionFromImageType(outType);
    scratch.Keep(out);
  }
  if (toStdout && outType == kImageTypeSealed) {
    // Sealed in the private folder, then copied out.
    if ((status = ConvertSealed(options, options.files[0], out)) != kExitOk) return status;
    std::string error;
    if (!CopyToStdout(out, error)) {
      console.Message(error);
      return kExitFailed;
    }
    return kExitOk;
  }
  Source source;
  if ((status = OpenSource(options.files[0], source)) != kGoOn) return status;
  if (!toStdout && (status = MayWrite(options, out)) != kGoOn) return status;
  LoadSettings(options);
  PrepareGraphicsFor({source.path});
  SetImageProgressCallback(&ProgressPump);

  PasswordKey inKey;
  if (source.type == kImageTypeKrn) {
    status = ReadKey(options, "Password of " + source.name + ": ", false, true,
                     ToolText(KORRIN_TEXT("krn", "%1: a KRN file needs its password"), source.name),
                     inKey);
    if (status != kGoOn) return status;
  }
  CImageObject image;
  image.SetSaveOptions(SaveOptionsFor(options));
  KrnFileId readId;
  const ImageError loaded = image.LoadFileAs(source.path, source.type, inKey, readId);
  if (loaded != kErrNone) return Failed(source.name, loaded);
  const bool endedEarly = SourceEndedEarly();
  if (endedEarly && options.strict) return Failed(source.name, kErrReadFile);
  const bool reduced = outType == kImageTypeGif && image.HasMoreColoursThan(256);
  if ((status = Write(options, image, source, out, outType)) != kGoOn) return status;
  if (reduced) console.Note(source.name + ": " + ToolText(kGifReductionNote));
  if (endedEarly) console.Note(source.name + ": " + ToolText(kEndedEarlyNote));
  if (Interrupted()) return kExitInterrupted;
  if (outType == kImageTypeKrn) {
    const std::string note =
        DroppedNote(ProbeImageFile(source.path, source.type, ProbeFor::kSamples));
    if (!note.empty()) console.Note(source.name + ": " + note);
  }
  if (options.verbose) console.Raw(Printable(source.name) + " -> " + Printable(out) + "\n");
  std::string error;
  if (toStdout && !CopyToStdout(out, error)) {
    console.Message(error);
    return kExitFailed;
  }
  return kExitOk;
}

}  // namespace cli
