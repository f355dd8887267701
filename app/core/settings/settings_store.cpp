#include "app/core/settings/settings_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <limits>
#include <new>
#include <system_error>

#include "app/core/prompts.h"
#include "app/core/settings/settings_archive.h"
#include "app/core/translated_text.h"
#include "imagelib/core/image_memory.h"
#include "platform/desktop/app_data_folder.h"
#include "platform/desktop/atomic_file.h"
#include "platform/translatable_text.h"
#include "protect/store/store_prefix.h"

CSettingsStore theSettings;

namespace {

// The catalogue of this file's texts.
constexpr const char* kTextContext = "Settings";

constexpr std::int16_t kStoredTrue = -1;
constexpr std::int16_t kStoredFalse = 0;

std::string_view Trimmed(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r\n";
  std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  std::size_t last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

std::optional<std::int32_t> ParseInteger(std::string_view text) {
  text = Trimmed(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  std::int64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (value < std::numeric_limits<std::int32_t>::min() ||
      value > std::numeric_limits<std::int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(value);
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
    char y = b[i] >= 'A' && b[i] <= 'Z' ? static_cast<char>(b[i] - 'A' + 'a') : b[i];
    if (x != y) return false;
  }
  return true;
}

std::optional<std::int32_t> AsInteger(const SettingValue& v) {
  switch (v.kind) {
    case SettingKind::Integer: return v.integer;
    case SettingKind::Bool: return v.boolean;
    case SettingKind::Text: return ParseInteger(v.text);
  }
  return std::nullopt;
}

std::optional<bool> AsBool(const SettingValue& v) {
  switch (v.kind) {
    case SettingKind::Integer: return v.integer != 0;
    case SettingKind::Bool: return v.boolean != 0;
    case SettingKind::Text: {
      std::string_view text = Trimmed(v.text);
      if (EqualsIgnoringCase(text, "true")) return true;
      if (EqualsIgnoringCase(text, "false")) return false;
      if (auto number = ParseInteger(text)) return *number != 0;
      return std::nullopt;
    }
  }
  return std::nullopt;
}

std::string AsText(const SettingValue& v) {
  switch (v.kind) {
    case SettingKind::Integer: return std::to_string(v.integer);
    case SettingKind::Bool: return std::to_string(v.boolean);
    case SettingKind::Text: return v.text;
  }
  return {};
}

enum class ReadOutcome { Ok, OtherVersion, Truncated, UnknownKind };

struct ReadResult {
  ReadOutcome outcome = ReadOutcome::Ok;
  std::uint16_t kind = 0;
};

// `notRegular`: something is there, but no regular file (a FIFO, a folder).
bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& data, bool& opened,
                   bool& notRegular) {
  opened = false;
  notRegular = false;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    notRegular = errno == EISDIR;
    return false;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    notRegular = true;
    ::close(fd);
    return false;
  }
  opened = true;
  bool ok = true;
  std::uint8_t chunk[16384];
  for (;;) {
    ssize_t n = ::read(fd, chunk, sizeof(chunk));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    data.insert(data.end(), chunk, chunk + n);
  }
  ::close(fd);
  return ok;
}

}  // namespace

const SettingValue* CSettingsStore::Lookup(std::string_view name) const {
  const auto found = values_.find(std::string(name));
  return found != values_.end() ? &found->second : nullptr;
}

void CSettingsStore::Put(std::string_view name, SettingValue value, bool notify) {
  Bucket& bucket = buckets_[BucketOf(name)];
  const auto [entry, inserted] = values_.try_emplace(std::string(name), value);
  if (!inserted) {
    if (entry->second == value) return;
    entry->second = std::move(value);
    if (notify && changed_) changed_();
    return;
  }
  try {
    bucket.push_back(entry->first);
  } catch (...) {
    values_.erase(entry);
    throw;
  }
  if (notify && changed_) changed_();
}

void CSettingsStore::Report(const std::string& text) const {
  if (prompts_ != nullptr)
    prompts_->ShowMessage(text, MessageButtons::Ok, MessageIcon::Exclamation);
}

std::string CSettingsStore::GetString(std::string_view name, std::string_view defaultValue) const {
  const SettingValue* v = Lookup(name);
  return v != nullptr ? AsText(*v) : std::string(defaultValue);
}

std::int32_t CSettingsStore::GetLong(std::string_view name, std::int32_t defaultValue) const {
  const SettingValue* v = Lookup(name);
  return v != nullptr ? AsInteger(*v).value_or(defaultValue) : defaultValue;
}

bool CSettingsStore::GetBool(std::string_view name, bool defaultValue) const {
  const SettingValue* v = Lookup(name);
  return v != nullptr ? AsBool(*v).value_or(defaultValue) : defaultValue;
}

void CSettingsStore::SetString(std::string_view name, std::string_view value) {
  try {
    Put(name, SettingValue{SettingKind::Text, std::string(value), 0, 0});
  } catch (const std::bad_alloc&) {
    Report(Translated(kTextContext,
                      KORRIN_TEXT("Settings", "There is not enough memory to keep the setting %1."),
                      std::string(name)));
  }
}

