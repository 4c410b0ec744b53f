/*
 * Implements the Windows side of the process page. It takes Toolhelp snapshots into ProcessEntry
 * lists with creation times, finds a process's executable path through several system functions
 * looked up at run time, reads runtime facts, applies the non-system filter and ends processes.
 * Reading details, finding a listed path and ending a listed process each check first, against a
 * fresh snapshot or an opened handle's creation time, that the id still belongs to the process the
 * caller listed. Functions found by name are resolved once and cached in function-local statics.
 */
#include "tools/processes_win.h"

#include <windows.h>
#include <psapi.h>
#include <tlhelp32.h>
#include <winternl.h>

#include <algorithm>
#include <atomic>
#include <string>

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
  // Uses an already loaded module before loading one. The result is null when either the module or
  // the export is missing.
  auto find = [name](const wchar_t* dll) -> Fn {
    HMODULE module = GetModuleHandleW(dll);
    if (!module) module = LoadLibraryW(dll);  // psapi stays loaded for the program's life
    return module ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
  };
  Fn fn = find(L"kernel32.dll");
  if (!fn && alsoPsapi) fn = find(L"psapi.dll");
  return fn;
}

// A process-status function: newer systems export it from kernel32 as
// K32<name>, older ones from psapi.dll as <name>.
template <class Fn>
Fn LookupProcessStatus(const char* name) {
  // Example: "GetModuleFileNameExW" is tried as K32GetModuleFileNameExW in kernel32, then under
  // its plain name in kernel32 and psapi.
  const std::string k32 = std::string("K32") + name;
  const Fn fn = Lookup<Fn>(k32.c_str(), false);
  return fn ? fn : Lookup<Fn>(name, true);
}

using QueryFullImageNameFn = BOOL(WINAPI*)(HANDLE, DWORD, LPWSTR, PDWORD);
using ImageFileNameFn = DWORD(WINAPI*)(HANDLE, LPWSTR, DWORD);
using ModuleFileNameExFn = DWORD(WINAPI*)(HANDLE, HMODULE, LPWSTR, DWORD);
using IsWow64Fn = BOOL(WINAPI*)(HANDLE, PBOOL);

ModuleFileNameExFn ModuleFileNameEx() {
  // Resolved on the first call; the static keeps the result, null included, for later calls.
  static const ModuleFileNameExFn fn = LookupProcessStatus<ModuleFileNameExFn>("GetModuleFileNameExW");
  return fn;
}

ImageFileNameFn ImageFileName() {
  static const ImageFileNameFn fn = LookupProcessStatus<ImageFileNameFn>("GetProcessImageFileNameW");
  return fn;
}

// Copies at most size characters and stops at the first NUL, so a buffer without a terminator is
// not read past its end.
std::wstring UpToNul(const wchar_t* text, std::size_t size) { return std::wstring(text, wcsnlen(text, size)); }

// Calls fn for every entry of a fresh snapshot, the first one included;
// false when there is no snapshot or no first entry.
std::atomic<long> g_snapshots{0};

template <class Fn>
bool ForEachProcess(Fn&& fn) {
  // Counts every attempt, including snapshots that fail; ProcessSnapshotsTaken reports the total.
  ++g_snapshots;
  const UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot.IsValid()) return false;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  // A valid snapshot with no first entry also yields false, and TakeProcessSnapshot then throws
  // with the last error.
  if (!Process32FirstW(snapshot.Get(), &entry)) return false;
  // do-while, so the entry Process32FirstW filled is passed to fn before any Process32NextW call.
  do fn(entry);
  while (Process32NextW(snapshot.Get(), &entry));
  return true;
}

bool RunsUnderWow64(IsWow64Fn isWow64, HANDLE process) {
  BOOL wow = FALSE;
  // The thrown Error carries the system message; ProcessPath catches it as "no image path".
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
  // The high and low halves are joined into one 64-bit count of FILETIME ticks.
  return (static_cast<std::uint64_t>(created.dwHighDateTime) << 32) | created.dwLowDateTime;
}

std::uint64_t CreationTime(DWORD processId) {
  // Opened with the least query right so that more processes answer; a failed open gives 0, which
  // callers treat as unknown.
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
  // size is in characters and is updated by the call; only a successful call yields text.
  return fullName(process.Get(), 0, path, &size) ? UpToNul(path, kPathBuffer) : std::wstring();
}

// Why a value could not be read: refused, or not to be had.
Readable Failure(DWORD error) { return error == ERROR_ACCESS_DENIED ? Readable::Denied : Readable::Unknown; }

