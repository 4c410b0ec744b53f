/*
 * Carries out the file info window's system calls: the shell's association search, registry reads
 * and writes under the classes root, the process snapshot, and file handles opened on the
 * extended-length form of each path. Handles live only for the call that needs them, through the
 * UniqueHandle and UniqueFind wrappers. DefaultAppFromRegistry only reads keys, while
 * RegisterFileType creates them in the order FileTypeRegistration gives. RenameSameFile uses
 * NameOnDisk to see whether a move kept the old spelling, and SameFile uses FileIdentity to match
 * two spellings of one file.
 */
#include "fileinfo/file_info_win.h"

#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>
#include <vector>

#include "base/datetime.h"
#include "base/errors.h"
#include "base/path.h"
#include "base/text.h"
#include "fileinfo/file_helpers.h"
#include "fileinfo/file_info.h"
#include "tools/processes_win.h"
#include "win/registry.h"

namespace corvel {

namespace {

// The registered command of a key, when the key opens (it may be empty).
std::optional<std::wstring> DefaultValueOf(const std::wstring& key) {
  // Opened for reading only, so a lookup never creates a key; a missing key gives nothing, which
  // DefaultAppFromRegistry takes as the sign to try the next key.
  const auto opened = RegistryKey::Open(HKEY_CLASSES_ROOT, key.c_str(), KEY_READ);
  if (!opened) return std::nullopt;
  return opened->Text(nullptr);
}

// The identity of a file: its volume and index; nothing when it cannot be opened.
std::optional<std::pair<DWORD, ULONGLONG>> FileIdentity(const std::wstring& path) {
  // No access is asked for because only the identity is read; backup semantics let a folder open
  // too, and full sharing keeps a file another program holds from refusing.
  const UniqueHandle file(CreateFileW(ExtendedLengthPath(path).c_str(), 0,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  BY_HANDLE_FILE_INFORMATION info{};
  if (!file.IsValid() || !GetFileInformationByHandle(file.Get(), &info)) return std::nullopt;
  // The index comes in two 32-bit halves, so high 0x1 and low 0x2 give 0x100000002.
  return std::pair{info.dwVolumeSerialNumber, (ULONGLONG{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
}

// The name the folder holds for a path, as written there.
std::wstring NameOnDisk(const std::wstring& path) {
  WIN32_FIND_DATAW found;
  // FindFirstFileW reports the entry with the letter case stored in the folder, whatever case the
  // path was typed in.
  const UniqueFind find(FindFirstFileW(ExtendedLengthPath(path).c_str(), &found));
  return find.get() == INVALID_HANDLE_VALUE ? std::wstring() : std::wstring(found.cFileName);
}

}  // namespace

ExecutableSearch FindExecutableFor(const std::wstring& path) {
  wchar_t result[MAX_PATH] = L"";
  const std::wstring name = FileNamePart(path), folder = FolderPart(path);
  const auto code = reinterpret_cast<INT_PTR>(FindExecutableW(name.c_str(), folder.c_str(), result));
  // wcsnlen stops at MAX_PATH, so the string stays bounded even without a terminator.
  return {static_cast<int>(code), std::wstring(result, wcsnlen(result, MAX_PATH))};
}

std::wstring DefaultAppFromRegistry(const std::wstring& extension) {
  const std::wstring key = L"." + extension;
  std::wstring command;
  // The extension's own command comes first; only when that key is missing is its default value
  // read as a type name whose command is then looked up.
  if (auto direct = DefaultValueOf(key + L"\\shell\\open\\command")) {
    command = *direct;
  } else if (auto type = DefaultValueOf(key)) {
    command = *type;
    // Without a command of the type, the type's name stays.
    if (!command.empty())
      if (auto typeCommand = DefaultValueOf(command + L"\\shell\\open\\command")) command = *typeCommand;
  }
  // Example: a stored command "C:\Tools\view.exe" "%1" comes back as C:\Tools\view.exe; no command
  // at all gives an empty string.
  return CutOpenCommand(command);
}

std::size_t CountProcessesOf(const std::wstring& name) {
  // An empty name would match no process, so no snapshot is taken for it.
  if (name.empty()) return 0;
  try {
    const std::vector<ProcessEntry> snapshot = TakeProcessSnapshot();
    return static_cast<std::size_t>(std::count_if(snapshot.begin(), snapshot.end(), [&](const ProcessEntry& e) {
      // Only the file-name part of each entry is compared, so a process matches whatever folder it
      // ran from.
      return SameTextAscii(FileNamePart(e.exeFile), name);
    }));
  } catch (const Error&) {
    return 0;
  }
}

bool IsExeRunning(const std::wstring& name) { return CountProcessesOf(name) > 0; }

bool HeldAgainstDelete(const std::wstring& path) {
  // DELETE access under full sharing fails with a sharing violation only when an open handle
  // withholds delete sharing; denied access or a missing file gives false.
  const UniqueHandle file(CreateFileW(ExtendedLengthPath(path).c_str(), DELETE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      0, nullptr));
  return !file.IsValid() && GetLastError() == ERROR_SHARING_VIOLATION;
}

void RegisterFileType(const std::wstring& extension, const std::wstring& application) {
  for (const RegistryWrite& write : FileTypeRegistration(extension, application)) {
    const auto key = RegistryKey::Create(HKEY_CLASSES_ROOT, write.key.c_str(), KEY_SET_VALUE);
    // The run-time's text names the value: the default value has none.
    if (!key || (write.value && key->SetText(nullptr, *write.value) != ERROR_SUCCESS))
      throw Error(L"Fehler beim Setzen der Daten f\u00fcr ''");
  }
  // The shell is told only after every write has succeeded.
  SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
}

DateChange SetFileDateTime(const std::wstring& path, double localTime) {
  int y, m, d, h, mi, sec, ms;
  DecodeDateTime(localTime, y, m, d, h, mi, sec, ms);
  // The day-of-week field is left 0; seconds are rounded down to even, so 14:03:37 is written as
  // 14:03:36.
  const SYSTEMTIME wanted{static_cast<WORD>(y), static_cast<WORD>(m),   0, static_cast<WORD>(d),
                          static_cast<WORD>(h), static_cast<WORD>(mi), static_cast<WORD>(sec & ~1), 0};
  FILETIME local, utc;
  // A decoded year of 0, or a date the conversions refuse, counts as not held before the file is
  // touched.
  if (y == 0 || !SystemTimeToFileTime(&wanted, &local) || !LocalFileTimeToFileTime(&local, &utc))
    return {DateChange::NotHeld};
  const UniqueHandle file(CreateFileW(ExtendedLengthPath(path).c_str(), FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr));
  FILETIME before, after;
  // The old last-write time is read first so that it can be put back.
  if (!file.IsValid() || !GetFileTime(file.Get(), nullptr, nullptr, &before) ||
      !SetFileTime(file.Get(), nullptr, nullptr, &utc))
    return {DateChange::Failed, GetLastError()};
  // A file system cuts what it cannot hold (ext4 keeps nothing before 1901,
  // FAT nothing before 1980) and says nothing: the file keeps its own date then.
  if (GetFileTime(file.Get(), nullptr, nullptr, &after) && CompareFileTime(&after, &utc) != 0) {
    SetFileTime(file.Get(), nullptr, nullptr, &before);
    return {DateChange::NotHeld};
  }
  return {DateChange::Done};
}

UniqueIcon AssociatedIcon(const std::wstring& path) {
  // The call writes the icon's file into the buffer it is given.
  std::vector<wchar_t> buffer(std::max<std::size_t>(path.size() + 1, MAX_PATH), L'\0');
  std::copy(path.begin(), path.end(), buffer.begin());
  WORD index = 0;
  return UniqueIcon(ExtractAssociatedIconW(GetModuleHandleW(nullptr), buffer.data(), &index));
}

bool RenameSameFile(const std::wstring& from, const std::wstring& to) {
  const std::wstring source = ExtendedLengthPath(from), target = ExtendedLengthPath(to);
  if (!MoveFileW(source.c_str(), target.c_str())) return false;
  // The exact comparison catches a move that succeeded but kept the old case, such as readme.TXT
  // asked for as ReadMe.txt.
  if (NameOnDisk(to) == FileNamePart(to)) return true;
  // Up to 100 names are tried, numbered upward from the tick count.
  for (unsigned n = GetTickCount(), tries = 0; tries < 100; ++n, ++tries) {
    const std::wstring free = FolderPart(to) + L"~corvel" + std::to_wstring(n) + L".tmp";
    if (!MoveFileW(source.c_str(), ExtendedLengthPath(free).c_str())) continue;  // taken
    if (MoveFileW(ExtendedLengthPath(free).c_str(), target.c_str())) return true;
    // The second step failed, so the file goes back to its first name.
    MoveFileW(ExtendedLengthPath(free).c_str(), source.c_str());
    return false;
  }
  return false;
}

bool SameFile(const std::wstring& a, const std::wstring& b) {
  // Letter case as the file system ignores it, not only A-Z.
  if (CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE) ==
      CSTR_EQUAL)
    return true;
  // A path that cannot be opened matches nothing, since an empty identity never compares equal to
  // an engaged one.
  const auto first = FileIdentity(a);
  return first && first == FileIdentity(b);
}

}  // namespace corvel
