// "config.ini" beside the program: the client's settings in the sections
// "System", "Server" and "Set". Every key has its default here, so the file may
// be absent; values are read and written key by key.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Key-by-key access to one private-profile file.
class CProfileStore {
 public:
  virtual ~CProfileStore() = default;
  // The value of the key, or the default when the key (or the file) is absent;
  // at most size - 1 characters come back.
  virtual std::string Read(const std::string& section, const std::string& key, const std::string& def,
                           uint32_t size = 100) = 0;
  // The value read as an integer, the default when absent or empty.
  virtual int ReadInt(const std::string& section, const std::string& key, int def) = 0;
  virtual bool Write(const std::string& section, const std::string& key, const std::string& value) = 0;
};

// The store over an ini file on disk.
class CIniProfileStore : public CProfileStore {
 public:
  explicit CIniProfileStore(std::string path) : m_path(std::move(path)) {}
  std::string Read(const std::string& section, const std::string& key, const std::string& def,
                   uint32_t size = 100) override;
  int ReadInt(const std::string& section, const std::string& key, int def) override;
  bool Write(const std::string& section, const std::string& key, const std::string& value) override;
  const std::string& Path() const { return m_path; }

 private:
  std::string m_path;
};

// The values of section "System" as read, with their defaults.
struct stuSystemConfig {
  std::string strType = "1";   // "0" member client, "1" ordinary client; empty counts as "1"
  std::string strTypeD = "1";  // with Type "1", "0" selects the member log-in; empty counts as "1"
  std::string strRiskPrompt;   // "1" or "2" shows the risk notice
  int iOrderConfirmation = 0;  // 1 when the value is 1
  int iDeviation = 0;          // 1 when the value is 1
  std::string strUserID;
  std::string strExchangeUserID;
  std::string strServer;
  int iDispDemoAccount = 0;  // 0 hides the sign-up button, 1 shows it, 2 with the text "注册开户"
  int iShowAloneQ = 0;       // non-zero shows the quote-only log-in
  int iX = 0, iY = 0, iDX = 0, iDY = 0;
  std::string strSymbolUrl;
  int iDisplayCharegM = 0;
  int iIsShowXy = 0;
  int iDeliveryCustom = 0;
  int iUnLinkWaitTm = 60000;  // the value when above 1000, else 60000 ms
  int iDispGoods = 0;
  int iDispFundsPos = 0;
  int iDispBigBoard = 0;
  int iDispBigBoardCode = 0;
  int iOrderDlg = 0;    // the session's switch: 0 when the value is non-zero (default "1"), else 1
  int iQuoteGoods = 1;  // on when the value is 1
  int iLimitStop = 1;   // 1 when the value is 1
  int iDispChart = 0;   // 1 when the value is 1
  int iCalcRiskMode = 0;
  int iIsDisplayDelivery = 0;
  int iFundDisplayMode = 0;
  int iDisplayPos = 0;
  int64_t iDefAddrId = 1;
  std::string strCustomGoods;
};

// One configured management server of section "Server".
struct stuServerConfig {
  std::string strName;
  std::string strIp;  // at most 16 characters
  int iPort = 0;
  int iGroup = 0;
  int iDemo = 0;
};

// The order-entry switches of the issue-market pages, section "Set".
struct stuOrderSettings {
  int iEntrustAfterClear = 0;
  int iEntrustBeforTip = 1;
  int iEntrustResTip = 1;
  int iEntrustCancleBeforTip = 1;
  int iLockTm = 0;
};

class CClientConfig {
 public:
  explicit CClientConfig(std::shared_ptr<CProfileStore> store) : m_store(std::move(store)) {}
  // "config.ini" in the program folder.
  static std::shared_ptr<CClientConfig> OpenDefault();

  stuSystemConfig LoadSystem();
  std::vector<stuServerConfig> LoadServers();
  stuOrderSettings LoadOrderSettings();
  void SaveOrderSettings(const stuOrderSettings& settings);

  std::string ReadSystemText(const std::string& key);
  bool WriteSystemText(const std::string& key, const std::string& value);
  // Writes "OrderConfirmation", "Deviation" and the like as "1" (non-zero) or "0".
  bool WriteSystemFlag(const std::string& key, int flag);
  // Unless "RiskPrompt" is "2", writes "1" (flag non-zero) or "0".
  void SetRiskPrompt(int flag);
  void SaveWindowPosition(int x, int y);

  // The watch list: every piece before a comma is one code; text after the last comma is ignored.
  static std::vector<std::string> SplitCustomGoods(const std::string& text);
  // Each code followed by a comma.
  static std::string JoinCustomGoods(const std::vector<std::string>& codes);
  std::vector<std::string> LoadCustomGoods();
  void SaveCustomGoods(const std::vector<std::string>& codes);

 private:
  std::shared_ptr<CProfileStore> m_store;
};

// The decimal number at the start of a setting's text; 0 when there is none.
int64_t ConfigNumber(const std::string& text);
