#include "fileinfo/file_helpers.h"

#include <windows.h>

#include <algorithm>
#include <string_view>

#include "base/datetime.h"
#include "win/handles.h"

namespace corvel {
namespace {

// The directory entry of the first match, or false when nothing matches.
bool FindFirstEntry(const std::wstring& path, WIN32_FIND_DATAW& data) {
  const UniqueFind find(FindFirstFileW(ExtendedLengthPath(path).c_str(), &data));
  return find.get() != INVALID_HANDLE_VALUE;
}

bool IsFolder(const WIN32_FIND_DATAW& data) { return (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }

// UTC file time -> local time -> serial, odd seconds and milliseconds
// dropped as the DOS form drops them; 0 for a date no serial holds.
double FileTimeToSerial(const FILETIME& utc) {
  FILETIME local;
  SYSTEMTIME st;
  double day = 0, time = 0;
  if (!FileTimeToLocalFileTime(&utc, &local) || !FileTimeToSystemTime(&local, &st) ||
      !TryEncodeDate(st.wYear, st.wMonth, st.wDay, day) ||
      !TryEncodeTime(st.wHour, st.wMinute, st.wSecond & ~1, 0, time))
    return 0;
  return day >= 0 ? day + time : day - time;  // before 1899-12-30 the time counts from the day on
}

bool StartsWith(const std::wstring& s, const wchar_t* prefix) { return s.rfind(prefix, 0) == 0; }

// Where the names of a full path begin, after "X:\" or "\\server\share\";
// npos for any other form.
std::size_t NamesStart(const std::wstring& path) {
  if (path.size() >= 3 && ((path[0] | 0x20) >= L'a' && (path[0] | 0x20) <= L'z') && path[1] == L':' &&
      path[2] == L'\\')
    return 3;
  if (!StartsWith(path, L"\\\\") || path.size() < 3 || path[2] == L'.' || path[2] == L'?' || path[2] == L'\\')
    return std::wstring::npos;
  const std::size_t share = path.find(L'\\', 2);
  if (share == std::wstring::npos) return share;
  const std::size_t names = path.find(L'\\', share + 1);
  return names == std::wstring::npos || names == share + 1 ? std::wstring::npos : names + 1;
}

// Whether a name of a full path ends in "." or " ", which the classic rules
// drop ("odd." would name "odd", another file), and the path can take the
// prefix as it is written: backslashes only, no empty, "." or ".." names, no
// wildcards.
bool HasNameTheClassicRulesCut(const std::wstring& path) {
  const std::size_t start = NamesStart(path);
  if (start == std::wstring::npos || path.find(L'/') != std::wstring::npos) return false;
  bool cut = false;
  for (std::size_t at = start; at < path.size();) {
    const std::size_t end = std::min(path.find(L'\\', at), path.size());
    const std::wstring_view name(path.data() + at, end - at);
    if (name.find_first_not_of(L". ") == std::wstring_view::npos || name.find_first_of(L"*?") != std::wstring_view::npos)
      return false;
    cut = cut || name.back() == L'.' || name.back() == L' ';
    at = end + 1;
  }
  return cut;
}

}  // namespace

// The classic functions stop at MAX_PATH characters and drop the dots and
// blanks that end a name. With the "\\?\" prefix the wide functions take
// paths of up to 32,767 characters as written, but then they no longer
// resolve "..", "." or "/" themselves, so a long path is made canonical
// first. Other short paths keep the classic rules.
std::wstring ExtendedLengthPath(const std::wstring& path) {
  if (StartsWith(path, L"\\\\?\\")) return path;
  if (HasNameTheClassicRulesCut(path))
    return StartsWith(path, L"\\\\") ? L"\\\\?\\UNC\\" + path.substr(2) : L"\\\\?\\" + path;
  if (path.size() < MAX_PATH) return path;
  const DWORD needed = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (needed == 0) return path;
  std::wstring full(needed, L'\0');
  const DWORD written = GetFullPathNameW(path.c_str(), needed, full.data(), nullptr);
  if (written == 0 || written >= needed) return path;
  full.resize(written);
  if (StartsWith(full, L"\\\\.\\")) return full;  // device path: leave alone
  if (StartsWith(full, L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);
  return L"\\\\?\\" + full;
}

std::uint64_t FileSizeOf(const std::wstring& path) {
  WIN32_FIND_DATAW data;
  if (!FindFirstEntry(path, data) || IsFolder(data)) return 0;
  return (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

double FileLastWritten(const std::wstring& path) {
  // A file's name holds no wildcards: a pattern would answer for whatever
  // file happens to match first.
  if (path.find_first_of(L"*?", StartsWith(path, L"\\\\?\\") ? 4 : 0) != std::wstring::npos) return 0;
  WIN32_FIND_DATAW data;
  if (!FindFirstEntry(path, data) || IsFolder(data)) return 0;
  return FileTimeToSerial(data.ftLastWriteTime);
}

double FileLastAccessed(const std::wstring& path) {
  WIN32_FIND_DATAW data;
  if (!FindFirstEntry(path, data)) return 0;
  return FileTimeToSerial(data.ftLastAccessTime);
}

bool FileInUse(const std::wstring& path) {
  const std::wstring name = ExtendedLengthPath(path);
  const DWORD attributes = GetFileAttributesW(name.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return false;
  // Windows refuses write access to a read-only file anyway; Wine running as
  // root would grant it, so the attribute answers first.
  if (attributes & FILE_ATTRIBUTE_READONLY) return true;
  // Asking for write access with no sharing fails for a file someone has
  // open, for a read-only one and for one we may not write.
  const UniqueHandle file(CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE | GENERIC_EXECUTE, 0, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  return !file.IsValid();
}

}  // namespace corvel
