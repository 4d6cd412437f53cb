// What the spot-market order dialogs share: following the goods' prices and
// waiting for the answer to the dialog's own request without polling (the
// session posts both to the dialog's thread), the one-shot time-out, the
// result view, the return to the form after an input error, the closing, and
// the sending of a request with the dialog's client order serial.
//
// Locks: m_csView guards the handler's own state (goods copy, price texts,
// result text) and is taken before the session's data lock, never after it.
// The session's data lock is held only to copy from the session or record in
// it, never while a box is shown or a request is sent.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "base/CriticalSection.h"
#include "dui/DuiHandler.h"
#include "session/CodeInfo.h"
#include "session/DataProcess.h"
#include "session/OrderAnswers.h"
#include "session/WindowPost.h"
#include "session/commands/SpotTickets.h"
#include "toolkit/DuiSessionShell.h"
#include "toolkit/DuiWindowPost.h"

class CDlgBase;
class CControlBase;

// The text the user sees when no answer came within the time-out.
inline constexpr const char* kOrderTimeoutText = "超时,重登录确定订单是否成功!";
inline constexpr uint32_t kOrderTimeoutMs = 10000;
inline constexpr unsigned kEndDialog = 1029;
// The range texts of an order: take-profit, stop-loss, order price.
enum { kTpRange = 1, kSlRange = 2, kPriceRange = 3 };

// The result text as a dialog shows it: cut before its last ASCII colon (the
// error code) unless that colon is absent or first, with every "提示:" removed.
std::string CleanResultText(const std::string& text);
// The text without its last n characters (UTF-8), and those n characters.
std::pair<std::string, std::string> SplitLastChars(const std::string& text, size_t n);
// The price of a seed or range text: the text without "<=" and ">=", as a number.
double RangeNumber(const std::string& text);

class COrderDlgBase : public CDuiHandler {
 public:
  explicit COrderDlgBase(CDataProcess* session);
  ~COrderDlgBase() override;

  void SetDialog(CDlgBase* dlg);
  CTaskReceiver* Receiver() { return &m_receiver; }
  // Stops following the goods and waiting for an answer; called once the
  // dialog's run has ended, before the handler is freed.
  void StopFollowing();
  // The serial the next (or outstanding) request carries.
  int32_t Serial() const { return m_iSerial; }
  bool IsSending() const { return m_dwSendTick != 0; }

  LRESULT OnDuiMessage(UINT uID, const std::string& strName, UINT uMsg, WPARAM wParam, LPARAM lParam) override;

 protected:
  // --- Controls (each call skips a control the layout lacks) ---
  CControlBase* Control(const std::string& name) const;
  std::string Text(const std::string& name) const;
  void SetText(const std::string& name, const std::string& text) const;
  void SetTextColor(const std::string& name, uint32_t argb) const;
  void Show(const std::string& name, bool visible) const;
  void Enable(const std::string& name, bool enabled) const;
  bool Checked(const std::string& name) const;
  void SetChecked(const std::string& name, bool checked) const;
  std::string Skin(const std::string& key) const;

  // --- What each dialog adds ---
  // The session's receiver slot of this dialog (the session sets and clears it).
  virtual CDataProcess::ReceiverSlot Slot() const = 0;
  // Shows the answer (back false) or returns to the form (back true).
  virtual void ShowResultView(bool back, const std::string& text) = 0;
  // The prices changed: redraw them (m_csView held).
  virtual void ShowPrices() {}
  // The margin reference, after the goods or a typed figure changed; m_csView held.
  virtual void ShowMargin() {}
  // The click names this dialog handles; 1 when handled.
  virtual LRESULT OnClick(const std::string& name) = 0;
  virtual LRESULT OnOtherMessage(const std::string& name, UINT uMsg) { return (void)name, (void)uMsg, 0; }

