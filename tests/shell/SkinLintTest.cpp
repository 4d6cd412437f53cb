// The carried skin: the index holds every entry under its name, every layout
// it names that the archive holds parses, every picture loads, and every
// control the program's handlers look up is in its layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <pugixml.hpp>
#include <set>

#include "dui/DlgBase.h"
#include "dui/DuiSystem.h"
#include "gfx/Canvas.h"
#include "shell/ChartControl.h"
#include "shell/MainAreaLayout.h"
#include "dui/DuiGridCtrl.h"
#include "shell/spot/OrderGridColumns.h"
#include "skin/EmbeddedSkin.h"

namespace {

// Each test starts from a freshly registered skin and a DuiSystem of its own, with the skin's
// resource index parsed into a document that Entries and Names query by type. The tests compare
// that index with what the program gets through DuiSystem: texts, settings, pictures, layouts and
// whole dialogs. SetUp has to finish first, because the static DuiSystem calls and
// CreateDialogByName work on the system it makes, and TearDown releases that system after the
// body.
class SkinLint : public ::testing::Test {
 protected:
  void SetUp() override {
    // The skin is registered before the system that is given its name. The new object's pointer is
    // not kept, since later code reaches it through Instance() and the static calls.
    RegisterKorvaneSkin();
    new DuiSystem(nullptr, 0, kEmbeddedSkinName, 1115, 102, "");
    RegisterChartControl();
    // A fatal failure here makes gtest skip the test body but still run TearDown, so no test goes
    // on with a skin that did not load.
    ASSERT_TRUE(DuiSystem::Instance()->IsSkinLoaded());
    const std::string xml = DuiSystem::ReadSkinFile("xml\\resource.xml");
    // load_buffer parses a copy of the text, so the local string may go when SetUp returns.
    ASSERT_TRUE(index.load_buffer(xml.data(), xml.size()));
  }
  void TearDown() override { DuiSystem::Release(); }

  // Collects the entries in index order and keeps repeats. The nodes are handles into the index
  // document, so they are good only while the fixture lives. An index without a root yields an
  // empty list, not a failure.
  std::vector<pugi::xml_node> Entries(const std::string& type) {
    std::vector<pugi::xml_node> out;
    for (pugi::xml_node res : index.child("root").children("res"))
      if (type == res.attribute("type").value()) out.push_back(res);
    return out;
  }
  // The set merges entries of the same name, so it comes out smaller than Entries for that type as
  // soon as one name is listed twice.
  std::set<std::string> Names(const std::string& type) {
    std::set<std::string> names;
    for (pugi::xml_node e : Entries(type)) names.insert(e.attribute("name").value());
    return names;
  }

  pugi::xml_document index;
};

}  // namespace

TEST_F(SkinLint, IndexHoldsEveryEntry) {
  EXPECT_EQ(Entries("cfg").size(), 7u);
  EXPECT_EQ(Entries("style").size(), 2u);
  EXPECT_EQ(Entries("res").size(), 2u);
  // 118 layout entries (three menus listed twice), the five the code opens
  // besides, and the save and open file dialogs.
  EXPECT_EQ(Entries("xml").size(), 125u);
  EXPECT_EQ(Entries("font").size(), 45u);
  EXPECT_EQ(Entries("img").size(), 143u);
  EXPECT_EQ(Entries("str").size(), 272u);
  // These totals match the entry counts above, which shows that no text key and no picture name is
  // repeated. The layouts have no such check because some menus are repeated there.
  EXPECT_EQ(Names("str").size(), 272u);
  EXPECT_EQ(Names("img").size(), 143u);
  const std::map<std::string, std::string> cfg = {{"defaultStyle", ""},        {"logfile", "Korvane.log"},
                                                  {"loglevel", "1"},          {"appMutex", "MUTEX_KORVANE"},
                                                  {"enableDragFile", "1"},    {"trayDbClickMsg", "0"},
                                                  {"SLTradeBkclr", "1"}};
  for (const auto& [name, value] : cfg) EXPECT_EQ(DuiSystem::GetConfig(name), value) << name;
  for (const char* absent : {"SLZip", "SLFilterGoods", "EncryptionMode", "ShowHisTDate", "ShowMultTDate"})
    EXPECT_EQ(DuiSystem::GetConfig(absent), "") << absent;
  // The totals alone would still hold if one entry were swapped for another, so these layouts are
  // asked for by name.
  for (const char* name : {"divJyNode11", "dlg_PrintDOrder", "dlg_ShowHisTDate", "dlg_UserRegist", "menu_FsTChartGs",
                           "tab_gridctrlcloseorder", "Menu_JyCHD", "menu_TgCHD"})
    EXPECT_TRUE(Names("xml").count(name)) << name;
}

