#include "SkinImages.h"

#include <cmath>
#include <functional>
#include <map>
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
constexpr Color kRise = Color::Rgb(0xE5, 0x4D, 0x42);
constexpr Color kFall = Color::Rgb(0x2D, 0xB3, 0x6A);
constexpr Color kGold = Color::Rgb(0xE8, 0xA2, 0x3A);
constexpr Color kWhite = Color::Rgb(0xFF, 0xFF, 0xFF);

struct Picture {
  int w, h;
  std::function<void(Canvas&, float, float)> draw;
};

Brush Vertical(float h, Color top, Color bottom) { return Brush::Linear({0, 0}, {0, h}, top, bottom); }

void RoundRect(Canvas& c, const Brush& b, RectF r, float rad) {
  std::vector<PointF> pts;
  const float cx[4] = {r.Right() - rad, r.Right() - rad, r.x + rad, r.x + rad};
  const float cy[4] = {r.y + rad, r.Bottom() - rad, r.Bottom() - rad, r.y + rad};
  for (int k = 0; k < 4; ++k)
    for (int i = 0; i <= 6; ++i) {
      const float a = float(M_PI) * (-0.5f + 0.5f * k + i / 12.0f);
      pts.push_back({cx[k] + rad * std::cos(a), cy[k] + rad * std::sin(a)});
    }
  c.FillPolygon(b, pts);
}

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
  return {32, 32, [=](Canvas& c, float w, float h) {
            c.FillEllipse(Brush::Solid(color), {1, 1, w - 2, h - 2});
            Glyph(c, sign, {0, 0, w, h}, kWhite, 20);
          }};
}

// A button face: a soft vertical gradient with rounded corners.
Picture Face(Color color, int w = 96, int h = 30) {
  return {w, h, [=](Canvas& c, float fw, float fh) {
            Color top = Color::Rgb(uint8_t(std::min(255, color.r + 28)), uint8_t(std::min(255, color.g + 28)),
                                   uint8_t(std::min(255, color.b + 28)));
            RoundRect(c, Vertical(fh, top, color), {0.5f, 0.5f, fw - 1, fh - 1}, 4);
          }};
}

// A small line icon on a transparent ground.
Picture Icon(const std::function<void(Canvas&, float, float)>& draw, int size = 20) { return {size, size, draw}; }

