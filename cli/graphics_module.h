// krn's binding of the image object's graphics steps (image_graphics.h) to
// the graphics module (imagelib/render/graphics_module.h), which is loaded the
// first time a metafile or a colour profile needs it, so that a run without
// either starts without Qt Gui. The module is looked for beside the running
// krn (a build tree) and then where the installation puts it, a place fixed
// when krn is built, relative to krn's own folder; never by a name from the
// environment or the current folder.
#pragma once

#include <string>
#include <vector>

namespace cli {

// Binds the steps; nothing is loaded yet.
void BindGraphicsModule();
// Loads the module and makes its QGuiApplication now, on the calling (the
// main) thread, when one of `files` is a metafile.
void PrepareGraphicsFor(const std::vector<std::string>& files);
// The same whatever the files are (a sealed file's contents are unknown).
void PrepareGraphics();
// Ends the module's QGuiApplication, if it made one, while the process still
// runs: at exit, the Qt it needs would be gone. Nothing is read after it.
void FinishGraphics();

// The places the module is looked for, in order.
[[nodiscard]] std::vector<std::string> GraphicsModuleCandidates();

}  // namespace cli