void CSettingsStore::SetLong(std::string_view name, std::int32_t value) {
  try {
    Put(name, SettingValue{SettingKind::Integer, {}, value, 0});
  } catch (const std::bad_alloc&) {
    Report(Translated(kTextContext,
                      KORRIN_TEXT("Settings", "There is not enough memory to keep the setting %1."),
                      std::string(name)));
  }
}

void CSettingsStore::SetBool(std::string_view name, bool value) {
  try {
    Put(name, SettingValue{SettingKind::Bool, {}, 0, value ? kStoredTrue : kStoredFalse});
  } catch (const std::bad_alloc&) {
    Report(Translated(kTextContext,
                      KORRIN_TEXT("Settings", "There is not enough memory to keep the setting %1."),
                      std::string(name)));
  }
}

std::size_t CSettingsStore::Count() const { return values_.size(); }

std::optional<SettingValue> CSettingsStore::Find(std::string_view name) const {
  const SettingValue* v = Lookup(name);
  return v != nullptr ? std::optional<SettingValue>(*v) : std::nullopt;
}

void CSettingsStore::Clear() {
  for (Bucket& b : buckets_) b.clear();
  values_.clear();
}

std::string CSettingsStore::SettingsFilePath() const {
  std::string folder = platform::AppDataFolder();
  if (folder.empty()) return {};
  return folder + "/" + std::string(kFileName);
}

bool CSettingsStore::Load() {
  std::string path = SettingsFilePath();
  if (path.empty()) {
    Clear();
    return false;
  }
  return LoadFrom(path);
}

bool CSettingsStore::LoadFrom(const std::string& path) {
  Clear();
  try {
    std::vector<std::uint8_t> data;
    bool opened = false;
    bool notRegular = false;
    bool readOk = ReadWholeFile(path, data, opened, notRegular);
    if (notRegular) {
      Report(Translated(
          kTextContext,
          KORRIN_TEXT("Settings",
                      "The settings file \"%1\" is not a regular file; the defaults are used."),
          path));
      return false;
    }
    if (!opened) return false;
    if (!readOk) {
      Report(Translated(kTextContext,
                        KORRIN_TEXT("Settings", "The settings file \"%1\" could not be read."),
                        path));
      return false;
    }
    return LoadFromMemory(data, path);
  } catch (const std::bad_alloc&) {
    Report(Translated(
        kTextContext,
        KORRIN_TEXT("Settings", "There is not enough memory to read the settings file \"%1\"."),
        path));
    return false;
  }
}

bool CSettingsStore::LoadFromMemory(std::span<const std::uint8_t> bytes,
                                    const std::string& source) {
  Clear();
  try {
    SettingsArchiveReader in(bytes);
    std::string version;
    if (!in.String(version)) {
      Report(Translated(
          kTextContext,
          KORRIN_TEXT("Settings",
                      "The settings file \"%1\" is damaged: it ends before its version."),
          source));
      return false;
    }
    version_ = version;
    if (version != kVersion) return false;

    std::uint32_t count = 0;
    if (!in.Count(count)) {
      Report(
          Translated(kTextContext,
                     KORRIN_TEXT("Settings",
                                 "The settings file \"%1\" is damaged: it ends before its values."),
                     source));
      return false;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
      std::string name;
      std::uint16_t kind = 0;
      SettingValue value;
      bool ok = in.String(name) && in.U16(kind);
      if (ok) {
        switch (kind) {
          case static_cast<std::uint16_t>(SettingKind::Text): {
            std::uint32_t length = 0;
            value.kind = SettingKind::Text;
            ok = in.U32(length) && in.Bytes(length, value.text);
            break;
          }
          case static_cast<std::uint16_t>(SettingKind::Integer): {
            std::uint32_t bits = 0;
            value.kind = SettingKind::Integer;
            ok = in.U32(bits);
            value.integer = static_cast<std::int32_t>(bits);
            break;
          }
          case static_cast<std::uint16_t>(SettingKind::Bool): {
            std::uint16_t bits = 0;
            value.kind = SettingKind::Bool;
            ok = in.U16(bits);
            value.boolean = static_cast<std::int16_t>(bits);
            break;
          }
          default:
            Report(Translated(
                kTextContext,
                KORRIN_TEXT("Settings",
                            "The settings file \"%1\" is damaged: it holds a value of unknown "
                            "type %2."),
                source, std::to_string(kind)));
            return false;
        }
      }
      if (!ok) {
        Report(Translated(
            kTextContext,
            KORRIN_TEXT(
                "Settings",
                "The settings file \"%1\" is damaged: it ends in the middle of its values."),
            source));
        return false;
      }
      Put(name, std::move(value), false);
    }
    return true;
  } catch (const std::bad_alloc&) {
    Report(Translated(
        kTextContext,
        KORRIN_TEXT("Settings", "There is not enough memory to read the settings file \"%1\"."),
        source));
    return false;
  }
}

