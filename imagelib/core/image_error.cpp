#include "imagelib/core/image_error.h"

#include <cstdio>

std::string ImageErrorText(ImageError code) {
  switch (code) {
    case kErrNone: return "<none>";
    case kErrNoMemory: return "There is not enough memory to complete the requested operation.";
    case kErrOpenFile: return "Unable to open file";
    case kErrReadFile: return "Unable to read file";
    case kErrWriteFile: return "Unable to write file";
    case kErrParameter: return "Parameter error";
    case kErrInvalidBmp: return "Invalid BMP file";
    case kErrRleBmp: return "RLE BMP files are not supported";
    case kErrInvalidGif: return "Invalid GIF file";
    case kErrInvalidJpeg: return "Invalid JPG file";
    case kErrDeviceContext: return "Device context";
    case kErrGetDIBits: return "GetDIBits failed";
    case kErrResourceNotFound: return "Resource not found";
    case kErrCancelled: return "Operation cancelled by user";
    case kErrInvalidPng: return "Invalid PNG file";
    case kErrPngCreate: return "Internal PNG creation error - possibly bad params";
    case kErrInternal: return "Internal error";
    case kErrCreateFont: return "Unable to create font.";
    case kErrInvalidTiff: return "Invalid TIFF file";
    case kErrInvalidPcx: return "Invalid PCX file";
    case kErrInvalidTga: return "Invalid TGA file";
    case kErrKrnVersion:
      return "There was an error reading the file : version info.\nDouble-check your password.";
    case kErrKrnMagic: return "Invalid Korrin File";
    case kErrKrnCompress: return "There was an error while compressing the image data.";
    case kErrKrnDecompress: return "There was an error while decompressing the image data.";
    case kErrUnsafeLink:
      return "The file is a symbolic link of another user or in a shared folder; it is not "
             "written through";
    case kErrTooManyPixels: return "The image has more pixels than the pixel limit allows";
    case kErrNotRegularFile: return "Not a regular file";
    case kErrInvalidWebp: return "Invalid WebP file";
    case kErrInvalidHeif: return "Invalid HEIF file";
    case kErrInvalidAvif: return "Invalid AVIF file";
    case kErrInvalidJxl: return "Invalid JPEG XL file";
    case kErrUnsupportedFeature:
      return "The file uses a compression or feature that this version cannot decode";
    // These have never had a text of their own.
    case kErrCompatibleBitmap:
    case kErrTooManyRows:
    case kErrDeviceBits:
    case kErrRasterCaps:
    case kErrMetafileSize:
    case kErrBlockTransfer: break;
  }
  char text[64];
  std::snprintf(text, sizeof text, "Error #%d (contact Brackwater Software)",
                static_cast<int>(code));
  return text;
}
