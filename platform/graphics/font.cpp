/*
 * Makes fonts from a logical description, giving null when no QGuiApplication runs or a test asked
 * for a failure.
 */
#include "platform/graphics/font.h"

#include <QGuiApplication>

#include "platform/graphics/graphics_faults.h"

namespace platform {
namespace {

LogicalFont Trimmed(LogicalFont description) {
  std::string& face = description.faceName;
  if (face.size() > kMaxFaceNameBytes) {
    // face[31] is the first byte to go; if it continues a character, the cut moves back to that
    // character's lead byte, so the whole character is dropped.
    std::size_t cut = kMaxFaceNameBytes;
    // Never split a UTF-8 sequence.
    while (cut > 0 && (static_cast<unsigned char>(face[cut]) & 0xC0) == 0x80) --cut;
    face.resize(cut);
  }
  return description;
}

}  // namespace

bool FontsAvailable() {
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

Font::Font(LogicalFont description, bool stock)
    : GraphicsObject(stock), description_(std::move(description)) {}

Font::~Font() = default;

std::unique_ptr<Font> Font::Create(const LogicalFont& description) {
  if (!FontsAvailable()) return nullptr;
  if (graphics_internal::ShouldFail(GraphicsCall::kCreateFont)) return nullptr;
  return std::unique_ptr<Font>(new Font(Trimmed(description), false));
}

Font* Font::Default() {
  // Never deleted, so the pointer stays valid until exit.
  static Font* const stock = new Font(LogicalFont{}, true);
  return stock;
}

}  // namespace platform
