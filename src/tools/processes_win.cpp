#include "tools/processes_win.h"

#include <windows.h>
#include <tlhelp32.h>

#include <atomic>

#include "base/errors.h"
#include "base/text.h"
#include "win/handles.h"
#include "win/privileges.h"
#include "win/system_message.h"
#include "win/version_resource.h"

namespace corvel {

namespace {

constexpr DWORD kQueryAndRead = PROCESS_QUERY_INFORMATION | PROCESS_VM_READ;  // 0x0410
constexpr DWORD kPathBuffer = 260;

// A function of kernel32 (or, second, of psapi) looked up by name; null when
// the system has none.
template <class Fn>
Fn Lookup(const char* name, bool alsoPsapi) {
  auto find = [name](const wchar_t* dll) -> Fn {
    HMODULE module = GetModuleHandleW(dll);
    if (!module) module = LoadLibraryW(dll);  // psapi stays loaded for the program's life
    return module ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
  };
  Fn fn = find(L"kernel32.dll");
  if (!fn && alsoPsapi) fn = find(L"psapi.dll");
  return fn;
}

using QueryFullImageNameFn = BOOL(WINAPI*)(HANDLE, DWORD, LPWSTR, PDWORD);
using ImageFileNameFn = DWORD(WINAPI*)(HANDLE, LPWSTR, DWORD);
using ModuleFileNameExFn = DWORD(WINAPI*)(HANDLE, HMODULE, LPWSTR, DWORD);
using IsWow64Fn = BOOL(WINAPI*)(HANDLE, PBOOL);

ModuleFileNameExFn ModuleFileNameEx() {
  // Newer systems export it from kernel32 as K32GetModuleFileNameExW.
  static const ModuleFileNameExFn fn = [] {
    auto f = Lookup<ModuleFileNameExFn>("K32GetModuleFileNameExW", false);
    return f ? f : Lookup<ModuleFileNameExFn>("GetModuleFileNameExW", true);
  }();
  return fn;
}

ImageFileNameFn ImageFileName() {
  static const ImageFileNameFn fn = [] {
    auto f = Lookup<ImageFileNameFn>("K32GetProcessImageFileNameW", false);
    return f ? f : Lookup<ImageFileNameFn>("GetProcessImageFileNameW", true);
  }();
  return fn;
}

std::wstring UpToNul(const wchar_t* text, std::size_t size) { return std::wstring(text, wcsnlen(text, size)); }

// Calls fn for every entry of a fresh snapshot, the first one included;
// false when there is no snapshot or no first entry.
std::atomic<long> g_snapshots{0};

template <class Fn>
bool ForEachProcess(Fn&& fn) {
  ++g_snapshots;
  const UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot.IsValid()) return false;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  if (!Process32FirstW(snapshot.Get(), &entry)) return false;
  do fn(entry);
  while (Process32NextW(snapshot.Get(), &entry));
  return true;
}

bool RunsUnderWow64(IsWow64Fn isWow64, HANDLE process) {
  BOOL wow = FALSE;
  if (!isWow64(process, &wow)) throw Error(SystemMessage(GetLastError()));
  return wow != FALSE;
}

QueryFullImageNameFn QueryFullImageName() {
  static const QueryFullImageNameFn fn = Lookup<QueryFullImageNameFn>("QueryFullProcessImageNameW", false);
  return fn;
}

// 0 when the handle may not be asked.
std::uint64_t CreationTime(HANDLE process) {
  FILETIME created, exited, kernel, user;
  if (!GetProcessTimes(process, &created, &exited, &kernel, &user)) return 0;
  return (static_cast<std::uint64_t>(created.dwHighDateTime) << 32) | created.dwLowDateTime;
}

std::uint64_t CreationTime(DWORD processId) {
  const UniqueHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
  return process.IsValid() ? CreationTime(process.Get()) : 0;
}

// The image name asked with the least rights there are, which the system
// grants for processes that refuse to be read.
std::wstring LimitedImagePath(long processId) {
  const UniqueHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(processId)));
  const QueryFullImageNameFn fullName = QueryFullImageName();
  if (!process.IsValid() || !fullName) return {};
  wchar_t path[kPathBuffer] = L"";
  DWORD size = kPathBuffer;
  return fullName(process.Get(), 0, path, &size) ? UpToNul(path, kPathBuffer) : std::wstring();
}

}  // namespace

