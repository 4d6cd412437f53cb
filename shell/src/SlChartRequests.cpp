/*
 * Switches the chart to a goods and sends the requests for the data to draw. AskSlChart settles
 * the code, finds the goods in the store, converts it with Header, selects it on the chart and
 * then sends the request, whose type letter it returns; 0 means nothing was sent. AskAdjacentGoods
 * takes the same path for a neighbour in the quote list, while SelectSlGoods switches the chart
 * without sending anything.
 */
#include "shell/SlChartRequests.h"

#include <algorithm>
#include <cmath>

#include "SlChartBridge.h"
#include "base/Gbk.h"
#include "charts/ChartRequests.h"
#include "session/SlDataStore.h"

namespace bridge = sl_chart_bridge;

namespace {

bridge::Goods Header(const stuSlGoods& g) {
  bridge::Goods out;
  out.code = g.ssGoodsCode;
  out.name = g.ssGoodsName;
  // Clamped before narrowing, as 300 would otherwise wrap to 44 in a byte instead of becoming 8.
  out.decimals = static_cast<uint8_t>(std::clamp(g.iMinDecimal, 0, 8));
  out.stock = static_cast<double>(g.iBalanceAmount);
  out.agreeUnit = g.dbAgreeUnit;
  out.status = g.chGoodType;
  out.prevClose = g.iClosePrice;
  out.hours.count = std::clamp<int>(g.tradeHours.cCount, 0, 10);
  for (int i = 0; i < 10; ++i) {
    out.hours.pairs[i][0] = g.tradeHours.pairs[i][0];
    out.hours.pairs[i][1] = g.tradeHours.pairs[i][1];
  }
  return out;
}

void Send(CSlDataStore& store, char type, const std::vector<uint8_t>& payload) {
  store.SendQuoteRequest(static_cast<int>(payload.size()), type, payload.data());
}

}  // namespace

char AskSlChart(CSlDataStore& store, CControlBase* chart, const stuSlChartAsk& ask) {
  if (ask.count == 0 || !bridge::IsChart(chart)) return 0;
  std::string code = ask.code;
  // The code in the request wins, then the chart's current goods, then its selected one.
  if (code.empty()) code = bridge::GetCurrentCode(chart);
  if (code.empty()) code = bridge::GetSelectedCode(chart);
  if (code.empty()) return 0;
  const auto goods = store.FindGoods(code, 0);
  if (!goods) return 0;
  const bridge::Goods header = Header(*goods);
  // Requests carry the goods code in GBK, while the store and the chart are given the UTF-8 form.
  const std::string wire = base::Utf8ToGbk(goods->ssGoodsCode);
  char asked;
  int changed;
  // Multi-day is tested first, so it wins when both flags are set.
  if (ask.multiDay != 0) {
    changed = bridge::SelectGoods(chart, header, kSlTimeSharePeriod);
    Send(store, asked = 'v', ChartRequest::MultiDay(wire, ask.count));
  } else if (ask.timeShare != 0) {
    changed = bridge::SelectGoods(chart, header, kSlTimeSharePeriod);
    Send(store, asked = 't', ChartRequest::TimeShare(wire));
  } else {
    // 999 stands for the chart's last period, and the real period has to be known before both the
    // selection and the request.
    const int period = ask.period == 999 ? bridge::GetLastPeriod(chart) : ask.period;
    changed = bridge::SelectGoods(chart, header, period);
    Send(store, asked = 'l', ChartRequest::KLines(wire, period, ask.extra, ask.count));
  }
  // Day ticks are asked for only when the selection reported a change, so repeating a request for
  // the same goods sends one message, not two.
  if (changed != 0) Send(store, 'h', ChartRequest::DayTicks(wire));
  return asked;
}

char AskAdjacentGoods(CSlDataStore& store, CControlBase* chart, const std::string& code, int direction, int timeShare) {
  const std::string goods = bridge::AdjacentCode(chart, code, direction);
  if (goods.empty()) return 0;
  return AskSlChart(store, chart, {999, timeShare, goods, 200, 0, 0});
}

int SelectSlGoods(CControlBase* chart, const stuSlGoods& goods, int period) {
  return bridge::SelectGoods(chart, Header(goods), period);
}
