// Pictures in sealed files, for the viewer and the tool: telling a sealed
// file by its content, and opening one into a file that lives in memory only,
// so that the readers decode it by path with no clear copy on any disk.
#pragma once

#include <functional>
#include <string>

#include "app/core/image/image_types.h"
#include "platform/desktop/memory_file.h"
#include "protect/sealed/sealed_key_ring.h"
#include "protect/sealed/sealed_stream.h"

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
