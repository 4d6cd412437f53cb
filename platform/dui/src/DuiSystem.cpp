/*
 * Holds the one current toolkit and offers its services, such as skin, dialogs, controls,
 * handlers, timers, log and backend, through calls that look it up each time. Construction loads
 * the skin, starts the task and timer threads and only then publishes the instance; destruction
 * withdraws it first. Calls made without a toolkit therefore do nothing or return an empty or
 * default result. Shared lists have a mutex each, and calls into dialogs, factories or the backend
 * are mostly made on copies after the lock is released. Embedded skins and the process backend
 * live outside the toolkit and outlast it.
 */
#include "dui/DuiSystem.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <base/ProgramFolder.h>

#include "DuiSystemImpl.h"

namespace {

std::atomic<DuiSystem*> s_instance{nullptr};
// Starts at 1 and is not reset between toolkits, so values keep growing for the whole process.
std::atomic<uint64_t> s_zorder{1};

// Function statics are built on first use, so a skin can be registered before this file's globals
// are set up.
std::mutex& EmbeddedMutex() {
  static std::mutex m;
  return m;
}
std::map<int, std::string>& Embedded() {
  static std::map<int, std::string> m;
  return m;
}

std::unique_ptr<CSkinArchive> OpenSkin(const std::string& resource) {
  // A name like "res:101" picks the embedded archive registered as 101. Anything else is a path,
  // opened as a folder if it is one and otherwise read whole as a zip. Null means that nothing
  // could be opened.
  if (resource.rfind("res:", 0) == 0) {
    int id = DuiAttr::ParseInt(resource.substr(4), -1);
    std::lock_guard lk(EmbeddedMutex());
    auto it = Embedded().find(id);
    return it == Embedded().end() ? nullptr : CSkinArchive::OpenZip(it->second);
  }
  std::error_code ec;
  if (std::filesystem::is_directory(resource, ec)) return CSkinArchive::OpenFolder(resource);
  std::ifstream in(resource, std::ios::binary);
  if (!in) return nullptr;
  std::ostringstream os;
  os << in.rdbuf();
  return CSkinArchive::OpenZip(os.str());
}

std::mutex& ProcessBackendMutex() {
  static std::mutex m;
  return m;
}
std::shared_ptr<CDuiBackend>& ProcessBackend() {
  static std::shared_ptr<CDuiBackend> b;
  return b;
}

std::shared_ptr<CDuiBackend> BackendForNewToolkit() {
  std::lock_guard lk(ProcessBackendMutex());
  // Toolkits made one after another share the process backend; without one, each gets a headless
  // backend of its own.
  if (ProcessBackend()) return ProcessBackend();
  return std::make_shared<CHeadlessBackend>();
}

}  // namespace

// The queue is that of the thread that constructs the toolkit.
DuiSystem::Impl::Impl() : uiQueue(CDuiMsgQueue::ForThisThread()), backend(BackendForNewToolkit()) {}

