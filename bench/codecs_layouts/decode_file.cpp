// Decodes one image file with the reader its extension names and prints its
// size: the program that compare_peers.sh times beside the peer tools.
//   bench_decode_file FILE
#include <cstdio>
#include <cstring>
#include <string>

#include "imagelib/codecs/bmp/bmp_reader.h"
#include "imagelib/codecs/jpeg/jpeg_reader.h"
#include "imagelib/codecs/pcx/pcx_reader.h"
#include "imagelib/codecs/tga/tga_reader.h"
#include "imagelib/codecs/tiff/tiff_reader.h"
#include "platform/memory_block.h"

// Picks a reader from the file extension, decodes the image once and prints its width and height,
// with exit code 2 for a bad command line or unknown extension and 1 for a failed decode.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: bench_decode_file FILE\n");
    return 2;
  }
  const std::string path = argv[1];
  // Without a dot, npos + 1 wraps to 0 and the whole path is taken as the extension. The
  // comparisons are case-sensitive, so "BMP" finds no reader.
  const std::string ext = path.substr(path.find_last_of('.') + 1);
  using Reader = ImageHandle (*)(const char*, int*, int*);
  Reader reader = nullptr;
  if (ext == "bmp") reader = ReadBMP;
  if (ext == "jpg" || ext == "jpeg") reader = ReadJPEG;
  if (ext == "tif" || ext == "tiff") reader = ReadTIFF;
  if (ext == "tga") reader = ReadTGA;
  if (ext == "pcx") reader = ReadPCX;
  if (reader == nullptr) {
    std::fprintf(stderr, "bench_decode_file: no reader for \"%s\"\n", path.c_str());
    return 2;
  }
  int width = 0;
  int height = 0;
  ImageHandle image = reader(path.c_str(), &width, &height);
  if (image == nullptr) {
    std::fprintf(stderr, "bench_decode_file: %s: error %d\n", path.c_str(), GetLastImageError());
    return 1;
  }
  // Only the size is printed, so the pixels can be released first.
  platform::BlockFree(image);
  std::printf("%d x %d\n", width, height);
  return 0;
}
