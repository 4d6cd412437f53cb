// The attached handlers and the calls in flight into each, so that removing
// a handler can wait for calls running on other threads.
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "dui/DuiHandler.h"

class CDuiObject;
class CDlgBase;

class CHandlerRegistry {
 public:
  ~CHandlerRegistry();
  void Add(CDuiObject* obj, CDuiHandler* h, const std::string& controlName, bool init);
  void Remove(CDuiHandler* h);
  // Deletes every handler; no call may be in flight (the threads are stopped).
  void Clear();

  // Calls fn on every handler in attachment order.
  void ForEach(const std::function<void(CDuiHandler*)>& fn);
  // Calls handlers attached to the objects of the chain, nearest first,
  // until one returns non-zero.
  bool CallChain(const std::vector<const CDuiObject*>& chain,
                 const std::function<LRESULT(CDuiHandler*)>& fn);
  // OnInit of handlers attached within the dialog that have not had it.
  void InitDialog(CDlgBase* dlg);

 private:
  struct Entry {
    CDuiObject* obj = nullptr;
    CDlgBase* dlg = nullptr;
    CDuiHandler* handler = nullptr;
    std::string controlName;
    bool inited = false;
    bool removing = false;
    bool deleteOnReturn = false;
    std::vector<std::thread::id> inflight;
  };
  // Runs fn on the entry's handler unless it is being removed.
  bool Call(const std::shared_ptr<Entry>& e, const std::function<void(CDuiHandler*)>& fn);
  std::vector<std::shared_ptr<Entry>> Snapshot();

  std::mutex m_mutex;
  std::condition_variable m_cv;
  std::vector<std::shared_ptr<Entry>> m_entries;
};