namespace DuiInternal {

std::shared_mutex& ToolkitLifetime() {
  static std::shared_mutex m;
  return m;
}

void SetProcessBackend(std::shared_ptr<CDuiBackend> backend) {
  // Takes effect for toolkits made later; one that is already running keeps its backend.
  std::lock_guard lk(ProcessBackendMutex());
  ProcessBackend() = std::move(backend);
}

DuiSystem::Impl* Sys() {
  // Null before a toolkit is published and again as soon as its destructor begins. The pointer
  // does not keep the toolkit alive.
  DuiSystem* s = s_instance.load();
  return s ? s->GetImpl() : nullptr;
}

std::shared_ptr<CDuiMsgQueue> UiQueue() {
  auto* sys = Sys();
  return sys ? sys->uiQueue : nullptr;
}

uint64_t NextZOrder() { return s_zorder.fetch_add(1); }

static std::shared_ptr<CDuiBackend> Backend() {
  auto* sys = Sys();
  if (!sys) return nullptr;
  // The returned copy keeps the backend alive for the caller even if SetBackend replaces it
  // meanwhile, and the lock is not held during backend calls.
  std::lock_guard lk(sys->backendMutex);
  return sys->backend;
}

CRect ScreenRect() {
  auto b = Backend();
  return b ? b->GetScreenRect() : CRect{0, 0, 1920, 1080};
}

void Invalidate(CDlgBase* pDlg) {
  if (auto b = Backend()) b->Invalidate(pDlg);
}

void NotifyShown(CDlgBase* pDlg, bool bShown) {
  if (auto b = Backend()) bShown ? b->OnWindowShown(pDlg) : b->OnWindowHidden(pDlg);
}

gfx::Font ResolveFont(const std::string& name) {
  gfx::Font f;
  DuiFontInfo info;
  // An unknown name falls back to the font called "default"; if that is missing too, size and
  // weight stay as gfx::Font sets them.
  if (DuiSystem::GetFont(name, info) || DuiSystem::GetFont("default", info)) {
    f.pixelSize = float(info.size);
    f.bold = info.bold;
  }
  // The skins name Windows faces; Chinese text needs a face that has the glyphs.
  f.face = "WenQuanYi Micro Hei";
  return f;
}

}  // namespace DuiInternal

using DuiInternal::Sys;

DuiSystem::DuiSystem(void*, UINT uLangID, const std::string& strResourceFile, UINT, UINT, const std::string&)
    : m_impl(std::make_unique<Impl>()) {
  // Language 0 and 2052 select the "zh-cn" texts, every other id "en-us".
  m_impl->skin.Load(OpenSkin(strResourceFile), uLangID == 0 || uLangID == 2052 ? "zh-cn" : "en-us");
  // Built-in controls enter the factory list before RegisterControlClass can append to it, so they
  // are asked first for a tag.
  DuiInternal::RegisterBuiltinControls(m_impl->factory);
  m_impl->tasks = std::make_unique<CTaskThread>();
  m_impl->timers = std::make_unique<CTimerThread>([this](UINT id, const std::string& name) {
    m_impl->handlers.ForEach([&](CDuiHandler* h) { h->OnTimer(id, name); });
  });
  // Published last, so that other threads never find a toolkit whose members are still being set
  // up.
  s_instance.store(this);
}

DuiSystem::~DuiSystem() {
  DuiSystem* self = this;
  // Withdrawing the instance before the wait means that work starting later finds no toolkit,
  // while the exclusive lock waits out what already holds the shared one. The exchange leaves the
  // pointer alone if another toolkit has taken its place.
  s_instance.compare_exchange_strong(self, nullptr);
  // Work of a display's platform thread that began with this toolkit ends first.
  { std::unique_lock wait(DuiInternal::ToolkitLifetime()); }
  // Timer callbacks use m_impl and its handlers, so the threads stop before dialogs and handlers
  // go.
  m_impl->timers->Stop();
  m_impl->tasks->Stop();
  std::vector<std::shared_ptr<CDlgBase>> dialogs;
  {
    std::lock_guard lk(m_impl->dlgMutex);
    // Swapping the list out lets EndDialog run with dlgMutex free, and the local pointers keep the
    // dialogs alive until the destructor's body ends.
    dialogs.swap(m_impl->dialogs);
  }
  for (auto& d : dialogs) d->EndDialog(IDCANCEL);
  // Events for windows that no loop ran must not reach a later toolkit's loops.
  m_impl->uiQueue->Clear();
  m_impl->handlers.Clear();
}

DuiSystem* DuiSystem::Instance() { return s_instance.load(); }

void DuiSystem::Release() { delete s_instance.load(); }

void DuiSystem::RegisterEmbeddedSkin(int nResourceId, const void* pData, size_t nSize) {
  std::lock_guard lk(EmbeddedMutex());
  // The bytes are copied, so the caller's buffer may go afterwards. Registering an id again
  // replaces its archive.
  Embedded()[nResourceId].assign(static_cast<const char*>(pData), nSize);
}