std::vector<ProcessEntry> TakeProcessSnapshot() {
  std::vector<ProcessEntry> entries;
  SetLastError(0);
  if (!ForEachProcess([&](const PROCESSENTRY32W& e) {
        entries.push_back(
            {UpToNul(e.szExeFile, MAX_PATH), static_cast<long>(e.th32ProcessID), CreationTime(e.th32ProcessID)});
      }))
    throw Error(SystemMessage(GetLastError()));
  return entries;
}

long ProcessSnapshotsTaken() { return g_snapshots.load(); }

bool KeptProcess(const ProcessEntry& listed, const std::vector<ProcessEntry>& now) {
  const std::wstring path = IsStillRunning(listed, now) ? ProcessPath(listed.id) : std::wstring();
  // Without a path the name alone is judged: a bare name is never looked up
  // as a file, which would find whatever the current folder holds.
  std::wstring product;
  if (!path.empty())
    if (const auto fields = ReadVersionFields(path)) product = fields->productName;
  return KeptByFilter(product, path.empty() ? listed.exeFile : path, listed.exeFile);
}

std::vector<ProcessEntry> NonSystemProcesses(const std::vector<ProcessEntry>& listed) {
  std::vector<ProcessEntry> now;
  try {
    now = TakeProcessSnapshot();
  } catch (const Error&) {
    // No process found: every entry is judged by its name alone.
  }
  std::vector<ProcessEntry> kept;
  for (const ProcessEntry& entry : listed)
    if (KeptProcess(entry, now)) kept.push_back(entry);
  return kept;
}

std::wstring ProcessPath(long processId) {
  std::wstring path = Trim(GetProcessModulePath(processId));
  try {
    if (IsNative64Process(processId))
      if (std::wstring image = Trim(GetProcessImagePath(processId)); !image.empty()) path = image;
  } catch (const Error&) {
    // No image path for that process.
  }
  return path.empty() ? Trim(LimitedImagePath(processId)) : path;
}

std::wstring ListedProcessPath(const ProcessEntry& listed) {
  try {
    if (IsStillRunning(listed, TakeProcessSnapshot())) return ProcessPath(listed.id);
  } catch (const Error&) {
    // No snapshot: no path.
  }
  return {};
}

std::wstring GetProcessModulePath(long processId) {
  const UniqueHandle process(OpenProcess(kQueryAndRead, FALSE, static_cast<DWORD>(processId)));
  const ModuleFileNameExFn moduleName = ModuleFileNameEx();
  if (!process.IsValid() || !moduleName) return {};
  wchar_t path[kPathBuffer] = L"";
  if (moduleName(process.Get(), nullptr, path, kPathBuffer) == 0) return {};
  return UpToNul(path, kPathBuffer);
}

bool IsNative64Process(long processId) {
  static const IsWow64Fn isWow64 = Lookup<IsWow64Fn>("IsWow64Process", false);
  if (!isWow64) return false;
  if (!RunsUnderWow64(isWow64, GetCurrentProcess())) return false;
  const UniqueHandle process(OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, static_cast<DWORD>(processId)));
  if (!process.IsValid()) return true;
  return !RunsUnderWow64(isWow64, process.Get());
}

