/*
 * Lists notices in a grid and, on a click, turns the number in the row's first column back into an
 * id to request that notice's text.
 */
#include "pages/JyNode10.h"

#include <cstdlib>

#include "dui/DuiGridCtrl.h"
#include "session/SlDataStore.h"
#include "session/commands/SlRequests.h"
#include "session/sl/SlCodeTexts.h"

CJyNode10* CJyNode10::GetInstance() {
  static CJyNode10* instance = new CJyNode10();
  return instance;
}

void CJyNode10::FillList(int row, const stuNoticeTitle& notice) {
  auto* grid = Ctrl<CDuiGridCtrl>(kGrid);
  if (grid == nullptr) return;
  // The id has to stay in column 0, because OnListClick reads it from there.
  const std::string cells[] = {std::to_string(notice.iNoticeId),       notice.ssCda,      notice.ssTitle,
                               GetNoticeKindText(notice.eNoticetype),  notice.ssPublisher,
                               notice.eNoticeStatus == '0' ? "未读" : "已读"};
  InsertGridRow(*grid, row, cells);
}

void CJyNode10::FillNotices(const std::vector<stuNoticeTitle>& notices) {
  RefillGrid(kGrid, [&] {
    for (size_t i = 0; i < notices.size(); ++i) FillList(static_cast<int>(i), notices[i]);
  });
}

int CJyNode10::OnListClick(int row) {
  auto* grid = Ctrl<CDuiGridCtrl>(kGrid);
  if (grid == nullptr || m_pStore == nullptr) return 0;
  GridItemInfo cell;
  if (!grid->GetCellInfo(row, 0, cell)) return 0;
  char* end = nullptr;
  // The end pointer shows whether the whole text was a number: "12" passes, while "12a" stops at
  // the letter and is refused.
  const long long id = std::strtoll(cell.title.c_str(), &end, 10);
  if (cell.title.empty() || *end != '\0') return 0;  // the totals or an empty cell names no notice
  Sent(CSlRequests(*m_pStore).RequestNoticeText(id));
  return 0;
}