bool DuiSystem::IsSkinLoaded() const { return m_impl->skin.IsLoaded(); }

// Ends with a slash, so callers append a file name directly.
std::string DuiSystem::GetExePath() { return base::GetProgramFolder() + "/"; }

std::string DuiSystem::GetConfig(const std::string& name) {
  auto* s = Sys();
  return s ? s->skin.GetConfig(name) : "";
}

std::string DuiSystem::GetString(const std::string& name) {
  auto* s = Sys();
  return s ? s->skin.GetString(name) : "";
}

std::string DuiSystem::ExpandStringRefs(const std::string& text) {
  auto* s = Sys();
  return s ? s->skin.ExpandStringRefs(text) : text;
}

std::string DuiSystem::GetSkin(const std::string& name) {
  auto* s = Sys();
  return s ? s->skin.GetSkin(name) : "";
}

void DuiSystem::SetSkinAlias(const std::string& name, const std::string& aliasName) {
  auto* s = Sys();
  if (!s) return;
  // The alias is set before the cache is emptied; the other way round, a picture loaded in between
  // could stay cached under the old file.
  s->skin.SetSkinAlias(name, aliasName);
  // Pictures decoded under the old name must not outlive the alias.
  std::lock_guard lk(s->imageMutex);
  s->images.clear();
}

void DuiSystem::SetStringAlias(const std::string& name, const std::string& aliasName) {
  if (auto* s = Sys()) s->skin.SetStringAlias(name, aliasName);
}

bool DuiSystem::GetFont(const std::string& name, DuiFontInfo& out) {
  auto* s = Sys();
  return s && s->skin.GetFont(name, out);
}

std::string DuiSystem::ReadSkinFile(const std::string& path) {
  // A missing file and an empty one both give an empty string.
  std::string out;
  if (auto* s = Sys()) s->skin.ReadFile(path, out);
  return out;
}

bool DuiSystem::LoadLayout(const std::string& layoutName, DuiXmlNode& out) {
  auto* s = Sys();
  return s && s->skin.LoadLayout(layoutName, out);
}

void DuiSystem::WriteLog(int nLevel, const char* fmt, ...) {
  auto* s = Sys();
  if (!s) return;
  std::string file = s->skin.GetConfig("logfile");
  int level = DuiAttr::ParseInt(s->skin.GetConfig("loglevel"), 0);
  // Higher levels are more detailed: with loglevel 2, messages of level 0 to 2 are written and
  // level 3 is dropped. Without a "logfile" entry nothing is written.
  if (file.empty() || nLevel > level) return;
  char buf[2048];
  va_list ap;
  va_start(ap, fmt);
  // Longer messages are cut to 2047 characters.
  std::vsnprintf(buf, sizeof buf, fmt, ap);
  va_end(ap);
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &tm);
  {
    // The file stays open; it is reopened only when the skin names another.
    std::lock_guard lk(s->logMutex);
    const std::string path = GetExePath() + file;
    if (path != s->logPath) {
      s->log.SetFile(path);
      s->logPath = path;
    }
  }
  s->log.Write(std::string(stamp) + " [" + std::to_string(nLevel) + "] " + buf);
}

CDlgBase* DuiSystem::CreateDialogByName(const std::string& strXmlTemplate, CDlgBase* pParent,
                                        const std::string& strTitle, BOOL, UINT, BOOL) {
  auto* s = Sys();
  if (!s) return nullptr;
  DuiXmlNode root;
  if (!s->skin.LoadLayout(strXmlTemplate, root)) return nullptr;
  // The dialog joins the list only once its layout is loaded, so LockDialog and GetDuiDialog do
  // not find it half built. A given title is set after the layout and so replaces the one from
  // there. The list holds the owning reference; the returned pointer does not keep the dialog
  // alive after RemoveDialog.
  auto dlg = std::make_shared<CDlgBase>(strXmlTemplate, pParent);
  dlg->LoadLayout(root);
  if (!strTitle.empty()) dlg->SetTitle(strTitle);
  std::lock_guard lk(s->dlgMutex);
  s->dialogs.push_back(dlg);
  return dlg.get();
}

