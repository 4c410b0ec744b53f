#include "tools/autostart_win.h"

#include <shellapi.h>
#include <shlobj.h>
#include <wrl/client.h>

#include <algorithm>

#include "base/path.h"
#include "base/text.h"
#include "win/files.h"
#include "win/folders.h"
#include "win/handles.h"
#include "win/windows_version.h"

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

bool KeepsStartupState() {
  const WindowsVersion& v = ReportedWindowsVersion();
  return v.nt && (v.major > 6 || (v.major == 6 && v.minor >= 2));
}

StartupState ReadEntryState(const AutostartSource& entry) {
  const auto state = StateSource(entry);
  if (!state) return {};
  const auto key = OpenSourceKey(*state, KeyAccess::Read);
  return ReadStartupState(key ? key->Bytes(state->name.c_str()) : std::nullopt);
}

LSTATUS WriteEntryState(const AutostartSource& entry, const StartupState& state) {
  const auto source = StateSource(entry);
  if (!source) return ERROR_SUCCESS;
  LSTATUS status = ERROR_SUCCESS;
  const auto key = OpenSourceKey(*source, KeyAccess::Add, &status);
  return key ? key->SetBytes(source->name.c_str(), StartupStateBytes(state)) : status;
}

LSTATUS RemoveEntryState(const AutostartSource& entry) {
  const auto source = StateSource(entry);
  if (!source) return ERROR_SUCCESS;
  LSTATUS status = ERROR_SUCCESS;
  const auto key = OpenSourceKey(*source, KeyAccess::Remove, &status);
  if (key) status = key->DeleteValue(source->name.c_str());
  return status == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : status;
}

bool SourceHolds(const AutostartSource& entry) {
  if (!InRegistry(entry.place)) return FileExists(JoinPath(entry.where, entry.name));
  const auto key = OpenSourceKey(entry, KeyAccess::Read);
  return key && key->ValueType(entry.name.c_str()).has_value();
}

std::vector<AutostartEntry> ChangedWinlogonValues() {
  std::vector<AutostartEntry> entries;
  const auto key = RegistryKey::Open(HKEY_LOCAL_MACHINE, kWinlogonKey, KEY_READ);
  if (!key) return entries;
  const std::wstring system = SystemFolder();
  for (const wchar_t* name : kWinlogonValues)
    if (WinlogonChanged(name, key->Text(name), system))
      entries.push_back({std::wstring(L"Winlogon ") + name,
                         {AutostartPlace::MachineKey, kWinlogonKey, RegistryView::Native, name}});
  return entries;
}

namespace {

// The file a shortcut points to; empty when it names none (or is no shortcut).
std::wstring ShortcutTarget(const std::wstring& path) {
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  std::wstring target;
  {
    Microsoft::WRL::ComPtr<IShellLinkW> link;
    Microsoft::WRL::ComPtr<IPersistFile> file;
    wchar_t buffer[MAX_PATH] = L"";
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&link))) &&
        SUCCEEDED(link.As(&file)) && SUCCEEDED(file->Load(path.c_str(), STGM_READ)) &&
        link->GetPath(buffer, MAX_PATH, nullptr, SLGP_RAWPATH) == S_OK)
      target = ExpandedText(buffer);
  }
  if (SUCCEEDED(com)) CoUninitialize();
  return target;
}

}  // namespace

std::wstring EntryProgram(const AutostartSource& entry) {
  if (!InRegistry(entry.place)) {
    const std::wstring path = JoinPath(entry.where, entry.name);
    return SameTextAscii(ExtensionPart(path), L".lnk") ? ShortcutTarget(path) : path;
  }
  const auto key = OpenSourceKey(entry, KeyAccess::Read);
  const auto type = key ? key->ValueType(entry.name.c_str()) : std::nullopt;
  if (type != static_cast<DWORD>(REG_SZ) && type != static_cast<DWORD>(REG_EXPAND_SZ)) return {};
  const std::wstring command = key->Text(entry.name.c_str());
  return ProgramFileOf(*type == REG_EXPAND_SZ ? ExpandedText(command) : command);
}

std::uint64_t FileTimeNow() {
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  return (static_cast<std::uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
}

}  // namespace corvel
