#include <minizip/zip.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "DuiFixture.h"
#include "dui/DuiBackend.h"
#include "dui/DuiMenu.h"
#include "dui/DuiTabCtrl.h"

namespace fs = std::filesystem;

using SkinTest = DuiFixture;

TEST_F(SkinTest, ConfigStringsAndExpansion) {
  EXPECT_EQ(DuiSystem::GetConfig("SLTradeBkclr"), "1");
  EXPECT_EQ(DuiSystem::GetConfig("SLZip"), "");
  // The index's own strings win over a string file's.
  EXPECT_EQ(DuiSystem::GetString("OK"), "确定");
  EXPECT_EQ(DuiSystem::GetString("TEST_FILE_STR"), "字符串文件");
  EXPECT_EQ(DuiSystem::ExpandStringRefs("[1001]"), "网络异常,请重新登陆!");
  // Unknown keys and unclosed brackets stay as written.
  EXPECT_EQ(DuiSystem::ExpandStringRefs("错误:[-9999] [OK] [YES"), "错误:[-9999] 确定 [YES");
  EXPECT_EQ(DuiSystem::ExpandStringRefs("[[OK]]"), "[确定]");
}

TEST_F(SkinTest, AliasesTakeTheOtherEntry) {
  EXPECT_EQ(DuiSystem::GetSkin("IDB_BK_JYQ"), "skins\\default\\bk.png");
  DuiSystem::SetSkinAlias("IDB_BK_JYQ", "IDB_BK_JYQ_B");
  EXPECT_EQ(DuiSystem::GetSkin("IDB_BK_JYQ"), "skins\\default\\bk_b.png");
  DuiSystem::SetStringAlias("TxtClr", "TxtClr1");
  EXPECT_EQ(DuiSystem::GetString("TxtClr"), "C8C8C8");
  // An alias of a missing entry empties the name.
  DuiSystem::SetStringAlias("OK", "NoSuchKey");
  EXPECT_EQ(DuiSystem::GetString("OK"), "");
}

TEST_F(SkinTest, FontsUseTheDefaultSystemEntry) {
  DuiFontInfo f;
  ASSERT_TRUE(DuiSystem::GetFont("default", f));
  EXPECT_EQ(f.face, "微软雅黑");
  EXPECT_EQ(f.size, 14);
  ASSERT_TRUE(DuiSystem::GetFont("bold", f));
  EXPECT_TRUE(f.bold);
  EXPECT_FALSE(DuiSystem::GetFont("nofont", f));
}

TEST_F(SkinTest, LayoutsThatCannotBeReadCreateNothing) {
  // Unknown name, a named file missing from the skin, a file that is not XML.
  for (const char* name : {"dlg_nosuch", "dlg_notice", "dlg_broken", ""}) {
    EXPECT_EQ(DuiSystem::CreateDialogByName(name), nullptr) << name;
  }
  EXPECT_TRUE(DuiSystem::GetAllDialogs().empty());
}

TEST_F(SkinTest, MemberNamesIgnoreCaseSlashesAndTrailingBlank) {
  // The tab page's index entry differs in case from the file; the menu's
  // file value ends with a blank.
  CDlgBase* dlg = DuiSystem::CreateDialogByName("dlg_all");
  ASSERT_NE(dlg, nullptr);
  EXPECT_NE(dlg->GetControl("page.btn"), nullptr);
  CDuiMenu menu;
  EXPECT_TRUE(menu.LoadXmlFile("menu_TgCHD", dlg, {10, 10}));
  EXPECT_FALSE(DuiSystem::ReadSkinFile("skins/DEFAULT/dot.PNG").empty());
  EXPECT_EQ(DuiSystem::ReadSkinFile("skin:IDB_ICON_INFO"), DuiSystem::ReadSkinFile("skins\\default\\dot.png"));
  EXPECT_TRUE(DuiSystem::ReadSkinFile("../skin/xml/resource.xml").empty());
}

TEST_F(SkinTest, DialogTitleExpandsAndCreationRegisters) {
  CDlgBase* dlg = DuiSystem::CreateDialogByName("dlg_simple");
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(dlg->GetTitle(), "交易客户端");
  EXPECT_EQ(DuiSystem::GetDuiDialog("dlg_simple").get(), dlg);
  CRect rc = dlg->GetWindowRect();
  EXPECT_EQ(rc.Width(), 400);
  EXPECT_EQ(rc.Height(), 300);
  DuiSystem::RemoveDialog(dlg);
  EXPECT_EQ(DuiSystem::GetDuiDialog("dlg_simple"), nullptr);
}