template <class T>
Reading<T> Got(T value) {
  return {Readable::Yes, std::move(value)};
}

using QueryInformationFn = LONG(WINAPI*)(HANDLE, PROCESSINFOCLASS, PVOID, ULONG, PULONG);
using MemoryInfoFn = BOOL(WINAPI*)(HANDLE, PPROCESS_MEMORY_COUNTERS, DWORD);

QueryInformationFn QueryInformation() {
  // ntdll is mapped into every Windows process, so GetModuleHandleW alone finds it.
  static const QueryInformationFn fn = [] {
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll ? reinterpret_cast<QueryInformationFn>(
                       reinterpret_cast<void*>(GetProcAddress(ntdll, "NtQueryInformationProcess")))
                 : nullptr;
  }();
  return fn;
}

bool ReadRemote(HANDLE process, const void* address, void* into, SIZE_T size) {
  SIZE_T read = 0;
  // A partial read counts as a failure.
  return ReadProcessMemory(process, address, into, size, &read) && read == size;
}

// The command line as the process was started: asked of the system where it
// answers (Windows 8.1 and later), else read from the process's parameters.
Reading<std::wstring> CommandLineOf(HANDLE limited, HANDLE readable, DWORD openError) {
  const QueryInformationFn query = QueryInformation();
  if (!query) return {};
  constexpr auto kCommandLineInformation = static_cast<PROCESSINFOCLASS>(60);
  // This path needs only the limited handle. The first call passes no buffer to learn the size,
  // the second fills it, and the UNICODE_STRING Length at its start is in bytes.
  if (limited) {
    ULONG size = 0;
    query(limited, kCommandLineInformation, nullptr, 0, &size);
    if (size >= sizeof(UNICODE_STRING)) {
      std::vector<unsigned char> buffer(size);
      if (query(limited, kCommandLineInformation, buffer.data(), size, &size) >= 0) {
        const auto* text = reinterpret_cast<const UNICODE_STRING*>(buffer.data());
        return Got(std::wstring(text->Buffer, text->Length / sizeof(wchar_t)));
      }
    }
  }
  // The fallback needs the readable handle; without it, its open error decides between Denied and
  // Unknown.
  if (!readable) return {Failure(openError), {}};
  PROCESS_BASIC_INFORMATION basic{};
  PEB peb{};
  RTL_USER_PROCESS_PARAMETERS parameters{};
  // Reads the process's PEB, then its parameters block, each from the other process's memory. Any
  // failed step becomes Denied or Unknown according to the last error.
  if (query(readable, ProcessBasicInformation, &basic, sizeof basic, nullptr) < 0 || !basic.PebBaseAddress ||
      !ReadRemote(readable, basic.PebBaseAddress, &peb, sizeof peb) || !peb.ProcessParameters ||
      !ReadRemote(readable, peb.ProcessParameters, &parameters, sizeof parameters))
    return {Failure(GetLastError()), {}};
  // Length is in bytes, so dividing by sizeof(wchar_t) gives characters; an empty command line
  // skips the final read.
  std::wstring line(parameters.CommandLine.Length / sizeof(wchar_t), L'\0');
  if (!line.empty() && !ReadRemote(readable, parameters.CommandLine.Buffer, line.data(), parameters.CommandLine.Length))
    return {Failure(GetLastError()), {}};
  return Got(std::move(line));
}

// "DOMAIN\name" of the account the process runs as.
Reading<std::wstring> UserOf(HANDLE process, DWORD openError) {
  if (!process) return {Failure(openError), {}};
  HANDLE raw = nullptr;
  if (!OpenProcessToken(process, TOKEN_QUERY, &raw)) return {Failure(GetLastError()), {}};
  const UniqueHandle token(raw);
  DWORD size = 0;
  // This call only learns the needed size; a size still 0 means the token could not be queried.
  GetTokenInformation(token.Get(), TokenUser, nullptr, 0, &size);
  std::vector<unsigned char> buffer(size);
  if (size == 0 || !GetTokenInformation(token.Get(), TokenUser, buffer.data(), size, &size))
    return {Failure(GetLastError()), {}};
  PSID sid = reinterpret_cast<const TOKEN_USER*>(buffer.data())->User.Sid;
  wchar_t name[256] = L"", domain[256] = L"";
  // Sizes are in characters; a longer name or domain makes the lookup fail, which reads as not
  // available.
  DWORD nameSize = 256, domainSize = 256;
  SID_NAME_USE use;
  if (!LookupAccountSidW(nullptr, sid, name, &nameSize, domain, &domainSize, &use))
    return {Failure(GetLastError()), {}};
  // With an empty domain, only the account name is shown.
  return Got(domain[0] ? std::wstring(domain) + L"\\" + name : std::wstring(name));
}

}  // namespace

