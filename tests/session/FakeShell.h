// A shell that answers skin texts from a table and records queued tasks.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "session/ShellServices.h"

// The mutex covers tasks alone. Tests fill strings before the session uses the shell, since
// lookups read it without a lock.
class FakeShell : public CSessionShell {
 public:
  std::map<std::string, std::string> strings{
      {"Limit_Buy", "限价买入"}, {"Stop_Buy", "止损买入"}, {"Stop_Sell", "止损卖出"}, {"BUY", "买"}, {"SELL", "卖"}};
  std::mutex mutex;
  std::vector<std::string> tasks;

  // Keeps just the action and message number, as in "msgboxmsg:57"; the other arguments are
  // dropped.
  void AddMessageBoxTask(unsigned int, int message, int, int, const std::string& action, const std::string&,
                         CTaskReceiver*) override {
    std::lock_guard<std::mutex> lock(mutex);
    tasks.push_back(action + ":" + std::to_string(message));
  }
  void AddHistoryTask(unsigned int, int message, int, int, const std::string& action, const std::string&,
                      CTaskReceiver*) override {
    std::lock_guard<std::mutex> lock(mutex);
    tasks.push_back(action + ":" + std::to_string(message));
  }
  std::string GetString(const std::string& key) override {
    // Uses find because operator[] would insert an empty entry for each unknown key.
    auto it = strings.find(key);
    return it == strings.end() ? std::string() : it->second;
  }
  // Replaces each [key] by its text, so "a[BUY]b" becomes "a买b" and an unknown key vanishes.
  std::string ExpandSkinText(const std::string& text) override {
    std::string out;
    size_t pos = 0;
    while (pos < text.size()) {
      size_t open = text.find('[', pos);
      // A missing opening bracket is passed on as npos, so one test ends the loop for either
      // bracket; the rest is then appended unchanged.
      size_t close = open == std::string::npos ? open : text.find(']', open);
      if (close == std::string::npos) break;
      out += text.substr(pos, open - pos) + GetString(text.substr(open + 1, close - open - 1));
      pos = close + 1;
    }
    return out + text.substr(pos < text.size() ? pos : text.size());
  }
};
