// What a file holds that no reader of this program takes, told from its first
// bytes, for the words that say why it does not open: "not an image", "a PSD
// document, which Korrin cannot read", "an empty file".
#pragma once

#include <cstdint>
#include <span>
#include <string>

// How many of a file's first bytes UnreadableContentText looks at.
inline constexpr std::size_t kUnreadableHeadBytes = 512;

// The words for these first bytes of a file (the whole file when it is
// shorter) that no reader takes, in the user's language: the kind of
// document, picture, sound or archive they show, "not an image" for text, or
// "not an image of a type that Korrin can read". Each is one phrase of the
// catalogue (context "UnreadableFile"), never one put together from pieces.
[[nodiscard]] std::string UnreadableContentText(std::span<const std::uint8_t> head);
// The same for the file at `path`, a TIFF named by the layout no reading of
// it takes; "cannot be opened (<reason>)" when it cannot be read.
[[nodiscard]] std::string UnreadableFileText(const std::string& path);