// Every key whose text the program's windows, boxes and grids are written
// against: headings, prompts, directions and the error texts that order
// dialogs tell apart. A direction word is one character, which the market
// order dialog's stop-loss and take-profit hints count on.
TEST_F(SkinLint, TextsTheWindowsAreWrittenAgainst) {
  // The texts are compared byte for byte, punctuation, spaces and line breaks included:
  // "ClosePrompt1" must keep its newline and the two spaces after it. Keys that look like numbers
  // are strings too, so "-3012" is looked up as written.
  const std::map<std::string, std::string> texts = {
      {"903", "您有未读公告，请及时阅读."},
      {"1000", "用户在别处登录，用户下线!"},
      {"1001", "网络异常,请重新登陆!"},
      {"901", "你确认需要交收吗?"},
      {"DTips", "代客下单时，不能进行此操作."},
      {"OrderPrompt", "你确认下单吗?"},
      {"ClosePrompt", "你确认平仓吗?"},
      {"ClosePrompt1", "你确认按商品代码平仓吗？\n  商品代码"},
      {"BUY", "买"},
      {"SELL", "卖"},
      {"BUY_P", "买价"},
      {"SELL_P", "卖价"},
      {"BAIL", "准备金"},
      {"BALANCEBAIL", "交易准备金"},
      {"USEDBAIL", "履约准备金"},
      {"FREEZEBAIL", "冻结准备金"},
      {"CHARGE", "手续费"},
      {"SUMSWAP", "延期费"},
      {"CLOSEPROFIT", "平仓盈亏"},
      {"Funds_PL", "浮动盈亏"},
      {"Fund1_text", "余额"},
      {"Bala_Money", "变后金额"},
      {"New_Price", "平仓参考价"},
      {"Create_Order", "订单"},
      {"Open_Order", "订单"},
      {"Direction_BS", "建仓方向"},
      {"GOODSCODE", "商品代码"},
      {"GOODSNAME", "商品名称"},
      {"HIGHPRICE", "最高"},
      {"LOWPRICE", "最低"},
      {"PRICETIME", "时间"},
      {"HOLDPRICE", "持仓价格"},
      {"SLPRICE", "止损价格"},
      {"TPPRICE", "止盈价格"},
      {"CLOSE", "平仓"},
      {"CLOSENO", "平仓单号"},
      {"CLOSEVOLUME", "平仓数量"},
      {"CLOSEPRICE", "平仓价格"},
      {"CLOSETIME", "平仓时间"},
      {"Limit_Order", "限价"},
      {"Limit_Buy", "限价买"},
      {"Limit_Sell", "限价卖"},
      {"Stop_Buy", "停损买"},
      {"Stop_Sell", "停损卖"},
      {"TOOLORDER", "市价建仓单"},
      {"TOOLLIMITORDER", "限价建仓单"},
      {"MONEYINOUT", "出入金"},
      {"MONEYIN", "入金"},
      {"MONEYOUT", "出金"},
      {"FundsType1", "红冲"},
      {"FundsType2", "蓝补"},
      {"Market_1", "现货市场"},
      {"Market_2", "挂牌市场"},
      {"Market_3", "发售市场"},
      {"-3000", "消息解析错误"},
      {"-3012", "止损或获利无效"},
      {"-3013", "订单数量不符合合约规范"},
      {"-3014", "市价已变"},
      {"-3015", "超过用户设定范围"},
      {"-3017", "超过最大持仓数量限制"},
      {"-3044", "限价无效"},
      {"-3050", "改单价格小于冻结点差"},
      {"-4038", "价格超过涨跌幅限制"},
      {"-20056", "当前不可清盘"},
  };
  for (const auto& [key, text] : texts) EXPECT_EQ(DuiSystem::GetString(key), text) << key;
  // These need only hold some text, so their wording can change without touching the test.
  for (const char* key : {"APP_NAME", "APP_NAME1", "riskcontent", "RiskTitle", "RiskMain", "OK", "CANCEL", "YES", "NO"})
    EXPECT_NE(DuiSystem::GetString(key), "") << key;
  // Keys the program asks for that the table does not hold.
  for (const char* key : {"MainLink", "TxtClr", "TxtClr1"}) EXPECT_EQ(DuiSystem::GetString(key), "") << key;
}

