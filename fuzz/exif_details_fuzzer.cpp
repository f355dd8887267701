// Arbitrary bytes read as an EXIF block, and as a JPEG and a PNG whose EXIF
// block is read: no read past the input, and only short printable texts.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "app/core/image/image_details.h"
#include "imagelib/probe/probe_image.h"

namespace {

void Check(const std::string& text) {
  if (text.size() > 120) std::abort();
  for (char c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) std::abort();
  }
}

void Read(std::span<const std::uint8_t> block) {
  const CameraDetails camera = ReadCameraDetails(block);
  for (const std::string* text : {&camera.make, &camera.model, &camera.lens, &camera.taken}) {
    Check(*text);
  }
  (void)CameraName(camera);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  Read(bytes);
  for (ProbedFormat format : {ProbedFormat::kJpeg, ProbedFormat::kPng}) {
    const ImageProbe probe = ProbeImageBytes(bytes, format, ProbeFor::kExif);
    if (probe.exif.size() > kMostExifBytes) std::abort();
    if (!probe.exif.empty()) Read(probe.exif);
  }
  return 0;
}
