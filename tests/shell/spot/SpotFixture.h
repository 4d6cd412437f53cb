// A toolkit over the spot test skin and a private session with goods and
// order lists, released after each test.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "dui/DlgBase.h"
#include "dui/DuiBackend.h"
#include "dui/DuiDriver.h"
#include "dui/DuiGridCtrl.h"
#include "dui/DuiSystem.h"
#include "dui/DuiWindowSurface.h"
#include "session/DataProcess.h"

inline std::string SpotSkinFolder() {
  const char* root = std::getenv("KORVANE_SOURCE_DIR");
  return std::string(root ? root : ".") + "/tests/shell/spot/skin";
}

class SpotFixture : public ::testing::Test {
 protected:
  void SetUp() override { new DuiSystem(nullptr, 0, SpotSkinFolder(), 1115, 102, ""); }
  void TearDown() override { DuiSystem::Release(); }

  CDlgBase* Window(const std::string& layout = "dlg_spot") {
    CDlgBase* dlg = DuiSystem::CreateDialogByName(layout);
    EXPECT_NE(dlg, nullptr);
    return dlg;
  }
  static CDuiGridCtrl* Grid(CDlgBase* dlg, const std::string& name) {
    return dynamic_cast<CDuiGridCtrl*>(dlg->GetControl(name));
  }

  // A goods with two decimals; price texts empty until Quote.
  stuCodeInfo& AddGoods(const std::string& code, const std::string& name, double unit = 10, int showOrder = 0) {
    auto info = std::make_unique<stuCodeInfo>();
    info->strCode = code;
    info->strName = name;
    info->iMinDecimal = 2;
    info->dbAgreeUnit = unit;
    info->iShowOrder = showOrder;
    info->strHigh = info->strLow = "-";
    stuCodeInfo& ref = *info;
    session.AddCodeInfo(std::move(info));
    return ref;
  }
  static void Quote(stuCodeInfo& g, const std::string& sell, const std::string& buy, int dir = 0) {
    g.strSell = sell;
    g.strBuy = buy;
    g.strHigh = sell;
    g.strLow = buy;
    g.iTickDir = dir;
    g.strQuoteTime = "10:15:00";
  }
  // An open position: price in ticks of two decimals.
  static stuOrder Position(int number, const std::string& code, char side, double amount, double holdTicks) {
    stuOrder o;
    o.iOpensn = number;
    o.szGoodsCode = code;
    o.eDirection = side;
    o.dbOpenAmount = amount;
    o.iOpenPrice = o.iHolderPrice = holdTicks;
    o.iMinDecimal = 2;
    o.szOrderTime = "2026-12-17 09:30:00";
    o.iOpenCharge = 150;  // 1.50
    o.iBail = 20000;      // 200.00
    return o;
  }

  // Pixels where the window's retained picture, repainted only where it was
  // damaged, differs from a whole repaint now; -1 without a picture.
  static int StalePixels(const CDuiWindowSurface& surface, CDlgBase* dlg) {
    auto whole = CHeadlessBackend::RenderWindow(dlg);
    const gfx::Bitmap* kept = surface.GetBitmap();
    if (!whole || !kept || whole->Width() != kept->Width() || whole->Height() != kept->Height())
      return -1;
    int n = 0;
    for (int y = 0; y < whole->Height(); ++y)
      for (int x = 0; x < whole->Width(); ++x) n += whole->PixelAt(x, y) != kept->PixelAt(x, y);
    return n;
  }
  // Keeps the picture under KORVANE_PNG_DIR for a person to look at.
  static void KeepPicture(const gfx::Bitmap* picture, const std::string& name) {
    if (const char* dir = std::getenv("KORVANE_PNG_DIR"); dir != nullptr && picture != nullptr)
      picture->SavePng(std::string(dir) + "/" + name + ".png");
  }

  CDataProcess session;
  CDuiDriver driver{20000};
};
