/*
 * Builds a form from the attribute definitions of one goods code and turns the entries back into
 * text. OnInit creates a label and an input for each definition and fills them from the stored
 * attributes; the inputs carry the attribute's name, and the OK button finds them again by it.
 * ShowQualityDetailDlg loads the definitions, runs the dialog and returns the resulting text.
 */
#include "account/AccountDlgControls.h"
#include "account/ViewerDialogs.h"
#include "dui/DlgBase.h"
#include "dui/DuiComboBox.h"
#include "dui/DuiEdit.h"
#include "dui/DuiSystem.h"
#include "session/LtDataStore.h"

namespace {
constexpr int kLabelWidth = 80, kValueWidth = 150, kRowHeight = 30;

std::string Pos(int l, int t, int r, int b) {
  return std::to_string(l) + "," + std::to_string(t) + "," + std::to_string(r) + "," + std::to_string(b);
}

// Splits at commas and drops empty parts: "a,,b" gives "a" and "b", and an empty range gives no
// options. The loop ends because start moves past each comma, or past the end after the last part.
std::vector<std::string> Options(const std::string& range) {
  std::vector<std::string> options;
  std::size_t start = 0;
  while (start <= range.size()) {
    std::size_t comma = range.find(',', start);
    if (comma == std::string::npos) comma = range.size();
    if (comma > start) options.push_back(range.substr(start, comma - start));
    start = comma + 1;
  }
  return options;
}
}  // namespace

void CDuiQualityDetailtDlg::OnInit() {
  const std::map<std::string, std::string> current = ParseQualityAttributes(m_strAttrib);
  CControlBase* area = m_pDlg->GetControl("divAttrib");
  // Without this area no inputs are made, but the dialog is still raised.
  if (area != nullptr) {
    int x = 5, y = 5, column = 0;
    for (const auto& [key, def] : m_definitions) {
      auto* label = dynamic_cast<CControlBaseFont*>(DuiSystem::CreateControlByName("text", m_pDlg, area));
      if (label != nullptr) {
        // The running number gives each label a name of its own; the attribute's name is kept for
        // the input.
        label->SetName("Text" + std::to_string(m_iNextLabel++));
        label->SetAttribute("crtext", "FFFFFF");
        label->SetAttribute("align", "right");
        label->SetAttribute("valign", "middle");
        label->SetPositionText(Pos(x, y + 5, x + kLabelWidth - 6, y + kRowHeight - 5));
        label->SetTitle(def.szName);
        area->AddControl(label);
      }
      const auto value = current.find(def.szName);
      // For the first attribute, at x = 5 and y = 5, the label covers 5,10,79,30 and the value
      // 85,7,235,33.
      const std::string valuePos = Pos(x + kLabelWidth, y + 2, x + kLabelWidth + kValueWidth, y + kRowHeight - 2);
      // Type '5' gets a list of the options in its range; the other types get a plain edit.
      if (def.eType == '5') {
        auto* combo = dynamic_cast<CDuiComboBox*>(DuiSystem::CreateControlByName("combobox", m_pDlg, area));
        if (combo != nullptr) {
          combo->SetName(def.szName);
          combo->SetAttribute("readonly", "1");
          combo->SetAttribute("crtext", "1B1F27");
          combo->SetPositionText(valuePos);
          int index = 0;
          // An item's value is its index and its name is the option's text.
          for (const std::string& option : Options(def.szValueRange)) combo->AddItem(option, std::to_string(index++));
          // The first option is the default. The stored attribute holds the option's text, so the
          // loop below compares names; a stored text that is not among the options leaves the
          // first one chosen.
          combo->SetComboValue("0");
          if (value != current.end())
            for (int i = 0; i < combo->GetItemCount(); ++i) {
              DuiComboItem item;
              if (combo->GetItem(i, item) && item.name == value->second) combo->SetSelectItem(i);
            }
          combo->SetDisable(m_bReadOnly);
          area->AddControl(combo);
        }
      } else {
        auto* edit = dynamic_cast<CDuiEdit*>(DuiSystem::CreateControlByName("edit", m_pDlg, area));
        if (edit != nullptr) {
          edit->SetName(def.szName);
          edit->SetAttribute("crtext", "1B1F27");
          edit->SetPositionText(valuePos);
          if (value != current.end()) edit->SetTitle(value->second);
          edit->SetReadOnly(m_bReadOnly);
          area->AddControl(edit);
        }
      }
      // Two attributes share a line. After the first, x moves by 80 + 150 to 235; after the second
      // it returns to 5 and y grows by 30, so the third starts at 5,35. The place is used up even
      // if a control could not be created.
      if (++column % 2 == 1) {
        x += kLabelWidth + kValueWidth;
      } else {
        x = 5;
        y += kRowHeight;
      }
    }
    m_pDlg->LayoutControls();
  }
  DlgRaise(m_pDlg, false);
}

LRESULT CDuiQualityDetailtDlg::OnDuiMessage(UINT uID, const std::string& name, UINT msg, WPARAM wParam,
                                            LPARAM lParam) {
  if (LRESULT handled = CDuiHandler::OnDuiMessage(uID, name, msg, wParam, lParam)) return handled;
  if (msg != MSG_BUTTON_UP) return 0;
  if (name == "btn.close") {
    DlgClose(m_pDlg);
    return 1;
  }
  if (name != "btn.OK") return 0;
  std::string text;
  for (const auto& [key, def] : m_definitions) {
    const std::string value = DlgText(m_pDlg, def.szName);
    // Attributes left empty do not appear in the text at all.
    if (value.empty()) continue;
    // A "," or ":" would split the text elsewhere when it is read back.
    if (QualityValueRefused(value))
      return DlgRefuse(m_pDlg, "“" + def.szName + "”的内容不能含有逗号或冒号，请修改后再确定。") + 1;
    // Builds "name:value" parts joined by commas, in the key order of the definitions, for example
    // "A:1,B:2". Stored attributes that have no definition are not carried over.
    if (!text.empty()) text += ",";
    text += def.szName + ":" + value;
  }
  // Written only after each value has passed the check, so a refusal or btn.close leaves the
  // earlier text untouched.
  m_strAttrib = text;
  DlgClose(m_pDlg);
  return 1;
}

std::string ShowQualityDetailDlg(const std::string& code, const std::string& attributes, bool readOnly) {
  std::map<std::string, stuLtAttribute> definitions;
  CLtDataStore::GetInstance()->GetGoodsAttributes(code, definitions);
  // Starts as the given text, so the caller gets it back unchanged if the lambda below is not run.
  std::string result = attributes;
  RunViewerDialog("dlg_QualityDetail", new CDuiQualityDetailtDlg(code, attributes, readOnly, std::move(definitions)),
                  [&](CViewerDialog& h) { result = static_cast<CDuiQualityDetailtDlg&>(h).Attributes(); });
  return result;
}
