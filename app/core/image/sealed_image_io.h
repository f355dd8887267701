// Pictures in sealed files, for the viewer and the tool: telling a sealed
// file by its content, and opening one into a file that lives in memory only,
// so that the readers decode it by path with no clear copy on any disk.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/core/image/image_types.h"
#include "imagelib/core/image_error.h"
#include "platform/desktop/memory_file.h"
#include "protect/sealed/sealed_key_ring.h"
#include "protect/sealed/sealed_stream.h"

class CImageObject;

// The media type of sealed files on Linux desktops.
inline constexpr char kSealedMimeType[] = "application/x-korrin-sealed";

// True when the file at `path` starts as a sealed file does.
[[nodiscard]] bool IsSealedFile(const std::string& path);

// The readable type of bytes opened from a sealed file: the media type they
// were sealed with, their content, then their name's extension.
[[nodiscard]] ImageTypeCode ImageTypeOfSealedContent(const sealed::Metadata& metadata,
                                                     const std::string& path);

// What OpenSealedFile gives.
struct OpenedSealedFile {
  platform::MemoryFile memory;  // the original bytes, finished
  sealed::Metadata metadata;
  // The key that opened it, and whether it came from a password asked for
  // now (a key the password manager may want to keep).
  const sealed::MasterKey* key = nullptr;
  bool keyFromPassword = false;
};

// Opens the sealed file at `path`: with a key of `known` (the password
// manager's; may be null) or of `session` (the keys derived so far), else
// with a password from `askPassword` (false: the user cancelled, Cancelled),
// whose key joins `session`. A wrong password is asked again, three times at
// most (then WrongPassword).
[[nodiscard]] sealed::Status OpenSealedFile(const std::string& path, const sealed::KeyRing* known,
                                            sealed::KeyRing& session,
                                            const std::function<bool(std::string&)>& askPassword,
                                            OpenedSealedFile& out);

// The code of the error box for a sealed file that did not open or could
// not be written: a wrong password as KRN's (kErrKrnVersion), a damaged file
// as an invalid one (kErrKrnMagic).
[[nodiscard]] ImageError ImageErrorOfSealedStatus(sealed::Status status);

// The bytes a shown picture was read from, for a save into a sealed file to
// keep while the picture is as it was read: a file on disk (as long as its
// size and time stay those it was read at) or what a sealed file held, in
// memory.
struct PictureOrigin {
  std::string path;
  std::shared_ptr<const platform::MemoryFile> memory;
  // Its own name and media type; the author is the sealer's.
  sealed::Metadata metadata;
  // The image's PixelsGeneration() once it was read.
  std::uint64_t generation = 0;
  std::int64_t size = -1;
  std::int64_t modifiedNs = 0;
};

// The origin of a picture just read from `path` (not a memory file) into an
// image at `generation`; null for a protected type, which has no original
// bytes to keep.
[[nodiscard]] std::shared_ptr<const PictureOrigin> OriginOfFile(const std::string& path,
                                                                ImageTypeCode type,
                                                                std::uint64_t generation);

// Writes `image` as a lossless PNG into `png`, a new memory file, finished.
[[nodiscard]] ImageError WritePngToMemory(CImageObject& image, platform::MemoryFile& png);

// Seals the bytes of the regular file open at `fd` into `target` under `key`
// as a save writes (temporary_save_file.h: the target's links walked as
// save_target.h says, the new file private to its owner and named only once
// whole), so a failure leaves the target as it was. kErrCancelled when
// `options` cancel.
[[nodiscard]] ImageError SealFileTo(const std::string& target, const sealed::MasterKey& key,
                                    const sealed::Metadata& metadata, int fd,
                                    const sealed::Options& options = {});

// The name a PNG of the pixels is sealed under for `target`: its name without
// ".krs", with ".png" for the extension of an image type ("photo.jpg.krs"
// gives "photo.png").
[[nodiscard]] std::string SealedPngName(const std::string& target);

// Seals `image` into `target` under `key`, by `author`: the bytes of
// `origin` when the picture is as they were read (same generation, the file
// unchanged), else a lossless PNG of its pixels, made in memory.
[[nodiscard]] ImageError SealPicture(const std::string& target, const sealed::MasterKey& key,
                                     CImageObject& image, const PictureOrigin* origin,
                                     const std::string& author);
