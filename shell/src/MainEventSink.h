// The main window's event sink: the spot sink with the window as its host,
// and the issue-market chart's requests on top. The window owns one for its
// life and sets it into the session once its charts are set up.
#pragma once

#include "shell/MainQuoteSink.h"
#include "shell/spot/SpotEventSink.h"

class CDuiHandlerMain;

class CMainEventSink : public CSpotEventSink {
 public:
  CMainEventSink(CDataProcess& session, CMainSinkHost& host, CDuiHandlerMain& main)
      : CSpotEventSink(session, host), m_main(main) {}
  void OnChartGoods(int period, int mode, const std::string& code, int wanted, int held, int multiDay) override;
  void ShowAdjacentGoods(const std::string& code, int direction, int flag) override;
  void OnChartReady() override;
  void OnChartSelect(int64_t labelId) override;
  int OnChartMouse(int view, unsigned message, int kind, const void* value) override;
  // A key the issue-market chart leaves to its owner: F10 the goods page, a
  // letter or digit the keyboard search with that character.
  int OnChartChar(unsigned key, unsigned repeat, unsigned flags) override;

 private:
  // The order-entry page on screen takes a goods clicked in the quote list.
  void PutCodeOnOrderPage(const std::string& code);
  // The time-share of a daily bar's day, for the history window.
  void AskHistoryTimeShare(uint64_t barTime);

  CDuiHandlerMain& m_main;
};