// What the toolkit hands out stays alive for the caller when another thread
// removes or replaces it meanwhile (under ASan a freed one would show).
TEST_F(SkinTest, LookedUpDialogsControlsAndBackendsOutliveTheirRemoval) {
  CDlgBase* dlg = DuiSystem::CreateDialogByName("dlg_all");
  ASSERT_NE(dlg, nullptr);
  CControlBase* edit = dlg->GetControl("edit.a");
  ASSERT_NE(edit, nullptr);
  dlg->SetFocusControl(edit);
  std::shared_ptr<CDlgBase> heldDialog = DuiSystem::GetDuiDialog("dlg_all");
  std::shared_ptr<CControlBase> heldFocus = dlg->GetFocusControl();
  std::shared_ptr<CDuiBackend> heldBackend = DuiSystem::GetBackend();
  ASSERT_TRUE(heldDialog && heldFocus && heldBackend);
  std::thread other([&] {
    ASSERT_TRUE(edit->GetParentControl()->RemoveControl(edit));
    DuiSystem::RemoveDialog(dlg);
    DuiSystem::SetBackend(std::make_unique<CHeadlessBackend>());
  });
  other.join();
  EXPECT_EQ(heldFocus->GetName(), "edit.a");
  EXPECT_EQ(heldDialog->GetName(), "dlg_all");
  EXPECT_EQ(heldBackend->GetScreenRect().Width(), 1920);
  EXPECT_EQ(DuiSystem::GetDuiDialog("dlg_all"), nullptr);
  // The focus is only watched: once the last share goes, the dialog has none.
  heldFocus.reset();
  EXPECT_EQ(heldDialog->GetFocusControl(), nullptr);
}

// Packs the test skin folder into a zip archive with backslash member names
// in upper case, as the Windows tools wrote them.
static std::string ZipTestSkin() {
  std::string path = (fs::temp_directory_path() / ("duiskin_" + std::to_string(::getpid()) + ".zip")).string();
  zipFile zf = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
  EXPECT_NE(zf, nullptr);
  fs::path root = TestSkinFolder();
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    if (!e.is_regular_file()) continue;
    std::string rel = fs::relative(e.path(), root).string();
    std::replace(rel.begin(), rel.end(), '/', '\\');
    if (rel.find("Korvane") != std::string::npos) std::transform(rel.begin(), rel.end(), rel.begin(), ::toupper);
    std::ifstream in(e.path(), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string data = ss.str();
    zip_fileinfo zi{};
    zipOpenNewFileInZip(zf, rel.c_str(), &zi, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, Z_DEFAULT_COMPRESSION);
    zipWriteInFileInZip(zf, data.data(), unsigned(data.size()));
    zipCloseFileInZip(zf);
  }
  zipClose(zf, nullptr);
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  fs::remove(path);
  return ss.str();
}

TEST(SkinArchiveTest, EmbeddedArchiveServesTheSkin) {
  std::string zip = ZipTestSkin();
  ASSERT_FALSE(zip.empty());
  DuiSystem::RegisterEmbeddedSkin(130, zip.data(), zip.size());
  auto* sys = new DuiSystem(nullptr, 0, "res:130", 1115, 102, "");
  EXPECT_TRUE(sys->IsSkinLoaded());
  EXPECT_EQ(DuiSystem::GetString("APP_NAME"), "交易客户端");
  CDlgBase* dlg = DuiSystem::CreateDialogByName("dlg_all");
  ASSERT_NE(dlg, nullptr);
  EXPECT_NE(dlg->GetControl("page.text"), nullptr);
  EXPECT_EQ(DuiSystem::CreateDialogByName("dlg_notice"), nullptr);
  DuiSystem::Release();
}

TEST(SkinArchiveTest, MissingOrDamagedSkinLeavesAnEmptySkin) {
  std::string junk = "PK\x03\x04 not really a zip";
  DuiSystem::RegisterEmbeddedSkin(131, junk.data(), junk.size());
  for (const char* res : {"res:999", "res:131", "/nonexistent/skin.zip"}) {
    auto* sys = new DuiSystem(nullptr, 0, res, 0, 0, "");
    EXPECT_FALSE(sys->IsSkinLoaded()) << res;
    EXPECT_EQ(DuiSystem::CreateDialogByName("dlg_simple"), nullptr);
    EXPECT_EQ(DuiSystem::GetString("OK"), "");
    DuiSystem::Release();
  }
}
