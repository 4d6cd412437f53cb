/*
 * Brings the dialog library up for one test and takes it down again. SetUp copies the store to a
 * scratch folder, loads it from there and starts the UI thread, which hands its main dialog back
 * through a promise before entering the modal loop. From then on the test thread works the windows
 * through the driver while their handlers run elsewhere, so results are waited for and store
 * records are read under the library lock. TearDown goes in a fixed order: open boxes, library,
 * main dialog, UI thread, toolkit, and last the folder.
 */
#include "DialogFixture.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

#include "CalcFace.h"
#include "FormulaFolder.h"
#include "FormulaStore.h"
#include "GbkText.h"
#include "LanguageTable.h"
#include "dui/DuiSystem.h"
#include "skin/EmbeddedSkin.h"

namespace zdlg {

namespace fs = std::filesystem;

void DialogFixture::SetUp() {
  // The process id and the test name keep test processes that run side by side out of each other's
  // store.
  folder = fs::temp_directory_path() /
           ("zk-dialogs-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::remove_all(folder);
  fs::create_directories(folder);
  // The program's tests save the shipped store in place while these run, and a
  // save passes through a temporary file beside the others: a copy that meets
  // one just renamed away is tried again.
  for (int attempt = 0;; ++attempt) {
    std::error_code ec;
    // Overwriting lets a retry pass over the files an earlier attempt already copied. The 51st
    // failure in a row ends the test.
    fs::copy(zelkova::ExecutableFolder() + "Zelkova", folder,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    if (!ec) break;
    ASSERT_LT(attempt, 50) << ec.message();
  }
  // Has to come before InitDefineTech, which loads the store from this folder.
  zelkova::SetFormulaFolder(folder.string() + "/");
  CFormulaFace::InitDefineTech();
  RegisterKorvaneSkin();
  m_ui = std::thread([this] {
    new DuiSystem(nullptr, 0, kEmbeddedSkinName, 1115, 102, "");
    CDlgBase* main = DuiSystem::CreateDialogByName("dlg_skin");
    DuiSystem::SetMainDialog(main);
    // Handed over before DoModal, which blocks until the dialog ends; set afterwards, SetUp would
    // wait for ever.
    m_main.set_value(main);
    main->DoModal();
    DuiSystem::SetMainDialog(nullptr);
  });
  m_mainDlg = m_main.get_future().get();
  ASSERT_NE(m_mainDlg, nullptr);
  // The pointer arrives before the modal loop is running, so the loop is waited for separately.
  ASSERT_TRUE(driver.WaitForModal(m_mainDlg));
}

// Destroyed before the future declared ahead of it. A future from std::async blocks in its
// destructor until the call returns, and the call returns when its dialog ends. The main dialog is
// left for TearDown.
LeftoverGuard::~LeftoverGuard() {
  for (const auto& d : DuiSystem::GetAllDialogs())
    if (d->IsInModalLoop() && d->GetLayoutName() != "dlg_skin") d->EndDialog(IDCANCEL);
}

bool DialogFixture::Answer(int answer, std::string* text) {
  // A shared pointer, so the window object is still there for the last wait after the box has
  // closed.
  std::shared_ptr<CDlgBase> box;
  if (!driver.WaitFor([&] {
        for (const auto& d : DuiSystem::GetAllDialogs())
          if (d->GetLayoutName() == "dlg_msgbox" && d->IsWindowVisible()) box = d;
        return box != nullptr;
      }))
    return false;
  if (!driver.AnswerMessageBox(answer, text)) return false;
  // Without this wait, a second Answer straight afterwards could find the same box again.
  return driver.WaitFor([&] { return !box->IsWindowVisible(); });
}

void DialogFixture::TearDown() {
  // A box left open by a failed test would hold the editor's handler.
  for (int i = 0; i < 5 && driver.FindDialog("dlg_msgbox") && driver.FindDialog("dlg_msgbox")->IsWindowVisible(); ++i)
    driver.AnswerMessageBox(IDCANCEL, nullptr, 2000);
  CFormulaFace::ExitDefineTech();
  if (m_mainDlg) m_mainDlg->EndDialog(IDOK);
  // Joined before the toolkit is released, since the thread still uses it; destroying a joinable
  // std::thread would also end the process.
  if (m_ui.joinable()) m_ui.join();
  DuiSystem::Release();
  zelkova::SetFormulaFolder("");
  std::error_code ec;
  // The error_code form doesn't throw, so a file that can't be removed doesn't fail the test.
  fs::remove_all(folder, ec);
}

CDlgBase* DialogFixture::OpenEditor(const char* name) {
  EXPECT_EQ(CFormulaFace::OnOpenDefineTechDlg(ret, name, m_mainDlg), 1);
  return Wait("zk_formula");
}

void DialogFixture::Render(CDlgBase* dlg, const std::string& file) {
#if defined(__SANITIZE_THREAD__)
  // fontconfig is not instrumented: its own locking around the caches that
  // several threads' text fills is invisible to the race detector.
  (void)dlg;
  (void)file;
  return;
#endif
  const fs::path dir = fs::path(zelkova::ExecutableFolder()) / ".." / "renders" / "zelkova";
  fs::create_directories(dir);
  EXPECT_TRUE(driver.SaveWindowPng(dlg, (dir / file).string()));
}

std::string DialogFixture::Gbk(const std::string& utf8) {
  std::string out;
  EXPECT_TRUE(zelkova::Utf8ToGbk(utf8, out));
  return out;
}

std::string DialogFixture::Utf8(const std::string& gbk) {
  std::string out;
  EXPECT_TRUE(zelkova::GbkToUtf8(gbk, out));
  return out;
}

std::string DialogFixture::ParamText(const char* name) {
  std::lock_guard<std::recursive_mutex> g(zelkova::LibraryLock());
  const zelkova::stuFormula* f = zelkova::FindFormula(0, name);
  // The field is a fixed array, so the length is bounded in case no terminator is found.
  // "<missing>" tells an absent formula from one with empty parameters.
  return f ? std::string(f->paramText, strnlen(f->paramText, sizeof f->paramText)) : "<missing>";
}

std::string DialogFixture::Body(const char* name) {
  std::lock_guard<std::recursive_mutex> g(zelkova::LibraryLock());
  const zelkova::stuFormula* f = zelkova::FindFormula(0, name);
  return f ? f->body : "<missing>";
}

}  // namespace zdlg
