/*
 * Runs the whole program inside the test process against a simulated exchange and works its
 * windows as a user would. A test calls StartExchange, then WriteConfig, which needs the
 * exchange's port, then StartApp, which runs the program on appThread while the test thread polls
 * for windows through the driver. The two threads share appDone and appResult. Window pointers
 * handed to tests do not own the window, so the helpers lock a window or hold a shared pointer
 * where it could close under them. TearDown ends whatever a test left running and removes its
 * folder.
 */
#include "ShellFixture.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

#include "SharedPki.h"
#include "base/PrivateProfile.h"
#include "base/Trace.h"
#include "dui/ControlBase.h"
#include "dui/DuiBackend.h"
#include "dui/DuiSystem.h"
#include "exchange_sim/SimPackets.h"
#include "exchange_sim/SimPki.h"

const char* const kShellMarket =
    "[market]\n"
    "digest = sha1\n"
    "user.trader = secret 1001 1\n"
    "user.m1 = mpw 2001 1 55 77\n"
    "goods.AG = 2 500000 510000 490000 505000 白银\n"
    "goods.CU = 0 60000 61000 59000 60500 铜\n"
    "fund = 12345600\n";

namespace fs = std::filesystem;

void ShellFixture::SetUp() {
  // The session's traces are for a debugger.
  if (std::getenv("KORVANE_TRACE") == nullptr) base::SetTraceSink([](std::string_view) {});
  // mkdtemp replaces the X's in place, so it needs a writable string, and the real folder name is
  // known only after the call.
  std::string templ = (fs::temp_directory_path() / "korvane-shell-XXXXXX").string();
  ASSERT_NE(mkdtemp(templ.data()), nullptr);
  scratch = templ;
  home = scratch + "/program";
  fs::create_directories(home);
  fs::create_directories(scratch + "/run");
  // The environment belongs to the whole process, so it is set here, before the program's thread
  // exists to read it.
  setenv("KORVANE_HOME", home.c_str(), 1);
  setenv("XDG_RUNTIME_DIR", (scratch + "/run").c_str(), 1);
  setenv("XDG_STATE_HOME", (scratch + "/state").c_str(), 1);
  setenv("KORVANE_HEADLESS", "1", 1);
}

void ShellFixture::TearDown() {
  // Not joinable means the program was never started or the test has already joined it.
  if (appThread.joinable()) {
    // A test that failed half-way leaves windows open: close them as a person would.
    for (int round = 0; round < 5 && !appDone; ++round) {
      std::string left;
      while (driver.AnswerMessageBox(IDOK, &left, 100)) std::printf("box left open: %s\n", left.c_str());
      // These windows close on their button alone; the main windows below also ask a question,
      // which is answered with yes.
      for (const char* name : {"dlg_login", "dlg_login_member", "dlg_riskprompt", "dlg_password"})
        if (CDlgBase* d = driver.FindDialog(name)) driver.Click(d, "button.close");
      for (const char* name : {"dlg_main", "dlg_main_member"})
        if (CDlgBase* d = driver.FindDialog(name)) {
          driver.Click(d, "btn.close");
          driver.AnswerMessageBox(IDYES, nullptr, 1000);
        }
      // Closing one window can uncover or open another, so up to five rounds are made, each giving
      // the program two seconds to end.
      WaitForAppEnd(2000);
    }
    // Joining a program that is stuck would hang the test run, and destroying a joinable thread
    // would terminate the process, so a stuck one is reported and detached.
    if (appDone) {
      appThread.join();
    } else {
      ADD_FAILURE() << "the program did not end";
      appThread.detach();
    }
  }
  if (sim) sim->Stop();
  // With an error code, a failed removal does not throw out of the clean-up.
  std::error_code ec;
  fs::remove_all(scratch, ec);
}

void ShellFixture::StartExchange(const std::string& scenarioExtra, const std::string& marketText) {
  const exsim::SimPki* pki = SharedPki();
  ASSERT_NE(pki, nullptr);
  std::string error;
  // The quote user added here must match the [Quote] section that WriteConfig writes, or the quote
  // log-in has no matching account.
  auto scenario = exsim::ParseScenario(exsim::PkiScenarioText(*pki, pki->serverCert) +
                                           "[quote]\nuser.quoteuser = quotepass1234\n" + scenarioExtra,
                                       &error);
  ASSERT_TRUE(scenario) << error;
  auto data = exsim::ParseMarketData(marketText, &error);
  ASSERT_TRUE(data) << error;
  // The scenario is completed from the market data while both are still here; the next two lines
  // move them away.
  exsim::SimMarket::PrepareScenario(*scenario, *data);
  sim = std::make_unique<exsim::ExchangeSim>(std::move(*scenario));
  // The market works on the running exchange object, so it is made after it, and before Start so
  // that it is in place when the first client connects.
  market = std::make_unique<exsim::SimMarket>(*sim, std::move(*data));
  ASSERT_TRUE(sim->Start(&error)) << error;
  fs::copy_file(pki->clientPem, home + "/client.pem", fs::copy_options::overwrite_existing);
}

