/*
 * Finds a phrase for a file that could not be opened as a picture. UnreadableFileText reads the
 * head of the file and asks about TIFF layouts first; what remains goes to UnreadableContentText,
 * which can also be called with bytes already at hand. That function runs from the narrowest test
 * to the widest: empty, cut sealed file, signature table, Netpbm, text, and then a general answer.
 * The order matters, because some heads would pass more than one test.
 */
#include "app/core/image/unreadable_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "app/core/translated_text.h"
#include "imagelib/codecs/tiff/tiff_samples.h"
#include "platform/desktop/atomic_file.h"
#include "platform/translatable_text.h"
#include "protect/sealed/sealed_format.h"

namespace {

struct KnownContent {
  // Not 0 where the format starts with a length or a container name: "ftyp" follows a four-byte
  // box size, and the RIFF form type stands at byte 8.
  std::size_t offset;
  // Built with an explicit length, because some signatures hold NUL bytes that would end a plain C
  // string early. A literal is split after a hex escape when the next character is itself a hex
  // digit, as in "\x7F" "ELF", or the escape would swallow it.
  std::string_view bytes;
  // The whole phrase, marked for the catalogue.
  const char* words;
};

// Kinds of files people try to open as pictures, by their signatures.
constexpr KnownContent kKnown[] = {
    {0, std::string_view("8BPS", 4),
     KORRIN_TEXT("UnreadableFile", "a PSD document, which Korrin cannot read")},
    {0, std::string_view("%PDF-", 5),
     KORRIN_TEXT("UnreadableFile", "a PDF document, which Korrin cannot read")},
    {0, std::string_view("%!PS", 4),
     KORRIN_TEXT("UnreadableFile", "a PostScript document, which Korrin cannot read")},
    {0, std::string_view("gimp xcf", 8),
     KORRIN_TEXT("UnreadableFile", "a GIMP XCF image, which Korrin cannot read")},
    {0, std::string_view("\0\0\0\x0CjP  \r\n\x87\n", 12),
     KORRIN_TEXT("UnreadableFile", "a JPEG 2000 image, which Korrin cannot read")},
    {0, std::string_view("\xFF\x4F\xFF\x51", 4),
     KORRIN_TEXT("UnreadableFile", "a JPEG 2000 codestream, which Korrin cannot read")},
    {0, std::string_view("v/1\x01", 4),
     KORRIN_TEXT("UnreadableFile", "an OpenEXR image, which Korrin cannot read")},
    {0, std::string_view("DDS ", 4),
     KORRIN_TEXT("UnreadableFile", "a DDS texture, which Korrin cannot read")},
    {0, std::string_view("\0\0\x01\0", 4),
     KORRIN_TEXT("UnreadableFile", "a Windows icon (ICO), which Korrin cannot read")},
    {0, std::string_view("\0\0\x02\0", 4),
     KORRIN_TEXT("UnreadableFile", "a Windows cursor (CUR), which Korrin cannot read")},
    {0, std::string_view("#?RADIANCE", 10),
     KORRIN_TEXT("UnreadableFile", "a Radiance HDR image, which Korrin cannot read")},
    {0, std::string_view("BPG\xFB", 4),
     KORRIN_TEXT("UnreadableFile", "a BPG image, which Korrin cannot read")},
    {0, std::string_view("FUJIFILMCCD-RAW", 15),
     KORRIN_TEXT("UnreadableFile", "a Fujifilm raw photo, which Korrin cannot read")},
    {4, std::string_view("ftypcrx ", 8),
     KORRIN_TEXT("UnreadableFile", "a Canon CR3 raw photo, which Korrin cannot read")},
    {4, std::string_view("ftypqt  ", 8),
     KORRIN_TEXT("UnreadableFile", "a QuickTime video, which Korrin cannot read")},
    {4, std::string_view("ftypisom", 8),
     KORRIN_TEXT("UnreadableFile", "an MP4 video, which Korrin cannot read")},
    {4, std::string_view("ftypmp4", 7),
     KORRIN_TEXT("UnreadableFile", "an MP4 video, which Korrin cannot read")},
    {4, std::string_view("ftypM4V", 7),
     KORRIN_TEXT("UnreadableFile", "an MP4 video, which Korrin cannot read")},
    {4, std::string_view("ftyp3gp", 7),
     KORRIN_TEXT("UnreadableFile", "a 3GP video, which Korrin cannot read")},
    {8, std::string_view("AVI ", 4),
     KORRIN_TEXT("UnreadableFile", "an AVI video, which Korrin cannot read")},
    {8, std::string_view("WAVE", 4),
     KORRIN_TEXT("UnreadableFile", "a WAV sound, which Korrin cannot read")},
    {0, std::string_view("\x1A\x45\xDF\xA3", 4),
     KORRIN_TEXT("UnreadableFile", "a Matroska or WebM video, which Korrin cannot read")},
    {0, std::string_view("OggS", 4),
     KORRIN_TEXT("UnreadableFile", "an Ogg media file, which Korrin cannot read")},
    {0, std::string_view("fLaC", 4),
     KORRIN_TEXT("UnreadableFile", "a FLAC sound, which Korrin cannot read")},
    {0, std::string_view("ID3", 3),
     KORRIN_TEXT("UnreadableFile", "an MP3 sound, which Korrin cannot read")},
    {0, std::string_view("PK\x03\x04", 4),
     KORRIN_TEXT("UnreadableFile", "a ZIP archive, which Korrin cannot read")},
    {0, std::string_view("\x1F\x8B", 2),
     KORRIN_TEXT("UnreadableFile", "a gzip archive, which Korrin cannot read")},
    {0, std::string_view("7z\xBC\xAF\x27\x1C", 6),
     KORRIN_TEXT("UnreadableFile", "a 7z archive, which Korrin cannot read")},
    {0, std::string_view("Rar!\x1A\x07", 6),
     KORRIN_TEXT("UnreadableFile", "a RAR archive, which Korrin cannot read")},
    {0,
     std::string_view("\xFD"
                      "7zXZ",
                      5),
     KORRIN_TEXT("UnreadableFile", "an xz archive, which Korrin cannot read")},
    {0, std::string_view("BZh", 3),
     KORRIN_TEXT("UnreadableFile", "a bzip2 archive, which Korrin cannot read")},
    {0,
     std::string_view("\x7F"
                      "ELF",
                      4),
     KORRIN_TEXT("UnreadableFile", "a program, which Korrin cannot read")},
};

bool Matches(std::span<const std::uint8_t> head, const KnownContent& known) {
  // Checked before the iterator is moved, so a head too short for the signature is no match:
  // "ftypisom" at offset 4 needs 12 bytes.
  if (head.size() < known.offset + known.bytes.size()) return false;
  // char may be signed, and 0xFF would then compare as -1 against 255; the cast puts both sides in
  // the same range.
  return std::equal(known.bytes.begin(), known.bytes.end(), head.begin() + known.offset,
                    [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

// Text in UTF-8 (ASCII included): no control bytes but white space, and every
// multi-byte sequence whole (one cut at the end of the head counts).
bool IsText(std::span<const std::uint8_t> head) {
  for (std::size_t i = 0; i < head.size();) {
    const std::uint8_t c = head[i];
    if (c < 0x80) {
      // A NUL byte is refused here too, which is what sorts out most binary data.
      if (c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f') return false;
      if (c == 0x7F) return false;
      ++i;
      continue;
    }
    const std::size_t length = c >= 0xF0 && c < 0xF5 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
    // Length 0 covers 0x80 to 0xC1: continuation bytes without a lead, and the leads 0xC0 and
    // 0xC1, which could only spell ASCII in an overlong form.
    if (length == 0) return false;
    for (std::size_t k = 1; k < length; ++k) {
      // The head is cut at a fixed number of bytes, perhaps inside a character. With 0xC3 as the
      // last of 512 bytes, its second byte lies beyond the head, and what came before has already
      // passed.
      if (i + k >= head.size()) return true;
      // Continuation bytes have the form 10xxxxxx: 0xA9 masks to 0x80 and passes, while the letter
      // 0x41 masks to 0x40 and does not.
      if ((head[i + k] & 0xC0) != 0x80) return false;
    }
    i += length;
  }
  return true;
}

// A Netpbm header: P1 to P7 and white space.
bool IsNetpbm(std::span<const std::uint8_t> head) {
  // The white space after the digit is required so that a text which merely begins with "P1" or
  // the like is not taken for a picture.
  return head.size() >= 3 && head[0] == 'P' && head[1] >= '1' && head[1] <= '7' &&
         (head[2] == ' ' || head[2] == '\n' || head[2] == '\r' || head[2] == '\t');
}

// An SVG drawing: text with an svg element near its start.
bool IsSvg(std::span<const std::uint8_t> head) {
  // The view carries its length, so the bytes need no terminating NUL. The search is
  // case-sensitive and covers the whole head, so an XML declaration or a comment may come before
  // the element.
  const std::string_view text(reinterpret_cast<const char*>(head.data()), head.size());
  return text.find("<svg") != std::string_view::npos;
}

// Has to stay equal to the context in the KORRIN_TEXT marks, as phrases are looked up under it.
constexpr const char* kContext = "UnreadableFile";

std::string Words(const char* phrase) { return Translated(kContext, phrase); }

// The first bytes of a sealed file's magic, and no more: a file cut inside it.
bool IsCutSealedMagic(std::span<const std::uint8_t> head) {
  // An empty head would pass as well, since there is nothing to differ; UnreadableContentText
  // therefore tests for emptiness first.
  return head.size() < sealed::kMagic.size() &&
         std::equal(head.begin(), head.end(), sealed::kMagic.begin());
}

// Little- and big-endian TIFF, and BigTIFF.
bool IsTiff(std::span<const std::uint8_t> head) {
  if (head.size() < 4) return false;
  // The 16-bit number after the byte order letters is 42 or 43, so its zero byte comes second in a
  // little-endian file and first in a big-endian one.
  const bool little =
      head[0] == 'I' && head[1] == 'I' && (head[2] == 42 || head[2] == 43) && head[3] == 0;
  const bool big =
      head[0] == 'M' && head[1] == 'M' && head[2] == 0 && (head[3] == 42 || head[3] == 43);
  return little || big;
}

}  // namespace

std::string UnreadableContentText(std::span<const std::uint8_t> head) {
  if (head.empty()) return Words(KORRIN_TEXT("UnreadableFile", "an empty file"));
  if (IsCutSealedMagic(head)) {
    return Words(KORRIN_TEXT("UnreadableFile", "a Korrin sealed file cut short"));
  }
  // The first match wins, so a signature that begins with another one must stand before it in the
  // table.
  for (const KnownContent& known : kKnown) {
    if (Matches(head, known)) return Words(known.words);
  }
  // Has to come before the text test: the header "P3\n" is plain ASCII, and such a file would
  // otherwise be called "not an image".
  if (IsNetpbm(head)) {
    return Words(KORRIN_TEXT("UnreadableFile", "a Netpbm image, which Korrin cannot read"));
  }
  if (IsText(head)) {
    return IsSvg(head)
               ? Words(KORRIN_TEXT("UnreadableFile", "an SVG drawing, which Korrin cannot read"))
               : Words(KORRIN_TEXT("UnreadableFile", "not an image"));
  }
  return Words(KORRIN_TEXT("UnreadableFile", "not an image of a type that Korrin can read"));
}

std::string UnreadableFileText(const std::string& path) {
  // Only a regular file is opened, and a FIFO is never waited on.
  const int fd = platform::OpenRegularFile(path, O_RDONLY);
  if (fd < 0) {
    // errno is still that of the failed open; a system call placed before this line could change
    // the reason shown.
    return Translated(kContext, KORRIN_TEXT("UnreadableFile", "cannot be opened (%1)"),
                      std::strerror(errno));
  }
  std::array<std::uint8_t, kUnreadableHeadBytes> head{};
  std::size_t read = 0;
  // read may deliver fewer bytes than asked for, so the loop goes on until the head is full or the
  // file ends.
  while (read < head.size()) {
    const ssize_t n = ::read(fd, head.data() + read, head.size() - read);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    read += static_cast<std::size_t>(n);
  }
  ::close(fd);
  // A TIFF is named by the layout that no reading of it takes.
  const std::span<const std::uint8_t> bytes(head.data(), read);
  // The span covers just the bytes that were read, so the zeros left in the array for a short file
  // are not judged as content.
  if (IsTiff(bytes)) {
    const std::string layout = UnreadableTiffLayout(path.c_str());
    // Without a layout to name, the head goes through the general tests. The zero byte among a
    // TIFF's first four keeps it from passing as text.
    if (!layout.empty()) {
      return Translated(
          kContext, KORRIN_TEXT("UnreadableFile", "a TIFF whose layout (%1) Korrin cannot read"),
          layout);
    }
  }
  return UnreadableContentText(bytes);
}
