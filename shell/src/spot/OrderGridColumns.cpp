/*
 * Describes the columns of the position, close, limit and delivery grids and inserts them into the
 * dialog's grids. The builders derive a unit width from the screen or the splitter and give the
 * ordinary columns that unit with a fixed offset. A switched-off column stays in the list at 1
 * pixel, because the code that fills the rows addresses columns by number. InitOrderGridColumns
 * pairs each list with its grid by name.
 */
#include "shell/spot/OrderGridColumns.h"

#include <algorithm>
#include <cmath>

#include "dui/DlgBase.h"
#include "dui/DuiGridCtrl.h"
#include "gfx/Canvas.h"
#include "dui/DuiSystem.h"

namespace {

constexpr Color kColumnText = Color::Argb(248, 200, 200, 200);
constexpr Color kSpacerText = Color::Argb(255, 200, 200, 200);
// A column this narrow shows nothing (a switched-off one is 1 pixel); a
// heading is drawn inside 2 pixels of margin on each side, plus a little air.
constexpr int kHiddenWidth = 4;
constexpr int kHeadingMargins = 8;

// "[KEY]" expands through the string table; a bare key is its table text.
std::string Skin(const std::string& text) { return DuiSystem::ExpandStringRefs(text); }
std::string Str(const std::string& key) { return DuiSystem::GetString(key); }

// The last field is the spacer flag; InsertGridColumns uses it to choose the heading's colour.
stuGridColumn Col(std::string title, int width, DuiAlign align = DuiAlign::Default) {
  return {std::move(title), width, align, false};
}
// Spacers are also used for columns that hold buttons or that the current view does not show.
stuGridColumn Spacer(std::string title, int width) { return {std::move(title), width, DuiAlign::Default, true}; }

}  // namespace

// A span of 1920 over 17 gives 1910 / 17 = 112, while 1024 would give 59 and is raised to 75. The
// floor matters for the offsets: the largest deduction used here, 26, still leaves 49 pixels, well
// above kHiddenWidth.
int OrderGridUnit(int span, int divisor) { return std::max(75, (span - 10) / divisor); }

// The client's grid spans the screen, the other one only the part up to splitX, hence the two
// divisors.
std::vector<stuGridColumn> PositionGridColumns(const stuOrderGridLayout& l) {
  const int u = l.client ? OrderGridUnit(l.screenWidth, 17) : OrderGridUnit(l.splitX, 14);
  const std::string order = Skin("[Create_Order]");
  // AddOrderRow writes by these positions: 8 and 10 are the stop and target prices, 9 the edit
  // button, 11 the current price and 14 the profit. An inserted or removed entry shifts all that
  // follow, so hidden ones keep their place.
  std::vector<stuGridColumn> c{
      Col(Skin("[GOODSCODE]"), u - 6),
      Col(Skin("[GOODSNAME]"), u + 15),
      Col(order + "单号", u - 6),
      Col(order + "时间", u + 120),
      Col(Skin("[Direction_BS]"), u + 20, DuiAlign::Center),
      Col(order + "数量", u - 16, DuiAlign::Right),
      Col(order + "价格", u - 6, DuiAlign::Right),
      Col(Skin("[HOLDPRICE]"), u - 6, DuiAlign::Right),
      l.client ? Col(Skin("[SLPRICE]"), u - 6, DuiAlign::Right) : Spacer(Skin("[SLPRICE]"), 1),
      Spacer("", 20),
      l.client ? Col(Skin("[TPPRICE]"), u - 6, DuiAlign::Right) : Spacer(Skin("[TPPRICE]"), 1),
      Col(Skin("[New_Price]"), u - 6, DuiAlign::Right),
      Col(Skin("[CHARGE]"), l.displayCharge != 0 ? u - 6 : 1, DuiAlign::Right),
      Col(Str("SUMSWAP"), l.showDeferral != 0 ? u - 6 : 1, DuiAlign::Right),
      Col(Skin("[Funds_PL]"), u + 4, DuiAlign::Right),
      l.client ? Col(Str("USEDBAIL"), u + 14, DuiAlign::Right) : Spacer("占用准备金", 1),
      Col("备注", u + 66, DuiAlign::Right),
  };
  // This optional column comes last, at index 17, so its absence moves no other. AddOrderRow puts
  // a button there under the same two conditions.
  if (l.client && l.showXy != 0) c.push_back(Spacer("操作", 70));
  return c;
}

// The 19 entries match the cell array of AddCloseRow one by one, including the empty spacer at
// index 3.
std::vector<stuGridColumn> CloseGridColumns(const stuOrderGridLayout& l) {
  const int u = l.client ? OrderGridUnit(l.screenWidth, 18) : OrderGridUnit(l.splitX, 18);
  const std::string order = Skin("[Create_Order]");
  const std::string charge = Str("CHARGE");
  // The client sees the opening charge regardless of displayCharge; the closing charge further
  // down follows that switch in both views.
  const int orderCharge = (l.client || l.displayCharge != 0) ? u + 14 : 1;
  return {
      Col(Skin("[GOODSCODE]"), u - 6),
      Col(Skin("[GOODSNAME]"), u + 14),
      Col(order + "单号", u - 6),
      Spacer("", 1),
      Col(order + "时间", u + 56),
      Col(order + "价格", u - 6),
      Col(Skin("[Direction_BS]"), u + 20, DuiAlign::Center),
      Col(order + "数量", u - 16, DuiAlign::Right),
      Col(Skin("[HOLDPRICE]"), u - 6, DuiAlign::Right),
      Col(Skin("[CLOSENO]"), u - 6, DuiAlign::Right),
      Col(Skin("[CLOSEVOLUME]"), u - 16, DuiAlign::Right),
      Col(Skin("[CLOSEPRICE]"), u - 6, DuiAlign::Right),
      Col(Skin("[CLOSETIME]"), u + 56, DuiAlign::Center),
      Col(Str("CLOSEPROFIT"), u - 6, DuiAlign::Right),
      Col(Skin("[Open_Order]") + charge, orderCharge, DuiAlign::Right),
      Col(Str("SUMSWAP"), u - 6, DuiAlign::Right),
      Col("平仓" + charge, l.displayCharge != 0 ? u + 14 : 1, DuiAlign::Right),
      Col(Skin("[Open_Order]") + "备注", u + 46),
      Col(Skin("[CLOSE]") + "备注", u + 66),
  };
}

