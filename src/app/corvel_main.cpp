// Corvel: program entry. Builds the ports once, creates every window in the
// start-up order and runs the message loop.
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>
#include <shellapi.h>

#include <string>
#include <thread>
#include <vector>

#include "app/about_window.h"
#include "app/report_win.h"
#include "app/sysinfo_window.h"
#include "app/system_readings.h"
#include "app/tool_shells_window.h"
#include "calc/calc_window.h"
#include "cleaner/cleaner_ops_win.h"
#include "cleaner/cleaner_window.h"
#include "cleaner/cloptions_window.h"
#include "cleaner/filesystem_win.h"
#include "cleaner/log_window.h"
#include "fileinfo/file_info_window.h"
#include "icons/icons_window.h"
#include "info/ping_window.h"
#include "info/wmi_win.h"
#include "tools/check_user_window.h"
#include "tools/clipboard_viewer_window.h"
#include "tools/screenshot_window.h"
#include "tools/small_tools_window.h"
#include "tools/small_tools_win.h"
#include "win/codepage_win.h"
#include "win/dialogs_win.h"
#include "win/handles.h"
#include "win/locale.h"
#include "win/shell_win.h"
#include "win/windows_version.h"

using namespace corvel;

namespace {

// The tool windows of the program, created once each at start-up, in the
// order of the members, and kept (hidden between showings) until the end.
class ToolWindows {
 public:
  ToolWindows(Dialogs& dialogs, Shell& shell, ShellOps& ops, const CodePage& codePage, SystemReadings& system,
              const MessageTable& messages, HWND main);
  // Creates every window, owned by the main window, each inside the main
  // window's handler guard: one that fails is reported and the rest go on.
  void Create(TFormSysInfo& main);
  // What the main window opens.
  SysInfoTools ForMainWindow();

 private:
  // In start-up order.
  TFormLog log_;
  TFormTransparent transparent_;
  TFormSelect select_;
  ToolShellWindow selLang_;
  TFormViewer viewer_;
  TFormCheckUser checkUser_;
  TFormAlarm alarm_;
  TFormIcons icons_;
  TFormApp app_;
  TFormRech calc_;
  TFormClOptions clOptions_;
  TFormLock lock_;  // makes its TFormRename right after itself
  Win32AccountPager accounts_;
  TFormUListe userList_;
  TFormDos dos_;
  Win32FileSystem cleanerFiles_;
  Win32CleanerPlatform cleanerPlatform_;
  CleanerSystem cleanerSystem_;
  TFormCleaner cleaner_;
  TFormPing ping_;
  TAboutBox about_;
};

ToolWindows::ToolWindows(Dialogs& dialogs, Shell& shell, ShellOps& ops, const CodePage& codePage,
                         SystemReadings& system, const MessageTable& messages, HWND main)
    : log_(dialogs),
      transparent_(dialogs),
      select_(dialogs),
      selLang_(dialogs, L"TFormSelLang", L"Language", 240, 120),
      viewer_(dialogs),
      checkUser_(dialogs),
      alarm_(dialogs),
      icons_(dialogs, ops, system.help),
      app_(dialogs, system.help),
      calc_(dialogs, codePage, system.help),
      clOptions_(dialogs, codePage, system.help),
      lock_(dialogs, system.help, messages),
      userList_(dialogs, accounts_),
      dos_(dialogs, ops),
      cleanerPlatform_(main),
      cleaner_({dialogs, ops, system.help, codePage, cleanerFiles_, cleanerPlatform_, cleanerSystem_, system.privileges,
                log_, clOptions_}),
      ping_(dialogs),
      about_(dialogs, shell) {}

// Each window inside the main window's handler guard, in the order given.
template <class... Windows>
void CreateEach(TFormSysInfo& main, Windows&... windows) {
  (main.Guarded([&] { windows.Create(main.hwnd()); }), ...);
}

void ToolWindows::Create(TFormSysInfo& main) {
  CreateEach(main, log_, transparent_, select_, selLang_, viewer_, checkUser_, alarm_, icons_, app_, calc_, clOptions_,
             lock_, userList_, dos_, cleaner_, ping_, about_);
}

SysInfoTools ToolWindows::ForMainWindow() {
  SysInfoTools tools;
  // A window whose creation failed is not offered.
  if (about_.hwnd()) tools.about = &about_;
  if (calc_.hwnd()) tools.calc = &calc_;
  if (ping_.hwnd()) tools.ping = &ping_;
  if (dos_.hwnd()) tools.dos = &dos_;
  if (userList_.hwnd()) tools.users = &userList_;
  if (app_.hwnd()) tools.app = &app_;
  if (alarm_.hwnd()) tools.alarm = &alarm_;
  if (checkUser_.hwnd()) tools.checkUser = &checkUser_;
  if (cleaner_.hwnd()) tools.cleaner = &cleaner_;
  // The screenshot needs both of its windows.
  if (select_.hwnd() && transparent_.hwnd()) {
    tools.select = &select_;
    tools.overlay = &transparent_;
  }
  if (viewer_.hwnd()) tools.viewer = &viewer_;
  if (icons_.hwnd()) tools.icons = &icons_;
  if (lock_.hwnd()) tools.fileInfo = &lock_;
  return tools;
}

// COM on this thread, started where it is first needed and ended when this
// goes: ole32 and the libraries it brings are loaded then, not before the
// main window shows.
class ComApartment {
 public:
  ComApartment() = default;
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;
  ~ComApartment() {
    if (started_) CoUninitialize();
  }
  void Start() {
    if (tried_) return;
    tried_ = true;
    started_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    // Before anything marshals. Should it fail (or a DLL have set it already:
    // RPC_E_TOO_LATE), every WMI query still sets the impersonate level on
    // its own proxies and reports a refusal there.
    InitializeComSecurity();
  }

