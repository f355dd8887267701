/*
 * Hands HEIF files to libheif from memory, either to decode the primary image or to report its
 * properties without decoding. Both ways go through OpenPrimary, which parses the bytes and yields
 * a context and a handle to the primary image. ReadHEIF then takes the size from the handle, gets
 * a block for it and has Decode fill that block with 8-bit colour samples. The probes stop at the
 * handle and copy its size, alpha, depth and profile into a CodecProbe. The file's bytes must stay
 * alive and unmoved as long as the context does, because libheif reads them in place.
 */
#include "imagelib/codecs/heif/heif_reader.h"

#include <libheif/heif.h>

#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "imagelib/codecs/cicp_profile.h"
#include "imagelib/codecs/decoded_rgba.h"
#include "imagelib/codecs/whole_file.h"
#include "imagelib/core/library_call.h"
#include "imagelib/core/reader_entry.h"
#include "imagelib/core/reader_image_block.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// libheif is a C library with a release function of its own for each kind of object, so each
// unique_ptr needs its matching deleter.
struct ContextDeleter {
  void operator()(heif_context* c) const { heif_context_free(c); }
};
struct HandleDeleter {
  void operator()(heif_image_handle* h) const { heif_image_handle_release(h); }
};
struct ImageDeleter {
  void operator()(heif_image* i) const { heif_image_release(i); }
};
struct OptionsDeleter {
  void operator()(heif_decoding_options* o) const { heif_decoding_options_free(o); }
};
using Context = std::unique_ptr<heif_context, ContextDeleter>;
using Handle = std::unique_ptr<heif_image_handle, HandleDeleter>;

// Folds libheif's error codes into the library's own. A feature libheif lacks and a failing
// decoder plugin give the same answer; codes not listed here count as an invalid file.
ImageError FromHeifError(const heif_error& error) {
  switch (error.code) {
    case heif_error_Ok: return kErrNone;
    case heif_error_Memory_allocation_error: return kErrNoMemory;
    case heif_error_Unsupported_feature:
    case heif_error_Decoder_plugin_error: return kErrUnsupportedFeature;
    default: return kErrInvalidHeif;
  }
}

// The file's primary image. The context reads from `file`, which outlives it.
ImageError OpenPrimary(const Bytes& file, Context& context, Handle& handle) {
  context.reset(heif_context_alloc());
  if (!context) return kErrNoMemory;
  heif_error error =
      heif_context_read_from_memory_without_copy(context.get(), file.data(), file.size(), nullptr);
  if (error.code != heif_error_Ok) return FromHeifError(error);
  heif_image_handle* primary = nullptr;
  error = heif_context_get_primary_image_handle(context.get(), &primary);
  // Ownership is taken before the error is looked at, so one path covers success and failure.
  handle.reset(primary);
  if (error.code != heif_error_Ok) return FromHeifError(error);
  return kErrNone;
}

// Decodes into `image`, the block that ReadHEIF had made for `width` x `height` pixels. The
// picture libheif returns stays owned here until its rows have been stored.
ImageError Decode(LibraryCall& call, const heif_image_handle* handle, bool alpha, int width,
                  int height, std::uint8_t* image) {
  const std::unique_ptr<heif_decoding_options, OptionsDeleter> options(
      heif_decoding_options_alloc());
  if (!options) return kErrNoMemory;
  // Has deeper samples come out as 8 bits, which the check after decoding insists on.
  options->convert_hdr_to_8bit = 1;
  heif_image* decoded = nullptr;
  const heif_error error = heif_decode_image(
      handle, &decoded, heif_colorspace_RGB,
      alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, options.get());
  const std::unique_ptr<heif_image, ImageDeleter> owned(decoded);
  if (error.code != heif_error_Ok) return FromHeifError(error);
  // The block was sized from the handle before decoding. A decoded picture of another size, or
  // with samples that are not 8 bits, would not match the rows described below, so it is refused.
  if (heif_image_get_width(decoded, heif_channel_interleaved) != width ||
      heif_image_get_height(decoded, heif_channel_interleaved) != height ||
      heif_image_get_bits_per_pixel_range(decoded, heif_channel_interleaved) != 8) {
    return kErrInvalidHeif;
  }
  // The distance between rows in bytes, which may be more than width times channels: 101 RGB
  // pixels take 303 bytes, but the next row can start later. Rows must be stepped by this value.
  int stride = 0;
  const std::uint8_t* rows =
      heif_image_get_plane_readonly(decoded, heif_channel_interleaved, &stride);
  if (rows == nullptr || stride <= 0) return kErrInvalidHeif;
  DecodedPicture picture;
  picture.rows = rows;
  picture.stride = static_cast<std::size_t>(stride);
  picture.width = width;
  picture.height = height;
  picture.channels = alpha ? 4 : 3;
  // `picture` only points into libheif's memory, so the rows have to be stored before `owned` goes
  // out of scope. The reason for a failure is left in `call`.
  if (!StoreDecodedPicture(call, image, picture)) return call.error();
  return kErrNone;
}

}  // namespace

