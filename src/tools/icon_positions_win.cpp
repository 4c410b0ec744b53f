#include "tools/icon_positions_win.h"

#include <commctrl.h>

#include "win/files.h"
#include "win/remote_buffer.h"

namespace corvel {

namespace {

// The buffer placed in the list view's process and where in it the list
// view writes a position.
constexpr std::size_t kBufferSize = 4095, kPointOffset = 52;

bool HasClass(HWND window, const wchar_t* name) {
  wchar_t cls[40] = {};
  return window && GetClassNameW(window, cls, 40) > 0 && wcscmp(cls, name) == 0;
}

HWND ListViewUnderProgman() {
  HWND progman = FindWindowW(L"ProgMan", nullptr);
  HWND view = progman ? GetWindow(progman, GW_CHILD) : nullptr;
  view = view ? GetWindow(view, GW_CHILD) : nullptr;
  return HasClass(view, L"SysListView32") ? view : nullptr;
}

HWND ListViewUnderWorkerW() {
  for (HWND worker = FindWindowExW(nullptr, nullptr, L"WorkerW", nullptr); worker;
       worker = FindWindowExW(nullptr, worker, L"WorkerW", nullptr)) {
    if (HWND shellView = FindWindowExW(worker, nullptr, L"SHELLDLL_DefView", nullptr))
      return FindWindowExW(shellView, nullptr, L"SysListView32", nullptr);
  }
  return nullptr;
}

}  // namespace

HWND FindDesktopListView() {
  HWND view = ListViewUnderProgman();
  return view ? view : ListViewUnderWorkerW();
}

bool Win32DesktopIcons::Find() {
  view_ = FindDesktopListView();
  DWORD pid = 0;
  if (view_) GetWindowThreadProcessId(view_, &pid);
  return pid != 0;
}

std::vector<IconPoint> Win32DesktopIcons::Positions() {
  const UniqueHandle process = OpenWindowProcess(view_);
  const RemoteBuffer buffer(process.Get(), kBufferSize);
  const auto count = static_cast<int>(SendMessageW(view_, LVM_GETITEMCOUNT, 0, 0));
  std::vector<IconPoint> points;
  for (int i = 0; i < count; ++i) {
    buffer.WriteValue(kPointOffset, POINT{});
    SendMessageW(view_, LVM_GETITEMPOSITION, i, reinterpret_cast<LPARAM>(buffer.At(kPointOffset)));
    const auto p = buffer.ReadValue<POINT>(kPointOffset);
    points.push_back({static_cast<int>(p.x), static_cast<int>(p.y)});
  }
  return points;
}

void Win32DesktopIcons::Move(int index, IconPoint to) {
  SendMessageW(view_, LVM_SETITEMPOSITION, index, static_cast<LPARAM>(PackIconPosition(to)));
}

bool Win32IconPositionsFile::Exists() { return FileExists(path_); }

std::optional<std::string> Win32IconPositionsFile::Read() { return ReadWholeFile(path_); }

void Win32IconPositionsFile::Write(const std::string& bytes) { WriteFileReplacing(path_, bytes); }

}  // namespace corvel