 private:
  bool tried_ = false, started_ = false;
};

// The program between COM's start and end: every window and port, with the
// COM objects they hold, is gone before COM is shut down. Nothing before
// the main window is painted uses COM; the WMI fill and the activation
// checks come from the message loop.
int RunCorvel(ComApartment& com) {
  Win32Dialogs dialogs;
  Win32Shell shell;
  WindowsCodePage codePage;
  Win32Wmi wmi;
  SystemReadings system;

  TFormSysInfo main(system.With(dialogs, shell, codePage, wmi, ReportedWindowsVersion().major));
  main.Guarded([&] { main.Create(/*drawActivePageFirst=*/true); });
  if (!main.hwnd()) return 1;
  dialogs.SetOwner(main.hwnd());
  shell.SetOwner(main.hwnd());

  // The main window comes first and is on the screen before the tool windows
  // are built: nothing can open them before the message loop runs, and a
  // top-level window costs milliseconds under Wine.
  main.Show();
  UpdateWindow(main.hwnd());
  // The page's controls, drawn in that first paint, are made now, before
  // anything can reach them: they stand where they were drawn.
  main.Guarded([&] { main.BuildActivePage(); });
  com.Start();
  ToolWindows tools(dialogs, shell, main.Ops(), codePage, system, main.Messages(), main.hwnd());
  tools.Create(main);
  main.SetTools(tools.ForMainWindow());

  return app::RunMessageLoop();
}

}  // namespace

// The arguments after the program's name.
std::vector<std::wstring> Arguments() {
  if (!HasArguments(GetCommandLineW())) return {};
  int count = 0;
  const UniqueLocal<wchar_t*> list(CommandLineToArgvW(GetCommandLineW(), &count));
  std::vector<std::wstring> args;
  wchar_t* const* argv = list.get();
  for (int i = 1; argv && i < count; ++i) args.emplace_back(argv[i]);
  return args;
}

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES | ICC_TAB_CLASSES | ICC_DATE_CLASSES};
  InitCommonControlsEx(&icc);
  const auto report = ParseReportCommand(Arguments(), UserDisplayLanguage().German());
  ComApartment com;
  if (!report) {
    // The settings' folder is asked of shell32 before the window shows;
    // loading it and the libraries it brings is done meanwhile on a thread
    // of its own, while this one makes the window.
    std::thread([] { LoadLibraryW(L"shell32.dll"); }).detach();
    return RunCorvel(com);
  }
  com.Start();
  return RunReportCommand(*report);
}
