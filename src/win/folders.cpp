#include "win/folders.h"

#include <windows.h>
#include <shlobj.h>

#include "base/path.h"

namespace corvel {

std::wstring ProgramPath() {
  std::wstring path(32768, L'\0');
  const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
  path.resize(n);
  return path;
}

std::wstring ProgramFolder() { return FolderPart(ProgramPath()); }

// The path straight away, without an item list: the data folder is asked
// for before the main window shows, and an item list's memory would load
// COM's library for it.
std::wstring SpecialFolder(int csidl) {
  wchar_t path[MAX_PATH] = L"";
  if (SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path) != S_OK) return {};
  return WithoutTrailingBackslash(path);
}

std::wstring DataFolder() { return SpecialFolder(CSIDL_COMMON_APPDATA) + L"\\corveldata\\"; }

std::wstring SystemFolder() {
  std::wstring folder(MAX_PATH, L'\0');
  UINT n = GetSystemDirectoryW(folder.data(), static_cast<UINT>(folder.size()));
  if (n >= folder.size()) {
    folder.resize(n);
    n = GetSystemDirectoryW(folder.data(), static_cast<UINT>(folder.size()));
  }
  folder.resize(n < folder.size() ? n : 0);
  return WithoutTrailingBackslash(folder);
}

std::optional<std::wstring> EnvironmentVariable(const wchar_t* name) {
  const DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
  if (size == 0) return std::nullopt;
  std::wstring value(size, L'\0');
  const DWORD n = GetEnvironmentVariableW(name, value.data(), size);
  if (n == 0 || n >= size) return std::nullopt;
  value.resize(n);
  return value;
}

std::wstring TempFolder() {
  for (const wchar_t* name : {L"TEMP", L"TMP"})
    if (std::optional<std::wstring> folder = EnvironmentVariable(name)) return *folder;
  wchar_t folder[MAX_PATH + 1] = L"";
  const DWORD n = GetTempPathW(MAX_PATH + 1, folder);
  return n && n <= MAX_PATH ? folder : L"";
}

std::wstring PicturesFolder() { return SpecialFolder(CSIDL_MYPICTURES); }

}  // namespace corvel
