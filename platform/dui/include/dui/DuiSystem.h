// The toolkit singleton: the skin (configuration values, strings, fonts,
// images, layouts), the open dialogs, the attached handlers, the task and
// timer threads, message boxes and the control factory.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "dui/DlgBase.h"
#include "dui/DuiHandler.h"
#include "dui/DuiTask.h"

class CDuiBackend;
class CSkinResource;

struct DuiFontInfo {
  std::string face;
  int size = 12;
  bool bold = false;
};

// A control class of the factory: its tag and a creator that returns a new
// control for that exact tag (case-sensitive), or null for any other.
using DuiGetTagFn = std::string (*)();
using DuiCreateByTagFn = CControlBase* (*)(const std::string& tag, CDlgBase* pParentDlg, CDuiObject* pParent);

class DuiSystem {
 public:
  // Reads the skin ("res:<id>" = an archive registered with
  // RegisterEmbeddedSkin; otherwise a zip file or a folder holding
  // "xml/resource.xml"), starts the task and timer threads and becomes the
  // singleton. A skin that cannot be read leaves an empty skin (IsSkinLoaded false).
  DuiSystem(void* hInst, UINT uLangID, const std::string& strResourceFile, UINT uAppID,
            UINT nIDTemplate, const std::string& strStyle);
  ~DuiSystem();
  DuiSystem(const DuiSystem&) = delete;
  DuiSystem& operator=(const DuiSystem&) = delete;

  static DuiSystem* Instance();
  // Removes every dialog and handler, stops the threads and deletes the singleton.
  static void Release();

  // The program's embedded archive, registered at start (before DuiSystem is created).
  static void RegisterEmbeddedSkin(int nResourceId, const void* pData, size_t nSize);
  bool IsSkinLoaded() const;

  // The program folder with a trailing "/": $KORVANE_HOME when set, else the executable's folder.
  static std::string GetExePath();

  // Skin contents.
  static std::string GetConfig(const std::string& name);
  static std::string GetString(const std::string& name);
  // Replaces each "[key]" whose key is in the string table by its text.
  static std::string ExpandStringRefs(const std::string& text);
  static std::string GetSkin(const std::string& name);
  static void SetSkinAlias(const std::string& name, const std::string& aliasName);
  static void SetStringAlias(const std::string& name, const std::string& aliasName);
  static bool GetFont(const std::string& name, DuiFontInfo& out);
  // The bytes of a skin member ("skins\\x.png" or "skin:NAME"); empty when absent.
  static std::string ReadSkinFile(const std::string& path);
  // Loads an image of the skin or, failing that, of the file system.
  static std::shared_ptr<gfx::Image> LoadImageFile(const std::string& path);
  static bool LoadLayout(const std::string& layoutName, DuiXmlNode& out);
  // Merges a library's own skin (a zip archive with its "xml/resource.xml")
  // into the program's: its layouts, images, fonts and strings become
  // available under names the program's skin does not use. Once per name;
  // false when the archive cannot be read or there is no toolkit.
  static bool AddSkinLayer(const std::string& layerName, const void* pData, size_t nSize);

  // The program's main dialog, which start-up registers: the parent of the
  // windows that libraries open for the program. Null when none is registered.
  static void SetMainDialog(CDlgBase* pDlg);
  static std::shared_ptr<CDlgBase> GetMainDialog();
  static void WriteLog(int nLevel, const char* fmt, ...) __attribute__((format(printf, 2, 3)));

  // Dialogs.
  static CDlgBase* CreateDialogByName(const std::string& strXmlTemplate, CDlgBase* pParent = nullptr,
                                      const std::string& strTitle = "", BOOL bModule = TRUE,
                                      UINT nIDTemplate = 0, BOOL bAdd = TRUE);
  static void RemoveDialog(CDlgBase* pDlg);
  // A share of the dialog, so that a dialog removed meanwhile stays alive for the caller.
  static std::shared_ptr<CDlgBase> GetDuiDialog(const std::string& name);
  // The open dialogs, each held alive while the caller keeps the list.
  static std::vector<std::shared_ptr<CDlgBase>> GetAllDialogs();
  static std::shared_ptr<CDlgBase> LockDialog(CDlgBase* pDlg);