std::vector<ProcessEntry> TakeProcessSnapshot() {
  std::vector<ProcessEntry> entries;
  // Reset so that a failure reports this attempt's error and not an older one.
  SetLastError(0);
  if (!ForEachProcess([&](const PROCESSENTRY32W& e) {
        // Each entry opens its process for the creation time, which is 0 where the open is
        // refused.
        entries.push_back({UpToNul(e.szExeFile, MAX_PATH), static_cast<long>(e.th32ProcessID),
                           CreationTime(e.th32ProcessID), static_cast<long>(e.th32ParentProcessID), e.cntThreads});
      }))
    throw Error(SystemMessage(GetLastError()));
  return entries;
}

long ProcessSnapshotsTaken() { return g_snapshots.load(); }

bool KeptProcess(const ProcessEntry& listed, const std::vector<ProcessEntry>& now) {
  // A path is only sought for a process that still runs as listed, so a reused id cannot lend
  // another program's path.
  const std::wstring path = IsStillRunning(listed, now) ? ProcessPath(listed.id) : std::wstring();
  // Without a path the name alone is judged: a bare name is never looked up
  // as a file, which would find whatever the current folder holds.
  std::wstring product;
  if (!path.empty())
    if (const auto fields = ReadVersionFields(path)) product = fields->productName;
  // Example: a path under C:\Windows\System32 is dropped by the system32 test. With no path, only
  // the entry "System" and names containing "system32" are dropped.
  return KeptByFilter(product, path.empty() ? listed.exeFile : path, listed.exeFile);
}

std::vector<ProcessEntry> NonSystemProcesses(const std::vector<ProcessEntry>& listed) {
  std::vector<ProcessEntry> now;
  // One snapshot serves the still-running check of every entry.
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
  // Module path first. When IsNative64Process is true, a non-empty image path replaces it, and the
  // limited query is tried only when both are empty.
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
    // Empty when the listed process has ended or its id now belongs to a later process.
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
  // A null module handle asks for the path of the process's main executable.
  if (moduleName(process.Get(), nullptr, path, kPathBuffer) == 0) return {};
  return UpToNul(path, kPathBuffer);
}

bool IsNative64Process(long processId) {
  static const IsWow64Fn isWow64 = Lookup<IsWow64Fn>("IsWow64Process", false);
  if (!isWow64) return false;
  // When this program does not run under WOW64, the answer is false for every process.
  if (!RunsUnderWow64(isWow64, GetCurrentProcess())) return false;
  const UniqueHandle process(OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, static_cast<DWORD>(processId)));
  // A process that cannot be opened counts as native 64-bit, so ProcessPath goes on to try its
  // image path.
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
  // A length above the buffer size means the roots did not fit; then no drive is reported.
  if (length == 0 || length > kPathBuffer) return drives;
  // Each root is "X:\" and a NUL.
  for (DWORD i = 0; i < length / 4; ++i) {
    const wchar_t letter = roots[i * 4];
    const wchar_t device[3] = {letter, L':', L'\0'};
    wchar_t target[kPathBuffer] = L"";
    // Drives whose device query fails are left out.
    if (QueryDosDeviceW(device, target, kPathBuffer)) drives.push_back({letter, UpToNul(target, kPathBuffer)});
  }
  return drives;
}

EndResult EndListedProcess(const ProcessEntry& listed) {
  EnablePrivilege(L"SeDebugPrivilege");  // whatever happens, go on
  const DWORD id = static_cast<DWORD>(listed.id);
  // Held open, the id cannot pass to another process while it is checked.
  UniqueHandle process(OpenProcess(PROCESS_TERMINATE | PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, id));
  // The fallback asks only for the terminate right, for processes that refuse the other rights.
  if (!process.IsValid()) process = UniqueHandle(OpenProcess(PROCESS_TERMINATE, FALSE, id));
  // Saved now, because the snapshot below can change the last error.
  const DWORD openError = process.IsValid() ? 0 : GetLastError();
  // Checked after the open, so an ended or replaced process reports Gone even when the open
  // failed.
  if (!IsStillRunning(listed, TakeProcessSnapshot())) return {EndOutcome::Gone};
  if (!process.IsValid()) return {EndOutcome::Failed, openError};
  // Compared only when both times are known; a different creation time means the handle reached a
  // later process that reused the id.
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
  // Tries every matching process, not just the first. The result is true only if at least one
  // matched and every match ended; two matches with one refusing give false.
  bool matched = false, allEnded = true;
  ForEachProcess([&](const PROCESSENTRY32W& e) {
    // This return skips only the current entry, and the walk goes on.
    if (!IsProcessOf(UpToNul(e.szExeFile, MAX_PATH), name)) return;
    matched = true;
    const UniqueHandle process(OpenProcess(PROCESS_TERMINATE, FALSE, e.th32ProcessID));
    if (!process.IsValid() || !TerminateProcess(process.Get(), 0)) allEnded = false;
  });
  // A failed snapshot leaves matched false, so it returns false too.
  return matched && allEnded;
}

