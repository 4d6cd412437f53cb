// A shell that also records the dispatcher's boxes, refresh tasks, passing
// notices and web dialogs.
#pragma once

#include <fstream>
#include <iterator>

#include "FakeShell.h"

// The mutex and the task list come from FakeShell. Each method takes that non-recursive mutex, so
// a test must not hold it when calling Count.
class RecordingShell : public FakeShell {
 public:
  std::vector<std::string> boxes;
  std::vector<std::string> notifies;
  std::vector<std::pair<std::string, std::string>> webPages;  // address, title
  std::vector<std::string> webContents;                      // the page read while the dialog ran

  void AddActionTask(unsigned int, int message, int, int, const std::string& action, const std::string&,
                     CTaskReceiver*) override {
    std::lock_guard<std::mutex> lock(mutex);
    // Tasks are stored as "action:message", the form Count expects.
    tasks.push_back(action + ":" + std::to_string(message));
  }
  int MessageBox(const std::string& text, const std::string&, unsigned int, int, int) override {
    std::lock_guard<std::mutex> lock(mutex);
    boxes.push_back(text);
    // Answers at once, so code that waits for a user's choice carries on.
    return 1;
  }
  void AddNotifyMsgTask(const std::string& text, unsigned int, const std::string&, int, int, int) override {
    std::lock_guard<std::mutex> lock(mutex);
    notifies.push_back(text);
  }
  void ShowWebDialog(const std::string& address, const std::string& title) override {
    std::string content;
    // The prefix is seven characters long, and the rest is the path. Other addresses and
    // unreadable files record an empty string, which keeps webContents in step with webPages.
    // Reading finishes before the mutex is taken.
    if (address.rfind("file://", 0) == 0) {
      std::ifstream in(address.substr(7), std::ios::binary);
      content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::lock_guard<std::mutex> lock(mutex);
    webPages.emplace_back(address, title);
    webContents.push_back(content);
  }

  size_t Count(const std::string& task) {
    std::lock_guard<std::mutex> lock(mutex);
    size_t n = 0;
    // Only an exact match of the whole text counts.
    for (const auto& t : tasks) n += t == task;
    return n;
  }
};