std::optional<std::vector<std::uint8_t>> CSettingsStore::SaveToMemory() const {
  try {
    SettingsArchiveWriter out;
    bool ok = out.String(kVersion);
    out.Count(static_cast<std::uint32_t>(Count()));
    for (const Bucket& bucket : buckets_) {
      // Each chain from its head.
      for (auto name = bucket.rbegin(); name != bucket.rend(); ++name) {
        const SettingValue& value = values_.at(*name);
        ok = ok && out.String(*name);
        out.U16(static_cast<std::uint16_t>(value.kind));
        switch (value.kind) {
          case SettingKind::Text:
            ok = ok && value.text.size() <= std::numeric_limits<std::uint32_t>::max();
            out.U32(static_cast<std::uint32_t>(value.text.size()));
            out.Bytes(value.text);
            break;
          case SettingKind::Integer: out.U32(static_cast<std::uint32_t>(value.integer)); break;
          case SettingKind::Bool: out.U16(static_cast<std::uint16_t>(value.boolean)); break;
        }
      }
    }
    if (!ok) return std::nullopt;
    return out.bytes();
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

bool CSettingsStore::Save() const {
  std::string path = SettingsFilePath();
  return !path.empty() && SaveTo(path);
}

bool CSettingsStore::SaveTo(const std::string& path) const {
  std::optional<std::vector<std::uint8_t>> bytes = SaveToMemory();
  if (!bytes) {
    Report(Translated(
        kTextContext,
        KORRIN_TEXT("Settings",
                    "The settings could not be saved to \"%1\": a value is too long or memory "
                    "ran out."),
        path));
    return false;
  }
  std::error_code error;
  switch (platform::WriteFileAtomically(path, *bytes, 0600, error)) {
    case platform::AtomicWriteStatus::Ok: return true;
    case platform::AtomicWriteStatus::CreateFailed: return false;
    case platform::AtomicWriteStatus::WriteFailed:
      Report(Translated(kTextContext,
                        KORRIN_TEXT("Settings", "The settings could not be saved to \"%1\": %2."),
                        path, error.message()));
      return false;
  }
  return false;
}

COLORREF CSettingsStore::GetBkColor() const {
  return static_cast<COLORREF>(
      GetLong(setting_names::kBkColor, static_cast<std::int32_t>(kDefaultBkColor)));
}
void CSettingsStore::SetBkColor(COLORREF colour) {
  SetLong(setting_names::kBkColor, static_cast<std::int32_t>(colour));
}

std::string CSettingsStore::GetAuthor() const { return GetString(setting_names::kAuthor, ""); }
void CSettingsStore::SetAuthor(std::string_view author) {
  SetString(setting_names::kAuthor, author);
}

std::string CSettingsStore::GetLastConvDir() const {
  return GetString(setting_names::kLastConvDir, platform::HomeFolder());
}
void CSettingsStore::SetLastConvDir(std::string_view folder) {
  SetString(setting_names::kLastConvDir, folder);
}

std::string CSettingsStore::GetSlideShowDir() const {
  return GetString(setting_names::kSlideLastDir, platform::HomeFolder());
}
void CSettingsStore::SetSlideShowDir(std::string_view folder) {
  SetString(setting_names::kSlideLastDir, folder);
}

std::int32_t CSettingsStore::GetSlideShowDelay() const {
  return GetLong(setting_names::kSlideDelay, kDefaultSlideDelay);
}
void CSettingsStore::SetSlideShowDelay(std::int32_t seconds) {
  SetLong(setting_names::kSlideDelay, seconds);
}

bool CSettingsStore::GetSlideShowNoErrors() const {
  return GetBool(setting_names::kSlideNoErrors, true);
}
void CSettingsStore::SetSlideShowNoErrors(bool noErrors) {
  SetBool(setting_names::kSlideNoErrors, noErrors);
}

bool CSettingsStore::GetSlideShowRecurse() const {
  return GetBool(setting_names::kSlideRecurse, false);
}
void CSettingsStore::SetSlideShowRecurse(bool recurse) {
  SetBool(setting_names::kSlideRecurse, recurse);
}

FormatFlags CSettingsStore::GetSlideShowFormats() const {
  return FormatFlags::Unpack(GetLong(setting_names::kSlideFormats, kDefaultSlideFormats));
}
void CSettingsStore::SetSlideShowFormats(const FormatFlags& formats) {
  SetLong(setting_names::kSlideFormats, formats.Pack());
}

std::string CSettingsStore::GetStorePrefix() const {
  return GetString(setting_names::kStorePrefix, protect::DefaultStorePrefix());
}

std::uint64_t CSettingsStore::GetMaxPixels() const {
  const std::int32_t pixels = GetLong(setting_names::kMaxPixels, 0);
  return pixels >= 1 ? static_cast<std::uint64_t>(pixels) : kDefaultMaxImagePixels;
}