// The funds bar's captions: the client's and the member's windows name the
// same figures, the member's balance as the previous day's.
TEST_F(SkinLint, FundsBarCaptions) {
  // A title in brackets is expected as it stands in the layout file, not as the text shown. Its
  // name is a key of the text table, so "[USEDBAIL]" goes with the entry checked above as "履约准备金".
  // The member's balance is plain text with no key.
  const struct {
    const char* layout;
    const char* control;
    const char* title;
  } captions[] = {{"dlg_main", "text_funds1", "[Fund1_text]"},        {"dlg_main", "text_funds3", "[BALANCEBAIL]"},
                  {"dlg_main", "text_funds4", "[USEDBAIL]"},          {"dlg_main", "text_funds5", "[Funds_PL]"},
                  {"dlg_main_member", "text_funds1", "上日结存"},     {"dlg_main_member", "text_funds3", "[BALANCEBAIL]"},
                  {"dlg_main_member", "text_funds4", "[USEDBAIL]"}};
  for (const auto& c : captions) {
    // The file is read from the skin and parsed directly, with no dialog built, so the title is
    // still as the layout writes it.
    const std::string xml = DuiSystem::ReadSkinFile(std::string("xml\\Korvane\\") + c.layout + ".xml");
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_buffer(xml.data(), xml.size())) << c.layout;
    // Searches the whole tree and takes the first node of that name. If there is none, pugixml
    // returns a null node whose attributes read as empty text, so the next check fails with the
    // layout and control named instead of crashing.
    const pugi::xml_node node = doc.find_node([&](pugi::xml_node n) { return std::string(n.attribute("name").value()) == c.control; });
    EXPECT_EQ(std::string(node.attribute("title").value()), c.title) << c.layout << " " << c.control;
  }
}

TEST_F(SkinLint, EveryLayoutInTheArchiveParsesAndEveryPictureLoads) {
  // Counts the layouts that were really read. Entries without bytes are skipped, so without the
  // lower bound after the loop an archive holding no layout at all would pass.
  int layouts = 0;
  for (pugi::xml_node e : Entries("xml")) {
    const std::string file = e.attribute("file").value();
    const std::string bytes = DuiSystem::ReadSkinFile(file);
    if (bytes.empty()) continue;  // later parts of the program bring these
    ++layouts;
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_buffer(bytes.data(), bytes.size())) << file;
    // The second check goes through the program's own loader and by the entry's name, so it also
    // covers the way from name to file that the raw parse leaves out.
    DuiXmlNode root;
    EXPECT_TRUE(DuiSystem::LoadLayout(e.attribute("name").value(), root)) << e.attribute("name").value();
  }
  EXPECT_GE(layouts, 10);
  for (pugi::xml_node e : Entries("img")) {
    auto img = DuiSystem::LoadImageFile(std::string("skin:") + e.attribute("name").value());
    EXPECT_TRUE(img && img->Valid()) << e.attribute("name").value();
  }
  // These pictures are asked for by their path, not by an index name behind "skin:", so the other
  // way into the loader is covered as well.
  for (const char* path : {"skins\\image\\bg.bmp", "skins\\simage\\rising.png", "skins\\simage\\falling.png",
                           "skins\\default\\BT_SCROLL_DOWN.png", "skins\\default\\priceboard.png",
                           "skins\\default\\BT_RED.PNG", "skins\\default\\BT_GREEN.PNG"}) {
    auto img = DuiSystem::LoadImageFile(path);
    EXPECT_TRUE(img && img->Valid()) << path;
  }
}

