// Bitmap resources by number or name: BMP files in the Qt resource system.
//
// A bitmap resource numbered N is the file ":/bitmaps/N.bmp" (a named one
// ":/bitmaps/NAME.bmp"). An application puts its splash, toolbar and
// placeholder bitmaps there, for example in CMake:
//   qt_add_resources(korrin_viewer "bitmaps" PREFIX "/bitmaps" BASE res/bitmaps
//                    FILES res/bitmaps/130.bmp res/bitmaps/131.bmp)
// A module other than the application's keeps its bitmaps under a root of its
// own (ResourceModule(":/other")).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

inline constexpr std::string_view kBitmapResourceRoot = ":/bitmaps";

// Where a module's bitmap resources are.
class ResourceModule {
 public:
  ResourceModule() = default;
  explicit ResourceModule(std::string root) : root_(std::move(root)) {}
  // The application's own resources (kBitmapResourceRoot).
  static const ResourceModule& Application();
  [[nodiscard]] const std::string& root() const { return root_; }

 private:
  std::string root_{kBitmapResourceRoot};
};

// A resource number or name.
class ResourceId {
 public:
  ResourceId(int number) : number_(number) {}  // NOLINT: numbers convert, as resource ids do
  ResourceId(const char* name) : name_(name != nullptr ? name : "") {}  // NOLINT
  explicit ResourceId(std::string name) : name_(std::move(name)) {}
  [[nodiscard]] bool isNumber() const { return name_.empty(); }
  [[nodiscard]] int number() const { return number_; }
  [[nodiscard]] const std::string& name() const { return name_; }

 private:
  int number_ = 0;
  std::string name_;
};

// ":/bitmaps/130.bmp" for resource 130 of the application.
std::string BitmapResourcePath(const ResourceModule& module, const ResourceId& id);

// The packed DIB of a bitmap resource: the BMP file without its 14-byte file
// header. Null when there is no such resource or it is not a BMP file (names
// holding "/" or ".." are never looked up).
std::optional<std::vector<std::uint8_t>> LoadBitmapResourceDib(const ResourceModule& module,
                                                               const ResourceId& id);

}  // namespace platform
