#include "session/ClientConfig.h"

#include <climits>
#include <cstdlib>

#include "base/PrivateProfile.h"
#include "base/ProgramFolder.h"

namespace {

const char kSystem[] = "System";
const char kServer[] = "Server";
const char kSet[] = "Set";
// The "Set" keys are read into 300 characters; the watch list gets room for any
// realistic list, because what is cut off here would be lost at the next save.
constexpr uint32_t kSetBuffer = 300;
constexpr uint32_t kWatchListBuffer = 65536;

int ToInt(int64_t v) { return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v); }

}  // namespace

int64_t ConfigNumber(const std::string& text) { return std::strtoll(text.c_str(), nullptr, 10); }

std::string CIniProfileStore::Read(const std::string& section, const std::string& key, const std::string& def,
                                   uint32_t size) {
  std::string value;
  base::GetPrivateProfileString(section.c_str(), key.c_str(), def.c_str(), &value, size, m_path);
  return value;
}

int CIniProfileStore::ReadInt(const std::string& section, const std::string& key, int def) {
  return static_cast<int>(base::GetPrivateProfileInt(section.c_str(), key.c_str(), def, m_path));
}

bool CIniProfileStore::Write(const std::string& section, const std::string& key, const std::string& value) {
  return base::WritePrivateProfileString(section.c_str(), key.c_str(), value.c_str(), m_path);
}

std::shared_ptr<CClientConfig> CClientConfig::OpenDefault() {
  return std::make_shared<CClientConfig>(std::make_shared<CIniProfileStore>(base::ProgramFilePath("config.ini")));
}

stuSystemConfig CClientConfig::LoadSystem() {
  auto text = [&](const char* key, const char* def = "") { return m_store->Read(kSystem, key, def); };
  auto number = [&](const char* key, const char* def = "") { return ToInt(ConfigNumber(text(key, def))); };
  stuSystemConfig c;
  c.strType = text("Type");
  if (c.strType.empty()) c.strType = "1";
  c.strTypeD = text("TypeD");
  if (c.strTypeD.empty()) c.strTypeD = "1";
  c.strRiskPrompt = text("RiskPrompt");
  c.iOrderConfirmation = number("OrderConfirmation") == 1 ? 1 : 0;
  c.iDeviation = number("Deviation") == 1 ? 1 : 0;
  c.strUserID = text("UserID");
  c.strExchangeUserID = text("ExchangeUserID");
  c.strServer = text("Server");
  c.iDispDemoAccount = number("DispDemoAccount", "0");
  c.iShowAloneQ = number("bShowAloneQ");
  c.iX = number("X");
  c.iY = number("Y");
  c.iDX = number("DX");
  c.iDY = number("DY");
  c.strSymbolUrl = text("SLSymbolUrl");
  c.iDisplayCharegM = number("DisplayCharegM");
  c.iIsShowXy = number("IsShowXy");
  c.iDeliveryCustom = number("DeliveryCustom");
  const int wait = number("UnLinkWaitTm");
  c.iUnLinkWaitTm = wait > 1000 ? wait : 60000;
  c.iDispGoods = number("DispGoods", "0");
  c.iDispFundsPos = number("DispFundsPos", "0");
  c.iDispBigBoard = number("DispBigBoard", "0");
  c.iDispBigBoardCode = number("DispBigBoardCode", "0");
  c.iOrderDlg = number("OrderDlg", "1") != 0 ? 0 : 1;
  c.iQuoteGoods = number("QuoteGoods", "1") == 1 ? 1 : 0;
  c.iLimitStop = number("LimitStop", "1") == 1 ? 1 : 0;
  c.iDispChart = number("DispChart", "0") == 1 ? 1 : 0;
  c.iCalcRiskMode = m_store->ReadInt(kSystem, "CalcRiskMode", 0);
  c.iIsDisplayDelivery = m_store->ReadInt(kSystem, "IsDisplayDelivery", 0);
  c.iFundDisplayMode = m_store->ReadInt(kSystem, "FundDisplayMode", 0);
  c.iDisplayPos = m_store->ReadInt(kSystem, "DisplayPos", 0);
  c.iDefAddrId = ConfigNumber(text("DefAddrId", "1"));
  c.strCustomGoods = m_store->Read(kSystem, "CustomGoods", "", kWatchListBuffer);
  return c;
}

