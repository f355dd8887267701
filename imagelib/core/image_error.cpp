/*
 * Turns an outcome code into the text shown for it. Codes with a message of their own return it
 * straight from the switch through KORRIN_TEXT, under the context "ImageError"; the rest leave the
 * switch and get a line built around their number. The function keeps no state, so it can be
 * called for any code at any time.
 */
#include "imagelib/core/image_error.h"

#include <cstdio>

#include "platform/translatable_text.h"

// The switch has no default and names every enumerator, so a compiler that checks enum switches
// can point out a new code that was not added here. A number outside the enum, such as 12, matches
// no case and gets the numbered text as well.
std::string ImageErrorText(ImageError code) {
  switch (code) {
    // Success has a visible text too, not an empty one, so callers must test the code and not the
    // string to learn whether something failed.
    case kErrNone: return KORRIN_TEXT("ImageError", "<none>");
    case kErrNoMemory:
      return KORRIN_TEXT("ImageError",
                         "There is not enough memory to complete the requested operation.");
    case kErrOpenFile: return KORRIN_TEXT("ImageError", "Unable to open file");
    case kErrReadFile: return KORRIN_TEXT("ImageError", "Unable to read file");
    case kErrWriteFile: return KORRIN_TEXT("ImageError", "Unable to write file");
    case kErrParameter: return KORRIN_TEXT("ImageError", "Parameter error");
    case kErrInvalidBmp: return KORRIN_TEXT("ImageError", "Invalid BMP file");
    case kErrRleBmp: return KORRIN_TEXT("ImageError", "RLE BMP files are not supported");
    case kErrInvalidGif: return KORRIN_TEXT("ImageError", "Invalid GIF file");
    case kErrInvalidJpeg: return KORRIN_TEXT("ImageError", "Invalid JPG file");
    case kErrDeviceContext: return KORRIN_TEXT("ImageError", "Device context");
    case kErrGetDIBits: return KORRIN_TEXT("ImageError", "GetDIBits failed");
    case kErrResourceNotFound: return KORRIN_TEXT("ImageError", "Resource not found");
    case kErrCancelled: return KORRIN_TEXT("ImageError", "Operation cancelled by user");
    case kErrInvalidPng: return KORRIN_TEXT("ImageError", "Invalid PNG file");
    case kErrPngCreate:
      return KORRIN_TEXT("ImageError", "Internal PNG creation error - possibly bad params");
    case kErrInternal: return KORRIN_TEXT("ImageError", "Internal error");
    case kErrCreateFont: return KORRIN_TEXT("ImageError", "Unable to create font.");
    case kErrInvalidTiff: return KORRIN_TEXT("ImageError", "Invalid TIFF file");
    case kErrInvalidPcx: return KORRIN_TEXT("ImageError", "Invalid PCX file");
    case kErrInvalidTga: return KORRIN_TEXT("ImageError", "Invalid TGA file");
    case kErrKrnVersion:
      // The text names both the version info and the password, so this code alone does not tell
      // which of the two was wrong.
      return KORRIN_TEXT(
          "ImageError",
          "There was an error reading the file : version info.\nDouble-check your password.");
    case kErrKrnMagic: return KORRIN_TEXT("ImageError", "Invalid Korrin File");
    case kErrKrnCompress:
      return KORRIN_TEXT("ImageError", "There was an error while compressing the image data.");
    case kErrKrnDecompress:
      return KORRIN_TEXT("ImageError", "There was an error while decompressing the image data.");
    case kErrUnsafeLink:
      return KORRIN_TEXT(
          "ImageError",
          "The file is a symbolic link of another user or in a shared folder; it is not "
          "written through");
    case kErrTooManyPixels:
      // Gives neither the picture's size nor the limit. A message that wants them can take the
      // size from LastRefusedImageSize, on the thread that ran the check, and the limit from
      // MaxImagePixels.
      return KORRIN_TEXT("ImageError", "The image has more pixels than the pixel limit allows");
    case kErrNotRegularFile: return KORRIN_TEXT("ImageError", "Not a regular file");
    case kErrFileReplaced:
      return KORRIN_TEXT("ImageError",
                         "The file was replaced by another program while it was being saved; "
                         "nothing was written over it.");
    case kErrInvalidWebp: return KORRIN_TEXT("ImageError", "Invalid WebP file");
    case kErrInvalidHeif: return KORRIN_TEXT("ImageError", "Invalid HEIF file");
    case kErrInvalidAvif: return KORRIN_TEXT("ImageError", "Invalid AVIF file");
    case kErrInvalidJxl: return KORRIN_TEXT("ImageError", "Invalid JPEG XL file");
    case kErrUnsupportedFeature:
      return KORRIN_TEXT("ImageError",
                         "The file uses a compression or feature that this version cannot decode");
    case kErrUnreadableType:
      return KORRIN_TEXT("ImageError", "Not an image of a type that can be read");
    case kErrWebpTooLarge:
      // WebP stores each side in 14 bits, hence 2^14 - 1 = 16383. The number is part of the text
      // and does not follow any constant.
      return KORRIN_TEXT("ImageError", "A WebP file holds at most 16383 x 16383 pixels");
    // These have never had a text of their own.
    case kErrCompatibleBitmap:
    // Leaving the switch here leads to the numbered text: kErrTooManyRows, for one, reads "Error
    // #24" and so on.
    case kErrTooManyRows:
    case kErrDeviceBits:
    case kErrRasterCaps:
    case kErrMetafileSize:
    case kErrBlockTransfer: break;
  }
  // The longest int takes 11 characters with its sign, which makes 48 in all and the NUL, so 64
  // bytes hold every code.
  char text[64];
  std::snprintf(text, sizeof text, "Error #%d (contact Brackwater Software)",
                static_cast<int>(code));
  return text;
}
