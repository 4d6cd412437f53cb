// The main window as the host of the session's event sink: the spot sink
// takes the spot market's packets into the spot chart and the quote list and
// hands every other quote packet to the window's issue-market reader.
#pragma once

#include <cstdint>
#include <vector>

#include "shell/spot/SpotEventSink.h"

class CDuiHandlerMain;

class CMainSinkHost : public CSpotSinkHost {
 public:
  explicit CMainSinkHost(CDuiHandlerMain& main) : m_main(main) {}

  bool IsClosing() const override;
  CSpotChartPort* SpotChart() override;
  void RefreshQuotes() override;
  void RefreshAll() override;
  void RefreshPositionSummary() override;
  void ApplyQuotedRows(const std::vector<stuCodeInfo>& rows) override;
  void ShowLoginInfo() override;
  void PostAction(int action) override;
  void SendQuotePacket(const std::vector<uint8_t>& packet) override;
  void SendChartData(int type, const uint8_t* payload, int length) override;
  int IssueQuoteEvent(char type, const stuLinkEvent& ev) override;
  bool IssueNoticesUnread() override;

 private:
  CDuiHandlerMain& m_main;
};
