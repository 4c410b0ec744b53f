// Queries about one file for the file info window and the cleaner. None of
// them fails: a missing file gives 0 (or false). Dates are local date-time
// serials in the two-second steps of the DOS packed form, over the whole
// range a file's time holds (from 1601; a date after 9999, which a serial
// cannot hold, counts as none). Portable header; implemented in
// file_helpers_win.cpp.
#pragma once
#include <cstdint>
#include <string>

namespace corvel {

// Size of the first directory entry matching `path` ("*" and "?" allowed);
// 0 when nothing matches or the entry is a folder.
std::uint64_t FileSizeOf(const std::wstring& path);
// Last-write time of the file; 0 when there is no such file (folders do not
// count) or when the path holds a wildcard.
double FileLastWritten(const std::wstring& path);
// Last-access time of the first entry matching `path` (wildcards allowed);
// 0 when nothing matches.
double FileLastAccessed(const std::wstring& path);
// True when the file exists and cannot be opened exclusively for reading,
// writing and executing: open elsewhere, read-only, or not writable for us.
// False for a missing file and for a folder.
bool FileInUse(const std::wstring& path);

// The form of `path` to hand to the wide file functions: a full path with a
// name that ends in "." or " " gets the extended-length prefix ("\\?\" or
// "\\?\UNC\") as it is written, so that name is not cut to another file's;
// any other path of MAX_PATH characters or more is made absolute and
// canonical and gets the prefix; other paths and paths that already carry a
// prefix are returned as they are.
std::wstring ExtendedLengthPath(const std::wstring& path);

}  // namespace corvel
