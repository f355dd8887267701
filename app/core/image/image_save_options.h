// How the image object writes JPEG, PNG and WebP files: the choices a user may make
// beside the type, carried from the command line or a batch to each save.
#pragma once

struct ImageSaveOptions {
  // The JPEG quality, 1 to 100.
  int jpegQuality = 75;
  // zlib's level for PNG image data, 0 to 9; -1 is the PNG writer's default.
  int pngLevel = -1;
  // The WebP quality, 1 to 100 for a lossy file; 0 writes it losslessly.
  int webpQuality = 0;
};
