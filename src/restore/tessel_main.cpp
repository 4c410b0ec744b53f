// Tessel: the restore-point tool. Finds SRCLIENT.DLL's functions first (a
// warning and exit code 1 when one is missing), then runs its window with
// the command line's action.
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>
#include <shellapi.h>

#include "restore/restore_point_win.h"
#include "restore/tessel_window.h"
#include "win/com_security.h"
#include "win/dialogs_win.h"
#include "win/handles.h"
#include "win/windows_version.h"

using namespace corvel;

namespace {

// The command line's arguments after the program's own name.
std::vector<std::wstring> Arguments() {
  int count = 0;
  const UniqueLocal<LPWSTR> argv(CommandLineToArgvW(GetCommandLineW(), &count));
  std::vector<std::wstring> arguments;
  for (int i = 1; argv && i < count; ++i) arguments.emplace_back(argv.get()[i]);
  return arguments;
}

// "C:\\", the drive of the Windows folder.
std::wstring SystemDrive() {
  wchar_t windows[MAX_PATH] = L"";
  const UINT n = GetWindowsDirectoryW(windows, MAX_PATH);
  return n >= 3 && n < MAX_PATH ? std::wstring(windows, 3) : std::wstring(L"C:\\");
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&icc);
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  InitializeComSecurity();  // before anything marshals
  Dialogs::SetApplicationTitle(L"Tessel");
  Win32Dialogs dialogs;
  std::optional<RestoreClient> client = LoadRestoreClient(dialogs);
  if (!client) return 1;
  Win32RestorePort restore(std::move(*client));
  ProcessPrivileges privileges;
  TFormMess message(dialogs);
  TForm1 form({dialogs, restore, privileges, ReportedWindowsVersion().major, Arguments(),
               LanguageOfDisplay(GetUserDefaultUILanguage()), SystemDrive()},
              message);
  form.Guarded([&] {
    form.Create();
    message.Create(form.hwnd());
  });
  if (!form.hwnd()) return 1;
  dialogs.SetOwner(form.hwnd());
  form.endsProgram = true;
  form.Start();
  const int code = app::RunMessageLoop();
  CoUninitialize();
  return code;
}
