// The interface language table: numbered texts of the library's dialogs and
// messages, read once per process from "language.dat" beside the executable.
// A missing file or number gives an empty text.
#pragma once

#include <map>
#include <string>

namespace zelkova {

using LanguageTable = std::map<int, std::string>;  // number -> GBK text

// Builds a table from the [FORMULA] section of the file at `path`; false when the
// file cannot be read (the table is then empty).
bool LoadLanguageTable(const std::string& path, LanguageTable& table);

// The process's table; the first call loads it from the executable's folder.
const LanguageTable& GetLanguageTable();
// The text of `id`; empty when the table has none.
std::string GetLangText(int id);

// Called once when the language file cannot be read, with the message
// "Open Languager data failed"; the dialogs layer shows it as a message box.
using LanguageNotice = void (*)(const char* message);
void SetLanguageNotice(LanguageNotice notice);

// The folder of the running executable, ending in '/'.
std::string ExecutableFolder();

}  // namespace zelkova