std::vector<stuServerConfig> CClientConfig::LoadServers() {
  std::vector<stuServerConfig> servers;
  const int64_t count = ConfigNumber(m_store->Read(kServer, "Count", ""));
  // A count far beyond any real list is a damaged file, not a reason to loop for hours.
  for (int64_t i = 1; i <= count && i <= 1000; ++i) {
    const std::string n = std::to_string(i);
    stuServerConfig s;
    s.strName = m_store->Read(kServer, "Name" + n, "");
    s.strIp = m_store->Read(kServer, "Ip" + n, "").substr(0, 16);
    s.iPort = ToInt(ConfigNumber(m_store->Read(kServer, "Port" + n, "")));
    s.iGroup = ToInt(ConfigNumber(m_store->Read(kServer, "Group" + n, "")));
    s.iDemo = ToInt(ConfigNumber(m_store->Read(kServer, "Demo" + n, "0")));
    servers.push_back(std::move(s));
  }
  return servers;
}

stuOrderSettings CClientConfig::LoadOrderSettings() {
  auto number = [&](const char* key, const char* def) {
    return ToInt(ConfigNumber(m_store->Read(kSet, key, def, kSetBuffer)));
  };
  stuOrderSettings s;
  s.iEntrustAfterClear = number("EntrustAfterClear", "0");
  s.iEntrustBeforTip = number("EntrustBeforTip", "1");
  s.iEntrustResTip = number("EntrustResTip", "1");
  s.iEntrustCancleBeforTip = number("EntrustCancleBeforTip", "1");
  s.iLockTm = number("LockTm", "0");
  return s;
}

void CClientConfig::SaveOrderSettings(const stuOrderSettings& s) {
  auto flag = [](int v) { return std::string(v != 0 ? "1" : "0"); };
  m_store->Write(kSet, "EntrustAfterClear", flag(s.iEntrustAfterClear));
  m_store->Write(kSet, "EntrustBeforTip", flag(s.iEntrustBeforTip));
  m_store->Write(kSet, "EntrustResTip", flag(s.iEntrustResTip));
  m_store->Write(kSet, "EntrustCancleBeforTip", flag(s.iEntrustCancleBeforTip));
  m_store->Write(kSet, "LockTm", std::to_string(s.iLockTm));
}

std::string CClientConfig::ReadSystemText(const std::string& key) { return m_store->Read(kSystem, key, ""); }

bool CClientConfig::WriteSystemText(const std::string& key, const std::string& value) {
  return m_store->Write(kSystem, key, value);
}

bool CClientConfig::WriteSystemFlag(const std::string& key, int flag) {
  return m_store->Write(kSystem, key, flag != 0 ? "1" : "0");
}

void CClientConfig::SetRiskPrompt(int flag) {
  if (m_store->Read(kSystem, "RiskPrompt", "") == "2") return;
  WriteSystemFlag("RiskPrompt", flag);
}

void CClientConfig::SaveWindowPosition(int x, int y) {
  m_store->Write(kSystem, "X", std::to_string(x));
  m_store->Write(kSystem, "Y", std::to_string(y));
}

std::vector<std::string> CClientConfig::SplitCustomGoods(const std::string& text) {
  std::vector<std::string> codes;
  size_t start = 0;
  for (size_t comma = text.find(','); comma != std::string::npos; comma = text.find(',', start)) {
    codes.push_back(text.substr(start, comma - start));
    start = comma + 1;
  }
  return codes;
}

std::string CClientConfig::JoinCustomGoods(const std::vector<std::string>& codes) {
  std::string text;
  for (const std::string& code : codes) text += code + ",";
  return text;
}

std::vector<std::string> CClientConfig::LoadCustomGoods() {
  return SplitCustomGoods(m_store->Read(kSystem, "CustomGoods", "", kWatchListBuffer));
}

void CClientConfig::SaveCustomGoods(const std::vector<std::string>& codes) {
  WriteSystemText("CustomGoods", JoinCustomGoods(codes));
}
