/*
 * Turns an indicator formula's declared parameters into rows of box, spin and labels, and turns
 * edited rows back into declarations. Layout reads the declarations through a parser of its own
 * and remembers the text each box was given; Apply compares the boxes with that memory and hands
 * the new parameter text to WriteParamText. Layout therefore has to come before Apply. The formula
 * is looked up by name under the library lock at each step, so no pointer into the store is kept
 * between them.
 */
#include "ParamRows.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "CalcFace.h"
#include "DialogHost.h"
#include "FormulaFolder.h"
#include "FormulaStore.h"
#include "IniParser.h"
#include "ParamsDescParse.h"
#include "Parser.h"
#include "dui/DlgBase.h"
#include "dui/DuiSpin.h"
#include "dui/DuiSystem.h"

namespace zelkova::dialogs {
namespace {

using Guard = std::lock_guard<std::recursive_mutex>;

const char* const kPool[] = {"11057", "11058", "11059", "11060", "11061", "11062", "11063",
                             "11078", "11079", "11072", "11073", "11074", "11075", "11076"};
// Two labels, prefix and suffix, for each of the seven rows.
constexpr int kPoolSize = 14;
// The rows' distance from the frame's left edge.
constexpr int kMargin = 10;

// Rows 0 to 6 give boxes 11050 to 11056 and spins 11064 to 11070; 11057 already belongs to the
// label pool.
std::string BoxName(int i) { return std::to_string(11050 + i); }
std::string SpinName(int i) { return std::to_string(11064 + i); }

// The width a label needs in the skin's default font: a full-width character
// takes the font's size, any other about half of it. An estimate keeps the
// dialog's thread off the text engine, which the painting thread uses.
int TextWidth(const std::string& utf8) {
  // With size 14 a wide character counts 14 and a narrow one (14 * 3 + 4) / 5 = 9, so two Chinese
  // characters and a digit need 14 + 14 + 9 + 4 = 41. Continuation bytes are skipped so that each
  // character counts once; two-byte characters count as narrow.
  DuiFontInfo info;
  const int size = DuiSystem::GetFont("default", info) ? info.size : 14;
  int width = 0;
  for (size_t i = 0; i < utf8.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    if ((c & 0xC0) == 0x80) continue;
    width += c >= 0xE0 ? size : (size * 3 + 4) / 5;
  }
  return width + 4;
}

void Place(CControlBase* c, int left, int top, int right, int bottom) {
  c->SetPositionText(std::to_string(left) + "," + std::to_string(top) + "," + std::to_string(right) + "," +
                     std::to_string(bottom));
  c->SetVisible(TRUE);
}

// The declarations of a parameter text, one statement each, without their ';'.
std::vector<std::string> Statements(const std::string& text) {
  // "A:1;\r\n ;B" gives just "A:1": blank statements are dropped, and so is text after the last
  // semicolon.
  std::vector<std::string> out;
  size_t from = 0;
  for (size_t semi; (semi = text.find(';', from)) != std::string::npos; from = semi + 1) {
    std::string s = text.substr(from, semi - from);
    size_t a = s.find_first_not_of(" \t\r\n"), b = s.find_last_not_of(" \t\r\n");
    if (a != std::string::npos) out.push_back(s.substr(a, b - a + 1));
  }
  return out;
}

}  // namespace

// The rows are emptied first, so a false return leaves none from an earlier formula.
bool IndicatorParams(const std::string& name, std::vector<ParamRow>& rows) {
  rows.clear();
  if (name.empty()) return false;
  CQTPar_NoPrint parser;
  Guard g(LibraryLock());
  std::shared_ptr<stuFormula> f = ShareFormula(kKindIndicator, name.c_str());
  if (!f) return false;
  // The parser is given a copy, so preparing and checking do not work on the stored record itself.
  stuFormula copy = *f;
  if (!parser.Prepare(&copy) || !parser.Check()) return false;
  for (const stuRegPar& p : parser.RegPars())
    rows.push_back({std::string(p.name, strnlen(p.name, sizeof p.name)), p.minimum, p.maximum, p.fallback, p.step});
  return true;
}

// The result stays in GBK, as the description parser and the wizard's callers handle it; a missing
// key becomes an empty string.
std::string ParamsDescOf(const std::string& name) {
  CIniParser ini;
  ini.SetIniFile((FormulaFolder() + "ParamsDesc.tch").c_str());
  ini.LocateRegion(nullptr, FormulaKind(kKindIndicator).key);
  const char* value = ini.ValOf(name.c_str());
  return value ? value : "";
}

// Labels are drawn from one shared pool in the order they are needed, not tied to a row, and what
// is left over is hidden at the end. The return value counts all declared parameters, which can
// exceed the seven rows shown.
int ParamRowsView::Layout(const std::string& name) {
  if (!IndicatorParams(name, m_rows)) m_rows.clear();
  const int n = int(m_rows.size());
  ShowControl(m_dlg, "2022", n <= 0);
  CParamsDescParse desc;
  desc.SetDesc(ParamsDescOf(name).c_str());
  // The rectangles read below are the base for each row's new position, so the controls are laid
  // out first.
  m_dlg->LayoutControls();
  CControlBase* frame = m_dlg->GetControl("frame");
  const CRect f = frame ? frame->GetRect() : CRect{0, 0, 0, 0};
  int pool = 0;
  // One entry per parameter; those without a row on screen stay empty.
  m_shown.assign(size_t(n), "");
  auto label = [&](const std::string& text, int left, int right, const CRect& box) {
    if (pool >= kPoolSize) return;
    CControlBase* c = m_dlg->GetControl(kPool[pool++]);
    if (!c) return;
    SetControlText(m_dlg, c->GetName(), text);
    Place(c, left, box.top, right, box.bottom);
  };
  for (int i = 0; i < n && i < kParamRows; ++i) {
    CControlBase* box = m_dlg->GetControl(BoxName(i));
    auto* spin = dynamic_cast<CDuiSpin*>(m_dlg->GetControl(SpinName(i)));
    if (!box || !spin) continue;
    const ParamRow& p = m_rows[size_t(i)];
    // The box shows a whole number: a default of 12.5 appears as "12". Apply compares with this
    // text, not with the float, so an untouched row does not count as changed.
    m_shown[size_t(i)] = std::to_string(int(p.fallback));
    SetControlText(m_dlg, box->GetName(), m_shown[size_t(i)]);
    const CRect rb = box->GetRect(), rs = spin->GetRect();
    char line[500], part[500];
    int x = f.left + kMargin;
    if (desc.GetLine(i, line, sizeof line)) {
      if (desc.GetPrefix(i, part, sizeof part)) {
        std::string text = ToUtf8(part);
        int right = f.left + kMargin + TextWidth(text) + 2;
        label(text, f.left + kMargin, right, rb);
        // The box starts where the prefix ends. With the frame at 0 and a text width of 41, the
        // label spans 10 to 53 and the box begins at 53; without a prefix it begins at 10.
        x = right;
      }
      Place(box, x, rb.top, x + rb.Width(), rb.bottom);
      Place(spin, x + rb.Width(), rb.top, x + rb.Width() + rs.Width(), rb.bottom);
      if (desc.GetSuffix(i, part, sizeof part)) {
        std::string text = ToUtf8(part);
        int left = x + rb.Width() + rs.Width() + 4;
        label(text, left, left + TextWidth(text) + 2, rb);
      }
    } else {
      // No description line for this parameter: its declared name serves as the label behind the
      // spin.
      x = f.left + kMargin + 1;
      Place(box, x, rb.top, x + rb.Width(), rb.bottom);
      Place(spin, x + rb.Width(), rb.top, x + rb.Width() + rs.Width(), rb.bottom);
      std::string text = ToUtf8(p.name);
      int left = x + rb.Width() + rs.Width() + 4;
      label(text, left, left + TextWidth(text) + 2, rb);
    }
    // The spin holds 16-bit ends; it clamps what does not fit.
    spin->SetRange(int(p.minimum), int(p.maximum));
  }
  // Rows without a parameter are hidden, which also clears those a formula with more parameters
  // showed before.
  for (int i = std::max(n, 0); i < kParamRows; ++i) {
    ShowControl(m_dlg, BoxName(i), false);
    ShowControl(m_dlg, SpinName(i), false);
  }
  for (int k = pool; k < kPoolSize; ++k) ShowControl(m_dlg, kPool[k], false);
  return n;
}

// The declarations are parsed afresh, the new text is built from kept and rewritten lines, and it
// is stored only if some row changed. Nothing is written until each visible row has passed, so a
// refusal leaves the formula untouched.
ParamRowsView::Result ParamRowsView::Apply(const std::string& name, bool checkAtLeastOne) {
  std::vector<ParamRow> rows;
  if (!IndicatorParams(name, rows) || rows.empty()) return Result::Missing;
  std::string original;
  {
    // The lock covers just the copying of the text; it is released before a message box can
    // appear.
    Guard g(LibraryLock());
    const stuFormula* f = FindFormula(kKindIndicator, name.c_str());
    if (!f) return Result::Missing;
    original = std::string(f->paramText, strnlen(f->paramText, sizeof f->paramText));
  }
  // Statements and rows are paired by position, which holds only when their counts agree.
  // Otherwise the visible rows are all written anew from the parsed values.
  const std::vector<std::string> statements = Statements(original);
  // Rows are kept by their declaration when they were left alone, so a
  // formula is rewritten only where a person changed a value.
  const bool keepLines = statements.size() == rows.size();
  std::string text;
  bool changed = false;
  for (size_t i = 0; i < rows.size() && i < size_t(kParamRows); ++i) {
    std::string value = ToGbk(ControlText(m_dlg, BoxName(int(i))));
    // atol reads leading digits only, so an empty box, "abc" and "0.5" all give 0 and are refused.
    if (checkAtLeastOne && std::atol(value.c_str()) < 1) {
      Message(m_dlg, Lang(10003));
      return Result::Refused;
    }
    const bool rowChanged = i >= m_shown.size() || value != ToGbk(m_shown[i]);
    changed = changed || rowChanged;
    if (!rowChanged && keepLines) {
      text += statements[i] + ";\r\n";
      continue;
    }
    const ParamRow& p = rows[i];
    text += ParamDeclaration(p.name, p, value);
  }
  for (size_t i = size_t(kParamRows); i < rows.size() && keepLines; ++i) text += statements[i] + ";\r\n";
  if (!changed) return Result::Unchanged;
  if (!WriteParamText(m_dlg, name, AsciiLower(text), nullptr)) return Result::Refused;
  // The written values become the new reference, so a second Apply without further edits returns
  // Unchanged.
  for (size_t i = 0; i < m_shown.size(); ++i) m_shown[i] = ControlText(m_dlg, BoxName(int(i)));
  return Result::Written;
}

// Range and step are formatted here, but the value text goes in exactly as given.
std::string ParamDeclaration(const std::string& name, const ParamRow& range, const std::string& value) {
  return name + ":^P(" + Fixed3(range.minimum) + "," + Fixed3(range.maximum) + "," + value + "," + Fixed3(range.step) +
         ");\r\n";
}

bool WriteParamText(CDlgBase* parent, const std::string& name, const std::string& paramText, const std::string* body) {
  // One byte of the field is kept for the terminating zero. The check comes before the lock, so
  // the message box does not hold up the store.
  constexpr size_t kStored = sizeof(stuFormulaRecord::paramText) - 1;
  if (paramText.size() > kStored) {
    Message(parent, "参数定义有" + std::to_string(paramText.size()) + "字节, 超过了可保存的" + std::to_string(kStored) +
                        "字节, 请减少参数或缩短参数值后再保存!");
    return false;
  }
  Guard g(LibraryLock());
  // A formula that has gone missing gives false without a message. Parameters and body change
  // under the same lock, so no other holder of it sees one without the other.
  stuFormula* f = FindFormula(kKindIndicator, name.c_str());
  if (!f) return false;
  CopyField(f->paramText, sizeof f->paramText, paramText.c_str());
  if (body) f->body = *body;
  NoteStoreChange();
  return true;
}

}  // namespace zelkova::dialogs