// Every picture the index names is drawn: it loads and shows something. The
// listing grids' row commands each show a sign of their own on their ground.
TEST_F(SkinLint, EveryIndexedPictureIsDrawn) {
  // Returns a copy of the pixels, width times height values in one run, so that pictures can be
  // compared after the image object is gone. An empty vector stands for a picture that did not
  // load.
  auto pixels = [](const std::string& name) {
    auto img = DuiSystem::LoadImageFile("skin:" + name);
    return img && img->Valid() ? std::vector<uint32_t>(img->Pixels(), img->Pixels() + img->Width() * img->Height())
                               : std::vector<uint32_t>{};
  };
  for (pugi::xml_node e : Entries("img")) {
    const std::string name = e.attribute("name").value();
    const std::vector<uint32_t> px = pixels(name);
    ASSERT_FALSE(px.empty()) << name;
    // The top byte of a pixel is its alpha. One pixel such as 0x01000000 is enough to pass, while
    // a picture made up of 0x00FFFFFF alone fails, because nothing of it would show.
    EXPECT_TRUE(std::any_of(px.begin(), px.end(), [](uint32_t p) { return (p >> 24) != 0; })) << name;
  }
  // Holds whole pixel runs, so insert reports a repeat only when two pictures agree in every
  // pixel. A single differing pixel makes them distinct.
  std::set<std::vector<uint32_t>> seen;
  for (const char* name : {"IDB_Btn_ZLBZ", "IDB_Btn_Detail", "IDB_Btn_Delist", "IDB_Btn_CHD", "IDB_Btn_JG"}) {
    const std::vector<uint32_t> px = pixels(name);
    EXPECT_TRUE(seen.insert(px).second) << name << " looks like another row command";
    // A white sign over a coloured ground.
    const std::set<uint32_t> opaque = [&] {
      // Only fully opaque pixels count. Half-transparent ones, such as those of a smoothed edge,
      // would otherwise add colours of their own and make the count below too easy to reach.
      std::set<uint32_t> colours;
      for (uint32_t p : px)
        if ((p >> 24) == 0xFF) colours.insert(p);
      return colours;
    }();
    EXPECT_TRUE(opaque.count(0xFFFFFFFFu) != 0) << name;
    // White is one of the three, so at least two more opaque colours must be there besides the
    // sign's own.
    EXPECT_GE(opaque.size(), 3u) << name;
  }
}

// The headings of the order grids fit the columns the grids get, with the
// shipped texts, on a laptop screen and a full-HD one, for a client and a member.
TEST_F(SkinLint, OrderGridHeadingsFitTheirColumns) {
  gfx::Font font;  // the grids' skin font "default"
  // The size is set by hand here and not read from the skin, so it has to follow any change to the
  // grids' font or the widths are measured for the wrong text.
  font.pixelSize = 14;
  for (const int screen : {1366, 1920})
    for (const bool client : {true, false}) {
      // Each pair of screen width and role gets a new dialog, four in all, so the columns set up
      // for one never carry over into the next.
      CDlgBase* dlg = DuiSystem::CreateDialogByName(client ? "dlg_main" : "dlg_main_member");
      ASSERT_NE(dlg, nullptr);
      // The columns must be set up before the grids are read. Their set-up is given the role, the
      // screen width and the default split for that width, the values that differ between the four
      // rounds.
      InitOrderGridColumns(dlg, {client, screen, DefaultSplitX(screen), 1, 1, 1});
      for (const char* name : {client ? "gridctrl_order" : "gridctrl_memberorder",
                               client ? "gridctrl_closeorder" : "gridctrl_membercloseorder", "gridctrl_limit",
                               "gridctrl_delivery"}) {
        // The cast gives null both for a missing control and for one that is not a grid.
        auto* grid = dynamic_cast<CDuiGridCtrl*>(dlg->GetControl(name));
        if (grid == nullptr) continue;  // a grid the window does not carry
        // A grid left without columns would pass the loop below with nothing checked, so a real
        // set of them is demanded first.
        ASSERT_GT(grid->GetColumnCount(), 10) << name;
        for (int i = 0; i < grid->GetColumnCount(); ++i) {
          GridColumnInfo c;
          ASSERT_TRUE(grid->GetColumnInfo(i, c));
          if (c.width <= 4) continue;  // a hidden column shows nothing
          // Four pixels of each column are kept free of text. A column 60 wide leaves 56: a
          // heading measuring 56.0 fits, one of 56.5 fails. Columns of 4 or less were passed over
          // above, so the room left is at least one pixel.
          EXPECT_LE(gfx::MeasureTextLayout(c.title, font).w, float(c.width - 4))
              << name << " " << screen << ": " << c.title << " in " << c.width;
        }
      }
      DuiSystem::RemoveDialog(dlg);
    }
}

