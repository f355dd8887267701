// The application's persistent options: named text, integer and BOOL values
// kept in memory, read from the settings file at start-up and written back at
// exit. A value never set reads as the default its reader gives.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/core/image/format_flags.h"
#include "platform/colour_types.h"

class Prompts;

// The type numbers are those of the file format.
enum class SettingKind : std::uint16_t { Integer = 3, Text = 8, Bool = 11 };

struct SettingValue {
  SettingKind kind = SettingKind::Text;
  std::string text;
  std::int32_t integer = 0;
  // As stored: -1 for TRUE, 0 for FALSE.
  std::int16_t boolean = 0;

  friend bool operator==(const SettingValue&, const SettingValue&) = default;
};

namespace setting_names {
inline constexpr std::string_view kBkColor = "General\\BkColor";
inline constexpr std::string_view kAuthor = "General\\Author";
inline constexpr std::string_view kLastConvDir = "General\\LastConvDir";
inline constexpr std::string_view kStorePrefix = "General\\StorePrefix";
inline constexpr std::string_view kMaxPixels = "General\\MaxPixels";
inline constexpr std::string_view kSlideLastDir = "SlideShow\\LastDir";
inline constexpr std::string_view kSlideDelay = "SlideShow\\Delay";
inline constexpr std::string_view kSlideNoErrors = "SlideShow\\NoErrors";
inline constexpr std::string_view kSlideRecurse = "SlideShow\\Recurse";
inline constexpr std::string_view kSlideFormats = "SlideShow\\Formats";
}  // namespace setting_names

class CSettingsStore {
 public:
  static constexpr char kSeparator = '\\';
  static constexpr std::string_view kVersion = "1.0";
  static constexpr std::string_view kFileName = "Korrin.dat";
  static constexpr std::size_t kBucketCount = 17;

  static constexpr COLORREF kDefaultBkColor = 0x404040;
  static constexpr std::int32_t kDefaultSlideDelay = 3;
  static constexpr std::int32_t kDefaultSlideFormats = 0x3FE;

  // Each looks the name up and converts the stored value to the kind asked
  // for; an absent name, or a value that does not convert (text that is not a
  // number), gives the default.
  [[nodiscard]] std::string GetString(std::string_view name, std::string_view defaultValue) const;
  [[nodiscard]] std::int32_t GetLong(std::string_view name, std::int32_t defaultValue) const;
  [[nodiscard]] bool GetBool(std::string_view name, bool defaultValue) const;

  // Insert or replace. Running out of memory is reported and otherwise ignored.
  void SetString(std::string_view name, std::string_view value);
  void SetLong(std::string_view name, std::int32_t value);
  void SetBool(std::string_view name, bool value);

  // The settings file in the application data folder; empty when that folder
  // cannot be made.
  [[nodiscard]] std::string SettingsFilePath() const;

  // Empties the store, then reads the settings file. False when it cannot be
  // opened, its version is not "1.0" (the store stays empty), or it is damaged;
  // damage and lack of memory are reported, and the values read before the
  // damage are kept.
  bool Load();
  bool LoadFrom(const std::string& path);
  // Writes version "1.0" and every value, replacing the file only once the
  // whole new file is written. False when it could not be written; a file that
  // cannot even be created is not reported.
  bool Save() const;
  bool SaveTo(const std::string& path) const;

  // The same for the bytes of a settings file; `source` names it in reports.
  bool LoadFromMemory(std::span<const std::uint8_t> bytes, const std::string& source);
  // Empty when a value is too long for the format or memory ran out.
  [[nodiscard]] std::optional<std::vector<std::uint8_t>> SaveToMemory() const;

  // Where damaged files and failed writes are reported; none by default.
  void SetPrompts(Prompts* prompts) { prompts_ = prompts; }

  // Called after a Set gave a name a value it did not have (not by Load or
  // Clear); the viewer writes the file then, so that no way of ending the
  // program loses a change. None by default.
  void SetChangeHandler(std::function<void()> handler) { changed_ = std::move(handler); }

  // The version text of the last file loaded ("1.0" before any).
  [[nodiscard]] const std::string& Version() const { return version_; }
  [[nodiscard]] std::size_t Count() const;
  [[nodiscard]] std::optional<SettingValue> Find(std::string_view name) const;
  void Clear();

  // The application's values with their defaults. Folders that default to
  // the user's home folder.
  [[nodiscard]] COLORREF GetBkColor() const;
  void SetBkColor(COLORREF colour);
  [[nodiscard]] std::string GetAuthor() const;
  void SetAuthor(std::string_view author);
  [[nodiscard]] std::string GetLastConvDir() const;
  void SetLastConvDir(std::string_view folder);
  [[nodiscard]] std::string GetSlideShowDir() const;
  void SetSlideShowDir(std::string_view folder);
  [[nodiscard]] std::int32_t GetSlideShowDelay() const;
  void SetSlideShowDelay(std::int32_t seconds);
  [[nodiscard]] bool GetSlideShowNoErrors() const;
  void SetSlideShowNoErrors(bool noErrors);
  [[nodiscard]] bool GetSlideShowRecurse() const;
  void SetSlideShowRecurse(bool recurse);
  [[nodiscard]] FormatFlags GetSlideShowFormats() const;
  void SetSlideShowFormats(const FormatFlags& formats);
  // The prefix of password store keys; defaults to the build's value.
  [[nodiscard]] std::string GetStorePrefix() const;
  // The most pixels an image may have to be read; a value below 1 reads as
  // the default of the image library.
  [[nodiscard]] std::uint64_t GetMaxPixels() const;

 private:
  // A bucket's chain of names from its tail, so that a new name (which goes
  // to the head) is appended. The values are found by name in `values_`, so
  // that a look-up, and with it a load, takes the same time however many
  // names share a length.
  using Bucket = std::vector<std::string>;

  [[nodiscard]] static std::size_t BucketOf(std::string_view name) {
    return name.size() % kBucketCount;
  }
  [[nodiscard]] const SettingValue* Lookup(std::string_view name) const;
  // A new name goes to the head of its bucket's chain; a replaced value keeps
  // its place. `notify`: a change is told to the change handler.
  void Put(std::string_view name, SettingValue value, bool notify = true);
  void Report(const std::string& text) const;

  std::unordered_map<std::string, SettingValue> values_;
  std::array<Bucket, kBucketCount> buckets_;
  std::string version_{kVersion};
  Prompts* prompts_ = nullptr;
  std::function<void()> changed_;
};

extern CSettingsStore theSettings;
