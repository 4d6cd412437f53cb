// Where to save: the toolkit's own small dialog "dlg_SaveFile" over the
// calling dialog, with the suggested name in its path edit. Runs modally on
// the calling thread.
#pragma once

#include <optional>
#include <string>

class CDlgBase;

// The chosen path, or nothing when cancelled or left empty. A bare name is
// taken to mean the user's home folder.
std::optional<std::string> AskSavePath(CDlgBase* parent, const std::string& title,
                                       const std::string& suggestedName);