  // --- The shared mechanics ---
  // Takes a fresh client order serial for this dialog's requests.
  void TakeSerial();
  // Registers the dialog in its slot, resets the session's result and starts
  // following the goods' prices.
  void StartFollowing();
  // The request goes out with this dialog's serial: the answer is awaited
  // (posted here when it comes, the time-out armed), the session's result is
  // "sent". Sent at once and true when it went out; otherwise nothing is
  // awaited, the form is back and the person is told why.
  enum class E_OrderSend { Place, PlaceForClient, Change };
  bool SendTicket(E_OrderSend kind, const stuOrderTicket& ticket);
  // The deviation choice ("checkbutton", points in "偏离") into the ticket,
  // and kept as the session's setting; nothing when the form has no such box.
  void TakeDeviation(stuOrderTicket& ticket) const;
  // With "checkbutton1" ticked, asks the user with the text (built only then);
  // false when they decline. The choice is kept as the session's setting.
  bool ConfirmSend(const std::function<std::string()>& text) const;
  // "btn.ok": back to the form after an input error, else the dialog ends.
  void OnOk();
  // "btn.close": the dialog ends within one poll pass; no answer is awaited.
  void OnClose();
  // Copies the goods' live prices into the handler (m_csView held).
  void TakePrices(const stuCodeInfo& goods);
  // The session's user id text as a number; the member id for members where asked.
  int64_t UserId() const;
  // Fills "symbol" with the session's goods in ascending show order; the name of m_strCode.
  std::string FillGoodsList();
  // Makes the goods the dialog's own and the session's current order goods,
  // and follows its prices; false when the session has no such goods. m_csView held.
  bool SelectGoods(const std::string& code, double& funds, std::string& type);
  // Follows the prices of the goods from now on (once following has started).
  void FollowGoods(const std::string& code);
  // The maximum-quantity hint for both directions, without minus signs.
  std::string BothMaxHint(double buy, double sell) const;
  // Refills "comboboxnum" up to upper, as far as funds and maxQuantity allow,
  // and sets its default quantity. m_csView held.
  void FillQuantityBox(float maxQuantity, double funds, double upper);
  // The price texts in the trend's colour (trendColors: white when unchanged).
  void ShowPriceTexts(bool trendColors) const;
  // Has the session compute the range texts of the dialog's goods and keeps
  // this dialog's own copy, taken under the same lock hold so that another
  // dialog's texts never slip in between. m_csView held.
  void FormatRanges(const std::string& kind, const std::string& operation, int mode, const std::string& direction,
                    double price);
  // The dialog's copy of a range text (kTpRange, kSlRange, kPriceRange).
  std::string Range(int which) const;
  // An edit stepped by one tick, or seeded with seed (without its operator) when it holds no positive number.
  void StepEdit(const std::string& name, const std::string& seed, int direction, int decimals) const;

  CDlgBase* m_pDlg = nullptr;
  CDataProcess* m_pSession;
  std::string m_strCode;
  mutable base::CriticalSection m_csView;
  stuCodeInfo m_goods;
  bool m_bHaveGoods = false;
  std::string m_strSellPrice;
  std::string m_strBuyPrice;
  int m_nPriceTrend = 1;
  double m_dSellPrice = 0;
  double m_dBuyPrice = 0;
  std::atomic<bool> m_bStop{false};
  std::atomic<uint32_t> m_dwSendTick{0};
  std::atomic<int32_t> m_iSerial{0};
  std::string m_strResult;  // the answer shown last (m_csView)
  std::string m_strRanges[4];  // by kTpRange, kSlRange, kPriceRange (m_csView)

 private:
  // The posted tasks, on the dialog's thread.
  void RefreshGoods();
  void OnAnswer(int32_t serial, const stuOrderAnswer& answer);
  void OnTimeout(uint32_t wait);
  void AwaitAnswer();
  void ShowAnswer(const std::string& text);
  void EndDialog();

  CDuiTaskReceiver m_receiver{this};
  CDuiWindowPost m_post;
  CPostedSignal m_priceSignal;
  std::atomic<bool> m_bFollowing{false};
  std::string m_strFollowed;  // the goods whose prices are followed (dialog thread)
  uint32_t m_uWait =
      0;  // counts the requests awaited, so a stale time-out is ignored (dialog thread)
};
