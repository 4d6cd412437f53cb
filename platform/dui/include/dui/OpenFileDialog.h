// The toolkit's dialog for choosing a file to open ("dlg_openfile"): a
// folder's entries in a grid, folders first; a double-click enters a folder or
// takes a file, and a name or path typed into its edit is taken with "确定".
#pragma once

#include <optional>
#include <string>

class CDlgBase;

// Runs the dialog modally on the calling thread, starting in startFolder
// (the home folder when empty). The chosen file's path, or nothing when the
// person cancels.
std::optional<std::string> ShowOpenFileDialog(CDlgBase* parent, const std::string& title,
                                              const std::string& startFolder = "");
