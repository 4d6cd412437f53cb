// The web view: local HTML pages drawn with Chinese text, links handed to the
// program's opener on the loop thread (web addresses only), local links
// followed inside the page's folder, and the wheel scrolling the page.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "DuiFixture.h"
#include "dui/DuiBackend.h"
#include "dui/DuiWebView.h"

namespace {

const char kNotice[] = R"page(<html><head><title>交易公告</title></head><body>
<h1>关于调整交易时间的公告</h1>
<p>各位交易商:自下周一起,<b>白银现货</b>的交易时间调整为 9:00 至 15:00。</p>
<ul><li>挂牌交易照常</li><li>发售不受影响</li></ul>
<p><img src="stamp.png" width="40" height="40"></p>
<p><a href="https://example.com/detail">查看详情</a></p>
<p><a href="javascript:alert(1)">脚本</a> <a href="file:///etc/passwd">文件</a> <a href="../secret.html">上级</a></p>
<p><a href="more.html">下一页</a></p>
</body></html>)page";

}  // namespace

class WebViewTest : public DuiFixture {
 protected:
  void SetUp() override {
    DuiFixture::SetUp();
    folder = std::filesystem::temp_directory_path() / ("korvane-web-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "notice.html") << kNotice;
    std::ofstream(folder / "more.html") << "<html><body><p>第二页</p></body></html>";
    gfx::Bitmap stamp(40, 40);
    gfx::MakeCairoCanvas(stamp)->Clear(Color::Rgb(0xE0, 0x20, 0x20));
    stamp.SavePng((folder / "stamp.png").string());

    dlg = DuiSystem::CreateDialogByName("dlg_grid");
    dlg->GetControl("gridctrl_quote")->SetVisible(FALSE);
    web = static_cast<CDuiWebView*>(DuiSystem::CreateControlByName("webview", dlg, dlg->GetRoot()));
    web->SetName("web.notice");
    web->SetPositionText("10,10,-10,-10");
    dlg->GetRoot()->AddControl(web);
    dlg->MoveWindow(0, 0, 600, 420);
    dlg->ShowWindow(SW_SHOW);
  }
  void TearDown() override {
    DuiFixture::TearDown();
    std::filesystem::remove_all(folder);
  }
  // Pixels of the window that are near the colour.
  static int CountNear(const gfx::Bitmap& bmp, Color c) {
    int n = 0;
    for (int y = 0; y < bmp.Height(); ++y)
      for (int x = 0; x < bmp.Width(); ++x) {
        Color p = bmp.PixelAt(x, y);
        n += std::abs(p.r - c.r) < 24 && std::abs(p.g - c.g) < 24 && std::abs(p.b - c.b) < 24;
      }
    return n;
  }
  std::filesystem::path folder;
  CDlgBase* dlg = nullptr;
  CDuiWebView* web = nullptr;
};

TEST_F(WebViewTest, LocalPageIsDrawnWithTextImagesAndLinks) {
  web->Navigate((folder / "notice.html").string());
  auto bmp = CHeadlessBackend::RenderWindow(dlg);
  ASSERT_NE(bmp, nullptr);
  if (const char* keep = std::getenv("KORVANE_PNG_DIR")) bmp->SavePng(std::string(keep) + "/webview-notice.png");
  EXPECT_EQ(web->GetPageTitle(), "交易公告");
  EXPECT_GT(CountNear(*bmp, Color::Rgb(0x33, 0x33, 0x33)) + CountNear(*bmp, Color::Rgb(0, 0, 0)), 500);  // text
  EXPECT_GE(CountNear(*bmp, Color::Rgb(0xE0, 0x20, 0x20)), 40 * 40 - 40);  // the image of the page's folder
  EXPECT_GT(CountNear(*bmp, Color::Rgb(0x0B, 0x57, 0xB8)), 50);           // link colour
}

TEST_F(WebViewTest, WebLinksGoToTheOpenerOnTheLoopThreadOthersStayLocal) {
  web->Navigate((folder / "notice.html").string());
  std::mutex m;
  std::vector<std::string> opened;
  std::vector<std::thread::id> openerThreads;
  web->SetLinkOpener([&](const std::string& url) {
    std::lock_guard lk(m);
    opened.push_back(url);
    openerThreads.push_back(std::this_thread::get_id());
  });
  ModalRun run(dlg, driver);
  // A plain message tells the loop's thread.
  auto* probe = new RecordingHandler;
  DuiSystem::AddHandler(dlg, probe);
  dlg->PostMessage(WM_USER + 1);
  ASSERT_TRUE(driver.WaitFor([&] {
    std::lock_guard lk(probe->mutex);
    return !probe->threads.empty();
  }));
  std::thread::id loopThread = probe->threads[0];
  CHeadlessBackend::RenderWindow(dlg);
  // Clicks down the page's left column meet every link: the web address,
  // "javascript:", "file://", "../" and, last, a page of the same folder.
  CRect rc = web->GetRect();
  for (int y = 0; y < rc.Height(); y += 4) driver.ClickAt(dlg, rc.left + 20, rc.top + y);
  ASSERT_TRUE(driver.WaitFor([&] {
    std::lock_guard lk(m);
    return !opened.empty();
  }));
  run.End();
  std::lock_guard lk(m);
  for (size_t i = 0; i < opened.size(); ++i) {
    EXPECT_EQ(opened[i], "https://example.com/detail");
    EXPECT_EQ(openerThreads[i], loopThread);
  }
  // The local link was followed, inside the page's folder only.
  EXPECT_EQ(std::filesystem::path(web->GetURL()), folder / "more.html");
}

TEST_F(WebViewTest, AddressesThatAreNotLocalPagesShowWhatToDo) {
  struct Case {
    std::string url;
    bool link;  // the page offers the address as a link
  } cases[] = {{"https://example.com/notice", true},
               {"http://example.com/a", true},
               {"ftp://example.com/a", false},
               {(folder / "missing.html").string(), false}};
  for (const auto& c : cases) {
    web->Navigate(c.url);
    EXPECT_EQ(web->GetURL(), c.url);
    auto bmp = CHeadlessBackend::RenderWindow(dlg);
    EXPECT_GT(CountNear(*bmp, Color::Rgb(0x33, 0x33, 0x33)), 100) << c.url;
    EXPECT_EQ(CountNear(*bmp, Color::Rgb(0x0B, 0x57, 0xB8)) > 20, c.link) << c.url;
  }
}

TEST_F(WebViewTest, WheelScrollsALongPageWithinItsLength) {
  std::string html = "<html><body>";
  for (int i = 0; i < 80; ++i) html += "<p>第" + std::to_string(i) + "行公告内容</p>";
  web->SetHtml(html + "</body></html>");
  CHeadlessBackend::RenderWindow(dlg);
  CRect rc = web->GetRect();
  // Three lines of 20 pixels a notch.
  EXPECT_TRUE(driver.Wheel(dlg, rc.left + 50, rc.top + 50, 1));
  EXPECT_EQ(web->GetScrollTop(), 60);
  EXPECT_TRUE(driver.Wheel(dlg, rc.left + 50, rc.top + 50, -4));
  EXPECT_EQ(web->GetScrollTop(), 0);
  EXPECT_TRUE(driver.Wheel(dlg, rc.left + 50, rc.top + 50, 40000));
  int bottom = web->GetScrollTop();
  EXPECT_GT(bottom, 1000);
  EXPECT_TRUE(driver.Wheel(dlg, rc.left + 50, rc.top + 50, 2));
  EXPECT_EQ(web->GetScrollTop(), bottom);
  // The scroll bar at its right: the arrow up steps a line, the thumb drags to the top.
  const CRect bar = web->GetScrollBarRect();
  ASSERT_GT(bar.Height(), 0);
  ASSERT_TRUE(driver.ClickAt(dlg, bar.left + 7, bar.top + 5));
  EXPECT_EQ(web->GetScrollTop(), bottom - 20);
  ASSERT_TRUE(driver.Drag(dlg, bar.left + 7, bar.bottom - 20, bar.left + 7, bar.top - 50));
  EXPECT_EQ(web->GetScrollTop(), 0);
}
