/*
 * Turns a resource number or name into a path under the module's root and returns the BMP found
 * there as a packed DIB, or nullopt when the lookup is refused or fails.
 */
#include "platform/graphics/bitmap_resources.h"

#include <QFile>

namespace platform {
namespace {

constexpr std::size_t kFileHeaderBytes = 14;
// Resource bitmaps are small pictures; anything larger is not one of ours.
constexpr qint64 kMaxResourceBytes = 64LL << 20;

}  // namespace

const ResourceModule& ResourceModule::Application() {
  static const ResourceModule module;
  return module;
}

std::string BitmapResourcePath(const ResourceModule& module, const ResourceId& id) {
  const std::string leaf = id.isNumber() ? std::to_string(id.number()) : id.name();
  return module.root() + "/" + leaf + ".bmp";
}

std::optional<std::vector<std::uint8_t>> LoadBitmapResourceDib(const ResourceModule& module,
                                                               const ResourceId& id) {
  // Only names need this check, as a number prints no slash or dots. An empty name counts as
  // number 0.
  if (!id.isNumber() &&
      (id.name().find('/') != std::string::npos || id.name().find("..") != std::string::npos)) {
    return std::nullopt;
  }
  QFile file(QString::fromStdString(BitmapResourcePath(module, id)));
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  if (file.size() > kMaxResourceBytes) return std::nullopt;
  const QByteArray bytes = file.readAll();
  // The size test comes first so that both signature bytes exist, and it leaves at least one byte
  // after the header.
  if (static_cast<std::size_t>(bytes.size()) <= kFileHeaderBytes || bytes[0] != 'B' ||
      bytes[1] != 'M') {
    return std::nullopt;
  }
  return std::vector<std::uint8_t>(bytes.begin() + kFileHeaderBytes, bytes.end());
}

}  // namespace platform