  // Controls.
  static void RegisterControlClass(DuiGetTagFn getTag, DuiCreateByTagFn create);
  static CControlBase* CreateControlByName(const std::string& tag, CDlgBase* pParentDlg, CDuiObject* pParent);

  // Handlers. The toolkit owns an attached handler and deletes it on removal.
  // A control name attaches it to that control of the object, when there is one.
  static void AddHandler(CDuiObject* pDuiObj, CDuiHandler* pHandler, const std::string& strControlName = "",
                         BOOL bInit = FALSE);
  // Waits for calls into the handler in flight on other threads, then deletes it.
  static void RemoveHandler(CDuiHandler* pHandler);
  static void BroadcastDuiMessage(UINT uID, const std::string& strName, UINT uMsg, WPARAM wParam, LPARAM lParam);

  // Message boxes, modal on the calling thread; the result is the button's id.
  static int MessageBox(CDlgBase* pParent, const std::string& strText, const std::string& strCaption = "",
                        UINT uType = MB_OK, int nWidth = 0, int nHeight = 0);
  static int MessageBoxMask(CDlgBase* pParent, const std::string& strText, const std::string& strCaption,
                            UINT uType, int nWidth, int nHeight, const std::string& strMask, int nSecondLayout);
  // The program is ending: every message box open on any thread ends as
  // IDCANCEL, and one asked for from now on returns IDCANCEL at once.
  static void EndMessageBoxes();

  // Tasks for the task thread.
  static void AddTask(DuiVision::IBaseTask* pTask);
  static void AddActionTask(UINT uID, UINT uMsg, WPARAM wParam, LPARAM lParam, const std::string& strControlName,
                            const std::string& strAction, CDuiObject* pParent);
  static void AddQuoteTask(UINT uID, UINT uMsg, WPARAM wParam, LPARAM lParam, const std::string& strControlName,
                           const std::string& strAction, CDuiObject* pParent);
  static void AddHistoryTask(UINT uID, UINT uMsg, WPARAM wParam, LPARAM lParam, const std::string& strControlName,
                             const std::string& strAction, CDuiObject* pParent);
  static void AddMessageBoxTask(UINT uID, UINT uMsg, WPARAM wParam, LPARAM lParam, const std::string& strControlName,
                                const std::string& strAction, CDuiObject* pParent);
  // A passing notice ("dlg_notifymsg") that closes itself after nDelayTime ms.
  static void AddNotifyMsgTask(const std::string& strMsg, UINT uType, const std::string& strCaption, int nDelayTime,
                               int nWidth, int nHeight);

  // Timers: every handler's OnTimer is called with the timer's id and name.
  static UINT AddTimer(UINT uTimerResolution, const std::string& strTimerName = "", BOOL bAppTimer = TRUE);
  static void RemoveTimer(UINT uTimerID);
  static void RemoveTimer(const std::string& strTimerName);
  // For tests of slow timers: the timers act as if that much more time had
  // passed; each that falls due meanwhile ticks once at once.
  static void SkipTimerTime(UINT uMilliseconds);

  // The backend that shows windows (headless by default), shared so that a
  // backend replaced meanwhile stays alive for the caller.
  static std::shared_ptr<CDuiBackend> GetBackend();
  static void SetBackend(std::unique_ptr<CDuiBackend> backend);
  // The virtual screen size.
  static CRect GetScreenRect();

  // The window that has the keyboard focus of the desktop, or null. The
  // display backend sets it as windows gain and lose focus; tests set it.
  static CDlgBase* GetActiveWindow();
  static void SetActiveWindow(CDlgBase* pDlg);

  // Plays a WAV file for an alert without waiting: a file of the program
  // folder (or a path), else a member of the skin. False, and a log line,
  // when neither has it.
  static bool PlaySoundFile(const std::string& fileName);

  // The busy cursor while the program works (log-in, long queries), and a
  // move of the pointer to a point of the screen.
  static void SetWaitCursor(bool bWait);
  static void SetCursorPos(int screenX, int screenY);

  struct Impl;
  Impl* GetImpl() const { return m_impl.get(); }

 private:
  std::unique_ptr<Impl> m_impl;
};
