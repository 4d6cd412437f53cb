/*
 * Runs the formula editor: a tree of kinds, groups and formulas beside a script box, a parameter
 * table and a compile log. Selecting a formula copies its stored record into m_work, and the
 * controls are then edited apart from the store. Testing or submitting gathers the controls into
 * m_paramText and m_work and compiles them; a submission then updates the stored record or adds a
 * new one. Store and parser work runs under the library lock, which is released before a message
 * box opens. m_mode is 1 while an existing formula is edited and 0 for a new one.
 */
#include "FormularDlg.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "CalcFace.h"
#include "FormulaFolder.h"
#include "FormulaLog.h"
#include "FuncDlg.h"
#include "FuncTable.h"
#include "GroupDlg.h"
#include "IniParser.h"
#include "ParamsDescParse.h"
#include "ParamsDlg.h"
#include "TechNoteDlg.h"
#include "Translate.h"
#include "dui/DuiComboBox.h"
#include "dui/DuiMenu.h"
#include "dui/DuiTreeCtrl.h"

namespace zelkova::dialogs {
namespace {

using Guard = std::lock_guard<std::recursive_mutex>;

// Parameter table cells, row by row: name, minimum, maximum, default, step.
const int kCells[7][5] = {{11011, 11012, 11013, 11014, 11039}, {11015, 11016, 11017, 11018, 11040},
                          {11019, 11020, 11021, 11022, 11041}, {11023, 11024, 11025, 11026, 11045},
                          {11027, 11028, 11029, 11030, 11042}, {11031, 11032, 11033, 11034, 11043},
                          {11035, 11036, 11037, 11038, 11044}};

constexpr size_t kLogLimit = 4098;
constexpr UINT kKeyEscape = 27, kKeyF2 = 113, kKeyF7 = 118;
const Color kBlue = Color::Rgb(0, 0, 255), kRed = Color::Rgb(255, 0, 0);

// The ids must be looked up, not computed, because the step column does not follow the rows:
// Cell(2, 4) is "11041" but Cell(3, 4) is "11045".
std::string Cell(int row, int column) { return std::to_string(kCells[row][column]); }

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so a Chinese character of
// three bytes counts once.
size_t CharCount(const std::string& s) {
  return size_t(std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The byte length of the first `chars` characters of a UTF-8 text.
size_t PrefixBytes(const std::string& s, size_t chars) {
  // n advances only on the first byte of a character. For "a公b" and 2 characters, the bytes at 0
  // and 1 raise n to 2 and the "b" at index 4 ends the search, giving 4. A text with no more than
  // `chars` characters yields its full size.
  size_t n = 0;
  for (size_t i = 0; i < s.size(); ++i)
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && n++ == chars) return i;
  return s.size();
}

std::string GroupName(const stuFormulaGroup& g) { return std::string(g.name, strnlen(g.name, sizeof g.name)); }

// context is the editor that OnInitDialog registered with the sink; the log line arrives as GBK
// and the log control needs UTF-8.
void LogToEditor(const char* line, void* context) { static_cast<CFormularDlg*>(context)->AppendLog(ToUtf8(line)); }

// Null when the control is absent or of another type, so callers test the result; dlg itself must
// not be null.
CDuiTreeCtrl* TreeOf(CDlgBase* dlg) { return dynamic_cast<CDuiTreeCtrl*>(dlg->GetControl("11001")); }
CDuiComboBox* ComboOf(CDlgBase* dlg, const char* name) { return dynamic_cast<CDuiComboBox*>(dlg->GetControl(name)); }

// A field for the store: the GBK text when it fits `limit` bytes, else a
// message naming the field, and false.
bool FieldFits(CDlgBase* dlg, const std::string& utf8, size_t limit, const char* field, std::string& gbk) {
  // The limit counts GBK bytes, not characters: nine Chinese characters and one letter fill a
  // limit of 19.
  gbk = ToGbk(utf8);
  if (gbk.size() <= limit) return true;
  Message(dlg, std::string(field) + "最多" + std::to_string(limit) + "个字节(一个汉字占两个字节), 请缩短后再提交!");
  return false;
}

}  // namespace

CFormularDlg::~CFormularDlg() = default;

void CFormularDlg::SetOpenName(const char* name) {
  std::string n = name ? name : "";
  // 19 is also the byte limit that OnSubmit sets for a formula name.
  m_openName = n.substr(0, GbkPrefix(n.c_str(), n.size(), 19));
  m_mode = 1;
}

bool CFormularDlg::Create() {
  m_dlg = CreateLibraryDialog("zk_formula", m_parent);
  if (!m_dlg) return false;
  m_dlg->SetModeless(true);
  // Called directly because the forwarding handler is attached only after Create has succeeded,
  // and OpenDefineTech reads Area and GridNumber before that.
  OnInitDialog();
  return true;
}

int CFormularDlg::Area() const {
  auto* combo = ComboOf(m_dlg, "11000");
  // A combo without a selection reports a negative item, which becomes area 0.
  return combo ? std::max(0, combo->GetSelectItem()) : 0;
}

// atol reads the leading number only, so "10,20" gives 10 and an empty field gives 0.
long CFormularDlg::GridNumber() const { return std::atol(ControlText(m_dlg, "11006").c_str()); }

void CFormularDlg::OnInitDialog() {
  TranslateDialog(11075, m_dlg);
  m_dlg->CenterWindow();
  m_script.Attach(dynamic_cast<CDuiRichEdit*>(m_dlg->GetControl("11004")));
  m_script.SetupFormulaFormat();
  std::string first = " ", second = " ";
  // The table ends at an entry with an empty name. Category 0 goes to the first keyword list and
  // every other category to the second; the leading space leaves each word with a space on both
  // sides.
  for (const stuFuncEntry* e = FuncTable(); e->name[0] != '\0'; ++e) (e->category == 0 ? first : second) += std::string(e->name) + " ";
  m_script.AddFirstKeywords(AsciiUpper(first).c_str());
  m_script.AddSecondKeywords(AsciiUpper(second).c_str());
  SetFormulaLogSink(LogToEditor, this);
  m_status.Attach(dynamic_cast<CDuiText*>(m_dlg->GetControl("11046")));
  m_status.SetLabelHeight(13).SetLabelBold(1);
  SetStatus(kBlue, Lang(10028));
  {
    Guard g(LibraryLock());
    // The kinds must be loaded before FillTree and FillGroupCombo, which show what the store holds
    // at that moment.
    for (int k = 0; k < kFormulaKindCount; ++k) LoadKind(k);
  }
  FillTree();
  if (auto* kinds = ComboOf(m_dlg, "11076")) kinds->SetSelectItem(0);
  FillGroupCombo();
  // Needs the filled tree, and follows the default kind selection above because loading a formula
  // sets the kind combo itself.
  if (!m_openName.empty()) SelectFormulaByName(m_openName);
  if (auto* area = ComboOf(m_dlg, "11000")) {
    area->ClearItems();
    area->AddItem(Lang(10029));
    area->AddItem(Lang(10030));
    area->SetSelectItem(0);
  }
}

void CFormularDlg::Destroy() {
  // The sink goes first, since it holds this object as its context and CloseEditor deletes the
  // object after Destroy.
  SetFormulaLogSink(nullptr, nullptr);
  Guard g(LibraryLock());
  for (int k = 0; k < kFormulaKindCount; ++k) SaveKind(k);
}

void CFormularDlg::SetStatus(Color color, const std::string& text) { m_status.SetLabelColor(color).SetText(text); }

void CFormularDlg::SetFormulaText(const std::string& utf8) {
  if (auto* edit = m_script.Edit()) edit->SetTitle(utf8);
  m_script.ColourAll();
}

// Gives a record the same id for as long as it lives. A refilled tree therefore uses the ids of
// the old one, and the selection saved by FillTree still fits.
std::string CFormularDlg::FormulaNodeId(const std::shared_ptr<stuFormula>& f) {
  auto it = m_ids.find(f);
  if (it != m_ids.end()) return it->second;
  std::string id = "f" + std::to_string(m_nextId++);
  m_ids.emplace(f, id);
  return id;
}

std::shared_ptr<stuFormula> CFormularDlg::RecordOf(const std::string& nodeId) const {
  auto it = m_nodes.find(nodeId);
  // The map does not keep records alive, so the result is null for a record that has gone as well
  // as for a kind or group node.
  return it == m_nodes.end() ? nullptr : it->second.lock();
}

int CFormularDlg::KindOfNode(const std::string& nodeId) const {
  // atoi stops at the underscore, so "k2" and "g2_5" both give kind 2, while a formula node such
  // as "f12" gives -1.
  if (nodeId.size() > 1 && (nodeId[0] == 'k' || nodeId[0] == 'g')) return std::atoi(nodeId.c_str() + 1);
  return -1;
}

// Rebuilds the tree and the kind combo from a snapshot. Names and record shares are copied under
// the library lock, and the widgets are filled after its release, so no widget call runs with the
// store locked.
void CFormularDlg::FillTree() {
  struct Snapshot {
    std::string kindName;
    std::vector<std::string> groups;
    std::vector<std::shared_ptr<stuFormula>> formulas;
  } kinds[kFormulaKindCount];
  {
    Guard g(LibraryLock());
    for (int k = 0; k < kFormulaKindCount; ++k) {
      kinds[k].kindName = FormulaKind(k).name;
      for (const auto& group : KindLists(k).groups) kinds[k].groups.push_back(GroupName(*group));
      kinds[k].formulas = KindLists(k).formulas;
    }
  }
  auto* tree = TreeOf(m_dlg);
  auto* kindCombo = ComboOf(m_dlg, "11076");
  if (!tree || !kindCombo) return;
  // Both selections are read before the widgets are cleared and put back at the end.
  const std::string selected = tree->GetSelectNode();
  int kindSel = kindCombo->GetSelectItem();
  tree->ClearNodes();
  kindCombo->ClearItems();
  m_nodes.clear();
  // Ids of records the store no longer holds are dropped.
  for (auto it = m_ids.begin(); it != m_ids.end();) it = it->first.expired() ? m_ids.erase(it) : std::next(it);
  const Color kindColor = Color::Rgb(0x1B, 0x1F, 0x27), groupColor = Color::Rgb(0x2B, 0x6F, 0xD6),
              formulaColor = Color::Rgb(0x33, 0x3A, 0x48);
  for (int k = 0; k < kFormulaKindCount; ++k) {
    const std::string kindId = "k" + std::to_string(k);
    kindCombo->AddItem(ToUtf8(kinds[k].kindName));
    tree->InsertNode("", kindId, ToUtf8(kinds[k].kindName), kindColor);
    for (size_t i = 0; i < kinds[k].groups.size(); ++i)
      tree->InsertNode(kindId, "g" + std::to_string(k) + "_" + std::to_string(i), ToUtf8(kinds[k].groups[i]), groupColor);
    for (const auto& f : kinds[k].formulas) {
      std::string parent = kindId;
      // A formula refers to its group by the hash of the group's name. The first matching group
      // becomes the parent, for example "g1_0" for the first group of kind 1; without a match the
      // formula hangs directly below its kind.
      for (size_t i = 0; i < kinds[k].groups.size(); ++i)
        if (NameHash(kinds[k].groups[i].c_str()) == f->groupHash) {
          parent = "g" + std::to_string(k) + "_" + std::to_string(i);
          break;
        }
      const std::string id = FormulaNodeId(f);
      std::string name(f->name, strnlen(f->name, sizeof f->name)), title(f->title, strnlen(f->title, sizeof f->title));
      tree->InsertNode(parent, id, ToUtf8(name) + "  " + ToUtf8(title), formulaColor);
      m_nodes[id] = f;
    }
  }
  if (kindSel >= 0) kindCombo->SetSelectItem(kindSel);
  tree->SetSelectNode(selected);
}

// Lists the groups of m_kind and selects the one m_work belongs to, so both must be set before the
// call. Item 0 is blank and stands for no group, which puts group i at item i + 1; OnSubmit undoes
// this shift.
void CFormularDlg::FillGroupCombo() {
  auto* combo = ComboOf(m_dlg, "11077");
  if (!combo) return;
  std::vector<std::string> groups;
  {
    Guard g(LibraryLock());
    for (const auto& group : KindLists(m_kind).groups) groups.push_back(GroupName(*group));
  }
  combo->ClearItems();
  combo->AddItem("");
  int select = 0;
  for (size_t i = 0; i < groups.size(); ++i) {
    combo->AddItem(ToUtf8(groups[i]));
    if (select == 0 && NameHash(groups[i].c_str()) == m_work.groupHash) select = int(i) + 1;
  }
  combo->SetSelectItem(select);
}

// Name and kind are open only for a new formula. Submitting an existing one writes neither back,
// so they stay disabled while m_mode is 1.
void CFormularDlg::UpdateEditState() {
  EnableControl(m_dlg, "11002", m_mode != 1);
  EnableControl(m_dlg, "11076", m_mode != 1);
}

void CFormularDlg::FillParamTable() {
  // Cleared first, so that rows beyond the new parameter count do not keep old values.
  for (int r = 0; r < 7; ++r)
    for (int c = 0; c < 5; ++c) SetControlText(m_dlg, Cell(r, c), "");
  std::vector<stuRegPar> pars;
  {
    Guard g(LibraryLock());
    // The rows come from the parser and not from m_paramText, so Compile has to run before this
    // shows a newly loaded formula.
    pars = m_parser.RegPars();
  }
  for (size_t i = 0; i < pars.size() && i < 7; ++i) {
    const stuRegPar& p = pars[i];
    const int r = int(i);
    SetControlText(m_dlg, Cell(r, 0), AsciiUpper(ToUtf8(std::string(p.name, strnlen(p.name, sizeof p.name)))));
    SetControlText(m_dlg, Cell(r, 1), Fixed3(p.minimum));
    SetControlText(m_dlg, Cell(r, 2), Fixed3(p.maximum));
    SetControlText(m_dlg, Cell(r, 3), Fixed3(p.fallback));
    SetControlText(m_dlg, Cell(r, 4), Fixed3(p.step));
  }
}

// Turns the table into definition lines in m_paramText, which Compile reads. A row N, 1, 100, 5, 1
// becomes "N:^P(1,100,5,1);" and a line break. Reading stops at the first row without a name, so
// rows below a gap are left out.
void CFormularDlg::WriteParamLines() {
  std::string text;
  for (int r = 0; r < 7; ++r) {
    const std::string name = ControlText(m_dlg, Cell(r, 0));
    if (name.empty()) break;
    text += name + ":^P(";
    for (int c = 1; c < 5; ++c) {
      const std::string value = ControlText(m_dlg, Cell(r, c));
      if (value.empty()) {
        Message(m_dlg, Lang(10022));
        break;
      }
      if (c > 1) text += ",";
      text += value;
    }
    text += ");\r\n";
  }
  m_paramText = text;
}

// Checks the parameters and script and returns 1 when they pass, else 0. The texts are placed in
// m_work even when the check fails, but the stored record is not touched; OnSubmit copies them
// there after a 1.
int CFormularDlg::Compile() {
  SetControlText(m_dlg, "11074", "");
  // Case is changed while the text is UTF-8, before the conversion: the second byte of a GBK
  // character can have the value of an ASCII letter, and mapping it would turn it into another
  // character.
  const std::string params = ToGbk(AsciiLower(m_paramText));
  const std::string body = ToGbk(AsciiLower(m_script.Edit() ? m_script.Edit()->GetTitle() : ""));
  // One byte of the field is kept for the terminator.
  constexpr size_t kStored = sizeof(stuFormulaRecord::paramText) - 1;
  if (params.size() > kStored) {
    SetStatus(kRed, Lang(10020));
    Message(m_dlg, "参数定义有" + std::to_string(params.size()) + "字节, 超过了可保存的" + std::to_string(kStored) +
                       "字节, 请减少参数后再试!");
    return 0;
  }
  bool prepared, checked = false;
  {
    Guard g(LibraryLock());
    // Both texts must be in m_work before Prepare, which takes its address.
    CopyField(m_work.paramText, sizeof m_work.paramText, params.c_str());
    m_work.body = body;
    prepared = m_parser.Prepare(&m_work);
    if (prepared) checked = m_parser.Check();
  }
  if (!prepared) {
    SetStatus(kRed, Lang(10019));
    return 0;
  }
  SetStatus(checked ? kBlue : kRed, Lang(checked ? 10021 : 10020));
  return checked ? 1 : 0;
}

// Puts the new message on top of the log and drops old text from the end. The limit counts
// characters, so a cut cannot split a UTF-8 sequence.
std::string CutLog(const std::string& log, const std::string& message) {
  const size_t messageChars = CharCount(message), logChars = CharCount(log);
  if (messageChars + logChars <= kLogLimit) return message + log;
  // A message of 100 characters and a log of 4050 exceed 4098, so 4097 - 100 = 3997 characters of
  // the log remain. A message of 4097 or more displaces the whole log but is not cut itself.
  const size_t keep = messageChars >= kLogLimit - 1 ? 0 : kLogLimit - 1 - messageChars;
  return message + log.substr(0, PrefixBytes(log, keep));
}

void CFormularDlg::AppendLog(const std::string& utf8) {
  SetControlText(m_dlg, "11074", CutLog(ControlText(m_dlg, "11074"), utf8));
}

void CFormularDlg::LoadSelectedFormula() {
  auto* tree = TreeOf(m_dlg);
  if (!tree) return;
  const std::string id = tree->GetSelectNode();
  if (id.empty()) return;
  // Only a yes gives up unsaved changes; any other answer leaves the formula being edited as it
  // is.
  if (!m_clean && Message(m_dlg, Lang(10031), Lang(10012), MB_YESNOCANCEL) != IDYES) return;
  m_clean = true;
  DuiTreeNode node;
  int kind = KindOfNode(id);
  if (kind < 0 && tree->GetNode(id, node)) kind = KindOfNode(node.parentId);
  // A kind node only switches the kind and its groups. It has no record, so the method returns
  // below, as it does for a group node.
  if (kind >= 0 && id[0] == 'k') {
    if (auto* kinds = ComboOf(m_dlg, "11076")) kinds->SetSelectItem(kind);
    m_kind = kind;
    FillGroupCombo();
  }
  std::shared_ptr<stuFormula> record = RecordOf(id);
  if (!record) return;
  {
    Guard g(LibraryLock());
    // The editor works on this copy, so changes reach the store only through OnSubmit.
    m_work = *record;
  }
  // Held without ownership: a record deleted or reloaded elsewhere is not kept alive, and OnSubmit
  // checks whether it still exists.
  m_edited = record;
  m_paramText = ToUtf8(std::string(m_work.paramText, strnlen(m_work.paramText, sizeof m_work.paramText)));
  SetControlText(m_dlg, "11002", FieldUtf8(m_work.name, sizeof m_work.name));
  SetControlText(m_dlg, "11003", FieldUtf8(m_work.title, sizeof m_work.title));
  SetControlText(m_dlg, "11006", FieldUtf8(m_work.gridInfo, sizeof m_work.gridInfo));
  SetFormulaText(AsciiUpper(ToUtf8(m_work.body)));
  m_mode = 1;
  // Set again after the controls are filled, because a text change message clears it and filling
  // is not an edit by the user.
  m_clean = true;
  m_kind = ClampKind(m_work.kind);
  FillGroupCombo();
  if (auto* kinds = ComboOf(m_dlg, "11076")) kinds->SetSelectItem(m_kind);
  UpdateEditState();
  // Must precede FillParamTable, which shows the parameters the parser has just read.
  Compile();
  FillParamTable();
}

// Selects and loads the first match below "k0" and returns false when there is none. The names are
// compared without regard to ASCII case.
bool CFormularDlg::SelectFormulaByName(const std::string& name) {
  auto* tree = TreeOf(m_dlg);
  if (!tree) return false;
  // Indicator formulas only: the search runs below the first kind's node.
  for (const auto& [node, depth] : tree->GetShownNodes()) {
    (void)depth;
    std::shared_ptr<stuFormula> record = RecordOf(node.id);
    if (!record) continue;
    DuiTreeNode parent;
    // The loop climbs until the node has no parent above it. For a formula in "g0_1" it moves from
    // "g0_1" to "k0" and stops, as the parent id of "k0" is empty.
    std::string top = node.parentId;
    while (tree->GetNode(top, parent) && !parent.parentId.empty()) top = parent.parentId;
    if (top != "k0") continue;
    bool same;
    {
      Guard g(LibraryLock());
      same = strcasecmp(record->name, name.c_str()) == 0;
    }
    if (!same) continue;
    // The parent is opened before the formula in it is selected.
    tree->ToggleNode(node.parentId, true);
    tree->SetSelectNode(node.id);
    LoadSelectedFormula();
    return true;
  }
  return false;
}

// The kind combo is disabled while an existing formula is edited, and a new one then takes that
// formula's kind; otherwise the combo decides, with no selection counting as kind 0.
int CFormularDlg::KindForNew() const {
  auto* kinds = ComboOf(m_dlg, "11076");
  if (!kinds || kinds->GetDisable()) return m_kind;
  return std::max(0, kinds->GetSelectItem());
}

void CFormularDlg::OnNew() {
  // Read before UpdateEditState enables the combo, since KindForNew goes by its disabled state.
  const int kind = KindForNew();
  m_mode = 0;
  m_clean = false;
  UpdateEditState();
  {
    Guard g(LibraryLock());
    m_parser.Reset();
  }
  // OnDeleteFormula sets m_noQuestion to skip this question, and the flag is cleared after that
  // one use.
  bool proceed = m_noQuestion || Message(m_dlg, Lang(10011), Lang(10012), MB_YESNOCANCEL) == IDYES;
  if (proceed) {
    m_noQuestion = false;
    m_work = stuFormula();
    // Without this link a later submission cannot reach the formula edited before.
    m_edited.reset();
    m_paramText.clear();
    std::string text = Lang(10013) + "\r\n";
    // Trading formulas start with four template texts and function formulas with one; other kinds
    // get just the heading line.
    if (kind == kKindTrading) {
      text += "\r\n\r\n\r\n";
      for (int id : {10014, 10015, 10016, 10017}) text += Lang(id) + "\r\n";
    } else if (kind == kKindFunction) {
      text += "\r\n\r\n\r\n" + Lang(10018);
    }
    SetFormulaText(text);
    FillParamTable();
  }
  SetControlText(m_dlg, "11002", "");
  SetControlText(m_dlg, "11003", "");
  SetControlText(m_dlg, "11074", "");
  SetStatus(kBlue, "");
}

void CFormularDlg::OnTest() {
  // Comes first because Compile takes the parameters from m_paramText and not from the table.
  WriteParamLines();
  Compile();
}

// Validates the fields, compiles, and then stores the formula. Controls are read before the
// library lock is taken, and the name clash is reported after its release, so no box waits with
// the store locked.
void CFormularDlg::OnSubmit() {
  const std::string nameUtf8 = ControlText(m_dlg, "11002"), titleUtf8 = ControlText(m_dlg, "11003");
  if (nameUtf8.empty() || titleUtf8.empty()) {
    Message(m_dlg, Lang(10025));
    return;
  }
  std::string name, title, grid;
  // The checks stop at the first field that is too long, so a single message appears. The name is
  // made upper case before it is measured and stored.
  if (!FieldFits(m_dlg, AsciiUpper(nameUtf8), 19, "公式名称", name) || !FieldFits(m_dlg, titleUtf8, 30, "公式中文名称", title) ||
      !FieldFits(m_dlg, ControlText(m_dlg, "11006"), 99, "固定Y轴分界线信息", grid))
    return;
  WriteParamLines();
  if (!Compile()) {
    Message(m_dlg, Lang(10026));
    return;
  }
  auto* groupCombo = ComboOf(m_dlg, "11077");
  const int groupSel = groupCombo ? groupCombo->GetSelectItem() : 0;
  auto* kinds = ComboOf(m_dlg, "11076");
  const int kind = kinds && !kinds->GetDisable() ? std::max(0, kinds->GetSelectItem()) : m_kind;
  m_clean = true;
  std::shared_ptr<stuFormula> submitted;
  bool taken = false;
  {
    Guard g(LibraryLock());
    CopyField(m_work.name, sizeof m_work.name, name.c_str());
    CopyField(m_work.title, sizeof m_work.title, title.c_str());
    CopyField(m_work.gridInfo, sizeof m_work.gridInfo, grid.c_str());
    const auto& groups = KindLists(m_kind).groups;
    // Undoes the shift of FillGroupCombo: item 3 is groups[2]. The size test covers a list that
    // has shrunk since the combo was filled.
    if (groupSel > 0 && size_t(groupSel) <= groups.size()) m_work.groupHash = NameHash(GroupName(*groups[size_t(groupSel) - 1]).c_str());
    // The record edited may have gone with a reload or a delete: its
    // successor of the same name and kind takes the change.
    std::shared_ptr<stuFormula> record = m_edited.lock();
    auto& list = KindLists(m_mode == 1 && record ? record->kind : kind).formulas;
    if (record && std::find(list.begin(), list.end(), record) == list.end())
      record = ShareFormula(ClampKind(record->kind), record->name);
    // An edited formula whose record and successor are both gone is added as a new one.
    if (m_mode != 1 || !record) {
      // A name has to be unique within its kind only; the same name in another kind is accepted.
      if (FindFormula(kind, m_work.name)) {
        taken = true;
      } else {
        m_work.kind = int16_t(kind);
        // A new formula gets a period table of its own.
        m_work.periods.reset();
        submitted = std::make_shared<stuFormula>(m_work);
        // Added before LinkPeriodSets runs, so that the list it works on includes the new formula.
        KindLists(kind).formulas.push_back(submitted);
        LinkPeriodSets(kind);
      }
    } else {
      // The record is changed in place, so other holders of it see the new text and its tree node
      // keeps its id. Name, kind and period table stay as they were.
      record->groupHash = m_work.groupHash;
      CopyField(record->title, sizeof record->title, title.c_str());
      CopyField(record->gridInfo, sizeof record->gridInfo, grid.c_str());
      record->body = m_work.body;
      CopyField(record->paramText, sizeof record->paramText, m_work.paramText);
      submitted = record;
    }
    if (submitted) NoteStoreChange();
  }
  if (taken) {
    Message(m_dlg, Lang(10027));
    return;
  }
  m_edited = submitted;
  m_mode = 1;
  m_kind = kind;
  UpdateEditState();
  FillTree();
  // Follows FillTree because a new formula has no node before the refill.
  if (auto* tree = TreeOf(m_dlg)) tree->SetSelectNode(FormulaNodeId(submitted));
  // The window is hidden, not destroyed. SaveKind is not called here; Destroy calls it for all
  // kinds when the editor is closed.
  m_dlg->ShowWindow(SW_HIDE);
}

void CFormularDlg::OnCancel() {
  if (Message(m_dlg, Lang(10023), Lang(10024), MB_OKCANCEL) == IDOK) m_dlg->ShowWindow(SW_HIDE);
}

void CFormularDlg::OnDeleteFormula() {
  auto* tree = TreeOf(m_dlg);
  if (!tree) return;
  const std::string id = tree->GetSelectNode();
  if (id.empty()) return;
  // A node with shown children, such as a group with formulas in it, is ignored without a message;
  // a childless kind or group gets the message below.
  for (const auto& [node, depth] : tree->GetShownNodes())
    if (node.parentId == id) return;
  // This share keeps the record valid while the question is open, even if the store drops it
  // meanwhile.
  std::shared_ptr<stuFormula> record = RecordOf(id);
  if (!record) {
    Message(m_dlg, Lang(10032));
    return;
  }
  std::string name, kindName;
  int kind;
  {
    Guard g(LibraryLock());
    name = std::string(record->name, strnlen(record->name, sizeof record->name));
    kind = ClampKind(record->kind);
    kindName = FormulaKind(kind).name;
  }
  char text[1024];
  // Language text 10033 is the format and takes two strings, the formula's name and then its kind.
  // A result longer than 1023 bytes is cut.
  std::snprintf(text, sizeof text, Lang(10033).c_str(), ToUtf8(name).c_str(), ToUtf8(kindName).c_str());
  if (Message(m_dlg, text, Lang(10034), MB_YESNOCANCEL) != IDYES) return;
  {
    Guard g(LibraryLock());
    auto& list = KindLists(kind).formulas;
    // Removes by identity, not by name. If the record has already left the list, nothing is
    // erased.
    list.erase(std::remove(list.begin(), list.end(), record), list.end());
    // The calculator lets go of it too; its share kept it readable until now.
    if (Calculator().current == record) Calculator().current.reset();
    NoteStoreChange();
    // A deletion is saved at once, unlike a submission.
    SaveKind(kind);
  }
  FillTree();
  // Must be set before OnNew, which would otherwise ask about discarding the formula just deleted.
  m_noQuestion = true;
  OnNew();
}

void CFormularDlg::OnAddGroup() {
  std::shared_ptr<CDlgBase> main = MainDialog();
  CGroupDlg dlg(main ? main.get() : m_dlg);
  if (dlg.DoModal() != IDOK) return;
  const std::string name = ToGbk(dlg.GetGroupName());
  bool taken = false;
  {
    Guard g(LibraryLock());
    auto& groups = KindLists(m_kind).groups;
    // Names are compared by hash because formulas refer to groups that way: two groups with equal
    // hashes could not be told apart. The lock covers both the test and the insertion, so no equal
    // group can slip in between.
    for (const auto& group : groups)
      if (NameHash(GroupName(*group).c_str()) == NameHash(name.c_str())) taken = true;
    if (!taken) {
      auto group = std::make_shared<stuFormulaGroup>();
      std::memset(group->name, 0, sizeof group->name);
      CopyField(group->name, 100, name.c_str());
      groups.push_back(group);
    }
  }
  if (taken) {
    Message(m_dlg, Lang(10035));
    return;
  }
  FillGroupCombo();
  FillTree();
}

void CFormularDlg::OnDeleteGroup() {
  if (Message(m_dlg, Lang(10036), Lang(10037), MB_YESNOCANCEL) != IDYES) return;
  auto* tree = TreeOf(m_dlg);
  const std::string id = tree ? tree->GetSelectNode() : std::string();
  const std::string prefix = "g" + std::to_string(m_kind) + "_";
  bool removed = false;
  // Accepts only a group node of the current kind. With m_kind 1 the prefix is "g1_", and "g1_3"
  // leaves index 3.
  if (id.rfind(prefix, 0) == 0) {
    const size_t i = size_t(std::atoi(id.c_str() + prefix.size()));
    Guard g(LibraryLock());
    auto& groups = KindLists(m_kind).groups;
    // The index dates from the last FillTree, so it is tested against the list as it is now.
    if (i < groups.size()) {
      // Formulas of the group are kept with their old hash; unless another group matches it,
      // FillTree shows them directly below the kind.
      groups.erase(groups.begin() + long(i));
      removed = true;
    }
  }
  if (!removed) {
    Message(m_dlg, Lang(10038));
    return;
  }
  FillGroupCombo();
  FillTree();
}

void CFormularDlg::OnImportFunction() {
  CFuncDlg dlg(m_dlg);
  // The choice indexes the function table directly, so a negative or too large one is treated like
  // a cancel.
  if (dlg.DoModal() != IDOK || dlg.GetChosenFunction() < 0 || dlg.GetChosenFunction() >= FuncCount()) return;
  const stuFuncEntry& e = FuncTable()[dlg.GetChosenFunction()];
  std::string text = m_script.Edit() ? m_script.Edit()->GetTitle() : "";
  text += e.name;
  // A signature of more than one character marks a function that takes arguments, and it is added
  // with empty brackets. The insertion goes to the end of the script, not to the cursor.
  if (std::strlen(e.signature) > 1) text += "(  )";
  SetFormulaText(text);
  m_clean = false;
}

void CFormularDlg::OnFormulaNote() {
  const std::string name = ControlText(m_dlg, "11002");
  if (name.empty()) return;
  std::shared_ptr<CDlgBase> main = MainDialog();
  ShowNote(main ? main.get() : m_dlg, FormulaKind(m_kind).key, ToGbk(name));
}

void CFormularDlg::OnParamsWizard() {
  const std::string name = ToGbk(ControlText(m_dlg, "11002"));
  if (name.empty()) return;
  CIniParser ini;
  ini.SetIniFile((FormulaFolder() + "ParamsDesc.tch").c_str());
  // Descriptions are grouped by kind, so the region must be chosen before the formula's name is
  // looked up.
  ini.LocateRegion(nullptr, FormulaKind(m_kind).key);
  const char* value = ini.ValOf(name.c_str());
  std::string current = value ? value : "";
  CParamsDescParse::UnquoteText(current.data());
  // UnquoteText works inside the string's own buffer, so the size is brought back to the
  // terminator it leaves; otherwise the old tail would be converted too.
  current.resize(std::strlen(current.c_str()));
  std::shared_ptr<CDlgBase> main = MainDialog();
  CParamsDlg dlg(main ? main.get() : m_dlg);
  dlg.SetFormula(name, m_kind);
  dlg.SetDescText(ToUtf8(current));
  if (dlg.DoModal() != IDOK) return;
  char buf[1025];
  dlg.GetQuotedText(buf, sizeof buf);
  ini <<= name.c_str();
  ini[0] << buf;
  ini.DumpIniFile();
}

void CFormularDlg::OnRClickTree(LPARAM point) {
  CControlBase* tree = m_dlg->GetControl("11001");
  CDuiMenu menu;
  menu.SetParent(tree);
  const CRect window = m_dlg->GetWindowRect();
  // The low 16 bits are x and the next 16 are y, relative to the window; int16_t keeps negative
  // values. With the window at (300, 200), 0x0014000A means x 10 and y 20, so the menu opens at
  // (310, 220).
  const CPoint at{window.left + int16_t(point & 0xFFFF), window.top + int16_t((point >> 16) & 0xFFFF)};
  if (!menu.LoadXmlFile("zk_menu_formula", m_dlg, at)) return;
  TranslateMenu(&menu, 0);
  menu.ShowWindow(SW_SHOW);
}

// Returns 1 for a message handled here and 0 for the rest. Keys are tested first, whichever
// control they come from.
LRESULT CFormularDlg::OnMessage(UINT, const std::string& name, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == MSG_KEY_DOWN) {
    if (wParam == kKeyF2) {
      OnNew();
    } else if (wParam == kKeyF7) {
      // Hides the window without the question that Escape asks through OnCancel.
      m_dlg->ShowWindow(SW_HIDE);
    } else if (wParam == kKeyEscape) {
      OnCancel();
    } else {
      return 0;
    }
    return 1;
  }
  if (name == "11004" && msg == MSG_TEXT_CHANGE) {
    // Makes LoadSelectedFormula ask before it replaces the script.
    m_clean = false;
    m_script.OnTextChange(size_t(wParam), size_t(lParam));
    return 1;
  }
  if (name == "11001") {
    if (msg == MSG_BUTTON_SELECT) LoadSelectedFormula();
    if (msg == MSG_MOUSE_RUP) OnRClickTree(lParam);
    return msg == MSG_BUTTON_SELECT || msg == MSG_MOUSE_RUP ? 1 : 0;
  }
  if (name == "11076" && msg == MSG_COMBO_SELECT) {
    // The item index serves as the kind because FillTree adds the kinds in ascending order.
    m_kind = int(wParam);
    FillGroupCombo();
    return 1;
  }
  if (msg != MSG_BUTTON_UP) return 0;
  // Built once and shared by all calls. A new command needs only its control name and a member
  // without arguments; an unknown name falls through to 0.
  static const std::map<std::string, void (CFormularDlg::*)()> kCommands = {
      {"4", &CFormularDlg::OnNew},          {"1005", &CFormularDlg::OnTest},
      {"3", &CFormularDlg::OnSubmit},       {"2", &CFormularDlg::OnCancel},
      {"button.close", &CFormularDlg::OnCancel}, {"5", &CFormularDlg::OnImportFunction},
      {"2025", &CFormularDlg::OnFormulaNote}, {"2026", &CFormularDlg::OnParamsWizard},
      {"32772", &CFormularDlg::OnDeleteFormula}, {"32774", &CFormularDlg::OnAddGroup},
      {"32775", &CFormularDlg::OnDeleteGroup}};
  (void)lParam;
  auto it = kCommands.find(name);
  if (it == kCommands.end()) return 0;
  (this->*it->second)();
  return 1;
}

}  // namespace zelkova::dialogs
