// Drives the corvel.exe that `make run` started, from inside its prefix:
// puts a file of its own into the recycle bin, empties the bin with the
// Control page's "Clear Recycle Bin" (answering Yes when Corvel asks first),
// checks that the bin is empty, and closes Corvel.
//   run_home_driver.exe
// Runs with the HOME that `make run` gave Corvel, so the file goes into the
// bin Corvel empties. Prints "ok - ..." / "not ok - ..." lines; exit code 0
// only when every check passed.
#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>
#include <tlhelp32.h>

#include <cstdio>
#include <string>

#include "../windows_remote.h"

namespace corvel::gui {
namespace {

int g_failed = 0;

void Line(const std::wstring& text) {
  const std::wstring line = text + L"\n";
  const int size = WideCharToMultiByte(CP_UTF8, 0, line.data(), int(line.size()), nullptr, 0, nullptr, nullptr);
  std::string bytes(size, '\0');
  WideCharToMultiByte(CP_UTF8, 0, line.data(), int(line.size()), bytes.data(), size, nullptr, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  std::fflush(stdout);
}

bool Check(bool ok, const std::wstring& what, const std::wstring& detail = {}) {
  if (!ok) ++g_failed;
  Line((ok ? L"ok - " : L"not ok - ") + what + (detail.empty() ? L"" : L" (" + detail + L")"));
  return ok;
}

DWORD CorvelProcessId() {
  DWORD pid = 0;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  PROCESSENTRY32W entry{sizeof entry};
  for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
    if (_wcsicmp(entry.szExeFile, L"corvel.exe") == 0) pid = entry.th32ProcessID;
  CloseHandle(snapshot);
  return pid;
}

LONGLONG ItemsInRecycleBin() {
  SHQUERYRBINFO info{sizeof info};
  return SUCCEEDED(SHQueryRecycleBinW(nullptr, &info)) ? info.i64NumItems : -1;
}

// A file of the driver's own, moved to the recycle bin.
bool RecycleOwnFile() {
  const wchar_t path[] = L"C:\\corvel-run-home-check.txt";
  HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  WriteFile(file, "recycled by the make run check", 30, &written, nullptr);
  CloseHandle(file);
  wchar_t from[MAX_PATH + 2] = {};
  wcscpy(from, path);
  SHFILEOPSTRUCTW op{};
  op.wFunc = FO_DELETE;
  op.pFrom = from;
  op.fFlags = FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI;
  return SHFileOperationW(&op) == 0 && GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES;
}

// Answers the boxes Corvel shows: Yes where there is a Yes (the question
// before emptying the bin), OK otherwise (a start-up warning), each noted.
int AnswerBoxes(DWORD pid) {
  int answered = 0;
  for (const MessageBoxSeen& box : VisibleMessageBoxes(pid)) {
    Line(L"# box \"" + box.caption + L"\": " + box.text);
    if (HWND yes = GetDlgItem(box.window, IDYES)) {
      ClickButton(yes);
      WaitUntil([&] { return !IsWindowVisible(box.window); }, 4000);
    } else {
      AnswerMessageBox(box.window, 4000);
    }
    ++answered;
  }
  return answered;
}

int Run() {
  DWORD pid = 0;
  HWND main = nullptr;
  // The first `make run` makes its prefix first: Corvel may take a while.
  WaitUntil(
      [&] {
        if (!pid) pid = CorvelProcessId();
        if (pid) AnswerBoxes(pid);
        if (pid) main = FindVisibleWindowOfProcess(pid, L"TFormSysInfo");
        return main != nullptr;
      },
      120000);
  if (!Check(main != nullptr, L"make run shows Corvel's main window")) return 1;

  Check(RecycleOwnFile(), L"a file of the driver's own goes to the recycle bin");
  const LONGLONG before = ItemsInRecycleBin();
  Check(before > 0, L"the recycle bin of Corvel's home holds it", std::to_wstring(before) + L" items");

  HWND page = FindDescendant(main, L"CorvelPage", L"TabSheetClipBoard");
  HWND button = page ? FindDescendant(page, L"Button", L"Clear Recycle Bin") : nullptr;
  if (Check(button != nullptr, L"the Control page has \"Clear Recycle Bin\"")) {
    ClickButton(button);
    const bool empty = WaitUntil(
        [&] {
          AnswerBoxes(pid);
          return ItemsInRecycleBin() == 0;
        },
        20000);
    Check(empty, L"\"Clear Recycle Bin\" empties the recycle bin", std::to_wstring(ItemsInRecycleBin()) + L" items");
  }

  PostMessageW(main, WM_CLOSE, 0, 0);
  HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid);
  const bool ended = process && WaitForSingleObject(process, 15000) == WAIT_OBJECT_0;
  if (process) CloseHandle(process);
  Check(ended, L"Corvel closes");
  return g_failed == 0 ? 0 : 1;
}

}  // namespace
}  // namespace corvel::gui

int wmain() {
  _setmode(_fileno(stdout), _O_BINARY);
  return corvel::gui::Run();
}
