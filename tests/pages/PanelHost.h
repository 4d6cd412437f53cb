// The host window of the panel tests: a trading tree on the left, the page
// host on the right, the panel bound into it as the main window binds it and
// run modal on a thread of its own, with what the tests do to it.
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "dui/DlgBase.h"
#include "dui/DuiDriver.h"
#include "dui/DuiHandler.h"
#include "dui/DuiSystem.h"
#include "pages/PanelPages.h"
#include "session/SlDataStore.h"

namespace pagestest {

// Which tree the window shows and how wide the window and the tree are.
struct PanelHostLayout {
  const char* dialog;
  const char* tree;
  int width;
  int treeWidth;
};
inline constexpr PanelHostLayout kTradeTree{"divJyTree", "Jy_Tree", 1500, 150};
inline constexpr PanelHostLayout kDeliveryTree{"divJsTree", "Js_Tree", 1400, 120};

// The host window's handler: what the main window does for the panel.
class HostHandler : public CDuiHandler {
 public:
  std::shared_ptr<CSlPanelPages> pages;
  std::atomic<int> handled{0};  // messages whose handling is over
  LRESULT OnDuiMessage(UINT, const std::string& name, UINT msg, WPARAM wParam,
                       LPARAM lParam) override {
    auto p = pages;
    const LRESULT result = p ? p->RoutePageMessage(name, msg, wParam, lParam) : 0;
    ++handled;
    return result;
  }
};

class PanelHost {
 protected:
  void OpenPanel(CSlDataStore& store, const PanelHostLayout& layout) {
    dlg = DuiSystem::CreateDialogByName(layout.dialog);
    ASSERT_NE(dlg, nullptr);
    dlg->MoveWindow(0, 0, layout.width, 340);
    if (auto* tree = dlg->GetControl(layout.tree))
      tree->SetPositionText("0,0," + std::to_string(layout.treeWidth) + ",-0");
    auto* host = DuiSystem::CreateControlByName("div", dlg, dlg->GetRoot());
    host->SetName("RightDisplay");
    host->SetPositionText(std::to_string(layout.treeWidth + 1) + ",0,-0,-0");
    dlg->GetRoot()->AddControl(host);
    handler = new HostHandler;
    handler->SetDuiObject(dlg);
    DuiSystem::AddHandler(dlg, handler, "", FALSE);
    pages = CSlPanelPages::BindPanelPages(handler, dlg, &store, "RightDisplay");
    ASSERT_NE(pages, nullptr);
    handler->pages = pages;
    hostStore = &store;
    store.SetPages(pages);
    store.SetOrderPages(pages);
    runner = std::thread([this] { dlg->DoModal(); });
    ASSERT_TRUE(driver.WaitForModal(dlg));
    driver.SetActiveWindow(dlg);
  }
  // Ends the window's run; the handler stays until UnhookPanel.
  void ClosePanel() {
    if (hostStore != nullptr) {
      hostStore->SetPages(nullptr);
      hostStore->SetOrderPages(nullptr);
    }
    if (dlg != nullptr) dlg->EndDialog(0);
    if (runner.joinable()) runner.join();
  }
  void UnhookPanel() {
    if (handler != nullptr) {
      handler->pages.reset();
      DuiSystem::RemoveHandler(handler);
    }
    pages.reset();
  }

  // Answers the message box that shows and waits until it is gone, so that
  // the next answer finds the next box.
  bool AnswerBox(int answer, std::string* text = nullptr) {
    if (!driver.AnswerMessageBox(answer, text)) return false;
    return driver.WaitFor([&] {
      for (const auto& d : DuiSystem::GetAllDialogs())
        if ((d->GetLayoutName() == "dlg_msgbox" || d->GetLayoutName() == "dlg_msgbox1") &&
            d->IsWindowVisible())
          return false;
      return true;
    });
  }
  // Clicks a control whose handler asks a question, answers it, and waits
  // until the click's handling is over.
  void ClickAndAnswer(const std::string& control, int answer, std::string* text = nullptr) {
    const int before = handler->handled.load();
    ASSERT_TRUE(driver.Click(dlg, control)) << control;
    ASSERT_TRUE(AnswerBox(answer, text)) << control;
    ASSERT_TRUE(driver.WaitFor([&] { return handler->handled.load() > before; })) << control;
  }
  std::string Title(const std::string& name) { return driver.GetControlTitle(dlg, name); }
  std::string Cell(const std::string& grid, int row, int column) {
    return driver.GetCellText(dlg, grid, row, column);
  }
  int Rows(const std::string& grid) { return driver.GetRowCount(dlg, grid); }
  void Type(const std::string& control, const std::string& text) {
    ASSERT_TRUE(driver.TypeText(dlg, control, text)) << control;
  }
  void SavePng(const std::string& name) {
    const char* dir = std::getenv("KORVANE_PNG_DIR");
    if (dir != nullptr) driver.SaveWindowPng(dlg, std::string(dir) + "/" + name + ".png");
  }

  HostHandler* handler = nullptr;  // the toolkit owns it once added
  CDlgBase* dlg = nullptr;
  std::shared_ptr<CSlPanelPages> pages;
  CDuiDriver driver{20000};
  std::thread runner;

 private:
  CSlDataStore* hostStore = nullptr;
};

}  // namespace pagestest
