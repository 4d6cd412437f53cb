/*
 * Turns a fund record into the texts, colours and alert figures of the funds panel, then writes
 * them to the dialog. ComputeFundsView does the arithmetic without touching a control, and
 * ShowFundsView applies its result and returns the figures for the alerts. Sums stay in hundredths
 * until they become text. The client's risk is computed here, whereas the other view takes rate
 * and status from the record.
 */
#include "shell/spot/FundsPanel.h"

#include <cstdio>

#include "dui/DlgBase.h"
#include "session/PriceFunctions.h"
#include "shell/spot/SpotTexts.h"

namespace {

std::string Fixed2(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}
std::string Percent(double v) { return Fixed2(v) + "%"; }

}  // namespace

ClientRiskState ClientRiskBand(double l, double c, double s, bool hasPositions, bool usedMargin) {
  // Without positions or without used margin nothing is at risk. The ratio is
  // judged as shown, at two decimals, so "100.00%" at a call level of 100 warns.
  l = Round2(l);
  if (!hasPositions || !usedMargin || l > c) return ClientRiskState::Normal;
  return l > s ? ClientRiskState::Warning : ClientRiskState::Frozen;
}

stuFundsView ComputeFundsView(const stuUserFund& fund, const stuFundsInputs& in) {
  stuFundsView v;
  // Hundredths throughout; the client's slot holds its own total in currency units.
  const double f = in.client ? fund.iFpl * 100.0 : fund.iFpl;
  // A client with a balance of 100000, 50000 used, nothing frozen and iFpl 20 gets f 2000 and n
  // 152000. That shows as 1520.00, with a ratio of 304.00%.
  const double n = in.client ? fund.iBalance + fund.iFreeze + fund.iUsed + f + 1e-8 : fund.iNetWorth;
  const bool used = fund.iUsed > 1e-8;
  // Without used margin the ratio gets a tiny stand-alone value, which avoids a division by zero;
  // the texts below then show 0.
  const double r = used ? n / fund.iUsed : 1e-8;
  const double prev = n - f;
  // The first argument is the name under which ShowFundsView looks up the control, so it has to
  // match the dialog's control names.
  auto add = [&v](const char* control, double hundredths, bool colored) {
    v.figures.push_back({control, Fixed2(hundredths * 0.01),
                         colored ? std::optional<Color>(ValueColor(hundredths)) : std::nullopt});
  };
  add("上日结存", in.fundDisplayMode != 0 ? prev : fund.iOpenBalance, false);
  double margin = 0;
  if (in.client) {
    add("浮动盈亏", f, true);
    add("closeprofit", fund.iPl, true);
    add("charge", fund.iCharge, true);
    add("freezebail", fund.iFreeze, false);
    margin = fund.iBalance + f;
  } else {
    margin = n - fund.iUsed;
  }
  add("净值", n, true);
  add("usedbail", fund.iUsed, false);
  add("balancebail", margin, true);
  if (!in.client) {
    const double opponent = fund.iOpponentFpl + fund.iOpponentPl;
    add("客户总盈亏", opponent, true);
    add("会员对冲盈亏", fund.iPl + f, true);
    add("会员净盈亏", fund.iPl + f - opponent, true);
  }

  const double l = r * 100.0;
  if (in.client) {
    static const char* const kWord[] = {"正常", "预警", "冻结"};
    static const char* const kColor[] = {"00FF00", "FFFF00", "FF0000"};
    // The band indexes both tables, so their entries have to follow the enum's order: normal,
    // warning, frozen.
    const auto band = static_cast<int>(ClientRiskBand(l, fund.dbCustomerBailCallLevel,
                                                      fund.dbCustomerStopOutLevel, in.openPositions > 0, used));
    v.riskText = Percent(used ? l : 0.0) + kWord[band];
    v.riskColor = kColor[band];
  } else {
    std::string number;
    // A rate of -1 means no figure, and the status word then stands alone. In mode 1 the
    // reciprocal is shown, so 0.5 gives 200.00%; a rate within 0.0001 of zero shows 100% instead
    // of being divided by.
    if (fund.dbRiskRate != -1) {
      if (in.calcRiskMode == 1)
        number = fund.dbRiskRate > -0.0001 && fund.dbRiskRate < 0.0001 ? "100%" : Percent(100.0 / fund.dbRiskRate);
      else
        number = Percent(fund.dbRiskRate);
    }
    switch (fund.eUserStatus) {
      case '1': v.riskText = number + "正常", v.riskColor = "00FF00"; break;
      case '2': v.riskText = number + "停用", v.riskColor = "FF0000"; break;
      case '3': v.riskText = number + "受限", v.riskColor = "FFFF00"; break;
      case '4': v.riskText = number + "冻结", v.riskColor = "FF0000"; break;
      default: v.riskText = number; break;
    }
  }
  // alertValues and alertControls run in parallel, index by index. The empty fourth name outside
  // the client view makes ShowFundsView report "0" for the floating profit.
  v.alertValues = {in.client ? Percent(used ? l : 0.0) : "0", Fixed2(n * 0.01), Fixed2(margin * 0.01),
                   Fixed2(f * 0.01)};
  v.alertControls = {"text_risk", "净值", "balancebail", in.client ? "浮动盈亏" : ""};
  return v;
}

std::array<std::string, 4> ShowFundsView(CDlgBase* dlg, const stuFundsView& view) {
  for (const stuFundsFigure& f : view.figures) {
    auto* c = dynamic_cast<CControlBaseFont*>(dlg->GetControl(f.control));
    // A figure without a font control of its name in the dialog is skipped.
    if (c == nullptr) continue;
    if (f.color) c->SetTextColor(*f.color);
    c->SetTitle(f.text);
  }
  if (CControlBase* progress = dlg->GetControl("风险率")) progress->SetAttribute("value", "100");
  if (auto* risk = dynamic_cast<CControlBaseFont*>(dlg->GetControl("text_risk"))) {
    if (view.riskColor) risk->SetAttribute("crtext", *view.riskColor);
    risk->SetTitle(view.riskText);
  }
  // An alert figure counts only if the dialog has its control; otherwise its value becomes "0".
  std::array<std::string, 4> values = view.alertValues;
  for (size_t i = 0; i < values.size(); ++i)
    if (view.alertControls[i].empty() || dlg->GetControl(view.alertControls[i]) == nullptr) values[i] = "0";
  return values;
}
