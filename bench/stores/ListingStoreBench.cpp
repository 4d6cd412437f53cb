// The listing store's answers of 1000 rows into the toolkit's grid of a
// headless dialog: the market's listings (100034), the goods quotes (100036),
// and the refill of the listing grid from the store when the view changes.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "RequiredFields.h"
#include "TradeFrame.h"
#include "TradeMsgId.h"
#include "dui/DlgBase.h"
#include "dui/DuiSystem.h"
#include "qx_tradeserver_out_struct_lt.pb.h"
#include "session/DataProcess.h"
#include "session/LtDataStore.h"
#include "storeviews/DuiLtViews.h"

namespace lt = QX::TRADE::OUTSTRUCT_PROTO;

namespace {
// Also the multiplier of SetItemsProcessed below, so the reported item rate is rows per second,
// not answers per second.
constexpr int kRows = 1000;

// Codes repeat every 50: 0 and 50 both give G1000, 49 gives G1049. This keeps listings and quotes
// on goods Bench has loaded, 20 rows of each answer to a code.
std::string Code(int i) { return "G" + std::to_string(1000 + i % 50); }

// Completes the body in place before it is serialised, so callers set just the fields that matter
// to them.
std::vector<uint8_t> Frame(int32_t id, google::protobuf::Message& body) {
  FillRequired(body);
  return BuildTradeFrame(id, 0, &body);
}

// A store over a private session whose listing grid is the toolkit's, with
// 50 goods in 5 groups.
struct Bench {
  // The order matters: toolkit, dialog, grid registration, then groups and goods, so the store has
  // its grid and goods before a benchmark sends rows.
  Bench() {
    new DuiSystem(nullptr, 0, KORVANE_VIEWS_SKIN, 1115, 102, "");
    dialog = DuiSystem::CreateDialogByName("dlg_listing");
    RegisterLtControl(store, *dialog, "GP_QuoteL");
    // Puts the same grid under a second name, so both names lead to one control.
    LtGridFillersOf(store).RegisterControl("GP_QuoteS", LtGridFillersOf(store).FindControl("GP_QuoteL"));
    lt::LTOutGoodGroupRes groups;
    for (int g = 1; g <= 5; ++g) {
      auto* group = groups.add_ltoutgoodgroups();
      group->set_igroupid(g);
      group->set_szgroupname("group" + std::to_string(g));
    }
    Dispatch(Frame(E_Msg_Lt_GoodsGroup_Res, groups));
    lt::LTOutGetGoodsRes goods;
    for (int i = 0; i < 50; ++i) {
      auto* g = goods.add_outgoods();
      g->set_ssgoodscode(Code(i));
      g->set_ssgoodsname("goods" + std::to_string(i));
      // Spreads the goods over the group ids sent above: 0 gives 1, 4 gives 5, 5 gives 1 again,
      // ten goods to a group.
      g->set_igroupid(1 + i % 5);
      g->set_imindecimal(2);
    }
    Dispatch(Frame(E_Msg_Lt_Goods_Res, goods));
  }
  // Runs before the members are destroyed, so the toolkit is released while the store and session
  // still exist.
  ~Bench() { DuiSystem::Release(); }
  void Dispatch(const std::vector<uint8_t>& frame) { store.OnTradeMessage(frame.data(), frame.size()); }

  // Must stay declared before the store, which is constructed from it and destroyed before it.
  CDataProcess session;
  CLtDataStore store{session};
  CDlgBase* dialog = nullptr;
};

std::vector<uint8_t> ListingAnswer() {
  lt::LTOutGetAlListingOrderRes answer;
  answer.set_eorderdirection(lt::E_Order_Buy);
  for (int i = 0; i < kRows; ++i) {
    auto* l = answer.add_ltoutlistorders();
    // Serials run from 100000 to 100999, distinct within the answer; dispatching the frame again
    // repeats them.
    l->set_iordersn(100000 + i);
    l->set_szgoodscode(Code(i));
    l->set_imindecimal(2);
    l->set_iorderprice(500000 + i);
    l->set_dborderamount(1000);
    l->set_dbremainamount(800);
    l->set_dbmintradeamount(100);
    l->set_eorderstatus(lt::E_OrderStatus_Un_Deal);
    l->set_szordertime("2026-12-17 09:30:00");
  }
  return Frame(E_Msg_Lt_AllListing_Res, answer);
}

// The frame is built once outside the timed loop. After the first pass the store has already
// received the same 1000 serials.
void BM_ListingAnswer1000(benchmark::State& state) {
  Bench bench;
  const auto frame = ListingAnswer();
  for (auto _ : state) bench.Dispatch(frame);
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ListingAnswer1000)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

// One answer is dispatched before timing starts, so the loop measures the refill without any frame
// parsing.
void BM_RefillListingGrid1000(benchmark::State& state) {
  Bench bench;
  bench.Dispatch(ListingAnswer());
  for (auto _ : state) bench.store.FillListingQuotes(0);
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_RefillListingGrid1000)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

void BM_GoodsQuoteAnswer1000(benchmark::State& state) {
  Bench bench;
  lt::LTOutGetGoodsQuoteRes answer;
  for (int i = 0; i < kRows; ++i) {
    auto* q = answer.add_outgoodsquote();
    // Ids are distinct over the 1000 rows while the codes repeat, so 20 ids share each code.
    q->set_igoodsid(i);
    q->set_ssgoodscode(Code(i));
    q->set_igroupid(1 + i % 5);
    q->set_imindecimal(2);
    q->set_inew(500000 + i);
    q->set_ihigh(510000);
    q->set_ilow(490000);
    q->set_dbamount(1200);
    q->set_ifunds(61440000);
  }
  const auto frame = Frame(E_Msg_Lt_GoodsQuote_Res, answer);
  for (auto _ : state) bench.Dispatch(frame);
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_GoodsQuoteAnswer1000)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
}  // namespace
