// The state behind the DuiSystem singleton.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "DuiInternal.h"
#include "base/LogSink.h"
#include "HandlerRegistry.h"
#include "SkinResource.h"
#include "TaskThread.h"
#include "TimerThread.h"
#include "dui/DuiBackend.h"
#include "dui/DuiSystem.h"

struct DuiSystem::Impl {
  Impl();
  CSkinResource skin;
  std::shared_ptr<CDuiMsgQueue> uiQueue;
  std::mutex dlgMutex;
  std::vector<std::shared_ptr<CDlgBase>> dialogs;
  std::weak_ptr<CDlgBase> activeDialog;
  std::mutex factoryMutex;
  std::vector<std::pair<DuiGetTagFn, DuiCreateByTagFn>> factory;
  CHandlerRegistry handlers;
  std::mutex backendMutex;
  std::shared_ptr<CDuiBackend> backend;
  std::unique_ptr<CTaskThread> tasks;
  std::unique_ptr<CTimerThread> timers;
  std::mutex logMutex;  // guards logPath
  std::string logPath;  // the file the log is open on
  base::LogSink log;
  std::mutex imageMutex;
  std::map<std::string, std::shared_ptr<gfx::Image>> images;  // null = unreadable
  std::mutex boxMutex;
  std::set<CDlgBase*> boxes;  // the message boxes running, under boxMutex
  bool boxesEnded = false;    // EndMessageBoxes was called, under boxMutex
};

namespace DuiInternal {
// The singleton's state, or null when the toolkit does not exist.
DuiSystem::Impl* Sys();
void RegisterBuiltinControls(std::vector<std::pair<DuiGetTagFn, DuiCreateByTagFn>>& factory);
}  // namespace DuiInternal