std::wstring GetProcessImagePath(long processId) {
  const UniqueHandle process(OpenProcess(kQueryAndRead, FALSE, static_cast<DWORD>(processId)));
  if (!process.IsValid()) return {};
  wchar_t path[kPathBuffer] = L"";
  const QueryFullImageNameFn fullName = QueryFullImageName();
  DWORD size = kPathBuffer;
  if (fullName && fullName(process.Get(), 0, path, &size)) return UpToNul(path, kPathBuffer);
  if (const ImageFileNameFn imageName = ImageFileName()) {
    if (imageName(process.Get(), path, kPathBuffer) != 0)
      return DevicePathToDrivePath(UpToNul(path, kPathBuffer), DosDrives());
  }
  const ModuleFileNameExFn moduleName = ModuleFileNameEx();
  if (!moduleName || moduleName(process.Get(), nullptr, path, kPathBuffer) == 0) return {};
  return WithoutNtPrefix(UpToNul(path, kPathBuffer));
}

std::vector<DosDrive> DosDrives() {
  wchar_t roots[kPathBuffer] = L"";
  const DWORD length = GetLogicalDriveStringsW(kPathBuffer, roots);
  std::vector<DosDrive> drives;
  if (length == 0 || length > kPathBuffer) return drives;
  // Each root is "X:\" and a NUL.
  for (DWORD i = 0; i < length / 4; ++i) {
    const wchar_t letter = roots[i * 4];
    const wchar_t device[3] = {letter, L':', L'\0'};
    wchar_t target[kPathBuffer] = L"";
    if (QueryDosDeviceW(device, target, kPathBuffer)) drives.push_back({letter, UpToNul(target, kPathBuffer)});
  }
  return drives;
}

EndResult EndListedProcess(const ProcessEntry& listed) {
  EnablePrivilege(L"SeDebugPrivilege");  // whatever happens, go on
  const DWORD id = static_cast<DWORD>(listed.id);
  // Held open, the id cannot pass to another process while it is checked.
  UniqueHandle process(OpenProcess(PROCESS_TERMINATE | PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, id));
  if (!process.IsValid()) process = UniqueHandle(OpenProcess(PROCESS_TERMINATE, FALSE, id));
  const DWORD openError = process.IsValid() ? 0 : GetLastError();
  if (!IsStillRunning(listed, TakeProcessSnapshot())) return {EndOutcome::Gone};
  if (!process.IsValid()) return {EndOutcome::Failed, openError};
  if (const std::uint64_t created = CreationTime(process.Get()); created && listed.created && created != listed.created)
    return {EndOutcome::Gone};
  if (TerminateProcess(process.Get(), 0)) return {EndOutcome::Ended};
  const DWORD error = GetLastError();
  // A process that ended on its own meanwhile refuses to be ended again.
  if (WaitForSingleObject(process.Get(), 0) == WAIT_OBJECT_0) return {EndOutcome::Gone};
  return {EndOutcome::Failed, error};
}

bool TerminateProcessByName(const std::wstring& name) {
  EnablePrivilege(L"SeDebugPrivilege");  // whatever happens, go on
  bool matched = false, allEnded = true;
  ForEachProcess([&](const PROCESSENTRY32W& e) {
    if (!IsProcessOf(UpToNul(e.szExeFile, MAX_PATH), name)) return;
    matched = true;
    const UniqueHandle process(OpenProcess(PROCESS_TERMINATE, FALSE, e.th32ProcessID));
    if (!process.IsValid() || !TerminateProcess(process.Get(), 0)) allEnded = false;
  });
  return matched && allEnded;
}

std::optional<VersionFields> ReadVersionFields(const std::wstring& path) {
  const auto block = ReadVersionBlock(path);
  if (!block) return std::nullopt;
  VersionFields f;
  std::wstring* const fields[8] = {&f.productName,     &f.internalName,   &f.productVersion,  &f.companyName,
                                   &f.fileDescription, &f.legalCopyright, &f.legalTrademarks, &f.originalFilename};
  for (int i = 0; i < 8; ++i) *fields[i] = block->Value(kVersionKeys[i]);
  return f;
}

}  // namespace corvel
