/*
 * Routes metafile drawing and colour profile work to a shared library opened with dlopen on first
 * need. BindGraphicsModule hands the image object a table of four functions. Each of them calls
 * Load, which searches the candidate paths once per process and keeps the accepted module in
 * g_module. Without a module the four answer with an error, false or an empty profile.
 * PrepareGraphics starts the module ahead of use, and FinishGraphics ends it only if an earlier
 * call loaded it.
 */
#include "cli/graphics_module.h"

#include <dlfcn.h>

#include <atomic>
#include <cstring>
#include <mutex>

#include "app/core/image/image_graphics.h"
#include "app/core/image/image_types.h"
#include "cli/console.h"
#include "cli/tool_text.h"
#include "imagelib/render/graphics_module.h"
#include "platform/desktop/executable_path.h"
#include "platform/memory_block.h"

namespace cli {
namespace {

// Keeps the trailing slash so that a file name can be appended directly: "/opt/bin/krn" gives
// "/opt/bin/", and a path without a slash gives an empty string.
std::string FolderOf(const std::string& path) {
  const std::string::size_type slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::atomic<const GraphicsModule*> g_module{nullptr};

// The module when it is loaded already, null otherwise.
const GraphicsModule* Loaded() { return g_module.load(); }

// Threads that arrive together wait in call_once until the first has finished the search. A failed
// search is not repeated: later calls return null without a second message.
const GraphicsModule* Load() {
  static std::once_flag loaded;
  std::call_once(loaded, [] {
    std::string failures;
    for (const std::string& path : GraphicsModuleCandidates()) {
      // RTLD_NOW makes a missing symbol fail here, where the next candidate can still be tried,
      // instead of in the middle of a drawing. RTLD_LOCAL keeps the module's symbols from
      // libraries loaded later.
      void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
      if (handle == nullptr) {
        const char* why = ::dlerror();
        failures += std::string(failures.empty() ? "" : "; ") + (why != nullptr ? why : path);
        continue;
      }
      auto entry = reinterpret_cast<GraphicsModuleEntry>(::dlsym(handle, kGraphicsModuleEntry));
      const GraphicsModule* found = entry != nullptr ? entry() : nullptr;
      // The size is compared before any other field is read, since a table of another size may
      // have its fields elsewhere. The build string then has to match exactly, because C++ types
      // such as vectors cross this boundary.
      if (found == nullptr || found->size != sizeof(GraphicsModule) || found->build == nullptr ||
          std::strcmp(found->build, KORRIN_BUILD_VERSION) != 0) {
        failures += std::string(failures.empty() ? "" : "; ") +
                    ToolText(KORRIN_TEXT("krn", "%1 is of another build"), path);
        ::dlclose(handle);
        continue;
      }
      // Never unloaded: the module's Qt lives until the process ends.
      g_module.store(found);
      return;
    }
    Console::Get().Message(
        ToolText(KORRIN_TEXT("krn",
                             "the graphics module that metafiles and colour profiles need could "
                             "not be loaded (%1)"),
                 failures));
  });
  return g_module.load();
}

// The loader's memory for a metafile's pixels: a block of its own, so that
// the pixels are what the image object frees, and the thread's image memory
// budget counts them.
struct PixelsBlock {
  platform::UniqueBlock block;
  static void* Allocate(void* context, std::size_t bytes) {
    auto* self = static_cast<PixelsBlock*>(context);
    self->block = platform::UniqueBlock(platform::BlockAlloc(bytes));
    if (!self->block) return nullptr;
    void* data = platform::BlockLock(self->block.get());
    platform::BlockUnlock(self->block.get());
    return data;
  }
};

ImageHandle ReadMetafile(const char* path, int* width, int* height, int defaultWidth,
                         int defaultHeight, COLORREF background, ImageError& code) {
  const GraphicsModule* module = Load();
  if (module == nullptr) {
    code = kErrInternal;
    return nullptr;
  }
  PixelsBlock pixels;
  GraphicsModuleMetafile read;
  read.path = path;
  read.defaultWidth = defaultWidth;
  read.defaultHeight = defaultHeight;
  read.background = background;
  read.allocate = &PixelsBlock::Allocate;
  read.context = &pixels;
  code = module->readMetafile(read);
  NoteSystemError(read.systemError);
  // Success without a block counts as an internal error, so a null handle never comes with
  // kErrNone. Width and height are left untouched on failure.
  if (code != kErrNone || !pixels.block) {
    if (code == kErrNone) code = kErrInternal;
    return nullptr;
  }
  *width = read.width;
  *height = read.height;
  // Ownership passes to the caller; on the failure paths above, the destructor of `pixels` frees
  // whatever was allocated.
  return pixels.block.release();
}

bool ConvertToSrgb(std::uint8_t* rgb, int width, int height,
                   const std::vector<std::uint8_t>& profile) {
  const GraphicsModule* module = Load();
  return module != nullptr && module->convertToSrgb(rgb, width, height, profile);
}

bool ConvertsToSrgb(const std::vector<std::uint8_t>& profile) {
  const GraphicsModule* module = Load();
  return module != nullptr && module->convertsToSrgb(profile);
}

std::vector<std::uint8_t> ChromaticitiesProfile(const PngChromaticities& c) {
  const GraphicsModule* module = Load();
  return module != nullptr ? module->chromaticitiesProfile(c) : std::vector<std::uint8_t>{};
}

constexpr ImageGraphics kModuleGraphics{
    .readMetafile = &ReadMetafile,
    .convertToSrgb = &ConvertToSrgb,
    .convertsToSrgb = &ConvertsToSrgb,
    .chromaticitiesProfile = &ChromaticitiesProfile,
};

}  // namespace

void BindGraphicsModule() { BindImageGraphics(&kModuleGraphics); }

void PrepareGraphics() {
  if (const GraphicsModule* module = Load()) module->start();
}

void FinishGraphics() {
  // Loaded, not Load: a run that never needed graphics must not open the module just to end it.
  if (const GraphicsModule* module = Loaded()) module->finish();
}

void PrepareGraphicsFor(const std::vector<std::string>& files) {
  for (const std::string& file : files) {
    if (ImageTypeOfFile(file) == kImageTypeMetafile) {
      PrepareGraphics();
      return;
    }
  }
}

std::vector<std::string> GraphicsModuleCandidates() {
  const std::string folder = FolderOf(platform::ExecutablePath());
  // An unknown folder gives no candidates, since a bare file name would make dlopen search the
  // system's library paths.
  if (folder.empty()) return {};
  return {folder + kGraphicsModuleFile, folder + KORRIN_GRAPHICS_MODULE_FROM_BINDIR};
}

}  // namespace cli
