/*
 * Builds a board of quote cells, one per product, and keeps their prices current. Build lays out
 * the cells once and records each control by name in a map; UpdateCell later rebuilds those names
 * from the code to find what to change. Find, Build and UpdateCell take the same mutex, which
 * guards the map, the layout and the built flag. Updates are refused until Build has succeeded,
 * and also while the stored layout shows the chart or the big board flag is nonzero.
 */
#include "shell/spot/QuoteBoard.h"

#include <algorithm>
#include <cstdio>

#include "dui/ControlBase.h"
#include "dui/DlgBase.h"
#include "dui/DuiSystem.h"
#include "session/DataProcess.h"
#include "shell/spot/QuoteList.h"
#include "shell/spot/SpotTexts.h"

namespace {

// Cell width 210 plus a gap of 10.
constexpr int kPitch = 220;
constexpr const char* kFalling = "skins\\simage\\falling.png";
constexpr const char* kRising = "skins\\simage\\rising.png";

std::string Pos(int l, int t, int r, int b) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%d,%d,%d,%d", l, t, r, b);
  return buf;
}

// Controls that carry no text are silently skipped, which lets AddCell call this for its images
// too. A null color keeps the current one.
void SetText(CControlBase* c, const std::string& text, const Color* color = nullptr) {
  auto* f = dynamic_cast<CControlBaseFont*>(c);
  if (f == nullptr) return;
  if (color != nullptr) f->SetTextColor(*color);
  f->SetTitle(text);
}

std::string TextOf(CControlBase* c) {
  auto* f = dynamic_cast<CControlBaseFont*>(c);
  return f != nullptr ? f->GetTitle() : std::string();
}

}  // namespace

std::pair<std::string, std::string> SplitBoardPrice(const std::string& text) {
  // The early return also protects the subtraction below: with one character, size() - 2 would
  // wrap around and substr would throw. "1234.56" splits into "1234." and "56".
  if (text.size() <= 2) return {text, ""};
  return {text.substr(0, text.size() - 2), text.substr(text.size() - 2)};
}

// Writes to the map without locking, so the caller must hold m_mutex, as Build does.
void CQuoteBoard::AddCell(CControlBase* board, const std::string& code, const std::string& title, int left, int top) {
  CDlgBase* dlg = board->GetOwnerDialog();
  CControlBase* cell = DuiSystem::CreateControlByName("div", dlg, board);
  if (cell == nullptr) return;
  cell->SetName("BJP" + code);
  cell->SetAttribute("pos", Pos(left, top, left + 210, top + 150));
  cell->SetAttribute("intercept", "1");
  cell->SetAttribute("crbk", "1A1E2A");
  board->AddControl(cell);
  // The map holds plain pointers under unique names. A second cell for the same code would take
  // over the entries, and updates would then reach only the newer one.
  m_controls[cell->GetName()] = cell;
  struct Child {
    std::string name;
    const char* tag;
    int l, t, r, b;
    std::string text;
    const char* font;
    const char* align;
    const char* image;
  };
  const std::string low = DuiSystem::ExpandStringRefs("[LOWPRICE]") + ":";
  const std::string high = DuiSystem::ExpandStringRefs("[HIGHPRICE]") + ":";
  // The buttons have the code at the end of their names, the other children at the start.
  // UpdateCell puts these names together again, so a rename here must be matched there, or the
  // value silently stops updating. The sell side fills the left half up to x 105, the buy side the
  // right half.
  const Child children[] = {
      {code + "code", "img", 5, 5, 205, 35, "", nullptr, nullptr, "skins\\default\\code_bk.png"},
      {code + "bid", "img", 5, 35, 205, 145, "", nullptr, nullptr, "skins\\default\\priceboard.png"},
      {code + "code1", "img", 13, 13, 27, 27, "", nullptr, nullptr, kFalling},
      // The title between the trend arrow and the time, each in a part of
      // the header of its own so that neither covers the other.
      {code + "textcode", "text", 30, 5, 142, 35, title, "BjpTitle", "center", nullptr},
      {code + "texttime", "text", 142, 5, 200, 35, "", "BjpTime", "right", nullptr},
      {"textbutton1" + code, "button", 12, 45, 102, 85, DuiSystem::ExpandStringRefs("[SELL]"), "BjpButton", "center",
       "skins\\default\\BT_GREEN.PNG"},
      {code + "textbid1", "text", 5, 91, 69, 135, "", "BjpP1", "right", nullptr},
      // The price's last digits start where its leading part ends, not under it.
      {code + "textbid2", "text", 69, 83, 105, 135, "", "BjpP2", "left", nullptr},
      {code + "text4", "text", 6, 125, 46, 145, low, "BjpTime", "left", nullptr},
      {code + "textlow", "text", 46, 125, 105, 145, "", nullptr, "right", nullptr},
      {"textbutton2" + code, "button", 107, 45, 198, 85, DuiSystem::ExpandStringRefs("[BUY]"), "BjpButton", "center",
       "skins\\default\\BT_RED.PNG"},
      {code + "textask1", "text", 105, 91, 169, 135, "", "BjpP1", "right", nullptr},
      {code + "textask2", "text", 169, 83, 205, 135, "", "BjpP2", "left", nullptr},
      {code + "text9", "text", 105, 125, 145, 145, high, "BjpTime", "center", nullptr},
      // The high value keeps off the cell's right edge.
      {code + "texthigh", "text", 145, 125, 200, 145, "", nullptr, "right", nullptr},
  };
  static constexpr Color kWhite = Color::Argb(255, 255, 255, 255);
  for (const Child& c : children) {
    CControlBase* ctl = DuiSystem::CreateControlByName(c.tag, dlg, cell);
    // A child that cannot be created is left out of the map, and UpdateCell skips names it does
    // not find.
    if (ctl == nullptr) continue;
    ctl->SetName(c.name);
    ctl->SetAttribute("pos", Pos(c.l, c.t, c.r, c.b));
    if (c.image != nullptr) ctl->SetAttribute("image", c.image);
    if (c.font != nullptr) ctl->SetAttribute("font", c.font);
    if (c.align != nullptr) ctl->SetAttribute("align", c.align);
    // The sell button green, the buy button red, also where the skin lacks their images.
    if (c.tag == std::string("button")) ctl->SetAttribute("crbk", c.name.rfind("textbutton1", 0) == 0 ? "1E7A3C" : "B3261E");
    SetText(ctl, c.text, &kWhite);
    cell->AddControl(ctl);
    m_controls[c.name] = ctl;
  }
}

