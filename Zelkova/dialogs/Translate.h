// Control texts and captions of the library's dialogs, and the items of the
// editor's context menu, from the language table. Controls are named by
// their numeric ids in the layouts.
#pragma once

class CDlgBase;
class CDuiMenu;

namespace zelkova::dialogs {

// Sets the dialog's control texts and its caption from the table; nothing for null.
void TranslateDialog(int dialogId, CDlgBase* dlg);
// Menu 0 (the editor's context menu): its items' texts by command.
void TranslateMenu(CDuiMenu* menu, int menuId);

}  // namespace zelkova::dialogs
