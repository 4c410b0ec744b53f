#include "tools/icon_positions_win.h"

#include <commctrl.h>

#include "win/files.h"
#include "win/remote_buffer.h"

namespace corvel {

namespace {

// The buffer placed in the list view's process and where in it the list
// view writes a position, where the item record asking for a name lies, and
// the room for the name.
constexpr std::size_t kBufferSize = 4095, kPointOffset = 52, kItemOffset = 64, kTextOffset = 256;
constexpr int kTextChars = static_cast<int>((kBufferSize - kTextOffset) / sizeof(wchar_t));
static_assert(kItemOffset + sizeof(LVITEMW) <= kTextOffset);

// How long the list view may take to answer one message: a hung Explorer
// ends the reading, and never freezes Corvel.
constexpr UINT kAnswerMs = 1000;

std::optional<LRESULT> Ask(HWND view, UINT msg, WPARAM wp, LPARAM lp) {
  DWORD_PTR result = 0;
  if (!SendMessageTimeoutW(view, msg, wp, lp, SMTO_BLOCK | SMTO_ABORTIFHUNG, kAnswerMs, &result)) return std::nullopt;
  return static_cast<LRESULT>(result);
}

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

std::optional<std::vector<DesktopIcon>> Win32DesktopIcons::Icons() {
  const UniqueHandle process = OpenWindowProcess(view_);
  const RemoteBuffer buffer(process.Get(), kBufferSize);
  const std::optional<LRESULT> count = Ask(view_, LVM_GETITEMCOUNT, 0, 0);
  if (!count) return std::nullopt;
  std::vector<DesktopIcon> icons;
  for (int i = 0; i < static_cast<int>(*count); ++i) {
    buffer.WriteValue(kPointOffset, POINT{});
    if (!Ask(view_, LVM_GETITEMPOSITION, i, reinterpret_cast<LPARAM>(buffer.At(kPointOffset)))) return std::nullopt;
    const auto p = buffer.ReadValue<POINT>(kPointOffset);
    LVITEMW item{};
    item.pszText = static_cast<LPWSTR>(buffer.At(kTextOffset));
    item.cchTextMax = kTextChars;
    buffer.WriteValue(kItemOffset, item);
    buffer.WriteValue(kTextOffset, L'\0');
    if (!Ask(view_, LVM_GETITEMTEXTW, i, reinterpret_cast<LPARAM>(buffer.At(kItemOffset)))) return std::nullopt;
    // The list view may point the record at text of its own.
    const auto answered = buffer.ReadValue<LVITEMW>(kItemOffset);
    icons.push_back({{static_cast<int>(p.x), static_cast<int>(p.y)}, buffer.ReadText(answered.pszText, kTextChars)});
  }
  return icons;
}

bool Win32DesktopIcons::Move(int index, IconPoint to) {
  return Ask(view_, LVM_SETITEMPOSITION, index, static_cast<LPARAM>(PackIconPosition(to))).has_value();
}

bool Win32IconPositionsFile::Exists() { return FileExists(path_); }

std::optional<std::string> Win32IconPositionsFile::Read() { return ReadWholeFile(path_); }

void Win32IconPositionsFile::Write(const std::string& bytes) { WriteFileReplacing(path_, bytes); }

}  // namespace corvel