bool CQuoteBoard::Build(CControlBase* board, CDataProcess& session, const stuBoardLayout& layout) {
  std::lock_guard lock(m_mutex);
  // Stored before the checks, so even a refused call changes what UpdateCell sees: a later layout
  // with the chart on stops updates of a board already built.
  m_layout = layout;
  // With the chart fed, the chart takes the board's place.
  if (board == nullptr || layout.dispBigBoard != 0 || layout.dispChart != 0 || m_bBuilt) return false;
  // With a width of 1920 and a split at 700, position 0 leaves 1220, room for 5 cells per line;
  // any other position uses 700, room for 3. At least one per line is kept, as the loop divides by
  // this number.
  const int span = layout.displayPos == 0 ? layout.screenWidth - layout.splitX : layout.splitX;
  const int perLine = std::max(1, span / kPitch);
  int i = 0;
  for (const stuCodeInfo& g : session.GoodsCopies()) {
    // With 5 per line, the cell at index 6 is the second on the second line: left 240, top 160.
    // The first line starts at 2 and ends at 152, clear of the next.
    const int left = (i % perLine) * kPitch + 20;
    const int line = i / perLine;
    const int top = line == 0 ? 2 : line * 160;
    AddCell(board, g.strCode, layout.dispBigBoardCode == 0 ? g.strCode + g.strName : g.strName, left, top);
    ++i;
  }
  // The board is registered as well, so Find can return it by its own name.
  m_controls[board->GetName()] = board;
  if (CDlgBase* dlg = board->GetOwnerDialog()) dlg->LayoutControls();
  board->UpdateControl();
  m_bBuilt = true;
  return true;
}

// The lock covers only the lookup; the returned pointer is used after it is released.
CControlBase* CQuoteBoard::Find(const std::string& name) {
  std::lock_guard lock(m_mutex);
  auto it = m_controls.find(name);
  return it == m_controls.end() ? nullptr : it->second;
}

bool CQuoteBoard::UpdateCell(const std::string& code, const std::string& sell, const std::string& buy,
                             const std::string& high, const std::string& low, int direction, const std::string& time) {
  std::lock_guard lock(m_mutex);
  if (m_layout.dispChart != 0 || m_layout.dispBigBoard != 0 || !m_bBuilt) return false;
  // Looks names up directly instead of through Find, because m_mutex is already held here and Find
  // would lock it again.
  auto at = [this](const std::string& name) {
    auto it = m_controls.find(name);
    return it == m_controls.end() ? nullptr : it->second;
  };
  const Color price = DirectionColor(direction);
  // Only direction 1 shows the falling arrow; every other value, 0 included, shows the rising one.
  if (CControlBase* arrow = at(code + "code1")) arrow->SetAttribute("image", direction == 1 ? kFalling : kRising);
  if (CControlBase* c = at(code + "texttime")) SetText(c, time, &price);
  const auto [sellBig, sellSmall] = SplitBoardPrice(sell);
  const auto [buyBig, buySmall] = SplitBoardPrice(buy);
  if (CControlBase* c = at(code + "textbid1")) SetText(c, sellBig, &price);
  if (CControlBase* c = at(code + "textbid2")) SetText(c, sellSmall, &price);
  if (CControlBase* c = at(code + "textask1")) SetText(c, buyBig, &price);
  if (CControlBase* c = at(code + "textask2")) SetText(c, buySmall, &price);
  if (CControlBase* c = at(code + "textlow")) {
    // The old text must be read before it is replaced, since the colour comes from comparing the
    // new low with the one still displayed. On the first update the old text is empty.
    const Color color = CompareColor(low, TextOf(c));
    SetText(c, low, &color);
  }
  if (CControlBase* c = at(code + "texthigh")) {
    const Color color = CompareColor(high, TextOf(c));
    SetText(c, high, &color);
  }
  // True means the board accepts updates, not that a cell for this code was found.
  return true;
}
