// The check that a PNG file's chunks fit in it, made before libpng reads it.
#pragma once

class CodecFile;

// libpng allocates, and clears, the whole declared length of an ancillary chunk
// before it finds that the file ends first; a header of a few bytes can so ask
// for two gigabytes. A file whose chunks up to IEND do not fit in it fails in
// libpng in any case, so it is refused before libpng sees it. True when every
// chunk up to IEND, with its length, type and CRC, lies inside the file; the
// stream is left at the start.
[[nodiscard]] bool PngChunksFitFile(CodecFile& file, long long fileBytes);