void DuiSystem::RemoveDialog(CDlgBase* pDlg) {
  auto* s = Sys();
  if (!s || !pDlg) return;
  std::shared_ptr<CDlgBase> removed;
  {
    std::lock_guard lk(s->dlgMutex);
    auto it = std::find_if(s->dialogs.begin(), s->dialogs.end(), [&](const auto& d) { return d.get() == pDlg; });
    if (it == s->dialogs.end()) return;
    // Keeps the dialog alive past the erase, so the backend still gets a valid pointer, and with
    // dlgMutex already released. A dialog that is not listed returns earlier, so a repeated call
    // does not notify again.
    removed = *it;
    s->dialogs.erase(it);
  }
  if (auto b = DuiInternal::Backend()) b->OnWindowRemoved(pDlg);
}

std::shared_ptr<CDlgBase> DuiSystem::GetDuiDialog(const std::string& name) {
  auto* s = Sys();
  if (!s) return nullptr;
  std::lock_guard lk(s->dlgMutex);
  for (auto& d : s->dialogs)
    if (d->GetName() == name) return d;
  return nullptr;
}

std::vector<std::shared_ptr<CDlgBase>> DuiSystem::GetAllDialogs() {
  auto* s = Sys();
  if (!s) return {};
  std::lock_guard lk(s->dlgMutex);
  // The copy is a snapshot: its dialogs stay alive while the caller holds it, though they may be
  // removed from the toolkit meanwhile.
  return s->dialogs;
}

// Turns a plain pointer into an owning one if the dialog is still listed. Only addresses are
// compared, so pDlg may point to a dialog that is already gone.
std::shared_ptr<CDlgBase> DuiSystem::LockDialog(CDlgBase* pDlg) {
  auto* s = Sys();
  if (!s || !pDlg) return nullptr;
  std::lock_guard lk(s->dlgMutex);
  for (auto& d : s->dialogs)
    if (d.get() == pDlg) return d;
  return nullptr;
}

void DuiSystem::RegisterControlClass(DuiGetTagFn getTag, DuiCreateByTagFn create) {
  auto* s = Sys();
  if (!s || !getTag || !create) return;
  std::lock_guard lk(s->factoryMutex);
  s->factory.emplace_back(getTag, create);
}

CControlBase* DuiSystem::CreateControlByName(const std::string& tag, CDlgBase* pParentDlg, CDuiObject* pParent) {
  auto* s = Sys();
  if (!s) return nullptr;
  std::vector<std::pair<DuiGetTagFn, DuiCreateByTagFn>> factory;
  {
    std::lock_guard lk(s->factoryMutex);
    // Creators run on a copy without factoryMutex, so they may create child controls or register
    // classes themselves. The first one to return a control wins.
    factory = s->factory;
  }
  for (auto& [getTag, create] : factory)
    if (CControlBase* c = create(tag, pParentDlg, pParent)) return c;
  return nullptr;
}

void DuiSystem::AddHandler(CDuiObject* pDuiObj, CDuiHandler* pHandler, const std::string& strControlName,
                           BOOL bInit) {
  auto* s = Sys();
  if (!s) {
    // The handler is deleted here when there is no toolkit to take it, so it must come from new
    // and the caller must not use it after the call.
    delete pHandler;
    return;
  }
  // A control name attaches the handler to that control of the object.
  CDuiObject* target = pDuiObj;
  if (!strControlName.empty()) {
    CControlBase* c = nullptr;
    if (auto* dlg = dynamic_cast<CDlgBase*>(pDuiObj)) c = dlg->GetControl(strControlName);
    if (auto* ctl = dynamic_cast<CControlBase*>(pDuiObj)) c = ctl->GetControl(strControlName);
    // If the name is not found, the handler is attached to the object itself.
    if (c) target = c;
  }
  s->handlers.Add(target, pHandler, strControlName, bInit != 0);
}

