// A toolkit window's modal loop as the session's way to its thread: what the
// session posts runs there in turn with the window's events, and is dropped
// once the window's run has ended.
#pragma once

#include <memory>

#include "session/WindowPost.h"

class CDlgBase;

class CDuiWindowPost : public CWindowPost {
 public:
  // The window may be set later (before anything is posted) or be null.
  explicit CDuiWindowPost(CDlgBase* dlg = nullptr) { SetDialog(dlg); }
  void SetDialog(CDlgBase* dlg);
  bool Post(std::function<void()> task) override;

 private:
  std::weak_ptr<CDlgBase> m_dlg;
};
