// The per-user settings that stand in for the registry: one ini file under
// $XDG_CONFIG_HOME (default ~/.config), "korvane/settings.ini". A registry key
// path such as "Software\quorland\Korvane\Config" names a section; each value
// keeps its type, so a number is never read as text or text as a number.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace base {

class SettingsStore {
 public:
  // $XDG_CONFIG_HOME/korvane/settings.ini; XDG_CONFIG_HOME counts only when it
  // is an absolute path, else ~/.config is used.
  static std::string DefaultPath();

  explicit SettingsStore(std::string path = DefaultPath());

  const std::string& Path() const { return m_path; }

  // nullopt when the value is absent or not text.
  std::optional<std::string> GetString(std::string_view key, std::string_view name) const;
  // nullopt when the value is absent or not a number.
  std::optional<uint32_t> GetDword(std::string_view key, std::string_view name) const;

  // Create the folder and file when needed. False when the store cannot be
  // written, its existing file cannot be read, or the text holds a line break.
  bool SetString(std::string_view key, std::string_view name, std::string_view text);
  bool SetDword(std::string_view key, std::string_view name, uint32_t value);

 private:
  std::optional<std::string> Raw(std::string_view key, std::string_view name) const;
  bool Write(std::string_view key, std::string_view name, const std::string& raw);

  std::string m_path;
};

}  // namespace base
