// krn convert IN OUT: one file through the image object, from any readable
// type into the type of OUT's extension.
#include <sys/stat.h>
#include <unistd.h>

#include <QGuiApplication>

#include "app/core/batch/cancel_protocol.h"
#include "app/core/files/path_helpers.h"
#include "app/core/image/image_object.h"
#include "app/core/image/image_types.h"
#include "cli/commands.h"
#include "cli/console.h"
#include "cli/image_stream.h"
#include "cli/interrupt.h"
#include "cli/secret_source.h"
#include "cli/source_features.h"
#include "cli/terminal.h"
#include "cli/terminal_batch_ui.h"
#include "cli/tool_support.h"
#include "imagelib/core/library_state.h"
#include "platform/desktop/owner_name.h"
#include "protect/secure_wipe.h"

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
  details.systemError = GetSystemError();
  details.damagedRow = GetDamagedRow();
  Console::Get().Message(file + ": " + FileErrorText(code, details));
  return kExitFailed;
}

}  // namespace

int RunConvert(const ToolOptions& options) {
  Console& console = Console::Get();
  console.SetQuiet(options.quiet);
  const std::string& out = options.files[1];
  const ImageTypeCode outType = ImageTypeFromExtension(GetExtension(out));
  if (!IsWritableImageType(outType)) {
    console.Message(out + ": not a type that can be written (by its extension)");
    return kExitUsage;
  }
  if (const std::string problem = SaveOptionsProblem(options, outType); !problem.empty()) {
    console.Message(problem);
    return kExitUsage;
  }

  // "-" is an image on standard input, known by its content alone; a file is
  // read by its content when that shows a readable type other than its
  // extension's.
  const bool fromStdin = options.files[0] == "-";
  const std::string in = fromStdin ? "standard input" : options.files[0];
  StdinImage piped;
  if (fromStdin) {
    if (::isatty(STDIN_FILENO) == 1) {
      console.Message("-: standard input is a terminal; send an image into it");
      return kExitUsage;
    }
    std::string error;
    if (!piped.Read(error)) {
      console.Message(error);
      return kExitFailed;
    }
  }
  const std::string inPath = fromStdin ? piped.path() : in;
  const ImageTypeCode byName =
      fromStdin ? kImageTypeUnknown : ImageTypeFromExtension(GetExtension(in));
  const ImageTypeCode byContent = ImageTypeFromFileContent(inPath);
  const ImageTypeCode inType = IsReadableImageType(byContent) ? byContent : byName;
  if (!IsReadableImageType(inType)) {
    console.Message(in + (fromStdin || Exists(in)
                              ? ": not an image of a type that can be read"
                              : ": not a type that can be read (by its extension)"));
    return kExitUsage;
  }
  if (byName != kImageTypeUnknown && inType != byName) {
    console.Note(in + ": this is a " + ImageTypeNoun(inType));
  }
  if (Exists(out)) {
    switch (options.overwrite) {
      case OverwritePolicy::All: break;
      case OverwritePolicy::Skip:
        if (options.verbose) console.Raw(out + ": already exists; kept\n");
        return kExitOk;
      case OverwritePolicy::Ask: {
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
        break;
      }
    }
  }
  LoadSettings(options);
  const std::unique_ptr<QGuiApplication> graphics = GraphicsFor({inPath});
  SetImageProgressCallback(&ProgressPump);

  std::string error;
  PasswordKey inKey;
  if (inType == kImageTypeKrn) {
    std::optional<std::string> password =
        ReadPassword(options, "Password of " + in + ": ", false, true, error);
    if (!password) {
      console.Message(error.empty() ? in + ": a KRN file needs its password" : error);
      return Interrupted() ? kExitInterrupted : kExitUsage;
    }
    inKey.SetFromText(*password);
    protect::SecureWipe(*password);
  }
  CImageObject image;
  image.SetSaveOptions(SaveOptionsFor(options));
  KrnFileId readId;
  const ImageError loaded = image.LoadFileAs(inPath, inType, inKey, readId);
  if (loaded != kErrNone) return Failed(in, loaded);

  PasswordKey outKey;
  KrnFileId newId;
  if (outType == kImageTypeKrn) {
    std::optional<std::string> password =
        ReadPassword(options, "Password for " + out + ": ", true, true, error);
    if (!password || password->empty()) {
      console.Message(!error.empty() ? error : out + ": a KRN file needs a password");
      return Interrupted() ? kExitInterrupted : kExitUsage;
    }
    outKey.SetFromText(*password);
    protect::SecureWipe(*password);
    if (!newId.Generate(out, platform::OwnerName())) return Failed(out, kErrInternal);
  }
  const ImageError saved = image.SaveFile(out, outType, outKey, newId);
  if (saved == kErrKrnCompress && image.GetSize().cx < kKrnMinimumWidth) {
    const int width = image.GetSize().cx;
    console.Message(in + ": the image is " + std::to_string(width) +
                    (width == 1 ? " pixel" : " pixels") +
                    " wide, too small for a KRN file, which needs at least " +
                    std::to_string(kKrnMinimumWidth) + " pixels");
    return kExitFailed;
  }
  if (saved != kErrNone) return Failed(out, saved);
  if (Interrupted()) return kExitInterrupted;
  if (outType == kImageTypeKrn) {
    const std::string note = DroppedNote(FeaturesOf(inPath, inType));
    if (!note.empty()) console.Note(in + ": " + note);
  }
  if (options.verbose) console.Raw(in + " -> " + out + "\n");
  return kExitOk;
}

}  // namespace cli
