/*
 * Lets Qt parse the profile in place, without copying its bytes, and returns the description
 * trimmed and in UTF-8.
 */
#include "imagelib/render/colour_profile_name.h"

#include <QByteArray>
#include <QColorSpace>

std::string ColourProfileName(std::span<const std::uint8_t> profile) {
  if (profile.empty()) return {};
  const QColorSpace space = QColorSpace::fromIccProfile(QByteArray::fromRawData(
      reinterpret_cast<const char*>(profile.data()), static_cast<qsizetype>(profile.size())));
  if (!space.isValid()) return {};
  return space.description().trimmed().toStdString();
}
