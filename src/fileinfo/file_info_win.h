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

// Whether a running process has that executable name, letter case (A-Z)
// aside; false when the processes cannot be listed.
bool IsExeRunning(const std::wstring& name);

// Registers the extension with the application (FileTypeRegistration) and
// tells the shell. Throws Error with the run-time's registry text when a key
// cannot be made or written; the writes before stay.
void RegisterFileType(const std::wstring& extension, const std::wstring& application);

// Sets the file's last-write time to the local date-time (through its DOS
// form: two-second steps, 1980 to 2107) when that time can be read now.
// False when anything fails; nobody is told.
bool SetFileDateTime(const std::wstring& path, double localTime);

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
