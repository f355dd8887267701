// Where an image error becomes a message to the user: the file name and the
// error's text, shown through the front end's prompts.
#pragma once

#include <string>

#include "imagelib/core/image_error.h"

class Prompts;

// "<file name>\nError : <text of code>" ("<file name>: <what it holds>" for a
// file no reader takes: "notes.txt: not an image"). Without the offer: an information
// box with OK, and false. With it: the text and "\nPress OK To continue" in
// an OK/Cancel box without icon; true when the user chose Cancel (stop),
// false for OK (go on).
bool ShowImageError(Prompts& prompts, const std::string& fileName, ImageError code,
                    bool offerContinue = false);

// The text ShowImageError shows.
[[nodiscard]] std::string ImageErrorMessage(const std::string& fileName, ImageError code,
                                            bool offerContinue);
