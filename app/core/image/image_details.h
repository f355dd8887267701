// What the information panel tells about the picture shown: its size and
// type, the file's size and dates, its colour profile, the camera and lens
// its EXIF block names, and what a KRN or sealed file's header says. Only
// what the header of a protected file holds is told: never its key, its
// salt or anything else of what protects it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class CImageObject;

// What an EXIF block says of the camera; each field empty when it is not
// there. Texts are as stored, made printable and cut to a sensible length.
struct CameraDetails {
  std::string make;
  std::string model;
  std::string lens;
  // The moment the picture was taken, as stored ("2024:05:01 14:03:22").
  std::string taken;
  friend bool operator==(const CameraDetails&, const CameraDetails&) = default;
};

// Reads an EXIF block as the probes give it (a TIFF header and its
// directories; a leading "Exif" and two zero bytes are taken too). Anything
// that is no EXIF block gives empty details.
[[nodiscard]] CameraDetails ReadCameraDetails(std::span<const std::uint8_t> exif);

// The camera as one text: the model, after the make unless the model names
// it already ("Canon EOS R5", "NIKON CORPORATION NIKON D850" shows "NIKON D850").
[[nodiscard]] std::string CameraName(const CameraDetails& camera);

// One line of the panel: its label in the user's language and its value.
struct ImageDetail {
  std::string label;
  std::string value;
  friend bool operator==(const ImageDetail&, const ImageDetail&) = default;
};

// The lines for `image`, read from `path` (the file the document shows; may
// be empty for a pasted picture). Lines with nothing to say are left out.
[[nodiscard]] std::vector<ImageDetail> DescribeImage(const CImageObject& image,
                                                     const std::string& path);

// "2.4 MiB (2,456,789 bytes)"; bytes alone below one KiB.
[[nodiscard]] std::string FileSizeText(std::uint64_t bytes);