// Each call replaces the whole file. The extra lines land under [System], as "UnLinkWaitTm=1500"
// does. The server entry is left out when noServer is set or no exchange has been made.
void ShellFixture::WriteConfig(const std::string& systemLines, bool noServer) {
  const exsim::SimPki* pki = SharedPki();
  ASSERT_NE(pki, nullptr);
  std::ofstream ini(home + "/config.ini");
  ini << "[System]\n" << systemLines << "\n";
  if (!noServer && sim)
    ini << "[Server]\nCount=1\nName1=模拟交易所\nIp1=127.0.0.1\nPort1=" << sim->Port(exsim::Role::Manage)
        << "\nGroup1=0\n";
  ini << "[Quote]\nUser=quoteuser\nPassword=quotepass1234\n";
  ini << "[Tls]\nCaFile=" << pki->caCert << "\nKeyPass=" << pki->clientPass << "\n";
}

// A test that starts the program again must first join appThread, since assigning over a joinable
// thread terminates the process, and set appDone back to false, or the next wait ends at once.
void ShellFixture::StartApp() {
  appThread = std::thread([this] {
    CKorvaneApp app;
    appResult = app.InitInstance();
    app.ExitInstance();
    // Set last, so whoever sees it true also sees the final appResult and knows ExitInstance has
    // returned.
    appDone = true;
  });
}

bool ShellFixture::WaitForAppEnd(int timeoutMs) { return driver.WaitFor([&] { return appDone.load(); }, timeoutMs); }

std::shared_ptr<CDlgBase> ShellFixture::Newest(const std::string& layout) {
  // Held while it is looked at: a window may end on another thread meanwhile.
  std::shared_ptr<CDlgBase> best;
  // With equal z-orders the later one in the list wins. The result is null when no window has this
  // layout.
  for (const auto& d : DuiSystem::GetAllDialogs())
    if (d->GetLayoutName() == layout && (!best || d->GetZOrder() >= best->GetZOrder())) best = d;
  return best;
}

CDlgBase* ShellFixture::WaitForWindow(const std::string& layout, int timeoutMs) {
  CDlgBase* found = nullptr;
  driver.WaitFor(
      [&] {
        auto d = Newest(layout);
        // A window can be listed before it is ready for input; it counts only once it is visible,
        // initialised and in its modal loop.
        if (d == nullptr || !d->IsWindowVisible() || !d->IsInModalLoop() || d->IsInitPending()) return false;
        found = d.get();
        return true;
      },
      timeoutMs);
  return found;
}

bool ShellFixture::WaitForWindowGone(const std::string& layout, int timeoutMs) {
  // By name: a window created next may take the freed window's address.
  return driver.WaitFor([&] { return driver.FindDialog(layout) == nullptr; }, timeoutMs);
}

CDlgBase* ShellFixture::WaitForLoginReady(const std::string& layout) {
  CDlgBase* login = WaitForWindow(layout);
  if (login == nullptr || !driver.WaitFor([&] {
        // The lock is null if the window has closed meanwhile; the wait then runs out and the
        // caller gets null.
        auto keep = DuiSystem::LockDialog(login);
        return keep != nullptr && keep->IsTopMost();
      }))
    return nullptr;
  // The test's screen size is put in once the log-in window is up and before the main window is
  // laid out, so that 1366 by 768, say, decides where the areas go.
  if (screenWidth > 0 && screenHeight > 0)
    DuiSystem::SetBackend(std::make_unique<CHeadlessBackend>(screenWidth, screenHeight));
  return login;
}

std::string ShellFixture::ShownCheckCode(CDlgBase* login) {
  std::string code;
  for (int i = 1; i <= 4; ++i) code += driver.GetControlTitle(login, "checkcode" + std::to_string(i));
  return code;
}

void ShellFixture::TypeLogin(CDlgBase* login, const std::string& account, const std::string& password) {
  driver.TypeText(login, "username", account);
  driver.TypeText(login, "pwd", password);
  driver.TypeText(login, "checkcode", ShownCheckCode(login));
  driver.Click(login, "button.login");
}

CDlgBase* ShellFixture::LogInTo(const std::string& next, const std::string& account, const std::string& password) {
  CDlgBase* login = WaitForLoginReady();
  if (login == nullptr) return nullptr;
  TypeLogin(login, account, password);
  // A refused log-in leaves the window open, so it shows up here as null.
  if (!WaitForWindowGone("dlg_login")) return nullptr;
  return WaitForWindow(next);
}

CDlgBase* ShellFixture::LogInToMain(const std::string& account, const std::string& password) {
  CDlgBase* main = LogInTo("dlg_main", account, password);
  // The main window counts as ready once its clock field has some text, which need not be a time
  // yet.
  if (main == nullptr || !driver.WaitFor([&] { return !driver.GetControlTitle(main, "SysTm").empty(); }))
    return nullptr;
  return main;
}