ImageHandle ReadHEIF(const char* fileName, int* width, int* height) {
  ReaderEntry entry(fileName, width, height);
  if (!entry) return nullptr;
  LibraryCall& call = entry.call();
  Bytes file;
  if (!ReadWholeFile(call, fileName, file)) return nullptr;
  // The order of these declarations matters: destruction runs backwards, so the handle goes first,
  // then the context, then the bytes the context reads from.
  Context context;
  Handle handle;
  ImageError error = OpenPrimary(file, context, handle);
  if (error != kErrNone) return entry.Finish(error, {});
  // The size after rotation, from the file's properties: the limit is checked
  // and the block had before libheif decodes anything.
  const int imageWidth = heif_image_handle_get_width(handle.get());
  const int imageHeight = heif_image_handle_get_height(handle.get());
  // Three bytes a pixel even for a picture with alpha: Decode is given four channels then, but the
  // stored image is 24-bit.
  ReaderImageBlock image(call, imageWidth, imageHeight, 3);
  if (!image) return nullptr;
  const bool alpha = heif_image_handle_has_alpha_channel(handle.get()) != 0;
  error = Decode(call, handle.get(), alpha, imageWidth, imageHeight, image.pixels());
  if (error != kErrNone) return entry.Finish(error, {});
  return entry.Finish(kErrNone, {image.Release(), imageWidth, imageHeight});
}

CodecProbe ProbeHEIF(const char* fileName) {
  Bytes file;
  if (ReadWholeFile(fileName, file) != kErrNone) return {};
  return ProbeHEIFBytes(file);
}

void ProbeHEIFSource(ProbeSource& source, ProbeFor what, ImageProbe& probe) {
  // OpenPrimary needs the complete file in one buffer, so the source is not read piece by piece
  // here.
  ProbeWholeSource(source, what, probe, ProbeHEIFBytes);
}

CodecProbe ProbeHEIFBytes(const Bytes& file) {
  CodecProbe probe;
  Context context;
  Handle handle;
  if (OpenPrimary(file, context, handle) != kErrNone) return probe;
  probe.width = heif_image_handle_get_width(handle.get());
  probe.height = heif_image_handle_get_height(handle.get());
  probe.transparency = heif_image_handle_has_alpha_channel(handle.get()) != 0;
  probe.bitsPerSample = heif_image_handle_get_luma_bits_per_pixel(handle.get());
  const heif_color_profile_type type = heif_image_handle_get_color_profile_type(handle.get());
  // Both types carry an ICC profile as raw bytes, which are copied out unchanged.
  if (type == heif_color_profile_type_prof || type == heif_color_profile_type_rICC) {
    try {
      probe.profile.resize(heif_image_handle_get_raw_color_profile_size(handle.get()));
    } catch (const std::bad_alloc&) {
      return probe;
    }
    if (heif_image_handle_get_raw_color_profile(handle.get(), probe.profile.data()).code !=
        heif_error_Ok) {
      // The buffer already has its full size, so it is emptied lest its filler bytes pass for a
      // profile.
      probe.profile.clear();
    }
  } else if (type == heif_color_profile_type_nclx) {
    // Code points alone: their profile is made, so that a P3 picture
    // without an ICC profile is shown and stored as one with it.
    heif_color_profile_nclx* nclx = nullptr;
    if (heif_image_handle_get_nclx_color_profile(handle.get(), &nclx).code == heif_error_Ok &&
        nclx != nullptr) {
      probe.profile =
          cicp::ProfileOfCodePoints(nclx->color_primaries, nclx->transfer_characteristics);
    }
    heif_nclx_color_profile_free(nclx);
  }
  // Set last: the early returns above leave it untouched, even when the size and depth are already
  // filled in.
  probe.ok = true;
  return probe;
}
