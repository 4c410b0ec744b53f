#include "tools/autostart_win.h"

#include <shellapi.h>

#include <algorithm>

#include "base/path.h"
#include "win/handles.h"

namespace corvel {

std::optional<RegistryKey> OpenSourceKey(const AutostartSource& source, KeyAccess access, LSTATUS* status) {
  HKEY root = source.place == AutostartPlace::MachineKey ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
  // The 32-bit view is reached through the view flag and the ordinary path.
  const REGSAM rights = (access == KeyAccess::Read ? KEY_READ : KEY_READ | KEY_SET_VALUE) |
                        (source.view == RegistryView::Programs32 ? KEY_WOW64_32KEY : 0);
  return access == KeyAccess::Add ? RegistryKey::Create(root, source.where.c_str(), rights, status)
                                  : RegistryKey::Open(root, source.where.c_str(), rights, status);
}

std::vector<AutostartEntry> StartupFolderEntries(AutostartPlace place, const std::wstring& folder) {
  std::vector<AutostartEntry> entries;
  if (folder.empty()) return entries;
  WIN32_FIND_DATAW data;
  const UniqueFind find(FindFirstFileExW(JoinPath(folder, L"*.*").c_str(), FindExInfoBasic, &data,
                                         FindExSearchNameMatch, nullptr, 0));
  if (find.get() == INVALID_HANDLE_VALUE) return entries;
  constexpr DWORD kLeftOut = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
  do {
    if (data.dwFileAttributes & kLeftOut) continue;
    SHFILEINFOW info{};
    const std::wstring path = JoinPath(folder, data.cFileName);
    const bool named = SHGetFileInfoW(path.c_str(), 0, &info, sizeof info, SHGFI_DISPLAYNAME) != 0;
    entries.push_back({named ? info.szDisplayName : data.cFileName,
                       {place, folder, RegistryView::Native, data.cFileName}});
  } while (FindNextFileW(find.get(), &data));
  std::sort(entries.begin(), entries.end(), [](const AutostartEntry& a, const AutostartEntry& b) {
    return CompareStringEx(LOCALE_NAME_USER_DEFAULT, NORM_IGNORECASE, a.shown.c_str(), static_cast<int>(a.shown.size()),
                           b.shown.c_str(), static_cast<int>(b.shown.size()), nullptr, nullptr, 0) == CSTR_LESS_THAN;
  });
  return entries;
}

std::wstring ExpandedText(const std::wstring& text) {
  const DWORD size = ExpandEnvironmentStringsW(text.c_str(), nullptr, 0);
  if (size == 0) return text;
  std::wstring expanded(size, L'\0');
  const DWORD written = ExpandEnvironmentStringsW(text.c_str(), expanded.data(), size);
  if (written == 0 || written > size) return text;
  expanded.resize(written - 1);  // the count includes the closing NUL
  return expanded;
}

std::wstring AutostartCommand(const AutostartSource& source) {
  if (!InRegistry(source.place)) return JoinPath(source.where, source.name);
  const auto key = OpenSourceKey(source, KeyAccess::Read);
  return key ? key->Text(source.name.c_str()) : std::wstring();
}

}  // namespace corvel
