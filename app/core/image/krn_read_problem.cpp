#include "app/core/image/krn_read_problem.h"

std::string KrnReadProblem(ImageError code, int systemError, int damagedRow) {
  switch (code) {
    case kErrKrnVersion: return "The password does not fit this file.";
    case kErrKrnMagic: return "This is not a KRN file, or its beginning is damaged.";
    case kErrKrnDecompress:
      if (damagedRow < 0) return {};
      return "The file is damaged: its password fits (its header reads), but row " +
             std::to_string(damagedRow + 1) + " does not decompress.";
    case kErrReadFile:
      // A read that failed in the system has its own reason; one that found
      // no more bytes met the end of a file cut short.
      if (systemError != 0) return {};
      return "The file ends early: it was cut short, as by a copy or a download that did "
             "not finish.";
    default: return {};
  }
}