void DuiSystem::RemoveHandler(CDuiHandler* pHandler) {
  if (auto* s = Sys()) s->handlers.Remove(pHandler);
}

void DuiSystem::BroadcastDuiMessage(UINT uID, const std::string& strName, UINT uMsg, WPARAM wParam,
                                    LPARAM lParam) {
  if (auto* s = Sys())
    s->handlers.ForEach([&](CDuiHandler* h) { h->OnDuiMessage(uID, strName, uMsg, wParam, lParam); });
}

UINT DuiSystem::AddTimer(UINT uTimerResolution, const std::string& strTimerName, BOOL) {
  auto* s = Sys();
  return s ? s->timers->Add(uTimerResolution, strTimerName) : 0;
}

void DuiSystem::RemoveTimer(UINT uTimerID) {
  if (auto* s = Sys()) s->timers->Remove(uTimerID);
}

void DuiSystem::RemoveTimer(const std::string& strTimerName) {
  if (auto* s = Sys()) s->timers->Remove(strTimerName);
}

void DuiSystem::SkipTimerTime(UINT uMilliseconds) {
  if (auto* s = Sys()) s->timers->Skip(std::chrono::milliseconds(uMilliseconds));
}

std::shared_ptr<CDuiBackend> DuiSystem::GetBackend() { return DuiInternal::Backend(); }

void DuiSystem::SetBackend(std::unique_ptr<CDuiBackend> backend) {
  auto* s = Sys();
  // A null backend is ignored, so a toolkit does not lose the one it has.
  if (!s || !backend) return;
  std::lock_guard lk(s->backendMutex);
  s->backend = std::move(backend);
}

CRect DuiSystem::GetScreenRect() { return DuiInternal::ScreenRect(); }

CDlgBase* DuiSystem::GetActiveWindow() {
  auto* s = Sys();
  if (!s) return nullptr;
  std::lock_guard lk(s->dlgMutex);
  // The list is referred to weakly, so a destroyed dialog reads as null. The result is not owning;
  // LockDialog gives a pointer that is.
  return s->activeDialog.lock().get();
}

void DuiSystem::SetActiveWindow(CDlgBase* pDlg) {
  auto* s = Sys();
  if (!s) return;
  std::lock_guard lk(s->dlgMutex);
  // Cleared first, so null or a dialog that is not listed leaves no active window.
  s->activeDialog.reset();
  for (auto& d : s->dialogs)
    if (d.get() == pDlg) s->activeDialog = d;
}

void DuiSystem::SetWaitCursor(bool bWait) {
  if (auto b = DuiInternal::Backend()) b->SetWaitCursor(bWait);
}

void DuiSystem::SetCursorPos(int screenX, int screenY) {
  if (auto b = DuiInternal::Backend()) b->WarpPointer(screenX, screenY);
}

bool DuiSystem::PlaySoundFile(const std::string& fileName) {
  auto backend = DuiInternal::Backend();
  if (!backend || fileName.empty()) return false;
  std::string bytes;
  std::filesystem::path path(fileName);
  // A relative name is tried in the program folder first, then under its original name in the
  // skin, so a file on disk takes precedence over the skin's.
  if (path.is_relative()) path = GetExePath() + fileName;
  std::error_code ec;
  if (std::filesystem::is_regular_file(path, ec)) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream os;
    os << in.rdbuf();
    bytes = os.str();
  } else {
    bytes = ReadSkinFile(fileName);
  }
  // An empty file is treated like a missing one. The message has level 1, so it appears only if
  // the skin's loglevel is at least 1.
  if (bytes.empty()) {
    WriteLog(1, "sound %s: no such file in the program folder or the skin", fileName.c_str());
    return false;
  }
  backend->PlaySound(fileName, bytes);
  return true;
}