// Indexes 7 and 8 are spacers of 20 pixels, into which AddLimitRow puts the edit and delete
// buttons. The prices that change later stand at 6, 9, 10 and 11.
std::vector<stuGridColumn> LimitGridColumns(const stuOrderGridLayout& l) {
  const int u = OrderGridUnit(l.screenWidth, 16);
  const std::string t = Skin("[Limit_Order]");
  return {
      Col(Skin("[GOODSCODE]"), u - 6),
      Col(Skin("[GOODSNAME]"), u + 14),
      Col(t + "单号", u - 6),
      Col(t + "时间", u + 56),
      Col(Skin("[Direction_BS]"), u - 26, DuiAlign::Center),
      Col(t + "数量", u - 16, DuiAlign::Right),
      Col(t + "价格", u - 6, DuiAlign::Right),
      Spacer("", 20),
      Spacer("", 20),
      Col(Skin("[SLPRICE]"), u - 6, DuiAlign::Right),
      Col(Skin("[TPPRICE]"), u - 6, DuiAlign::Right),
      Col("最新价格", u - 6, DuiAlign::Right),
      Col(t + "类型", u - 6, DuiAlign::Center),
      Col("单据状态", u - 6, DuiAlign::Center),
      Col(Str("FREEZEBAIL"), u + 14, DuiAlign::Right),
      Col("备注", u + 66),
  };
}

// The close number has to stay at index 9, as in the close grid, because answers are matched to
// rows through one shared column number.
std::vector<stuGridColumn> DeliveryGridColumns(const stuOrderGridLayout& l) {
  const int u = OrderGridUnit(l.screenWidth, 17);
  const std::string order = Skin("[Create_Order]");
  const std::string charge = Str("CHARGE");
  return {
      Col(Skin("[GOODSCODE]"), u - 6),
      Col(Skin("[GOODSNAME]"), u - 6),
      Col(order + "单号", u - 6, DuiAlign::Right),
      Col(order + "时间", u - 6),
      Col(order + "价格", u - 6, DuiAlign::Right),
      Col(order + "手数", u - 6, DuiAlign::Right),
      Col(order + charge, u - 6, DuiAlign::Right),
      Col(Skin("[HOLDPRICE]"), u - 6, DuiAlign::Right),
      Col("交收时间", u + 80),
      Col("交收单号", u - 6, DuiAlign::Right),
      Col("交收价格", u - 6, DuiAlign::Right),
      Col("交收数量", u - 6, DuiAlign::Right),
      Col("交收状态", u - 6),
      Col("交收" + charge, u - 6, DuiAlign::Right),
      Col("交收货款", u - 6, DuiAlign::Right),
      Col("确认时间", u + 80),
      Col("备注", u + 66),
  };
}

// Columns are appended to whatever the grid already has, so a second call for the same grid would
// double them.
void InsertGridColumns(CDuiGridCtrl* grid, const std::vector<stuGridColumn>& columns) {
  if (grid == nullptr) return;
  // Headings are measured in the grid's own font, or else in the one named "default". If neither
  // is found, the Font's initial values are used.
  gfx::Font font;
  if (DuiFontInfo info; DuiSystem::GetFont(grid->GetFontName(), info) || DuiSystem::GetFont("default", info)) {
    font.pixelSize = float(info.size);
    font.bold = info.bold;
  }
  std::lock_guard lock(grid->RowLock());
  for (const stuGridColumn& c : columns) {
    // The widths follow the screen; on a narrow one a heading would be cut,
    // so a shown column is at least as wide as its heading and its margins.
    int width = c.width;
    // A heading 70.2 pixels wide needs 71 + 8 = 79, so a column planned at 69 grows to 79. Columns
    // of 4 pixels or less are left alone; otherwise a hidden one would widen to its heading and
    // reappear.
    if (width > kHiddenWidth)
      width = std::max(width, int(std::ceil(gfx::MeasureTextLayout(c.title, font).w)) + kHeadingMargins);
    grid->InsertColumn(grid->GetColumnCount(), c.title, width, c.spacer ? kSpacerText : kColumnText, c.align);
  }
}

// Only the position and close grids have a separate control for each view; the limit and delivery
// names are shared.
const char* PositionGridName(bool client) { return client ? "gridctrl_order" : "gridctrl_memberorder"; }
const char* CloseGridName(bool client) { return client ? "gridctrl_closeorder" : "gridctrl_membercloseorder"; }

void InitOrderGridColumns(CDlgBase* dlg, const stuOrderGridLayout& layout) {
  // A missing control, or one that is not a grid, gives null, which InsertGridColumns ignores.
  auto grid = [dlg](const char* name) { return dynamic_cast<CDuiGridCtrl*>(dlg->GetControl(name)); };
  InsertGridColumns(grid(PositionGridName(layout.client)), PositionGridColumns(layout));
  InsertGridColumns(grid(CloseGridName(layout.client)), CloseGridColumns(layout));
  InsertGridColumns(grid(kLimitGridName), LimitGridColumns(layout));
  InsertGridColumns(grid(kDeliveryGridName), DeliveryGridColumns(layout));
}
