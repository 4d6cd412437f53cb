// How the date picker looks: an edit field with a drop button, and its
// month calendar drawn over the window.
#include <algorithm>

#include "DatePickerLayout.h"
#include "DuiInternal.h"
#include "dui/DuiDateTime.h"

using DuiInternal::ToRectF;
using namespace DatePickerLayout;

namespace {
const Color kPanelBack = Color::Rgb(255, 255, 255);
const Color kPanelFrame = Color::Rgb(0x64, 0x64, 0x64);
const Color kHeaderBack = Color::Rgb(0x3A, 0x6E, 0xA5);
const Color kHeaderText = Color::Rgb(255, 255, 255);
const Color kWeekText = Color::Rgb(0x60, 0x60, 0x60);
const Color kDayText = Color::Rgb(0x20, 0x20, 0x20);
const Color kOtherMonth = Color::Rgb(0xB0, 0xB0, 0xB0);
const Color kWeekend = Color::Rgb(0xC0, 0x30, 0x30);
const Color kHighlight = Color::Rgb(0x00, 0x78, 0xD7);
const Color kHighlightText = Color::Rgb(255, 255, 255);
const Color kTodayFrame = Color::Rgb(0xD0, 0x40, 0x40);
const Color kRule = Color::Rgb(0xDD, 0xDD, 0xDD);
}  // namespace

// The edit field is painted first, and the separator and arrow go over its right end.
void CDuiDateTime::DrawControl(gfx::Canvas& canvas, const CRect& rc) {
  CDuiEdit::DrawControl(canvas, rc);
  const float button = float(DropButtonWidth(rc));
  const float x = rc.right - button;
  const bool enabled = IsEnabledForInput();
  canvas.DrawLine(gfx::Pen{Color::Rgb(0xC8, 0xC8, 0xC8), 1}, {x + 0.5f, rc.top + 3.0f}, {x + 0.5f, rc.bottom - 3.0f});
  const float cx = x + button / 2, cy = rc.top + rc.Height() / 2.0f;
  // The triangle points down around the button's centre. With the centre at (90, 12) its corners
  // are (86, 10), (94, 10) and (90, 15).
  canvas.FillPolygon(gfx::Brush::Solid(enabled ? Color::Rgb(0x50, 0x50, 0x50) : Color::Rgb(0xA8, 0xA8, 0xA8)),
                     {{cx - 4, cy - 2}, {cx + 4, cy - 2}, {cx, cy + 3}});
}

void CDuiDateTime::PaintDropList(gfx::Canvas& canvas) {
  const CRect panel = GetDropListRect();
  if (panel.Height() == 0) return;
  const gfx::Font font = SnapshotText().font;
  // Today is read once, so the framed cell and the foot line show the same date. The shown month
  // is separate from the chosen date and need not contain it.
  const DuiDate chosen = GetTime(), today = Today();
  const int year = GetShownYear(), month = GetShownMonth();
  gfx::TextFormat centred;
  centred.h = gfx::HAlign::Center;
  centred.v = gfx::VAlign::Middle;

  canvas.Save();
  canvas.IntersectClip(ToRectF(panel));
  canvas.FillRect(gfx::Brush::Solid(kPanelBack), ToRectF(panel));
  // The header stays one pixel inside the panel, leaving room for the outer frame.
  const CRect header{panel.left + 1, panel.top + 1, panel.right - 1, panel.top + 1 + kHeader};
  canvas.FillRect(gfx::Brush::Solid(kHeaderBack), ToRectF(header));
  canvas.DrawText(std::to_string(year) + "年" + std::to_string(month) + "月", font, ToRectF(header), centred,
                  kHeaderText);
  for (bool next : {false, true}) {
    const CRect a = ArrowRect(panel, next);
    // The sign of d turns the arrow round. Around a centre of 100, next has its base at 97 and tip
    // at 103, and previous has its base at 103 and tip at 97.
    const float cx = (a.left + a.right) / 2.0f, cy = (a.top + a.bottom) / 2.0f, d = next ? 3.0f : -3.0f;
    canvas.FillPolygon(gfx::Brush::Solid(kHeaderText), {{cx - d, cy - 5}, {cx - d, cy + 5}, {cx + d, cy}});
  }
  // Starts with Sunday to match the cells below, so columns 0 and 6 are the weekend in both.
  static const char* const kWeekNames[] = {"日", "一", "二", "三", "四", "五", "六"};
  for (int i = 0; i < 7; ++i) {
    const int left = panel.left + 1 + i * kCellWidth, top = header.bottom;
    canvas.DrawText(kWeekNames[i], font, {float(left), float(top), float(kCellWidth), float(kWeekRow)}, centred,
                    i == 0 || i == 6 ? kWeekend : kWeekText);
  }
  // This is the last pixel row of the week names: 1 + 28 + 22 - 0.5 puts it at 50.5 below the
  // panel's top, just before the cells begin at 51.
  const float rule = header.bottom + kWeekRow - 0.5f;
  canvas.DrawLine(gfx::Pen{kRule, 1}, {panel.left + 4.0f, rule}, {panel.right - 4.0f, rule});
  for (int i = 0; i < kCells; ++i) {
    // The grid is filled with real dates from the neighbouring months. For May 2024 cell 0 is 28
    // April, cell 3 is 1 May and cell 34 is 1 June.
    const DuiDate day = CellDate(year, month, i);
    const CRect cell = DayCell(panel, i);
    const gfx::RectF box{cell.left + 2.0f, cell.top + 1.0f, cell.Width() - 4.0f, cell.Height() - 2.0f};
    // Belonging to another month outranks the weekend colour, so a neighbouring month's Sunday is
    // grey, not red.
    Color text = day.month != month ? kOtherMonth : (i % 7 == 0 || i % 7 == 6) ? kWeekend : kDayText;
    // Whole dates are compared, so a chosen day is also highlighted when it shows as a
    // neighbouring month's cell. If the chosen day is today, the fill replaces the frame.
    if (day == chosen) {
      canvas.FillRect(gfx::Brush::Solid(kHighlight), box);
      text = kHighlightText;
    } else if (day == today) {
      canvas.DrawRect(gfx::Pen{kTodayFrame, 1}, {box.x + 0.5f, box.y + 0.5f, box.w - 1, box.h - 1});
    }
    canvas.DrawText(std::to_string(day.day), font, ToRectF(cell), centred, text);
  }
  const CRect foot = TodayRect(panel);
  canvas.DrawLine(gfx::Pen{kRule, 1}, {panel.left + 4.0f, foot.top + 0.5f}, {panel.right - 4.0f, foot.top + 0.5f});
  canvas.DrawText("今天：" + FormatDate(today), font, ToRectF(foot), centred, kDayText);
  // The frame comes last so that nothing inside the panel overdraws it.
  canvas.DrawRect(gfx::Pen{kPanelFrame, 1},
                  {panel.left + 0.5f, panel.top + 0.5f, panel.Width() - 1.0f, panel.Height() - 1.0f});
  canvas.Restore();
}
