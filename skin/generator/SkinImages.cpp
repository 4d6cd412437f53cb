/*
 * Keeps a table of drawing recipes keyed by picture name and renders one of them into a new bitmap
 * on request. Builder functions such as Badge, Face and Strip return a size and a closure; nothing
 * is painted until DrawSkinImage finds the name, makes a bitmap of that size and runs the closure
 * on a canvas over it. The table is built on the first call and kept until the program ends, so
 * the closures hold their own copies of what they use. The packer asks by exact key: an index
 * entry's name or an archive path with backslashes.
 */
#include "SkinImages.h"

#include <cmath>
#include <functional>
#include <map>
#include <tuple>
#include <vector>

namespace skinpack {
namespace {

using gfx::Brush;
using gfx::Canvas;
using gfx::Color;
using gfx::Pen;
using gfx::PointF;
using gfx::RectF;

// The program's colours.
constexpr Color kNight = Color::Rgb(0x0E, 0x11, 0x16);
constexpr Color kBack = Color::Rgb(0x1B, 0x1F, 0x27);
constexpr Color kPanel = Color::Rgb(0x24, 0x2A, 0x34);
constexpr Color kLine = Color::Rgb(0x3A, 0x42, 0x50);
constexpr Color kText = Color::Rgb(0xE8, 0xEA, 0xED);
constexpr Color kBlue = Color::Rgb(0x2B, 0x6F, 0xD6);
constexpr Color kBlueDark = Color::Rgb(0x1D, 0x4F, 0xA0);
// Red stands for rising and green for falling, and the same pair colours trading: 买入 (buy) takes
// kRise and 卖出 (sell) takes kFall.
constexpr Color kRise = Color::Rgb(0xE5, 0x4D, 0x42);
constexpr Color kFall = Color::Rgb(0x2D, 0xB3, 0x6A);
constexpr Color kGold = Color::Rgb(0xE8, 0xA2, 0x3A);
constexpr Color kWhite = Color::Rgb(0xFF, 0xFF, 0xFF);
constexpr Color kGrey = Color::Rgb(0x9A, 0xA3, 0xB2);

// One recipe. The table fills it by position as {w, h, closure}, so the order of the fields
// matters.
struct Picture {
  int w, h;
  // Receives the canvas and then the width and height, which DrawSkinImage passes from w and h
  // above, so a closure can lay itself out from its arguments.
  std::function<void(Canvas&, float, float)> draw;
};

// The gradient runs in canvas coordinates from y = 0 to y = h, not from the edge of the shape it
// fills. Both ends have x = 0, so the colour changes only from top to bottom.
Brush Vertical(float h, Color top, Color bottom) { return Brush::Linear({0, 0}, {0, h}, top, bottom); }

// Builds the outline as one polygon of 28 points, seven for each corner arc. The radius must not
// exceed half the shorter side, or the arc centres pass each other and the outline crosses itself.
void RoundRect(Canvas& c, const Brush& b, RectF r, float rad) {
  std::vector<PointF> pts;
  // Arc centres in the order top right, bottom right, bottom left, top left. The angle formula
  // below relies on this order.
  const float cx[4] = {r.Right() - rad, r.Right() - rad, r.x + rad, r.x + rad};
  const float cy[4] = {r.y + rad, r.Bottom() - rad, r.Bottom() - rad, r.y + rad};
  for (int k = 0; k < 4; ++k)
    for (int i = 0; i <= 6; ++i) {
      // Corner k covers a quarter turn in steps of 15 degrees. For k = 0 the angle goes from -90
      // degrees (straight up) at i = 0 to 0 (right) at i = 6, and k = 1 carries on from there.
      // With y growing downwards this runs clockwise, and the straight sides appear where one
      // arc's last point joins the next arc's first.
      const float a = float(M_PI) * (-0.5f + 0.5f * k + i / 12.0f);
      pts.push_back({cx[k] + rad * std::cos(a), cy[k] + rad * std::sin(a)});
    }
  c.FillPolygon(b, pts);
}

// Draws the text centred both ways in r. The size is in pixels and is not fitted to the rectangle,
// so the caller has to choose one that suits its picture.
void Glyph(Canvas& c, const std::string& text, RectF r, Color color, float size, bool bold = true) {
  gfx::Font f;
  f.pixelSize = size;
  f.bold = bold;
  gfx::TextFormat fmt;
  fmt.h = gfx::HAlign::Center;
  fmt.v = gfx::VAlign::Middle;
  c.DrawText(text, f, r, fmt, color);
}

// A round badge with a sign in it: the message-box icons.
Picture Badge(Color color, const std::string& sign) {
  // The copy capture matters here: sign is a reference parameter, often bound to a temporary, and
  // the closure runs long after Badge has returned.
  return {32, 32, [=](Canvas& c, float w, float h) {
            // One pixel is left free on each side, so a 32 pixel badge gets a 30 pixel disc whose
            // softened edge is not cut off by the bitmap.
            c.FillEllipse(Brush::Solid(color), {1, 1, w - 2, h - 2});
            Glyph(c, sign, {0, 0, w, h}, kWhite, 20);
          }};
}

// A button face: a soft vertical gradient with rounded corners.
Picture Face(Color color, int w = 96, int h = 30) {
  return {w, h, [=](Canvas& c, float fw, float fh) {
            // The top colour is 28 lighter in each channel, capped at 255. For kRise the red is
            // 229 + 28 = 257, which becomes 255; without the cap the cast to uint8_t would wrap it
            // to 1 and the top would lose its red.
            Color top = Color::Rgb(uint8_t(std::min(255, color.r + 28)), uint8_t(std::min(255, color.g + 28)),
                                   uint8_t(std::min(255, color.b + 28)));
            // The half pixel inset keeps the curved outline within the bitmap. The area outside
            // the corners is left unpainted.
            RoundRect(c, Vertical(fh, top, color), {0.5f, 0.5f, fw - 1, fh - 1}, 4);
          }};
}

// A small line icon on a transparent ground.
Picture Icon(const std::function<void(Canvas&, float, float)>& draw, int size = 20) { return {size, size, draw}; }

// A price line over a gradient: the background of banners and skin samples.
Picture Backdrop(int w, int h, Color top, Color bottom, Color line) {
  return {w, h, [=](Canvas& c, float fw, float fh) {
            // The ground goes first because it covers the whole picture; the price line and then
            // the translucent bars are laid over it.
            c.FillRect(Vertical(fh, top, bottom), {0, 0, fw, fh});
            std::vector<PointF> pts;
            // Twenty-five points make 24 equal steps, so the line starts at x = 0 and ends exactly
            // at the right edge.
            for (int i = 0; i <= 24; ++i) {
              const float x = fw * i / 24.0f;
              // The height is a falling fraction of fh, which climbs on screen, plus a sine
              // ripple. In a picture 300 high the line starts at 0.72 * 300 = 216 and ends near
              // 142. No randomness is involved, so every run draws the same line.
              pts.push_back({x, fh * (0.72f - 0.25f * i / 24.0f + 0.08f * std::sin(i * 1.7f))});
            }
            c.DrawPolyline(Pen{line, 2}, pts);
            for (int i = 0; i < 12; ++i) {
              // Twelve bars start at 55% of the width and the last ends at 0.55 + 11 * 0.035 +
              // 0.02 = 95.5%. Their tops rise to the right with a ripple of their own.
              const float x = fw * (0.55f + i * 0.035f), top2 = fh * (0.55f - 0.02f * i + 0.05f * std::sin(i * 2.3f));
              // Bars 0, 3, 6 and 9 take the red of kRise and the others the line's colour, all at
              // alpha 70 of 255. The height is measured from top2, so all feet stand at 90% of the
              // picture's height.
              c.FillRect(Brush::Solid(i % 3 ? Color::Argb(70, line.r, line.g, line.b) : Color::Argb(70, 0xE5, 0x4D, 0x42)),
                         {x, top2, fw * 0.02f, fh * 0.9f - top2});
            }
          }};
}

// A command's face with its name on it, for buttons that carry no title of their own.
Picture Labelled(const std::string& text, Color color, int w = 84, int h = 28, float size = 14) {
  return {w, h, [=](Canvas& c, float fw, float fh) {
            // Reuses Face's closure on the same canvas, so a labelled button has the same gradient
            // and corners as a plain one. The text must follow, or the face would cover it.
            Face(color, w, h).draw(c, fw, fh);
            Glyph(c, text, {0, 0, fw, fh}, kWhite, size);
          }};
}

// A grid row's command: a coloured tile with the one character that names
// it, legible at the 20 pixels a row gives it.
Picture RowCommand(const std::string& sign, Color color) {
  return {20, 20, [=](Canvas& c, float w, float h) {
            RoundRect(c, Brush::Solid(color), {0.5f, 0.5f, w - 1, h - 1}, 3);
            Glyph(c, sign, {0, 0, w, h}, kWhite, 13);
          }};
}

// A flat ground with a hairline at its foot: tabs, bars, separators and fields.
Picture Strip(Color top, Color bottom, int w = 60, int h = 24) {
  return {w, h, [=](Canvas& c, float fw, float fh) {
            c.FillRect(Vertical(fh, top, bottom), {0, 0, fw, fh});
            // A line one pixel wide covers half a pixel on each side of its path. At fh - 0.5 it
            // fills just the last row: for a height of 24 it runs at 23.5 and covers 23 to 24. At
            // a whole number it would blur over two rows.
            c.DrawLine(Pen{kLine, 1}, {0, fh - 0.5f}, {fw, fh - 0.5f});
          }};
}

// A scroll or menu arrow pointing up (0), down (1), left (2) or right (3).
Picture Arrow(int dir, bool ground) {
  return Icon([=](Canvas& c, float w, float h) {
    // Without a ground only the triangle is painted, so the arrow can lie over whatever is behind
    // it.
    if (ground) c.FillRect(Brush::Solid(kPanel), {0, 0, w, h});
    const float m = 5;
    // With the size of 16 and a margin of 5, direction 1 gives (5, 5), (11, 5) and (8, 11). The
    // last branch has no test, so any value other than 0, 1 or 2 points right.
    std::vector<PointF> t = dir == 0   ? std::vector<PointF>{{w / 2, m}, {w - m, h - m}, {m, h - m}}
                            : dir == 1 ? std::vector<PointF>{{m, m}, {w - m, m}, {w / 2, h - m}}
                            : dir == 2 ? std::vector<PointF>{{m, h / 2}, {w - m, m}, {w - m, h - m}}
                                       : std::vector<PointF>{{m, m}, {w - m, h / 2}, {m, h - m}};
    c.FillPolygon(Brush::Solid(kGrey), t);
  }, 16);
}

// A line glyph in the field icons' grey: the sign says what the field holds.
Picture FieldIcon(const std::string& sign) {
  return Icon([=](Canvas& c, float w, float h) { Glyph(c, sign, {0, 0, w, h}, kGrey, 15, false); });
}

// A ground of one colour.
Picture Plain(Color color, int w, int h) {
  return {w, h, [=](Canvas& c, float fw, float fh) { c.FillRect(Brush::Solid(color), {0, 0, fw, fh}); }};
}

// The lambda is called on the spot and its result initialises the static, so the table is built
// once, on the first call. It holds recipes, not bitmaps. Assigning a key twice silently keeps the
// later picture.
const std::map<std::string, Picture>& NamedPictures() {
  static const std::map<std::string, Picture> pictures = [] {
    std::map<std::string, Picture> p;
    p["IDB_ICON_INFO"] = Badge(kBlue, "i");
    p["IDB_ICON_CHECK"] = Badge(kFall, "✓");
    p["IDB_ICON_QUESTION"] = Badge(kBlue, "?");
    p["IDB_ICON_WARN"] = Badge(kGold, "!");
    p["IDB_ICON_ERROR"] = Badge(kRise, "×");
    p["IDB_ICON_REFRESH"] = Badge(kBlue, "↻");
    p["IDB_TRAY_ICON"] = Badge(kBlue, "K");
    p["IDB_BT_ICON"] = Badge(kBlue, "K");
    p["IDB_NUMBER_SAFE"] = Badge(kFall, "");
    p["IDB_NUMBER_DANGER"] = Badge(kRise, "");
    p["IDB_NUMBER_HINT"] = Badge(kGold, "");
    p["IDB_NUMBER_WHITE"] = Badge(kText, "");
    // The state of a check or a repair: running, passed, mending.
    p["IDB_SCAN_ANIMATE"] = Badge(kBlue, "↻");
    p["IDB_SCAN_STATUS_360"] = Badge(kFall, "✓");
    p["IDB_SCAN_STATUS_QQ"] = Badge(kFall, "✓");
    p["IDB_REPAIR_STATUS_360"] = Badge(kGold, "✚");
    // Title-bar buttons: a sign on the night ground.
    const std::pair<const char*, const char*> bar[] = {{"IDB_BT_CLOSE", "×"}, {"IDB_BT_MIN", "—"}, {"IDB_BT_MAX", "□"},
                                                       {"IDB_BT_MENU", "≡"},  {"IDB_BT_SKIN", "◐"}, {"IDB_BT_SETUP", "⚙"}};
    for (const auto& [name, sign] : bar) {
      // The sign is copied into a plain local because a lambda cannot portably capture a
      // structured binding before C++20.
      const std::string s = sign;
      p[name] = {28, 24, [s](Canvas& c, float w, float h) {
                   c.FillRect(Brush::Solid(kNight), {0, 0, w, h});
                   Glyph(c, s, {0, 0, w, h}, kText, 15, false);
                 }};
    }
    // Faces under a button's own title: the board's sell and buy, the order
    // forms, and the grid buttons that carry a text.
    p["IDB_BT_RED"] = Face(kRise);
    p["IDB_BT_GREEN"] = Face(kFall);
    // Path keys must match the packer's kPathImages character for character, including the
    // upper-case extension. A mismatch makes the lookup fail, and the packer then stops before
    // writing its archive.
    p["skins\\default\\BT_RED.PNG"] = Face(kRise, 91, 40);
    p["skins\\default\\BT_GREEN.PNG"] = Face(kFall, 90, 40);
    p["IDB_BT_BLACK"] = Face(kNight);
    p["IDB_BT_CANCEL"] = Face(kLine);
    p["IDB_BT_DEFAULT"] = Face(kBlue);
    p["IDB_BT_CHART"] = Face(kBlueDark, 80, 24);
    // Commands that show their own name.
    const std::tuple<const char*, const char*, Color> named[] = {
        {"IDB_BT_ORDER", "下单", kRise},          {"IDB_BT_REPORT", "报表", kBlue},
        {"IDB_BT_MENOY", "资金", kBlue},          {"IDB_ORDER", "市价建仓", kRise},
        {"IDB_LIMITORDER", "限价建仓", kRise},    {"IDB_MONEYIN", "入金", kBlue},
        {"IDB_MONEYOUT", "出金", kBlue},          {"IDB_HISTORY", "历史查询", kBlue},
        {"IDB_UPDATE", "刷新", kBlue},            {"IDB_Btn_MAIRU", "买入", kRise},
        {"IDB_Btn_MAICHU", "卖出", kFall},        {"IDB_Btn_SJOrder", "市价", kRise},
        {"IDB_Btn_XJOrder", "限价", kFall},       {"IDB_Btn_CHEDAN", "撤单", kLine},
        {"IDB_Btn_SUBMIT", "提交", kBlue},        {"IDB_Btn_SXWT", "双向委托", kBlue},
        {"IDB_Btn_YMD", "预埋单", kBlue},         {"IDB_Btn_CHAXUN", "查询", kBlue},
        {"IDB_Btn_ZJXX", "资金信息", kBlue},      {"IDB_Btn_WTCX", "委托查询", kBlue},
        {"IDB_Btn_CJCX", "成交查询", kBlue},      {"IDB_Btn_CCHZ", "持仓汇总", kBlue},
        {"IDB_Btn_CYCLE", "周期", kBlueDark},     {"IDB_Btn_SL_SET", "设置", kBlueDark},
        {"IDB_Btn_SL_F10", "F10", kBlueDark},     {"IDB_Btn_SL_DK", "图表", kBlueDark},
        {"IDB_Btn_SL_LST", "列表", kBlueDark},    {"IDB_Btn_QuoteChange", "切换", kBlueDark},
        {"IDB_Btn_Find", "查找", kBlueDark},      {"IDB_Btn_MarketHX", "现货", kBlueDark},
        {"IDB_Btn_MarketGP", "挂牌", kBlueDark},  {"IDB_BTN_HF", "现货", kBlueDark},
        {"IDB_BTN_GP", "挂牌", kBlueDark},        {"IDB_BTN_SA", "发售", kBlueDark},
        {"IDB_TOOL_03", "市价建仓", kPanel},      {"IDB_TOOL_04", "限价建仓", kPanel},
        {"IDB_TOOL_05", "入金", kPanel},          {"IDB_TOOL_06", "出金", kPanel},
        {"IDB_TOOL_07", "历史查询", kPanel},      {"IDB_TOOL_08", "刷新", kPanel},
        {"IDB_TOOL_09", "报表", kPanel},          {"IDB_TOOL_10", "设置", kPanel},
    };
    // These take Labelled's default size of 84 by 28 and 14 pixel text, so a new label has to fit
    // that width.
    for (const auto& [name, text, color] : named) p[name] = Labelled(text, color);
    // The listing grids' row commands: quality standard, detail, delist,
    // cancel and accept.
    p["IDB_Btn_ZLBZ"] = RowCommand("质", kGold);
    p["IDB_Btn_Detail"] = RowCommand("详", kBlue);
    p["IDB_Btn_Delist"] = RowCommand("摘", kRise);
    p["IDB_Btn_CHD"] = RowCommand("撤", Color::Rgb(0x6B, 0x74, 0x84));
    p["IDB_Btn_JG"] = RowCommand("接", kFall);
    // Tabs, bars, lists and fields.
    p["IDB_TAB_ITEM"] = Strip(kPanel, kBack);
    p["IDB_TAB_BACK"] = Strip(kBack, kNight);
    p["IDB_TAB_HOVER"] = Strip(kLine, kPanel);
    p["IDB_TAB_SELECT"] = Strip(kBlue, kBlueDark);
    // As tall as Strip's default of 24, so it spans the full height of the tab pictures above.
    p["IDB_TAB_SEPERATOR"] = Plain(kLine, 2, 24);
    p["IDB_Btn_TAB"] = Strip(kPanel, kBack, 90, 28);
    p["IDB_Btn_TAB1"] = Strip(kBlue, kBlueDark, 90, 28);
    // The 16 pixel thickness of both scroll bars equals the size of the icons that Arrow makes for
    // their ends.
    p["IDB_SCROLL_V"] = Strip(kPanel, kBack, 16, 60);
    p["IDB_SCROLL_H"] = Strip(kPanel, kBack, 60, 16);
    p["IDB_PROGRESS"] = Strip(kPanel, kBack, 200, 12);
    p["IDB_PROGRESS_GREEN_BACK"] = Strip(kPanel, kBack, 200, 12);
    // The same size as the back picture, so the filled part matches the empty bar in height.
    p["IDB_PROGRESS_GREEN_FORE"] = Strip(kFall, Color::Rgb(0x1F, 0x80, 0x4B), 200, 12);
    p["IDB_COMBO_ITEM"] = Strip(kPanel, kBack, 120, 24);
    p["IDB_COMBO_ITEM_CLOSE"] = Icon([](Canvas& c, float w, float h) {
      const Pen pen{kGrey, 1.6f};
      c.DrawLine(pen, {4, 4}, {w - 4, h - 4});
      c.DrawLine(pen, {w - 4, 4}, {4, h - 4});
    }, 16);
    p["IDB_LIST_IMG"] = Strip(kPanel, kBack);
    p["IDB_LINE_RP"] = Plain(kLine, 60, 2);
    p["IDB_MENU_BACK"] = Plain(kPanel, 120, 24);
    p["IDB_MENU_SEP"] = {120, 3, [](Canvas& c, float w, float h) {
                           c.FillRect(Brush::Solid(kPanel), {0, 0, w, h});
                           // The picture is 3 pixels high, so h / 2 is 1.5 and the line fills
                           // exactly the middle row.
                           c.DrawLine(Pen{kLine, 1}, {4, h / 2}, {w - 4, h / 2});
                         }};
    p["IDB_EDIT"] = {120, 28, [](Canvas& c, float w, float h) {
                       c.FillRect(Brush::Solid(kWhite), {0, 0, w, h});
                       // Set in by half a pixel so that the one pixel border fills the outermost
                       // rows and columns instead of being half cut off.
                       c.DrawRect(Pen{kGrey, 1}, {0.5f, 0.5f, w - 1, h - 1});
                     }};
    p["IDB_EDIT_COLOR"] = {24, 24, [](Canvas& c, float w, float h) {
                             const Color swatch[4] = {kRise, kFall, kBlue, kGold};
                             // The remainder gives the column and the integer division the row: i
                             // = 3 gives column 1 and row 1, so gold lands in the lower right
                             // quarter at (12, 12).
                             for (int i = 0; i < 4; ++i)
                               c.FillRect(Brush::Solid(swatch[i]), {(i % 2) * w / 2, (i / 2) * h / 2, w / 2, h / 2});
                           }};
    // The source entry must already be filled. Read too early, the map's index operator would
    // quietly insert a Picture of zero size with an empty draw.
    p["IDB_BT_SKIN_COLOR"] = p["IDB_EDIT_COLOR"];
    p["IDB_BK_SignSelBk"] = Backdrop(400, 300, kBack, kNight, kLine);
    // Small signs of the forms and menus.
    const std::pair<const char*, int> arrows[] = {
        {"IDB_BT_SCROLL_UP", 0},   {"IDB_BT_SCROLL_DOWN", 1},   {"IDB_BT_SCROLL_LEFT", 2},   {"IDB_BT_SCROLL_RIGHT", 3},
        {"skins\\default\\BT_SCROLL_UP.png", 0},   {"skins\\default\\BT_SCROLL_DOWN.png", 1},
        {"skins\\default\\BT_SCROLL_LEFT.png", 2}, {"skins\\default\\BT_SCROLL_RIGHT.png", 3}};
    // The scroll arrows are stored under both an entry name and an archive path, because the
    // packer looks them up either way.
    for (const auto& [name, dir] : arrows) p[name] = Arrow(dir, true);
    p["IDB_MENU_ARROW"] = Arrow(3, false);
    p["IDB_DROP_DOWN"] = Arrow(1, false);
    p["IDB_CHECK_BOX"] = Icon([](Canvas& c, float w, float h) {
      c.DrawRect(Pen{kGrey, 1.5f}, {3, 3, w - 6, h - 6});
      // At 16 pixels the tick runs (6, 8), (7, 10), (11, 6), inside the box that spans 3 to 13.
      c.DrawPolyline(Pen{kBlue, 2}, {{6, h / 2}, {w / 2 - 1, h - 6}, {w - 5, 6}});
    }, 16);
    // A copy again, so it has to stay below the check box's own assignment.
    p["IDB_TREE_CHECKBOX"] = p["IDB_CHECK_BOX"];
    p["IDB_RADIO_BUTTON"] = Icon([](Canvas& c, float w, float h) {
      c.DrawEllipse(Pen{kGrey, 1.5f}, {3, 3, w - 6, h - 6});
      // The dot is 6 pixels wide and starts 3 before the middle, which centres it in the ring: 5
      // to 11 within 3 to 13.
      c.FillEllipse(Brush::Solid(kBlue), {w / 2 - 3, h / 2 - 3, 6, 6});
    }, 16);
    for (const auto& [name, plus] : {std::pair{"IDB_TREE_COLLAPSE", false}, std::pair{"IDB_TREE_TOGGLE", true}}) {
      const bool open = plus;
      p[name] = Icon([open](Canvas& c, float w, float h) {
        c.DrawRect(Pen{kGrey, 1.2f}, {3, 3, w - 6, h - 6});
        c.DrawLine(Pen{kText, 1.5f}, {6, h / 2}, {w - 6, h / 2});
        // The upright turns the minus into a plus, so the picture with open set is the one showing
        // a plus.
        if (open) c.DrawLine(Pen{kText, 1.5f}, {w / 2, 6}, {w / 2, h - 6});
      }, 16);
    }
    p["IDB_TREE_ICON"] = Icon([](Canvas& c, float w, float h) {
      c.FillRect(Brush::Solid(kGold), {2, 4, w / 2 - 2, 3});
      // The folder's body starts at y = 6 while its tab reaches down to 7. The one row of overlap
      // keeps a seam from showing between them.
      c.FillRect(Brush::Solid(kGold), {2, 6, w - 4, h - 9});
    }, 16);
    const std::pair<const char*, const char*> fieldSigns[] = {
        {"IDB_KEY_BOARD", "⌨"},   {"IDB_EDIT_USER", "👤"},  {"IDB_LOGIN_USER", "👤"}, {"IDB_EDIT_PWD", "🔒"},
        {"IDB_EDIT_SERVER", "🖧"}, {"IDB_EDIT_ACCOUNT", "💳"}, {"IDB_MENU_UPDATE", "↻"}, {"IDB_MENU_AUTH", "🔑"},
        {"IDB_MENU_HELP", "?"},    {"IDB_MENU_SETUP", "⚙"},   {"IDB_BT_SKIN_CUSTOMIZE", "✎"},
        {"IDB_BT_SKIN_IMAGE", "🖼"}};
    // The signs are drawn as text, so each one shows only if the text drawing finds a font that
    // has the character.
    for (const auto& [name, sign] : fieldSigns) p[name] = FieldIcon(sign);
    // Backgrounds.
    p["IDB_LOGIN"] = Backdrop(440, 120, Color::Rgb(0x16, 0x3A, 0x74), Color::Rgb(0x10, 0x1A, 0x2C), Color::Rgb(0x6F, 0xA8, 0xFF));
    p["IDB_MAIN_FRAME"] = Backdrop(400, 300, kBack, kNight, kLine);
    p["IDB_MSGDLG_BK"] = {370, 200, [](Canvas& c, float w, float h) {
                            c.FillRect(Brush::Solid(kBack), {0, 0, w, h});
                            // Painted over the full ground: a title band 32 pixels high, with a
                            // two pixel blue rule directly beneath it, from 32 to 34.
                            c.FillRect(Brush::Solid(kNight), {0, 0, w, 32});
                            c.FillRect(Brush::Solid(kBlue), {0, 32, w, 2});
                          }};
    p["IDB_BK_JYQ"] = Backdrop(400, 300, Color::Rgb(0xF4, 0xF6, 0xF9), Color::Rgb(0xE3, 0xE8, 0xEF), Color::Rgb(0xC5, 0xCE, 0xDA));
    // The colour is so light that Face's cap applies to all three channels (233, 236 and 241 plus
    // 28), so the box starts pure white at the top.
    p["IDB_BOX_JYQ"] = Face(Color::Rgb(0xE9, 0xEC, 0xF1), 200, 120);
    // The dark counterpart of the light ground above, with the same colours as the main frame; the
    // box that goes with it uses kPanel.
    p["IDB_BK_JYQ_B"] = Backdrop(400, 300, kBack, kNight, kLine);
    p["IDB_BOX_JYQ_B"] = Face(kPanel, 200, 120);
    p["IDB_BOARD_CODE"] = Face(kPanel, 200, 30);
    p["IDB_BOARD_PRICE"] = {200, 110, [](Canvas& c, float w, float h) {
                              c.FillRect(Brush::Solid(kNight), {0, 0, w, h});
                              c.DrawRect(Pen{kLine, 1}, {0.5f, 0.5f, w - 1, h - 1});
                            }};
    p["IDB_SKIN_BKG"] = Plain(kPanel, 90, 60);
    p["IDB_SKIN_PUSHED_BKG"] = Plain(kBlueDark, 90, 60);
    const Color hues[9] = {kBack,
                           Color::Rgb(0x14, 0x2B, 0x4F),
                           Color::Rgb(0x3B, 0x17, 0x1B),
                           Color::Rgb(0x17, 0x33, 0x27),
                           Color::Rgb(0x2E, 0x23, 0x12),
                           Color::Rgb(0x26, 0x1C, 0x3A),
                           Color::Rgb(0x20, 0x26, 0x2E),
                           Color::Rgb(0x10, 0x2F, 0x36),
                           Color::Rgb(0x33, 0x33, 0x33)};
    // The keys run from SKIN_PIC_0 to SKIN_PIC_8, so the loop bound and the size of hues must
    // change together. Each sample fades from its hue to kNight; the first has the main frame's
    // colours.
    for (int i = 0; i < 9; ++i) p["SKIN_PIC_" + std::to_string(i)] = Backdrop(90, 60, hues[i], kNight, kLine);
    // Check code ground: pale paper with faint strokes, so digits stay readable.
    p["skins\\image\\bg.bmp"] = {80, 30, [](Canvas& c, float w, float h) {
                                   c.FillRect(Brush::Solid(Color::Rgb(0xEE, 0xF1, 0xF5)), {0, 0, w, h});
                                   // Each stroke leans 10 pixels to the left on its way down: the
                                   // second goes from x = 13 to x = 3, the last from 78 to 68. The
                                   // first leaves the picture at the left edge.
                                   for (int i = 0; i < 7; ++i)
                                     c.DrawLine(Pen{Color::Rgb(0xC8, 0xD0, 0xDB), 1}, {float(i * 13), 0},
                                                {float(i * 13 - 10), h});
                                 }};
    p["skins\\simage\\rising.png"] = Icon([](Canvas& c, float w, float h) {
      c.FillPolygon(Brush::Solid(kRise), {{w / 2, 3}, {w - 3, h - 4}, {3, h - 4}});
    }, 12);
    p["skins\\simage\\falling.png"] = Icon([](Canvas& c, float w, float h) {
      // The mirror of the rising sign: both triangles are 6 pixels wide and 5 high in the 12 pixel
      // icon.
      c.FillPolygon(Brush::Solid(kFall), {{3, 4}, {w - 3, 4}, {w / 2, h - 3}});
    }, 12);
    // A row's command buttons in the order grids: a pencil for its menu, a cross for delete.
    p["skins\\simage\\edit1.png"] = Icon([](Canvas& c, float w, float h) {
      const Pen pen{Color::Rgb(0xC9, 0xCE, 0xD6), 2.2f};
      c.DrawLine(pen, {w - 5, 4}, {6, h - 7});
      // The pencil's point: a small triangle at the lower end of the shaft, with its tip at (4,
      // 12). The thin line below it stands for the writing.
      c.FillPolygon(Brush::Solid(Color::Rgb(0xC9, 0xCE, 0xD6)), {{4, h - 4}, {5, h - 8.5f}, {8.5f, h - 5}});
      c.DrawLine(Pen{kGrey, 1}, {5, h - 2.5f}, {w - 4, h - 2.5f});
    }, 16);
    p["skins\\simage\\delete.png"] = Icon([](Canvas& c, float w, float h) {
      const Pen pen{kRise, 2.2f};
      c.DrawLine(pen, {4, 4}, {w - 4, h - 4});
      c.DrawLine(pen, {w - 4, 4}, {4, h - 4});
    }, 16);
    p["skins\\default\\priceboard.png"] = {300, 120, [](Canvas& c, float w, float h) {
                                             c.FillRect(Brush::Solid(kNight), {0, 0, w, h});
                                             c.DrawRect(Pen{kLine, 1}, {0.5f, 0.5f, w - 1, h - 1});
                                           }};
    p["skins\\default\\code_bk.png"] = Face(kPanel, 120, 28);
    // Link state: a screen with a lit (up) or dark red (down) lamp.
    for (const auto& [path, lamp] : {std::pair{"skins\\simage\\computer.png", kFall},
                                     std::pair{"skins\\simage\\computer1.png", kRise},
                                     std::pair{"IDB_COMPUTER", kFall}, std::pair{"IDB_COMPUTER1", kRise}}) {
      // A plain copy for the closure to capture. It takes the name c, which is why the canvas
      // parameter below is called cv.
      const Color c = lamp;
      p[path] = Icon([c](Canvas& cv, float w, float h) {
        cv.DrawRect(Pen{kGrey, 1.2f}, {1.5f, 1.5f, w - 3, h - 5});
        cv.DrawLine(Pen{kGrey, 1.2f}, {w / 2 - 3, h - 1}, {w / 2 + 3, h - 1});
        // The lamp is centred on the screen, not on the icon: the frame spans 1.5 to 12.5 in
        // height, with its middle at 7, and the lamp spans 4 to 10.
        cv.FillEllipse(Brush::Solid(c), {w / 2 - 3, (h - 4) / 2 - 2, 6, 6});
      }, 16);
    }
    return p;
  }();
  return pictures;
}

}  // namespace

// Each call draws afresh into a bitmap that the caller then owns; no finished picture is kept.
std::unique_ptr<gfx::Bitmap> DrawSkinImage(const std::string& name) {
  const auto& named = NamedPictures();
  auto it = named.find(name);
  if (it == named.end()) return nullptr;
  const Picture& pic = it->second;
  auto bmp = std::make_unique<gfx::Bitmap>(pic.w, pic.h);
  // The canvas draws into the bitmap itself. Returning bmp hands over only the pointer, so the
  // bitmap stays in place while the canvas is destroyed.
  auto canvas = gfx::MakeCairoCanvas(*bmp);
  // Has to be set before drawing, since the curves, slanted lines and half pixel insets above
  // count on softened edges.
  canvas->SetAntialias(true);
  pic.draw(*canvas, float(pic.w), float(pic.h));
  return bmp;
}

}  // namespace skinpack
