// The funds bar of the spot market: balance, floating profit, net worth,
// margins and the risk ratio with its state word, computed from the
// session's copy of the account; and the four figures the alerts watch.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "dui/ControlBase.h"
#include "session/FundRecords.h"

class CDlgBase;

struct stuFundsFigure {
  std::string control;
  std::string text;
  std::optional<Color> color;  // none: the control keeps its own
};

struct stuFundsView {
  std::vector<stuFundsFigure> figures;
  std::string riskText;                 // "text_risk"
  std::optional<std::string> riskColor; // its "crtext", "RRGGBB"
  // Alert values by kind 1 risk ratio, 2 net worth, 3 margin, 4 floating profit.
  std::array<std::string, 4> alertValues;
  // The control each alert value was read from (a value without it is "0").
  std::array<std::string, 4> alertControls;
};

struct stuFundsInputs {
  bool client = true;
  size_t openPositions = 0;
  int fundDisplayMode = 0;  // "FundDisplayMode"
  int calcRiskMode = 0;     // "CalcRiskMode"
};

// The client's risk state at ratio L (percent) between the margin-call
// level C and the stop-out level S: a ratio exactly at C warns.
enum class ClientRiskState { Normal, Warning, Frozen };
ClientRiskState ClientRiskBand(double ratioPercent, double callLevel, double stopOutLevel, bool hasPositions,
                               bool usedMargin);

stuFundsView ComputeFundsView(const stuUserFund& fund, const stuFundsInputs& in);

// Writes the view into the window's controls (missing ones are skipped) and
// returns the alert values, "0" for a figure the window does not show.
std::array<std::string, 4> ShowFundsView(CDlgBase* dlg, const stuFundsView& view);