// The alert sound when the program folder holds no "Warn.wav" of its own.
TEST_F(SkinLint, TheAlertChimeIsAPcmWaveFile) {
  const std::string wav = DuiSystem::ReadSkinFile("Warn.wav");
  // Must stop the test when it fails: the reads below index the string without a check of their
  // own and reach up to byte 43. More than 44 bytes also means that there is some sound after the
  // header.
  ASSERT_GT(wav.size(), 44u);
  // Reads a little-endian number from its highest byte down. For le(34, 2) with the bytes 10 00 in
  // hex, v is 0 after byte 35 and 16 after byte 34. The cast to unsigned char keeps a byte of 0x80
  // or more from being sign-extended over the rest of v.
  const auto le = [&](size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(wav[at + size_t(i)]);
    return v;
  };
  EXPECT_EQ(wav.substr(0, 4), "RIFF");
  // The RIFF size leaves out the tag and the size field itself, 8 bytes together. A file of 1044
  // bytes holds 1036 here and 1000 in the data size checked last.
  EXPECT_EQ(le(4, 4), wav.size() - 8);
  EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(le(20, 2), 1u);   // PCM
  EXPECT_EQ(le(34, 2), 16u);  // bits per sample
  // Finding "data" at byte 36 means that the format chunk has its short 16-byte form and that no
  // other chunk stands between. The last check then requires the samples to fill the file to its
  // end.
  EXPECT_EQ(wav.substr(36, 4), "data");
  EXPECT_EQ(le(40, 4), wav.size() - 44);
}

