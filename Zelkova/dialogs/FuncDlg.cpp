/*
 * Modal browser over the built-in function table, shown as a tree of categories with functions
 * beneath. The node ids carry the data: "c" plus a category number, "f" plus a table index, so a
 * selection is turned back into an index without a lookup map. Selecting a function shows its
 * help; OK records the index and closes, Cancel closes without recording.
 */
#include "FuncDlg.h"

#include <cstdlib>

#include "FuncTable.h"
#include "dui/DuiTreeCtrl.h"

namespace zelkova::dialogs {

int CFuncDlg::DoModal() {
  m_dlg = CreateLibraryDialog("zk_func", m_parent);
  if (!m_dlg) return IDCANCEL;
  return RunModal(m_dlg, new CForwardHandler<CFuncDlg>(this));
}

// "f12" gives 12, while "c3", an empty id or a bare "f" give -1.
int CFuncDlg::FunctionOf(const std::string& nodeId) {
  return nodeId.size() > 1 && nodeId[0] == 'f' ? std::atoi(nodeId.c_str() + 1) : -1;
}

void CFuncDlg::OnInitDialog() {
  auto* tree = dynamic_cast<CDuiTreeCtrl*>(m_dlg->GetControl("11001"));
  if (!tree) return;
  tree->ClearNodes();
  // Categories go in first because each function node names its category node as parent.
  for (int c = 0; c < 16; ++c) {
    tree->InsertNode("", "c" + std::to_string(c), ToUtf8(FuncCategoryName(c)), Color::Rgb(0x1B, 0x1F, 0x27));
    tree->ToggleNode("c" + std::to_string(c), false);
  }
  const stuFuncEntry* table = FuncTable();
  // An entry with an empty name ends the table.
  for (int i = 0; table[i].name[0] != '\0'; ++i) {
    const stuFuncEntry& e = table[i];
    std::string title = ToUtf8(std::string(e.name)) + "   " + ToUtf8(std::string(e.title));
    tree->InsertNode("c" + std::to_string(e.category), "f" + std::to_string(i), title, Color::Rgb(0x2B, 0x3A, 0x55));
  }
}

LRESULT CFuncDlg::OnMessage(UINT, const std::string& name, UINT msg, WPARAM, LPARAM) {
  auto* tree = dynamic_cast<CDuiTreeCtrl*>(m_dlg->GetControl("11001"));
  if (name == "11001" && msg == MSG_BUTTON_SELECT && tree) {
    // The first function of the table (index 0) shows no help, as the table has it.
    int f = FunctionOf(tree->GetSelectNode());

    if (f > 0 && f < FuncCount()) SetControlText(m_dlg, "11008", ToUtf8(FuncTable()[f].help));
    return 1;
  }
  if (msg != MSG_BUTTON_UP) return 0;
  if (name == "1") {
    int f = tree ? FunctionOf(tree->GetSelectNode()) : -1;
    if (f < 0) return 1;  // a category: the browser stays open
    // Index 0 is a valid choice here, although selecting it shows no help.
    m_chosen = f;
    m_dlg->EndDialog(IDOK);
    return 1;
  }
  if (name == "2") {
    m_dlg->EndDialog(IDCANCEL);
    return 1;
  }
  return 0;
}

}  // namespace zelkova::dialogs
