// The file info window's operations on the system: the shell's association
// search, the registered open command, the running programs, the file-type
// registration, the file date, the associated icon and whether two paths
// name one file. The processes themselves are the Process page's
// (TerminateProcessByName and its snapshot, tools/processes_win.h).
#pragma once
#include <windows.h>

#include <string>

#include "win/handles.h"

namespace corvel {

// FindExecutableW for a file (its name in its folder): the system's result
// code and what it wrote (the program when the code is above 32).
struct ExecutableSearch {
  int code = 0;
  std::wstring executable;
};
ExecutableSearch FindExecutableFor(const std::wstring& path);

// The open command registered for an extension (without its dot), cut down
// to its program (CutOpenCommand); read only, nothing created. Empty when
// none is registered.
std::wstring DefaultAppFromRegistry(const std::wstring& extension);

// How many running processes have that executable name as the process
// snapshot gives it (a file name), letter case (A-Z) aside; 0 when the
// processes cannot be listed. IsExeRunning: at least one.
std::size_t CountProcessesOf(const std::wstring& name);
bool IsExeRunning(const std::wstring& name);

// Whether a program holds the file open so that it cannot be deleted (a
// sharing violation), as against a refusal that ending a program cannot
// change (read only, no rights, gone).
bool HeldAgainstDelete(const std::wstring& path);

// Registers the extension with the application (FileTypeRegistration) and
// tells the shell. Throws Error with the run-time's registry text when a key
// cannot be made or written; the writes before stay.
void RegisterFileType(const std::wstring& extension, const std::wstring& application);

// Sets the file's last-write time to the local date-time, in the two-second
// steps of the DOS form, anywhere in the range a file's time holds (from
// 1601). NotHeld when the date lies outside it, or the file system would
// keep another date (then the file keeps its own); Failed with the system's
// error code when the file refuses.
struct DateChange {
  enum How { Done, NotHeld, Failed } how = Failed;
  DWORD error = 0;
};
DateChange SetFileDateTime(const std::wstring& path, double localTime);

// The icon the shell shows for the file (its own, or its program's).
UniqueIcon AssociatedIcon(const std::wstring& path);

// Renames a file whose new name differs in letter case only (or is another
// spelling of the same file). Where the system takes such a move for one
// onto itself and keeps the old name, the file goes through a free name in
// its folder and, should the second step fail, back to its old name.
bool RenameSameFile(const std::wstring& from, const std::wstring& to);

// Whether both paths name the same file: the same text, letter case aside,
// or the same file of the same volume.
bool SameFile(const std::wstring& a, const std::wstring& b);

}  // namespace corvel
