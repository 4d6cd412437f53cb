// The spot market's quote board ("bigboarddiv"): one 210 x 150 cell per
// goods with the sell and buy prices split so their last two digits stand
// out, the day's high and low, the time and a sell and a buy button.
#pragma once

#include <map>
#include <mutex>
#include <string>

class CControlBase;
class CDataProcess;

struct stuBoardLayout {
  int screenWidth = 1024;
  int splitX = 0;            // "X" of section "System"
  int displayPos = 0;        // "DisplayPos"
  int dispBigBoard = 0;      // "DispBigBoard": the board exists only when 0
  int dispBigBoardCode = 0;  // "DispBigBoardCode": 0 titles show code and name
  int dispChart = 0;         // "DispChart": the board is not refreshed when set
};

// A price text cut for the board: all but its last two characters, and those two.
std::pair<std::string, std::string> SplitBoardPrice(const std::string& text);

class CQuoteBoard {
 public:
  // Builds the cells once, in display order; false when the board is not
  // shown, is built already or has no area.
  bool Build(CControlBase* boardDiv, CDataProcess& session, const stuBoardLayout& layout);
  // One goods' quote into its cell; false when skipped.
  bool UpdateCell(const std::string& code, const std::string& sell, const std::string& buy, const std::string& high,
                  const std::string& low, int direction, const std::string& time);
  CControlBase* Find(const std::string& name);

 private:
  void AddCell(CControlBase* board, const std::string& code, const std::string& title, int left, int top);

  std::mutex m_mutex;
  std::map<std::string, CControlBase*> m_controls;  // under m_mutex
  stuBoardLayout m_layout;
  bool m_bBuilt = false;
};