// A price line over a gradient: the background of banners and skin samples.
Picture Backdrop(int w, int h, Color top, Color bottom, Color line) {
  return {w, h, [=](Canvas& c, float fw, float fh) {
            c.FillRect(Vertical(fh, top, bottom), {0, 0, fw, fh});
            std::vector<PointF> pts;
            for (int i = 0; i <= 24; ++i) {
              const float x = fw * i / 24.0f;
              pts.push_back({x, fh * (0.72f - 0.25f * i / 24.0f + 0.08f * std::sin(i * 1.7f))});
            }
            c.DrawPolyline(Pen{line, 2}, pts);
            for (int i = 0; i < 12; ++i) {
              const float x = fw * (0.55f + i * 0.035f), top2 = fh * (0.55f - 0.02f * i + 0.05f * std::sin(i * 2.3f));
              c.FillRect(Brush::Solid(i % 3 ? Color::Argb(70, line.r, line.g, line.b) : Color::Argb(70, 0xE5, 0x4D, 0x42)),
                         {x, top2, fw * 0.02f, fh * 0.9f - top2});
            }
          }};
}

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
    // Title-bar buttons: a sign on the night ground.
    const std::pair<const char*, const char*> bar[] = {{"IDB_BT_CLOSE", "×"}, {"IDB_BT_MIN", "—"}, {"IDB_BT_MAX", "□"},
                                                       {"IDB_BT_MENU", "≡"},  {"IDB_BT_SKIN", "◐"}, {"IDB_BT_SETUP", "⚙"}};
    for (const auto& [name, sign] : bar) {
      const std::string s = sign;
      p[name] = {28, 24, [s](Canvas& c, float w, float h) {
                   c.FillRect(Brush::Solid(kNight), {0, 0, w, h});
                   Glyph(c, s, {0, 0, w, h}, kText, 15, false);
                 }};
    }
    // Buttons of the order forms and the tool bar.
    p["IDB_BT_RED"] = Face(kRise);
    p["IDB_Btn_MAIRU"] = Face(kRise);
    p["IDB_Btn_SJOrder"] = Face(kRise);
    p["IDB_BT_GREEN"] = Face(kFall);
    p["IDB_Btn_MAICHU"] = Face(kFall);
    p["IDB_Btn_XJOrder"] = Face(kFall);
    p["IDB_BT_BLACK"] = Face(kNight);
    p["IDB_BT_CANCEL"] = Face(kLine);
    p["IDB_Btn_CHEDAN"] = Face(kLine);
    p["IDB_Btn_SUBMIT"] = Face(kBlue);
    p["IDB_BT_DEFAULT"] = Face(kBlue);
    // Backgrounds.
    p["IDB_LOGIN"] = Backdrop(440, 120, Color::Rgb(0x16, 0x3A, 0x74), Color::Rgb(0x10, 0x1A, 0x2C), Color::Rgb(0x6F, 0xA8, 0xFF));
    p["IDB_MAIN_FRAME"] = Backdrop(400, 300, kBack, kNight, kLine);
    p["IDB_MSGDLG_BK"] = {370, 200, [](Canvas& c, float w, float h) {
                            c.FillRect(Brush::Solid(kBack), {0, 0, w, h});
                            c.FillRect(Brush::Solid(kNight), {0, 0, w, 32});
                            c.FillRect(Brush::Solid(kBlue), {0, 32, w, 2});
                          }};
    p["IDB_BK_JYQ"] = Backdrop(400, 300, Color::Rgb(0xF4, 0xF6, 0xF9), Color::Rgb(0xE3, 0xE8, 0xEF), Color::Rgb(0xC5, 0xCE, 0xDA));
    p["IDB_BOX_JYQ"] = Face(Color::Rgb(0xE9, 0xEC, 0xF1), 200, 120);
    p["IDB_BK_JYQ_B"] = Backdrop(400, 300, kBack, kNight, kLine);
    p["IDB_BOX_JYQ_B"] = Face(kPanel, 200, 120);
    p["IDB_SKIN_BKG"] = {90, 60, [](Canvas& c, float w, float h) { c.FillRect(Brush::Solid(kPanel), {0, 0, w, h}); }};
    p["IDB_SKIN_PUSHED_BKG"] = {90, 60, [](Canvas& c, float w, float h) { c.FillRect(Brush::Solid(kBlueDark), {0, 0, w, h}); }};
    const Color hues[9] = {kBack,
                           Color::Rgb(0x14, 0x2B, 0x4F),
                           Color::Rgb(0x3B, 0x17, 0x1B),
                           Color::Rgb(0x17, 0x33, 0x27),
                           Color::Rgb(0x2E, 0x23, 0x12),
                           Color::Rgb(0x26, 0x1C, 0x3A),
                           Color::Rgb(0x20, 0x26, 0x2E),
                           Color::Rgb(0x10, 0x2F, 0x36),
                           Color::Rgb(0x33, 0x33, 0x33)};
    for (int i = 0; i < 9; ++i) p["SKIN_PIC_" + std::to_string(i)] = Backdrop(90, 60, hues[i], kNight, kLine);
    // Check code ground: pale paper with faint strokes, so digits stay readable.
    p["skins\\image\\bg.bmp"] = {80, 30, [](Canvas& c, float w, float h) {
                                   c.FillRect(Brush::Solid(Color::Rgb(0xEE, 0xF1, 0xF5)), {0, 0, w, h});
                                   for (int i = 0; i < 7; ++i)
                                     c.DrawLine(Pen{Color::Rgb(0xC8, 0xD0, 0xDB), 1}, {float(i * 13), 0},
                                                {float(i * 13 - 10), h});
                                 }};
    p["skins\\simage\\rising.png"] = Icon([](Canvas& c, float w, float h) {
      c.FillPolygon(Brush::Solid(kRise), {{w / 2, 3}, {w - 3, h - 4}, {3, h - 4}});
    }, 12);
    p["skins\\simage\\falling.png"] = Icon([](Canvas& c, float w, float h) {
      c.FillPolygon(Brush::Solid(kFall), {{3, 4}, {w - 3, 4}, {w / 2, h - 3}});
    }, 12);
    // A row's command buttons in the order grids: a pencil for its menu, a cross for delete.
    p["skins\\simage\\edit1.png"] = Icon([](Canvas& c, float w, float h) {
      const Pen pen{Color::Rgb(0xC9, 0xCE, 0xD6), 2.2f};
      c.DrawLine(pen, {w - 5, 4}, {6, h - 7});
      c.FillPolygon(Brush::Solid(Color::Rgb(0xC9, 0xCE, 0xD6)), {{4, h - 4}, {5, h - 8.5f}, {8.5f, h - 5}});
      c.DrawLine(Pen{Color::Rgb(0x9A, 0xA3, 0xB2), 1}, {5, h - 2.5f}, {w - 4, h - 2.5f});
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
                                     std::pair{"skins\\simage\\computer1.png", kRise}}) {
      const Color c = lamp;
      p[path] = Icon([c](Canvas& cv, float w, float h) {
        cv.DrawRect(Pen{Color::Rgb(0x9A, 0xA3, 0xB2), 1.2f}, {1.5f, 1.5f, w - 3, h - 5});
        cv.DrawLine(Pen{Color::Rgb(0x9A, 0xA3, 0xB2), 1.2f}, {w / 2 - 3, h - 1}, {w / 2 + 3, h - 1});
        cv.FillEllipse(Brush::Solid(c), {w / 2 - 3, (h - 4) / 2 - 2, 6, 6});
      }, 16);
    }
    return p;
  }();
  return pictures;
}

