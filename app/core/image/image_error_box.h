// Where an image error becomes a message to the user: the file name and the
// error's text, shown through the front end's prompts.
#pragma once

#include <optional>
#include <string>

#include "imagelib/core/image_error.h"

class Prompts;

// What else is known of a failed read of a KRN file: the system's reason (0
// for none) and the damaged row (-1 for none). With them, the message says
// what KrnReadProblem says (a wrong password, a cut or a damaged file) in
// place of the code's text.
struct ReadDetails {
  int systemError = 0;
  int damagedRow = -1;
};

// "<file name>\nError : <text of code>" ("<file name>: <what it holds>" for a
// file no reader takes: "notes.txt: not an image"). Without the offer: an information
// box with OK, and false. With it: the text and "\nPress OK To continue" in
// an OK/Cancel box without icon; true when the user chose Cancel (stop),
// false for OK (go on).
bool ShowImageError(Prompts& prompts, const std::string& fileName, ImageError code,
                    bool offerContinue = false, std::optional<ReadDetails> krn = std::nullopt);

// The text ShowImageError shows.
[[nodiscard]] std::string ImageErrorMessage(const std::string& fileName, ImageError code,
                                            bool offerContinue,
                                            std::optional<ReadDetails> krn = std::nullopt);

// The error's own words, without the file name: what the message says after
// "Error : ".
[[nodiscard]] std::string ImageErrorReason(ImageError code,
                                           std::optional<ReadDetails> krn = std::nullopt);
