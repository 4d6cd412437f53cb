// The listing store's answers reach a listing dialog on the dialog's own
// thread, not on the thread that decoded them.
#include <atomic>
#include <thread>

#include "LtDialogFixture.h"
#include "RequiredFields.h"
#include "TradeFrame.h"
#include "TradeMsgId.h"
#include "dialogs/LtDialogHandler.h"
#include "dialogs/OrderGpDlg.h"
#include "qx_tradeserver_out_struct_lt.pb.h"
#include "session/LtDataStore.h"

namespace {
// The listing request dialog, noting the thread its answer arrives on and
// what the answer's run found on screen.
struct ProbeListingDlg : CDuiOrderGpDlg {
  static inline std::atomic<int> answers{0};
  static inline std::thread::id answeredOn;
  void ShowRequestDone() override {
    answeredOn = std::this_thread::get_id();
    CDuiOrderGpDlg::ShowRequestDone();
    ++answers;
  }
};

void DispatchNewOrderAnswer(CLtDataStore& store) {
  QX::TRADE::OUTSTRUCT_PROTO::LTOutNewOrderRes answer;
  FillRequired(answer);
  answer.mutable_outuserfund()->set_iuid(1201);
  const auto frame = BuildTradeFrame(E_Msg_Lt_NewOrder_Res, 0, &answer);
  store.OnTradeMessage(frame.data(), frame.size());
}
}  // namespace

TEST_F(LtDialogTest, AListingAnswerRunsOnTheDialogsOwnThread) {
  std::thread::id dialogThread;
  CDlgBase* dlg = Open("dlg_OrderGpReq", [&] {
    dialogThread = std::this_thread::get_id();
    RunLtDialog("dlg_OrderGpReq", new ProbeListingDlg(), true);
  });
  ASSERT_NE(dlg, nullptr);
  ProbeListingDlg::answers = 0;
  DispatchNewOrderAnswer(*store);  // decoded here, on the test's thread
  ASSERT_TRUE(driver.WaitFor([] { return ProbeListingDlg::answers.load() == 1; }));
  EXPECT_EQ(ProbeListingDlg::answeredOn, dialogThread);
  EXPECT_NE(ProbeListingDlg::answeredOn, std::this_thread::get_id());
  EXPECT_TRUE(driver.WaitFor([&] { return driver.FindControl(dlg, "divOK")->GetVisible(); }));

  // Closed, the dialog gets nothing: the next answer goes nowhere, and the one
  // after it reaches a dialog opened since, which is the only call made.
  dlg->PostMessage(WM_DUI_ENDDIALOG, IDCANCEL);
  ASSERT_TRUE(WaitClosed());
  EXPECT_FALSE(store->PostToDialog("dlg_OrderGpReq", [](CLtDialog&) {}));
  DispatchNewOrderAnswer(*store);
  ASSERT_NE(Open("dlg_OrderGpReq", [] { RunLtDialog("dlg_OrderGpReq", new ProbeListingDlg(), true); }), nullptr);
  DispatchNewOrderAnswer(*store);
  ASSERT_TRUE(driver.WaitFor([] { return ProbeListingDlg::answers.load() == 2; }));
  EXPECT_EQ(ProbeListingDlg::answers.load(), 2);
}
