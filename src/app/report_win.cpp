#include "app/report_win.h"

#include <windows.h>

#include "app/sysinfo_window.h"
#include "app/system_readings.h"
#include "base/errors.h"
#include "base/text.h"
#include "info/wmi_win.h"
#include "win/codepage_win.h"
#include "win/files.h"
#include "win/handles.h"
#include "win/locale.h"
#include "win/system_message.h"
#include "win/windows_version.h"

namespace corvel {

namespace {

// Nothing is started while a report is gathered.
class NoShell : public Shell {
 public:
  std::uintptr_t Execute(const std::wstring&, const std::wstring&, const std::wstring&, int, const std::wstring&) override {
    return 0;
  }
};

// The standard error stream as the caller gave it (a file or a pipe), or the
// console of the parent (a GUI program has none of its own).
void WriteError(const std::wstring& text) {
  const std::wstring line = L"Corvel: " + text + L"\r\n";
  HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
  UniqueHandle console;
  if (err == nullptr || err == INVALID_HANDLE_VALUE) {
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
    console = UniqueHandle(CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                       nullptr, OPEN_EXISTING, 0, nullptr));
    err = console.Get();
    if (err == INVALID_HANDLE_VALUE) return;
  }
  DWORD mode = 0, written = 0;
  if (GetConsoleMode(err, &mode)) {
    WriteConsoleW(err, line.c_str(), static_cast<DWORD>(line.size()), &written, nullptr);
  } else {
    const std::string bytes = Narrow(line);
    WriteFile(err, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  }
}

std::wstring FullPath(const std::wstring& path) {
  const DWORD needed = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (needed == 0) return path;
  std::wstring full(needed, L'\0');
  const DWORD written = GetFullPathNameW(path.c_str(), needed, full.data(), nullptr);
  if (written == 0 || written >= needed) return path;
  full.resize(written);
  return full;
}

}  // namespace

int SilentDialogs::ShowMessageBox(const std::wstring&, const std::wstring&, unsigned flags) {
  const unsigned buttons = flags & 0xF;
  return buttons == mb::kYesNo ? mb::kIdNo : buttons == mb::kOk ? mb::kIdOk : mb::kIdCancel;
}

DlgResult SilentDialogs::MessageDlg(const std::wstring&, DlgType, unsigned buttons) {
  if (buttons & kBtnNo) return DlgResult::No;
  return (buttons & kBtnCancel) ? DlgResult::Cancel : DlgResult::Ok;
}

void SaveReport(const Report& report, const std::wstring& path) {
  WriteFileReplacing(path, ReportBytes(report, ReportFormOf(path).value_or(ReportForm::Html)));
}

int RunReportCommand(const ReportCommand& command) {
  const bool german = UserDisplayLanguage().German();
  if (!command.error.empty()) {
    WriteError(command.error);
    return 1;
  }
  const std::wstring path = FullPath(command.file);
  try {
    SilentDialogs dialogs;
    NoShell shell;
    WindowsCodePage codePage;
    Win32Wmi wmi;
    SystemReadings system;
    Report report;
    {
      TFormSysInfo main(system.With(dialogs, shell, codePage, wmi, ReportedWindowsVersion().major));
      main.Create();
      report = main.GatherReport();
    }
    WriteFileReplacing(path, ReportBytes(report, command.form));
  } catch (const InOutError& e) {
    // The system's words say what to do ("Access is denied", "The system
    // cannot find the path specified"); the run-time's code number does not.
    WriteError((german ? L"Der Bericht konnte nicht nach " + path + L" geschrieben werden: "
                       : L"The report could not be written to " + path + L": ") +
               (e.code() ? TrimRight(SystemMessage(e.code())) : e.text()));
    return 1;
  } catch (const Error& e) {
    WriteError((german ? L"Der Bericht konnte nicht nach " + path + L" geschrieben werden: "
                       : L"The report could not be written to " + path + L": ") +
               e.text());
    return 1;
  }
  return 0;
}

}  // namespace corvel
