// krn encrypt and krn decrypt: the batch engines with the terminal's answers.
#include <malloc.h>
#include <sys/stat.h>

#include <algorithm>
#include <set>

#include "app/core/batch/batch_from_krn.h"
#include "app/core/batch/batch_to_krn.h"
#include "app/core/files/path_helpers.h"
#include "app/core/password_manager.h"
#include "cli/commands.h"
#include "cli/console.h"
#include "cli/graphics_module.h"
#include "cli/image_stream.h"
#include "cli/interrupt.h"
#include "cli/sealed_commands.h"
#include "cli/secret_source.h"
#include "cli/terminal_batch_ui.h"
#include "cli/tool_support.h"
#include "cli/tool_text.h"
#include "protect/password_key.h"
#include "protect/secure_wipe.h"

namespace cli {
namespace {

// The batch's threads each decode an image of megabytes, free it and decode
// the next. By default the allocator maps each such image on its own and
// grows and shrinks the threads' heaps around it, and every one of those
// changes of the address space stops the page faults of all the other
// threads. The heaps instead keep what they grew to, for the next image, and
// grow in large steps; the engine gives the memory back when the run ends.
void KeepHeapsForTheNextImage() {
#if defined(__GLIBC__)
  constexpr int kMappedOnItsOwnFrom = 32 << 20;
  constexpr int kTrimmedFrom = 256 << 20;
  constexpr int kGrowthStep = 16 << 20;
  ::mallopt(M_MMAP_THRESHOLD, kMappedOnItsOwnFrom);
  ::mallopt(M_TRIM_THRESHOLD, kTrimmedFrom);
  ::mallopt(M_TOP_PAD, kGrowthStep);
#endif
}

// What both commands do before their engine runs. A status other than -1
// ends the command.
struct Prepared {
  int status = -1;
  std::vector<std::string> sources;
  // When not empty, the folder of each source's target.
  std::vector<std::string> targetFolders;
  // Gone again at the end of the command when nothing was written there (a
  // wrong password, say), on every way out.
  MadeFolders madeFolders;
};

// `folder` is where the converted files go: made when it is missing, as are
// the folders -r mirrors under it; empty for each source's own folder. New
// folders that will hold clear images are the owner's only.
Prepared Prepare(const ToolOptions& options, const std::string& folder) {
  Prepared p;
  Console& console = Console::Get();
  console.SetQuiet(options.quiet);
  std::string error;
  std::vector<std::string> mirrored;
  if (!CollectSources(options, p.sources, error, &mirrored)) {
    console.Message(error);
    p.status = kExitUsage;
    return p;
  }
  const unsigned mode = options.command == Command::Decrypt ? 0700 : 0777;
  if (!folder.empty() && !MakeFolders(folder, mode, error, &p.madeFolders)) {
    console.Message(error);
    p.status = kExitFailed;
    return p;
  }
  if (folder.empty() || options.recursive) {
    for (std::size_t i = 0; i < p.sources.size(); ++i) {
      if (folder.empty()) {
        const std::string own = GetFolder(p.sources[i]);
        p.targetFolders.push_back(own.empty() ? "." : own);
      } else {
        p.targetFolders.push_back(mirrored[i].empty() ? folder : folder + "/" + mirrored[i]);
      }
    }
    std::set<std::string> made;
    for (const std::string& target : p.targetFolders) {
      if (made.insert(target).second && !MakeFolders(target, mode, error, &p.madeFolders)) {
        console.Message(error);
        p.status = kExitFailed;
        return p;
      }
    }
  }
  NoteContentTypes(p.sources);
  LoadSettings(options);
  KeepHeapsForTheNextImage();
  PrepareGraphicsFor(p.sources);
  return p;
}

int Finish(const TerminalBatchUi& ui, const BatchOutcome& outcome, const ToolOptions& options) {
  Console& console = Console::Get();
  console.ClearProgress();
  const bool interrupted = Interrupted() || outcome.stop == BatchStop::Cancelled;
  if (interrupted) console.Message("interrupted");
  if (!options.quiet) console.Message(ui.Summary());
  if (interrupted) return kExitInterrupted;
  const BatchCounts& counts = ui.Counts();
  return counts.failed > 0 || counts.notDone > 0 ? kExitFailed : kExitOk;
}

}  // namespace

int RunEncrypt(const ToolOptions& options) {
  if (options.sealed && options.removeOriginals) {
    // Refused rather than passed over: the originals would stay while the
    // run said nothing of it.
    Console::Get().Message("--remove-originals is for KRN files; --sealed keeps the originals");
    return kExitUsage;
  }
  Prepared p = Prepare(options, options.output);
  if (p.status >= 0) return p.status;
  TerminalPrompts prompts(options.overwrite);
  PasswordManager manager;
  if (!options.login.empty() && !LogIn(options, manager, prompts)) return kExitFailed;
  if (options.sealed) return SealSources(options, p.sources, p.targetFolders, manager);

  PasswordKey key;
  const int status =
      ReadKey(options, "Password for the new KRN files: ", true, true,
              ToolText(KORRIN_TEXT("krn", "You must enter a password for these files")), key);
  if (status != kGoOn) return status;
  TerminalBatchUi ui(prompts, options.json, options.verbose);
  ui.NoteWhatKrnDrops();
  if (options.removeOriginals) ui.RemoveOriginalsWith(key, options.removeWithExif);
  BatchOptions batch;
  batch.jobs = JobCount(options);
  batch.readByContent = true;
  batch.names = BatchNames::Exclusive;
  batch.targetFolders = p.targetFolders;
  batch.refuseEndedEarly = options.strict;
  const BatchOutcome outcome =
      ConvertToKrn(ui, &manager, p.sources, options.output, key, !options.login.empty(), batch);
  protect::SecureWipe(&key, sizeof key);
  return Finish(ui, outcome, options);
}

int RunDecrypt(const ToolOptions& options) {
  const ImageTypeCode type = ImageTypeFromExtension("." + options.format);
  const std::vector<ImageTypeCode> types = DecryptOutputTypes();
  int status =
      CheckTargetType(options, type, std::find(types.begin(), types.end(), type) != types.end(),
                      "--format takes " + DecryptFormatList() + ", not '" + options.format + "'");
  if (status != kGoOn) return status;
  // -o -: the one file is converted in a private folder and copied out.
  const bool toStdout = options.output == "-";
  if (toStdout && (status = CheckStdoutTarget(options, "-o -")) != kGoOn) return status;
  ScratchFolder scratch;
  std::string error;
  if (toStdout && !scratch.Make(error)) {
    Console::Get().Message(error);
    return kExitFailed;
  }
  const std::string folder = toStdout ? scratch.path() : options.output;
  Prepared p = Prepare(options, folder);
  if (p.status >= 0) return p.status;
  if (toStdout && p.sources.size() != 1) {
    Console::Get().Message("-o - takes one KRN file");
    return kExitUsage;
  }
  // Sealed files (known by their content, or named so and holding no
  // picture, an empty or cut one) are restored by a loop of their own, under
  // the same password, which is read once for both kinds.
  std::vector<std::string> sealedSources;
  std::vector<std::string> sealedFolders;
  for (std::size_t i = p.sources.size(); i-- > 0;) {
    if (!IsSealedSource(p.sources[i])) continue;
    sealedSources.insert(sealedSources.begin(), p.sources[i]);
    p.sources.erase(p.sources.begin() + static_cast<std::ptrdiff_t>(i));
    if (!p.targetFolders.empty()) {
      sealedFolders.insert(sealedFolders.begin(), p.targetFolders[i]);
      p.targetFolders.erase(p.targetFolders.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  if (toStdout && !sealedSources.empty()) {
    Console::Get().Message("-o - takes a KRN file; restore sealed files into a folder");
    return kExitUsage;
  }
  TerminalPrompts prompts(options.overwrite);
  PasswordManager manager;
  const bool useManager = !options.login.empty();
  if (useManager && !LogIn(options, manager, prompts)) return kExitFailed;

  // Without a password of its own the second chance is the key of no text.
  PasswordKey key;
  if (sealedSources.empty()) {
    status = ReadKey(
        options,
        useManager ? "Second-chance password for files the manager does not know (Enter for none): "
                   : "Password of the KRN files: ",
        false, !useManager,
        "no password given (use --password-file, --password-stdin or KRN_PASSWORD)", key);
    if (status != kGoOn) return status;
  } else {
    // With the manager, files it does not know get the second chance.
    std::optional<std::string> password = ReadPassword(
        options,
        useManager ? "Second-chance password for files the manager does not know (Enter for none): "
                   : "Password of the files: ",
        false, true, error);
    if (!password && useManager && error.empty()) password.emplace();
    if (!password) {
      Console::Get().Message(!error.empty() ? error
                                            : "no password given (use --password-file, "
                                              "--password-stdin or KRN_PASSWORD)");
      return Interrupted() ? kExitInterrupted : kExitUsage;
    }
    const int sealedStatus = RestoreSealedSources(
        options, sealedSources, sealedFolders, folder, *password, manager,
        options.formatGiven ? std::optional<ImageTypeCode>(type) : std::nullopt);
    key.SetFromText(*password);
    protect::SecureWipe(*password);
    if (p.sources.empty() || sealedStatus == kExitInterrupted) return sealedStatus;
    status = sealedStatus;
  }
  TerminalBatchUi ui(prompts, options.json, options.verbose);
  ui.SetSourceKey(key);
  BatchOptions batch;
  batch.jobs = JobCount(options);
  batch.save = SaveOptionsFor(options);
  batch.readByContent = true;
  batch.retryOnlyUnreadHeaders = true;
  batch.names = BatchNames::Exclusive;
  batch.targetFolders = p.targetFolders;
  const BatchOutcome outcome =
      ConvertFromKrn(ui, &manager, p.sources, folder, key, useManager, true, type, batch);
  protect::SecureWipe(&key, sizeof key);
  if (toStdout && outcome.files.size() == 1) scratch.Keep(outcome.files[0].target);
  // With sealed files restored first, the worse of the two statuses.
  const int sealedStatus = status;
  status = Finish(ui, outcome, options);
  if (sealedStatus == kExitFailed && status == kExitOk) status = kExitFailed;
  if (toStdout && status == kExitOk && outcome.files.size() == 1 &&
      outcome.files[0].status == BatchFileStatus::Converted &&
      !CopyToStdout(outcome.files[0].target, error)) {
    Console::Get().Message(error);
    return kExitFailed;
  }
  return status;
}

}  // namespace cli
