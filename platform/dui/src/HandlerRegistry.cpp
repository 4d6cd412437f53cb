/*
 * Owns the attached handlers and runs calls into them without holding m_mutex, so a handler may
 * itself add or remove handlers. Call notes the calling thread in the entry's inflight list, and
 * Remove uses that list to decide when the handler can be deleted. Walks go over a snapshot whose
 * shared entries outlive their removal from m_entries; Call then refuses an entry that has been
 * removed.
 */
#include "HandlerRegistry.h"

#include <algorithm>

#include "dui/DlgBase.h"

CHandlerRegistry::~CHandlerRegistry() { Clear(); }

// Takes ownership of h. With init set, OnInit runs before Add returns; otherwise it waits for
// InitDialog.
void CHandlerRegistry::Add(CDuiObject* obj, CDuiHandler* h, const std::string& controlName, bool init) {
  if (!h) return;
  h->SetDuiObject(obj);
  auto e = std::make_shared<Entry>();
  e->obj = obj;
  e->dlg = obj ? obj->GetOwnerDialog() : nullptr;
  e->handler = h;
  e->controlName = controlName;
  e->inited = init;
  {
    std::lock_guard lk(m_mutex);
    m_entries.push_back(e);
  }
  // Must come after the lock is released, because Call locks m_mutex itself.
  if (init) Call(e, [](CDuiHandler* p) { p->OnInit(); });
}

// An unknown handler is ignored, so a second Remove does nothing.
void CHandlerRegistry::Remove(CDuiHandler* h) {
  std::shared_ptr<Entry> e;
  bool deleteNow = false;
  {
    std::unique_lock lk(m_mutex);
    auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const auto& x) { return x->handler == h; });
    if (it == m_entries.end()) return;
    e = *it;
    m_entries.erase(it);
    // Set before the wait, which releases the mutex: no thread outside the handler can enter it
    // from here on.
    e->removing = true;
    const auto self = std::this_thread::get_id();
    auto mine = [&] { return size_t(std::count(e->inflight.begin(), e->inflight.end(), self)); };
    // Calls on other threads finish first; a call on this thread (the
    // handler removing itself) is waited for by deleting on its return.
    m_cv.wait(lk, [&] { return e->inflight.size() == mine(); });
    if (mine() > 0)
      e->deleteOnReturn = true;
    else
      deleteNow = true;
  }
  // Deleted outside the lock, so the destructor runs without m_mutex held.
  if (deleteNow) delete h;
}

void CHandlerRegistry::Clear() {
  std::vector<std::shared_ptr<Entry>> entries;
  {
    std::lock_guard lk(m_mutex);
    entries.swap(m_entries);
  }
  for (auto& e : entries) delete e->handler;
}

bool CHandlerRegistry::Call(const std::shared_ptr<Entry>& e, const std::function<void(CDuiHandler*)>& fn) {
  const auto self = std::this_thread::get_id();
  {
    std::lock_guard lk(m_mutex);
    // A thread already inside the handler may still make nested calls into it while it is being
    // removed.
    if (e->removing && std::find(e->inflight.begin(), e->inflight.end(), self) == e->inflight.end()) return false;
    e->inflight.push_back(self);
  }
  fn(e->handler);
  bool del = false;
  {
    std::lock_guard lk(m_mutex);
    e->inflight.erase(std::find(e->inflight.begin(), e->inflight.end(), self));
    // With two nested calls on this thread, the inner return leaves one ID in the list; only the
    // outer return deletes.
    if (e->deleteOnReturn && std::find(e->inflight.begin(), e->inflight.end(), self) == e->inflight.end()) {
      e->deleteOnReturn = false;
      del = true;
    }
  }
  // Wakes a Remove that is waiting for this call to end.
  m_cv.notify_all();
  if (del) delete e->handler;
  return true;
}

std::vector<std::shared_ptr<CHandlerRegistry::Entry>> CHandlerRegistry::Snapshot() {
  std::lock_guard lk(m_mutex);
  return m_entries;
}

void CHandlerRegistry::ForEach(const std::function<void(CDuiHandler*)>& fn) {
  for (auto& e : Snapshot()) Call(e, fn);
}

bool CHandlerRegistry::CallChain(const std::vector<const CDuiObject*>& chain,
                                 const std::function<LRESULT(CDuiHandler*)>& fn) {
  auto entries = Snapshot();
  // The chain decides the order first; handlers on the same object run in the order they were
  // attached.
  for (const CDuiObject* obj : chain) {
    for (auto& e : entries) {
      if (e->obj != obj) continue;
      LRESULT r = 0;
      if (Call(e, [&](CDuiHandler* h) { r = fn(h); }) && r != 0) return true;
    }
  }
  return false;
}

void CHandlerRegistry::InitDialog(CDlgBase* dlg) {
  for (auto& e : Snapshot()) {
    {
      std::lock_guard lk(m_mutex);
      if (e->dlg != dlg || e->inited || e->removing) continue;
      // Marked under the lock before the call, so two InitDialog calls cannot both run OnInit.
      e->inited = true;
    }
    Call(e, [](CDuiHandler* h) { h->OnInit(); });
  }
}