bool ShellFixture::AnswerBox(int answer, std::string* text, int timeoutMs) {
  if (!driver.AnswerMessageBox(answer, text, timeoutMs)) return false;
  // Waits until no message box is visible at all, so a second box following the first makes this
  // fail; AnswerThisBox is for that case.
  return driver.WaitFor([&] {
    for (const char* box : {"dlg_msgbox", "dlg_msgbox1"})
      if (auto d = Newest(box); d != nullptr && d->IsWindowVisible()) return false;
    return true;
  });
}

bool ShellFixture::AnswerThisBox(int answer, std::string* text) {
  // Holding the box keeps it alive after it closes, so its modal state can still be asked,
  // whatever box opens next.
  std::shared_ptr<CDlgBase> box;
  driver.WaitFor([&] {
    for (const char* name : {"dlg_msgbox", "dlg_msgbox1"})
      if (auto d = Newest(name); d != nullptr && d->IsInModalLoop()) box = d;
    return box != nullptr;
  });
  return box != nullptr && driver.AnswerMessageBox(answer, text) &&
         driver.WaitFor([&] { return !box->IsInModalLoop(); });
}

// Returns once the question is answered, not when the program has ended; WaitForAppEnd or TearDown
// waits for that.
void ShellFixture::CloseMain(CDlgBase* main) {
  ASSERT_TRUE(driver.Click(main, "btn.close"));
  std::string text;
  ASSERT_TRUE(AnswerBox(IDYES, &text));
  EXPECT_EQ(text, "你确认退出吗？");
}

std::string ShellFixture::ReadConfig(const std::string& section, const std::string& key) {
  std::string value;
  base::GetPrivateProfileString(section.c_str(), key.c_str(), "", &value, 200, home + "/config.ini");
  return value;
}

// Gives every matching frame received so far, in the exchange's order, so tests compare counts
// before and after an action. Frames that cannot be parsed are skipped.
std::vector<std::string> ShellFixture::TradeBodies(int32_t msgId) {
  std::vector<std::string> bodies;
  for (const exsim::SimFrame& f : sim->Frames(exsim::Role::Trade)) {
    exsim::TradeFrame frame;
    if (exsim::ReadTradeFrame(f.bytes, &frame) && frame.msgId == msgId) bodies.push_back(frame.body);
  }
  return bodies;
}

void ShellFixture::Render(CDlgBase* dlg, const std::string& name) {
  const std::string path = (std::filesystem::path(scratch) / (name + ".png")).string();
  auto keep = DuiSystem::LockDialog(dlg);
  ASSERT_NE(keep, nullptr) << name;
  const std::unique_ptr<gfx::Bitmap> picture = CHeadlessBackend::RenderWindow(keep.get());
  ASSERT_NE(picture, nullptr) << name;
  // The whole window, and a drawn one: no colour (a background left alone)
  // covers nearly all of it, and text and borders bring many shades.
  const CRect window = keep->GetWindowRect();
  EXPECT_EQ(picture->Width(), window.Width()) << name;
  EXPECT_EQ(picture->Height(), window.Height()) << name;
  std::map<uint32_t, int64_t> colours;
  int64_t samples = 0;
  // Every second pixel each way is enough: a 1600 by 760 window gives 800 * 380 = 304000 samples,
  // and its commonest colour must stay below 297920.
  for (int y = 0; y < picture->Height(); y += 2)
    for (int x = 0; x < picture->Width(); x += 2, ++samples) {
      const gfx::Color c = picture->PixelAt(x, y);
      ++colours[uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b];
    }
  int64_t commonest = 0;
  for (const auto& [colour, count] : colours) commonest = std::max(commonest, count);
  EXPECT_LT(commonest, samples * 98 / 100) << name << ": one colour covers nearly all of it";
  EXPECT_GE(colours.size(), 16u) << name << ": hardly anything drawn";
  ASSERT_TRUE(picture->SavePng(path)) << name;
  // TearDown deletes the scratch folder, so a picture to be looked at later is copied out.
  if (const char* keep = std::getenv("KORVANE_KEEP_RENDERS"))
    std::filesystem::copy_file(path, std::filesystem::path(keep) / (name + ".png"),
                               std::filesystem::copy_options::overwrite_existing);
}

std::string ShellFixture::TextColor(CDlgBase* dlg, const std::string& control) {
  // A control that exists but carries no font also reads as missing.
  auto* c = dynamic_cast<CControlBaseFont*>(driver.FindControl(dlg, control));
  if (c == nullptr) return "(missing)";
  const auto color = c->GetTextColor();
  // Six hex digits and the terminator need seven bytes; pure red gives "FF0000".
  char text[8];
  std::snprintf(text, sizeof text, "%02X%02X%02X", color.r, color.g, color.b);
  return text;
}

std::string ShellFixture::Pos(CDlgBase* dlg, const std::string& name) {
  CControlBase* c = driver.FindControl(dlg, name);
  // The marker cannot be mistaken for a position, so a failed comparison shows that the control is
  // absent.
  return c != nullptr ? c->GetPositionText() : "(missing)";
}

bool ShellFixture::Shown(CDlgBase* dlg, const std::string& name) {
  CControlBase* c = driver.FindControl(dlg, name);
  // False means hidden or absent alike, so a check for false does not prove that the control
  // exists.
  return c != nullptr && c->GetVisible();
}
