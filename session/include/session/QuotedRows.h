// The goods rows quoted since the window last looked: the copies the quote
// events brought, each goods once with its latest copy, in order of first
// arrival. One refresh task is queued at a time; a burst is shown by that one.
#pragma once

#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "session/CodeInfo.h"

class CQuotedRows {
 public:
  // Adds the rows; true when the caller is to queue the window's refresh task.
  bool Add(const std::vector<stuCodeInfo>& rows);
  // Takes the rows; rows added from then on queue the next task.
  std::vector<stuCodeInfo> Take();

 private:
  std::mutex m_mutex;
  std::vector<stuCodeInfo> m_rows;                   // under m_mutex
  std::unordered_map<std::string, size_t> m_index;   // code to its place in m_rows, under m_mutex
  bool m_bQueued = false;                            // under m_mutex
};