ProcessFacts ReadProcessFacts(const ProcessEntry& listed) {
  ProcessFacts facts;
  facts.id = listed.id;
  std::vector<ProcessEntry> now;
  try {
    now = TakeProcessSnapshot();
  } catch (const Error&) {
    return facts;  // nothing known
  }
  const auto self = std::find_if(now.begin(), now.end(), [&](const ProcessEntry& e) { return e.id == listed.id; });
  // For an ended or replaced process, only the id is set and every reading stays Unknown.
  if (self == now.end() || !IsStillRunning(listed, now)) return facts;
  facts.parentId = self->parentId;
  // The parent name is set only when ParentOf finds a parent that started no later than this
  // process.
  if (const auto parent = ParentOf(*self, now)) facts.parentName = parent->exeFile;
  // The thread count comes from the snapshot, so it is readable even for a process that refuses to
  // be opened.
  facts.threads = Got(self->threads);

  const DWORD id = static_cast<DWORD>(listed.id);
  // The limited handle serves times, user and the system's command-line query. The query-and-read
  // handle serves the PEB fallback and memory. Each open's error is kept for the Denied or Unknown
  // verdict.
  const UniqueHandle limited(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id));
  const DWORD limitedError = limited.IsValid() ? 0 : GetLastError();
  const UniqueHandle readable(OpenProcess(kQueryAndRead, FALSE, id));
  const DWORD readableError = readable.IsValid() ? 0 : GetLastError();
  const HANDLE query = limited.IsValid() ? limited.Get() : nullptr;
  const HANDLE read = readable.IsValid() ? readable.Get() : nullptr;
  // The same process still, not a later one that got its id meanwhile.
  const std::uint64_t created = query ? CreationTime(query) : 0;
  // Returns a fresh object holding only the id, dropping the parent and thread values set above.
  if (created && listed.created && created != listed.created) return ProcessFacts{listed.id};

  facts.commandLine = CommandLineOf(query, read, readableError);
  // UserOf gets the limited handle when there is one, else the readable one. The error it receives
  // is always the limited open's.
  facts.user = UserOf(query ? query : read, limitedError);
  // With a valid handle but a creation time of 0, started stays Unknown.
  if (!query) facts.started = {Failure(limitedError), 0};
  else if (created) facts.started = Got(created);
  static const MemoryInfoFn memoryInfo = LookupProcessStatus<MemoryInfoFn>("GetProcessMemoryInfo");
  PROCESS_MEMORY_COUNTERS_EX memory{};
  memory.cb = sizeof memory;
  // Memory counters prefer the readable handle and fall back to the limited one.
  const HANDLE asked = read ? read : query;
  if (!memoryInfo) {
    // Without any memory function, both values are left Unknown.
    facts.workingSet = facts.privateBytes = {};
  } else if (!asked) {
    facts.workingSet = facts.privateBytes = {Failure(readableError), 0};
  } else if (memoryInfo(asked, reinterpret_cast<PPROCESS_MEMORY_COUNTERS>(&memory), sizeof memory)) {
    facts.workingSet = Got<std::uint64_t>(memory.WorkingSetSize);
    facts.privateBytes = Got<std::uint64_t>(memory.PrivateUsage);
  } else {
    facts.workingSet = facts.privateBytes = {Failure(GetLastError()), 0};
  }
  return facts;
}

std::optional<VersionFields> ReadVersionFields(const std::wstring& path) {
  const auto block = ReadVersionBlock(path);
  if (!block) return std::nullopt;
  VersionFields f;
  std::wstring* const fields[8] = {&f.productName,     &f.internalName,   &f.productVersion,  &f.companyName,
                                   &f.fileDescription, &f.legalCopyright, &f.legalTrademarks, &f.originalFilename};
  // kVersionKeys and the fields array share the same index order, so key i fills field i.
  for (int i = 0; i < 8; ++i) *fields[i] = block->Value(kVersionKeys[i]);
  return f;
}

}  // namespace corvel
