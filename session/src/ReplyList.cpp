// The reply list: what the main window's "trademsg" refresh consumes. It is
// bounded whether or not a window drains it: past the bound the entries fold
// into one refill entry and the known answer ids among them, each once, so a
// window that comes back still refills everything and still sees every kind
// of answer (a data-reload push among them); the fold is traced.
#include <set>

#include "TradeMsgId.h"
#include "base/Trace.h"
#include "session/DataProcess.h"

namespace {

bool IsKnownAnswer(int id) {
  if (FindTradeAnswer(id) != nullptr) return true;
  for (const stuTradePush& push : TradePushes())
    if (push.eId == id) return true;
  return false;
}

}  // namespace

bool CDataProcess::AppendReply(stuReply reply) {
  if (m_lstReply.size() >= m_nReplyBound) {
    std::set<int> kinds;
    for (const stuReply& kept : m_lstReply)
      if (kept.iMsgId != kReplyRefill && IsKnownAnswer(kept.iMsgId)) kinds.insert(kept.iMsgId);
    const std::size_t folded = m_lstReply.size();
    m_lstReply.clear();
    m_lstReply.push_back(stuReply{kReplyRefill, {}});
    for (int kind : kinds) m_lstReply.push_back(stuReply{kind, {}});
    base::OutputDebugString("CDataProcess: reply list full, " + std::to_string(folded) +
                            " answers folded into " + std::to_string(m_lstReply.size()) +
                            " (a full refill)\r\n");
  }
  m_lstReply.push_back(std::move(reply));
  if (m_pMainRecv == nullptr || m_bReplyTaskQueued) return false;
  m_bReplyTaskQueued = true;
  return true;
}

std::list<stuReply> CDataProcess::TakeReplies() {
  std::list<stuReply> replies;
  std::lock_guard<CriticalSection> lock(m_csData);
  replies.swap(m_lstReply);
  m_bReplyTaskQueued = false;
  return replies;
}

stuTradeRefresh CDataProcess::TakeTradeRefresh(bool clientAccount) {
  std::lock_guard<CriticalSection> lock(m_csData);
  stuTradeRefresh refresh;
  refresh.replies = TakeReplies();
  // Without answers the window has nothing to show from the book.
  if (!refresh.replies.empty()) refresh.book = SpotBookCopy(clientAccount);
  return refresh;
}