// Pictures told apart by the kind their name says.
Picture ByKind(const std::string& name) {
  auto has = [&](const char* s) { return name.find(s) != std::string::npos; };
  if (has("SCROLL_UP") || has("SCROLL_DOWN") || has("SCROLL_LEFT") || has("SCROLL_RIGHT")) {
    const int dir = has("UP") ? 0 : has("DOWN") ? 1 : has("LEFT") ? 2 : 3;
    return Icon([dir](Canvas& c, float w, float h) {
      c.FillRect(Brush::Solid(kPanel), {0, 0, w, h});
      const float m = 5;
      std::vector<PointF> t = dir == 0   ? std::vector<PointF>{{w / 2, m}, {w - m, h - m}, {m, h - m}}
                              : dir == 1 ? std::vector<PointF>{{m, m}, {w - m, m}, {w / 2, h - m}}
                              : dir == 2 ? std::vector<PointF>{{m, h / 2}, {w - m, m}, {w - m, h - m}}
                                         : std::vector<PointF>{{m, m}, {w - m, h / 2}, {m, h - m}};
      c.FillPolygon(Brush::Solid(Color::Rgb(0x9A, 0xA3, 0xB2)), t);
    }, 16);
  }
  if (has("SCROLL") || has("PROGRESS") || has("TAB_") || has("Btn_TAB") || has("LINE") || has("MENU_BACK") ||
      has("MENU_SEP") || has("COMBO") || has("LIST_IMG") || has("EDIT_COLOR") || has("BK_SignSelBk"))
    return {60, 24, [name](Canvas& c, float w, float h) {
              const bool accent = name.find("FORE") != std::string::npos || name.find("SELECT") != std::string::npos ||
                                  name.find("HOVER") != std::string::npos || name.find("TAB1") != std::string::npos;
              c.FillRect(Vertical(h, accent ? kBlue : kPanel, accent ? kBlueDark : kBack), {0, 0, w, h});
              c.DrawLine(Pen{kLine, 1}, {0, h - 0.5f}, {w, h - 0.5f});
            }};
  if (has("EDIT") || has("KEY_BOARD") || has("DROP_DOWN") || has("CHECK") || has("RADIO") || has("TREE") ||
      has("COMPUTER") || has("LOGIN_USER") || has("MENU_") || has("ARROW") || has("SCAN") || has("REPAIR")) {
    const bool round = has("RADIO") || has("USER") || has("SCAN") || has("REPAIR");
    return Icon([round](Canvas& c, float w, float h) {
      const RectF r{3, 3, w - 6, h - 6};
      if (round)
        c.DrawEllipse(Pen{Color::Rgb(0x9A, 0xA3, 0xB2), 1.5f}, r);
      else
        c.DrawRect(Pen{Color::Rgb(0x9A, 0xA3, 0xB2), 1.5f}, r);
      c.FillEllipse(Brush::Solid(kBlue), {w / 2 - 3, h / 2 - 3, 6, 6});
    });
  }
  // Every other button face: blue for the market switches and commands.
  return Face(has("GP") || has("HF") || has("SA") || has("Market") ? kBlueDark : kBlue);
}

}  // namespace

std::unique_ptr<gfx::Bitmap> DrawSkinImage(const std::string& name) {
  const auto& named = NamedPictures();
  auto it = named.find(name);
  const Picture pic = it != named.end() ? it->second : ByKind(name);
  auto bmp = std::make_unique<gfx::Bitmap>(pic.w, pic.h);
  auto canvas = gfx::MakeCairoCanvas(*bmp);
  canvas->SetAntialias(true);
  pic.draw(*canvas, float(pic.w), float(pic.h));
  return bmp;
}

}  // namespace skinpack
