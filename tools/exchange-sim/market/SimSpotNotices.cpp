/*
 * Reads notices from a text's lines and serves them to clients. Request 80025 lists them without
 * their content; 80027 returns one with its content and marks it read, so a later list shows the
 * new status. Both handlers share one copy of the notices behind a mutex, which lives as long as
 * either handler does.
 */
#include "exchange_sim/SimSpotNotices.h"

#include <charconv>
#include <memory>
#include <mutex>
#include <sstream>

#include "base/Gbk.h"
#include "exchange_sim/AnswerBody.h"
#include "exchange_sim/ExchangeSim.h"
#include "exchange_sim/SimPackets.h"
#include "exchange_sim/SimText.h"
#include "qx_tradeserver_out_struct.pb.h"

namespace exsim {
namespace proto = QX::TRADE::OUTSTRUCT_PROTO;
namespace {

void FillNotice(proto::OutUserNotice& out, const SpotNotice& notice, bool withPage) {
  out.set_inoticeid(notice.id);
  out.set_sscda("2026-12-17 08:30:00");
  out.set_enoticetype(notice.mustRead ? proto::E_Noticetype_Reading : proto::E_Noticetype_Ordinary);
  out.set_sstitle(base::Utf8ToGbk(notice.title));
  out.set_sspublisher(base::Utf8ToGbk("交易所"));
  out.set_enoticestatus(notice.read ? proto::E_NoticeStatus_Read : proto::E_NoticeStatus_NoRead);
  // The content goes out in the bytes it was parsed with, whereas title and publisher are
  // converted to GBK.
  if (withPage) out.set_sscontent(notice.content);
}

}  // namespace

// Takes the id from the key and the rest from the value: "notice.7" with "0 1 Title|Text" is an
// unread notice 7 that must be read. The list is added to only after the last check, so a refused
// line leaves it unchanged.
bool ParseNoticeLine(std::vector<SpotNotice>& notices, const std::string& key, const std::string& value) {
  if (key.rfind("notice.", 0) != 0) return false;
  SpotNotice notice;
  const std::string id = key.substr(7);
  auto [end, ec] = std::from_chars(id.data(), id.data() + id.size(), notice.id);
  // The end test refuses trailing characters such as "7x"; an empty id already fails in
  // from_chars.
  if (ec != std::errc() || end != id.data() + id.size()) return false;
  std::istringstream in(value);
  int read = -1, kind = 0;
  if (!(in >> read >> kind) || (read != 0 && read != 1) || (kind != 1 && kind != 2)) return false;
  std::string rest;
  std::getline(in, rest);
  const std::size_t bar = rest.find('|');
  // Without a bar the count is npos, so the whole rest becomes the title. Only the first bar
  // divides; later ones stay in the content.
  notice.title = TrimText(std::string_view(rest).substr(0, bar));
  if (bar != std::string::npos) notice.content = TrimText(std::string_view(rest).substr(bar + 1));
  notice.read = read == 1;
  notice.mustRead = kind == 1;
  if (notice.title.empty()) return false;
  notices.push_back(notice);
  return true;
}

void InstallNoticeHandlers(ExchangeSim& sim, const std::vector<SpotNotice>& notices) {
  struct Book {
    std::mutex mutex;
    std::vector<SpotNotice> notices;
  };
  auto book = std::make_shared<Book>();
  // The handlers work on this copy, so marking a notice read does not alter the caller's list.
  book->notices = notices;
  sim.SetTradeHandler(80025, [book](const TradeFrame& r) -> std::vector<std::string> {
    proto::OutGetUserNoticeTitleRes answer;
    answer.set_iuid(r.userId);
    std::lock_guard<std::mutex> lock(book->mutex);
    for (const SpotNotice& n : book->notices) FillNotice(*answer.add_outusernotices(), n, false);
    return {MakeTradeFrame(80026, r.userId, 0, AnswerBody(answer))};
  });
  sim.SetTradeHandler(80027, [book](const TradeFrame& r) -> std::vector<std::string> {
    proto::OutGetUserNoticeReq request;
    // A request that does not parse, or names no notice held, is refused.
    if (!request.ParsePartialFromString(r.body)) return {MakeTradeFrame(80028, r.userId, -3000, {})};
    std::lock_guard<std::mutex> lock(book->mutex);
    // Walks by reference so that the read mark stays in the shared list. If an id occurs twice,
    // the first one answers.
    for (SpotNotice& n : book->notices)
      if (n.id == request.inoticeid()) {
        // Marked before the fill, so this very answer already reports the notice as read.
        n.read = true;
        proto::OutUserNotice answer;
        FillNotice(answer, n, true);
        return {MakeTradeFrame(80028, r.userId, 0, AnswerBody(answer))};
      }
    return {MakeTradeFrame(80028, r.userId, -3000, {})};
  });
}

}  // namespace exsim
