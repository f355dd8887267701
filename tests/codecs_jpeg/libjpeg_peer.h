// libjpeg driven directly, as an independent party to the codec under test:
// it writes files with exactly the markers and colour spaces a test needs,
// and decodes what WriteJPEG wrote.
#pragma once

#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace libjpegpeer {

struct JumpingErrors {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
};

inline void JumpBack(j_common_ptr cinfo) {
  std::longjmp(reinterpret_cast<JumpingErrors*>(cinfo->err)->jump, 1);
}

inline void Silent(j_common_ptr /*cinfo*/) {}

struct EncodeOptions {
  int components = 3;
  J_COLOR_SPACE inputSpace = JCS_RGB;
  J_COLOR_SPACE fileSpace = JCS_UNKNOWN;  // JCS_UNKNOWN: libjpeg's choice for the input
  bool jfif = true;
  int adobe = -1;  // -1 libjpeg's choice, 0 no Adobe marker, 1 an Adobe marker
  int quality = 100;
  bool progressive = false;
  int densityUnit = 0;
  int densityX = 1;
  int densityY = 1;
  std::vector<std::string> comments;  // written as they are, NULs included
};

// Writes `samples` (width x height x components) as a JPEG file.
inline bool Encode(const std::string& path, const std::vector<std::uint8_t>& samples, int width,
                   int height, const EncodeOptions& o) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return false;
  jpeg_compress_struct cinfo{};
  JumpingErrors errors{};
  cinfo.err = jpeg_std_error(&errors.pub);
  errors.pub.error_exit = JumpBack;
  errors.pub.output_message = Silent;
  volatile bool ok = false;  // set between setjmp and a possible jump
  if (setjmp(errors.jump) == 0) {
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, out);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = o.components;
    cinfo.in_color_space = o.inputSpace;
    jpeg_set_defaults(&cinfo);
    if (o.fileSpace != JCS_UNKNOWN) jpeg_set_colorspace(&cinfo, o.fileSpace);
    jpeg_set_quality(&cinfo, o.quality, TRUE);
    if (o.progressive) jpeg_simple_progression(&cinfo);
    cinfo.write_JFIF_header = o.jfif ? TRUE : FALSE;
    if (o.adobe >= 0) cinfo.write_Adobe_marker = o.adobe != 0 ? TRUE : FALSE;
    cinfo.density_unit = static_cast<UINT8>(o.densityUnit);
    cinfo.X_density = static_cast<UINT16>(o.densityX);
    cinfo.Y_density = static_cast<UINT16>(o.densityY);
    jpeg_start_compress(&cinfo, TRUE);
    for (const std::string& c : o.comments) {
      jpeg_write_marker(&cinfo, JPEG_COM, reinterpret_cast<const JOCTET*>(c.data()),
                        static_cast<unsigned>(c.size()));
    }
    const std::size_t rowBytes = static_cast<std::size_t>(width) * o.components;
    while (cinfo.next_scanline < cinfo.image_height) {
      JSAMPROW row = const_cast<JSAMPROW>(samples.data() + cinfo.next_scanline * rowBytes);
      jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    ok = true;
  }
  jpeg_destroy_compress(&cinfo);
  std::fclose(out);
  return ok;
}

struct Decoded {
  bool ok = false;
  int width = 0;
  int height = 0;
  int components = 0;  // in the file
  bool progressive = false;
  bool sawJfif = false;
  bool sawAdobe = false;
  int densityUnit = -1;
  int densityX = -1;
  int densityY = -1;
  std::vector<std::string> comments;  // whole marker contents
  std::vector<std::uint8_t> samples;  // as libjpeg outputs them by default
  int outputComponents = 0;
};

// Decodes with libjpeg's default output; `ok` is false when libjpeg fails
// anywhere, a file cut short included (its warning counts as a failure).
inline Decoded Decode(const std::string& path) {
  Decoded d;
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (in == nullptr) return d;
  jpeg_decompress_struct cinfo{};
  JumpingErrors errors{};
  cinfo.err = jpeg_std_error(&errors.pub);
  errors.pub.error_exit = JumpBack;
  errors.pub.output_message = Silent;
  if (setjmp(errors.jump) == 0) {
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, in);
    jpeg_save_markers(&cinfo, JPEG_COM, 0xFFFF);
    jpeg_read_header(&cinfo, TRUE);
    d.width = static_cast<int>(cinfo.image_width);
    d.height = static_cast<int>(cinfo.image_height);
    d.components = cinfo.num_components;
    d.progressive = cinfo.progressive_mode != 0;
    d.sawJfif = cinfo.saw_JFIF_marker != 0;
    d.sawAdobe = cinfo.saw_Adobe_marker != 0;
    d.densityUnit = cinfo.density_unit;
    d.densityX = cinfo.X_density;
    d.densityY = cinfo.Y_density;
    for (jpeg_saved_marker_ptr m = cinfo.marker_list; m != nullptr; m = m->next) {
      d.comments.emplace_back(reinterpret_cast<const char*>(m->data), m->data_length);
    }
    jpeg_start_decompress(&cinfo);
    d.outputComponents = cinfo.output_components;
    const std::size_t rowBytes = static_cast<std::size_t>(d.width) * d.outputComponents;
    d.samples.resize(rowBytes * static_cast<std::size_t>(d.height));
    while (cinfo.output_scanline < cinfo.output_height) {
      JSAMPROW row = d.samples.data() + cinfo.output_scanline * rowBytes;
      jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    d.ok = errors.pub.num_warnings == 0;
  }
  jpeg_destroy_decompress(&cinfo);
  std::fclose(in);
  return d;
}

}  // namespace libjpegpeer
