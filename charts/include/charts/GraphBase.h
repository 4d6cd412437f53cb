// The two bases of every graph inside the chart: the drawing side CBaseGTT
// (rectangles, drawing entry points, mouse and keys, formatting) and the
// data side CBaseDTT (the data set, font, goods source and owner).
#pragma once

#include <mutex>
#include <string>

#include <gfx/Canvas.h>

#include "base/SameCode.h"
#include "charts/ChartRecords.h"

class CEventHandlerY;
struct CGraphData;

// Chart colours.
namespace ChartColors {
inline constexpr gfx::Color kRise = gfx::Color::Rgb(255, 0, 0);
inline constexpr gfx::Color kFall = gfx::Color::Rgb(0, 230, 0);
inline constexpr gfx::Color kLevel = gfx::Color::Rgb(255, 255, 255);
inline constexpr gfx::Color kFrame = gfx::Color::Rgb(161, 0, 0);
inline constexpr gfx::Color kFallCandle = gfx::Color::Rgb(0, 255, 255);
inline constexpr gfx::Color kHeader = gfx::Color::Rgb(201, 201, 201);
inline constexpr gfx::Color kYellow = gfx::Color::Rgb(255, 255, 0);
inline gfx::Color Of(ChartColor c) { return gfx::Color::Argb(c.a, c.r, c.g, c.b); }
}  // namespace ChartColors

// Shared formatting of prices, values and times; numbers never depend on the locale.
namespace ChartFormat {
// value + 1e-8 with 0 to 6 decimals; other decimals give none. Non-finite values give "---".
std::string Price(double value, int decimals);
// The placeholder when |value| < 0.0001, else Price.
std::string Value(double value, int decimals, const std::string& placeholder);
// type 0 "%H:%M", 1 "%Y/%m/%d", 2 "%Y/%m/%d %H:%M", 3 date and weekday label,
// 4 "%H:%M:%S", 5 date and time with seconds, 6 "%m/%d/" and weekday label;
// empty for other types and for datetimes without a valid date.
std::string Time(uint64_t datetime, int type);
gfx::Color RiseFall(float change);
// Upper case for ASCII letters only: Chinese text keeps its bytes.
std::string UpperAscii(std::string s);
// 1 when b < a, 2 when b > a, 0 when equal.
int CompareFloat(float a, float b);
// "name[code]"; empty while no goods is shown.
std::string GoodsTitle(const stuChartGoods& goods);
}  // namespace ChartFormat


class CBaseGTT {
 public:
  virtual ~CBaseGTT() = default;
  virtual ChartRect SetRect(int left, int top, int right, int bottom);
  virtual void SetScreenRect(int left, int top, int right, int bottom);
  virtual int CanDraw(gfx::Canvas* g) const;
  virtual void Draw(gfx::Canvas&) {}
  virtual void DrawFrame(gfx::Canvas&) {}
  virtual void DrawBackground(gfx::Canvas&) {}
  virtual void DrawMain(gfx::Canvas&) {}
  virtual std::string FormatPrice(double value, int decimals) { return ChartFormat::Price(value, decimals); }
  virtual std::string FormatTime(uint64_t datetime, int type) { return ChartFormat::Time(datetime, type); }
  virtual gfx::Color GetRiseFallColor(float change) { return ChartFormat::RiseFall(change); }
  virtual int OnRButtonUp(unsigned, int, int, int& kind, int64_t& value) { (void)kind, (void)value; return 0; }
  virtual int OnMouseMove(unsigned, int, int) { return 0; }
  virtual int OnLButtonDown(unsigned, int, int, int& kind, int64_t& value) { (void)kind, (void)value; return 0; }
  virtual int OnLButtonUp(unsigned, int, int) { return 0; }
  virtual int OnLButtonDblClk(unsigned, int, int) { return 0; }
  virtual int OnScroll(unsigned, int direction, int, int) { (void)direction; return 0; }
  virtual int OnKeyDown(unsigned, unsigned, unsigned) { return 0; }
  virtual void SetMode(int mode) { m_cursorMode = mode; }

  const ChartRect& GraphRect() const { return m_graphRect; }
  const ChartRect& DrawRect() const { return m_drawRect; }

 protected:
  ChartRect m_screenRect;
  ChartRect m_graphRect;
  ChartRect m_drawRect;
  ChartRect m_paneRect[3];
  int m_cursorMode = 0;
  ChartRect m_subRect1;
  int m_lastX = 0, m_lastY = 0;
  ChartRect m_subRect2;
  int m_titleHeight = 20;
};

// The common part of every data set: the goods shown.
struct CGraphData {
  virtual ~CGraphData() = default;
  stuChartGoods goods;
  int showVolume = 0;
  int sourceMode = 1;
};

class CBaseDTT {
 public:
  virtual ~CBaseDTT() = default;
  virtual void SetData(CGraphData* data) { m_pData = data; }
  virtual int HasData() const { return m_pData != nullptr; }
  virtual void Clear() {}
  virtual void SetGoods(const stuChartGoods&) {}
  // The goods of the data set; the empty goods record without one.
  virtual const stuChartGoods& GetGoods() const;
  virtual void PushRecord(const stuChartQuote&, int merge) { (void)merge; }
  virtual void SetFont(const std::string& name, float size, int style);

  void SetSourceMode(int mode) { m_sourceMode = mode; }
  void SetEventHandler(CEventHandlerY* sink) { m_pEventHandler = sink; }
  CEventHandlerY* GetEventHandler() const { return m_pEventHandler; }
  gfx::Font MakeFont(float pixelSize) const;

 protected:
  CGraphData* m_pData = nullptr;
  std::string m_fontName;
  float m_fontSize = 0;
  int m_fontStyle = 0;
  int m_axisWidth = 85;
  int m_sourceMode = 1;
  CEventHandlerY* m_pEventHandler = nullptr;
};
