// The main window's event sink: the spot sink with the window as its host,
// and the issue-market chart's requests on top. The window owns one for its
// life and sets it into the session once its charts are set up.
#pragma once

#include "shell/spot/SpotEventSink.h"

class CDuiHandlerMain;

class CMainSinkHost : public CSpotSinkHost {
 public:
  explicit CMainSinkHost(CDuiHandlerMain& main) : m_main(main) {}
  bool IsClosing() const override;
  CSpotChartPort* SpotChart() override;
  void RefreshQuotes() override;
  // The order grids and funds follow the trade refresh messages the session
  // queues for the same answers.
  void RefreshAll() override {}
  void RefreshPositionSummary() override {}
  void ApplyPendingQuotes() override;
  void ShowLoginInfo() override;
  void PostAction(int action) override;
  void SendQuotePacket(const std::vector<uint8_t>& packet) override;
  void SendChartData(int type, const uint8_t* payload, int length) override;
  int IssueQuoteEvent(char type, stuLinkEvent* ev) override;

 private:
  CDuiHandlerMain& m_main;
};

class CMainEventSink : public CSpotEventSink {
 public:
  CMainEventSink(CDataProcess& session, CMainSinkHost& host, CDuiHandlerMain& main)
      : CSpotEventSink(session, host), m_main(main) {}
  void OnChartGoods(int period, int mode, const std::string& code, int wanted, int held, int multiDay) override;
  void ShowAdjacentGoods(const std::string& code, int direction, int flag) override;
  void OnChartReady() override;
  void OnChartSelect(int64_t labelId) override;

 private:
  CDuiHandlerMain& m_main;
};