TEST_F(SkinLint, EveryControlTheHandlersLookUpIsInItsLayout) {
  // Names that both log-in layouts must hold. What only one of them has is appended to its own
  // list further down.
  const std::vector<std::string> loginCommon = {
      "server",     "username",   "pwd",        "checkcode",     "imgcheckcode", "updatecheckcode",
      "checkcode1", "checkcode2", "checkcode3", "checkcode4",    "checkbutton",  "button.login",
      "prompt",     "登录进度",   "button.close", "linkMainWebL", "linkbtn_Reg"};
  const std::vector<std::string> msgbox = {"msgbox.title", "msgbox.text",   "msgbox.icon", "msgbox.type.0",
                                           "msgbox.type.1", "msgbox.type.3", "msgbox.type.4", "msgbox.ok",
                                           "msgbox.cancel", "msgbox.yes",    "msgbox.no"};
  const std::vector<std::string> mainFrame = {
      "btn.close",      "text13",       "SysTm",         "footer1",           "checkversion",  "linkMainWebM",
      "account",        "user",         "group",         "textbtn.menusystem", "textbtn.menufunds", "textbtn.menutool",
      "Market_Change",  "Leftimg",      "Change_OTC",    "Change_Gp",         "Change_SL",     "M_GP",
      "M_SL",           "funds",        "area-4",        "area-6",            "area-7",        "quoetlist",
      "bigboarddiv",    "quotelistimg", "listviewimg",   "listview",          "textbtn.poschangeright",
      "textbtn.poschangebottom", "tradeneticon", "quoteneticon", "gridctrl_quote", "tabctrl.main", "gridctrl_limit",
      "tradechart_1",   "QuoteList_GP", "QuoteSymbol_GP", "TabOrder_GP",      "SLChart",       "Tree1",
      "Tree4",          "LeftSel",      "RightDisplay",  "GP_QuoteL",         "GP_QuoteS",     "FindComb_PZ",
      "FindComb_SPMC",  "FindQuote",    "FindQuoteReset", "Req_Gp",           "ReqHistory_Gp", "ReqSymbol_Gp",
      "BtnQuote1_Gp",   "BtnQuote2_Gp", "BtnQuote3_Gp",  "tabselectGp",       "QuoteSL",       "TradeSL",
      "SLTradePage",    "SLLockPage",   "lock_edt",      "RightTop_t1",       "Tree2",         "Tree3",
      "SLQKBtn1",       "SLQKBtn6",     "SLQKBtn7",      "SLQKBtn8",          "SLGPBtn1",      "SLGPBtn13",
      "SLGPBtn16",      "SLGPBtn17"};
  // The lists are kept by hand: a control that a handler newly looks up is covered only once its
  // name is added here.
  std::map<std::string, std::vector<std::string>> lookups = {
      {"dlg_login", loginCommon},
      {"dlg_login_member", loginCommon},
      {"dlg_riskprompt", {"msgbox.content", "msgbox.text", "okdiv", "checkbutton1", "btnok", "button.close", "divType1", "btnagree",
        "btnrefuse"}},
      {"dlg_password",
       {"radio_button_1", "radio_button_2", "radio_button_3", "oldpassword", "password1", "password2", "提交", "取消",
        "titlePs", "button.close"}},
      {"dlg_main", mainFrame},
      {"dlg_main_member", mainFrame},
      {"dlg_msgbox", msgbox},
      {"dlg_msgbox1", msgbox},
      {"dlg_notifymsg", {"notify.title", "notify.text"}},
      {"dlg_JyQuickOrder",
       {"Edt1", "Edt2", "Edt3", "Edt4", "Edt5", "BtnOk", "Tex1", "Tex4", "Tex5", "Tex6", "btn.close", "button.close"}},
  };
  // Adds 42 names to each main layout: 7 order panels, 5 fund dates and 5 parts for each of 6
  // tabs. The tab numbers skip 4, so they are written out instead of counted.
  for (const char* layout : {"dlg_main", "dlg_main_member"}) {
    // The listing store's panels and the tabs' history controls.
    for (int i = 1; i <= 7; ++i) lookups[layout].push_back("Order" + std::to_string(i) + "_GP");
    for (int i = 1; i <= 5; ++i) lookups[layout].push_back("GP_Fund" + std::to_string(i) + "_Date");
    for (int tab : {1, 2, 3, 5, 6, 7})
      for (const char* part : {"_rbtn1", "_rbtn2", "_nw1", "_nw2", "_Btn1"})
        lookups[layout].push_back("Gp_tab" + std::to_string(tab) + part);
  }
  lookups["dlg_login"].insert(lookups["dlg_login"].end(), {"btn.Regist", "AloneQuotelogin"});
  // The client's spot chart and its period buttons; the member's window keeps the board.
  lookups["dlg_main"].insert(lookups["dlg_main"].end(), {"M_OTC", "gridctrl_order", "TKChange", "KDAY1", "KDAY5", "KDAY10",
                                                         "KDAY15", "KDAY30", "KDAY60", "KDAY", "KWEEK", "KMONTH"});
  lookups["dlg_main_member"].insert(lookups["dlg_main_member"].end(), {"M_OTC_Memb", "gridctrl_memberorder"});
  lookups["dlg_login_member"].insert(lookups["dlg_login_member"].end(), {"exchangename", "exchangepwd"});
  // The dialogs are built by the program's own loader, so a name passes only if GetControl finds
  // it in the finished window. A missing dialog stops the test, as there would be nothing to ask,
  // while missing controls are all reported in one run.
  for (const auto& [layout, controls] : lookups) {
    CDlgBase* dlg = DuiSystem::CreateDialogByName(layout);
    ASSERT_NE(dlg, nullptr) << layout;
    for (const std::string& name : controls) EXPECT_NE(dlg->GetControl(name), nullptr) << layout << ": " << name;
    DuiSystem::RemoveDialog(dlg);
  }
  // The member's log-in has no sign-up and no quote-only log-in.
  CDlgBase* member = DuiSystem::CreateDialogByName("dlg_login_member");
  EXPECT_EQ(member->GetControl("btn.Regist"), nullptr);
  EXPECT_EQ(member->GetControl("AloneQuotelogin"), nullptr);
  EXPECT_EQ(member->GetTitle(), DuiSystem::GetString("APP_NAME1"));
  DuiSystem::RemoveDialog(member);
}
