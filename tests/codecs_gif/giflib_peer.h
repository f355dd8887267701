// giflib as an independent peer: decodes the first image of a file into
// palette indices and RGB, and encodes indexed images. Used by the GIF tests
// to check our files with a decoder that is not ours, and by the benchmarks.
#pragma once

#include <gif_lib.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace giflibpeer {

struct Frame {
  int width = 0;
  int height = 0;
  int left = 0;
  int top = 0;
  int screenWidth = 0;
  int screenHeight = 0;
  bool interlaced = false;
  int transparentIndex = -1;
  std::vector<std::uint8_t> indices;  // width x height, rows top first
  std::vector<std::uint8_t> palette;  // 256 x RGB; entries the file lacks are black
  bool hasColorTable = false;

  // The pixels as our reader shows them: palette colours, black past the table.
  [[nodiscard]] std::vector<std::uint8_t> Rgb() const {
    std::vector<std::uint8_t> rgb(indices.size() * 3);
    for (std::size_t i = 0; i < indices.size(); ++i) {
      for (int c = 0; c < 3; ++c) rgb[i * 3 + c] = palette[indices[i] * 3u + c];
    }
    return rgb;
  }
};

struct DecodeCloser {
  void operator()(GifFileType* gif) const {
    int error = 0;
    DGifCloseFile(gif, &error);
  }
};
using DecodeHandle = std::unique_ptr<GifFileType, DecodeCloser>;

// The first image of the file, or nullopt (with `error` set) when giflib
// refuses the file.
inline std::optional<Frame> DecodeFirstFrame(const std::string& path,
                                             std::string* error = nullptr) {
  int code = 0;
  DecodeHandle gif(DGifOpenFileName(path.c_str(), &code));
  if (!gif) {
    if (error) *error = GifErrorString(code);
    return std::nullopt;
  }
  if (DGifSlurp(gif.get()) != GIF_OK || gif->ImageCount < 1) {
    if (error) *error = GifErrorString(gif->Error);
    return std::nullopt;
  }
  const SavedImage& image = gif->SavedImages[0];
  Frame frame;
  frame.width = image.ImageDesc.Width;
  frame.height = image.ImageDesc.Height;
  frame.left = image.ImageDesc.Left;
  frame.top = image.ImageDesc.Top;
  frame.screenWidth = gif->SWidth;
  frame.screenHeight = gif->SHeight;
  frame.interlaced = image.ImageDesc.Interlace;
  frame.indices.assign(image.RasterBits,
                       image.RasterBits + static_cast<std::size_t>(frame.width) * frame.height);
  frame.palette.assign(256 * 3, 0);
  const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
  if (map != nullptr) {
    frame.hasColorTable = true;
    for (int i = 0; i < map->ColorCount && i < 256; ++i) {
      frame.palette[i * 3] = map->Colors[i].Red;
      frame.palette[i * 3 + 1] = map->Colors[i].Green;
      frame.palette[i * 3 + 2] = map->Colors[i].Blue;
    }
  }
  GraphicsControlBlock gcb;
  if (DGifSavedExtensionToGCB(gif.get(), 0, &gcb) == GIF_OK) {
    frame.transparentIndex = gcb.TransparentColor;
  }
  return frame;
}

// Writes an indexed image with giflib's own LZW encoder (a single image, a
// 256-entry global table of RGB triples). False when giflib fails.
inline bool Encode(const std::string& path, const std::uint8_t* indices, int width, int height,
                   const std::uint8_t* paletteRgb) {
  int code = 0;
  GifFileType* gif = EGifOpenFileName(path.c_str(), false, &code);
  if (gif == nullptr) return false;
  ColorMapObject* map = GifMakeMapObject(256, nullptr);
  for (int i = 0; i < 256; ++i) {
    map->Colors[i].Red = paletteRgb[i * 3];
    map->Colors[i].Green = paletteRgb[i * 3 + 1];
    map->Colors[i].Blue = paletteRgb[i * 3 + 2];
  }
  bool ok = EGifPutScreenDesc(gif, width, height, 8, 0, map) == GIF_OK &&
            EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_OK;
  std::vector<GifPixelType> line(static_cast<std::size_t>(width));
  for (int y = 0; ok && y < height; ++y) {
    line.assign(indices + static_cast<std::size_t>(y) * width,
                indices + static_cast<std::size_t>(y + 1) * width);
    ok = EGifPutLine(gif, line.data(), width) == GIF_OK;
  }
  GifFreeMapObject(map);
  ok = EGifCloseFile(gif, &code) == GIF_OK && ok;
  return ok;
}

}  // namespace giflibpeer
