// Rules of the Process page that need no window: the suspect names, the
// identity of a listed process, the device-path translation, the image-path
// prefix, name matching for ending processes, the filter's verdict, the
// details text and the web search. Portable.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/language.h"

namespace corvel {

// "keylog" or "keelog" anywhere in the name, letter case as written.
bool IsSuspectName(std::wstring_view name);
// One blank and the name for every suspect name, in list order; empty when
// there is none (then no warning is shown).
std::wstring SuspectText(const std::vector<std::wstring>& names);

// One entry of a process snapshot. Ids are reused once a process has ended,
// so the creation time (100-ns ticks since 1601) tells a later process of
// the same id apart; 0 where the system would not say.
struct ProcessEntry {
  std::wstring exeFile;
  long id;
  std::uint64_t created = 0;
  long parentId = 0;           // as the snapshot says; that process may have ended
  unsigned long threads = 0;
};
// Whether a process listed earlier still runs in `now`: the same id under the
// same executable name (letter case aside) and, where both snapshots know it,
// the same creation time.
bool IsStillRunning(const ProcessEntry& listed, const std::vector<ProcessEntry>& now);

// A drive letter and the device name behind it ("\Device\HarddiskVolume1").
struct DosDrive {
  wchar_t letter;
  std::wstring device;
};
// The device path with the first drive whose device name, lower-cased, is a
// prefix of the lower-cased path: "C:" + the rest. A plain prefix test, so
// volume 1 matches a path of volume 10 when it comes first. Empty when no
// drive matches.
std::wstring DevicePathToDrivePath(std::wstring_view devicePath, const std::vector<DosDrive>& drives);

// A module path that begins with "\??\" loses exactly those four characters.
std::wstring WithoutNtPrefix(std::wstring_view path);

// Whether a snapshot entry is a process of that executable: the upper-cased
// file-name part, or the whole upper-cased entry, equals the upper-cased name.
bool IsProcessOf(std::wstring_view exeFile, std::wstring_view name);

// The filter keeps an entry unless its product name holds "Microsoft", its
// lower-cased subject (path or name) holds "system32", or it is "System".
bool KeptByFilter(std::wstring_view productName, std::wstring_view subject, std::wstring_view entry);

// The version fields of a program file, as read from its first language block.
struct VersionFields {
  std::wstring productName, internalName, productVersion, companyName, fileDescription, legalCopyright,
      legalTrademarks, originalFilename;
};
// " ", the eight labelled lines (their trailing blanks align the values in
// the proportional font), " ".
std::vector<std::wstring> VersionBlockLines(const VersionFields& fields);
// The version keys in the order of the lines.
extern const wchar_t* const kVersionKeys[8];

// One value of a process's details: read, refused to this program, or not
// to be had (the process ended, the system does not say).
enum class Readable { Yes, Denied, Unknown };
template <class T>
struct Reading {
  Readable how = Readable::Unknown;
  T value{};
};
// What the details tell of a running process beyond its program file.
struct ProcessFacts {
  long id = 0;
  long parentId = 0;
  // The parent's name; nothing when it has ended (or its id now serves a
  // process started after this one).
  std::optional<std::wstring> parentName;
  Reading<std::wstring> commandLine, user;
  Reading<std::uint64_t> started;  // FILETIME ticks (UTC)
  Reading<std::uint64_t> workingSet, privateBytes;  // bytes
  Reading<unsigned long> threads;
};
// The parent of a process in a snapshot: the entry of its parent id that was
// started before it (a later process of that id is another one); nothing
// when there is none.
std::optional<ProcessEntry> ParentOf(const ProcessEntry& child, const std::vector<ProcessEntry>& snapshot);
// Bytes in the Memory page's unit: megabytes with one decimal, "12.3 MB".
std::wstring MegabyteText(std::uint64_t bytes, wchar_t decimalSeparator);
// The detail lines: process id, parent, command line, user, start time
// (`started` as the user writes it), working set, private bytes, threads.
// A value that is refused says "Access denied".
std::vector<std::wstring> ProcessFactLines(const ProcessFacts& facts, std::wstring_view started,
                                           wchar_t decimalSeparator, Language language);

// The web search for a name on the international site ("hl=en&q=") or the
// German one ("q="); the name is percent-encoded as UTF-8, so "&", "#", "+"
// and blanks stay part of the query while plain names come out unchanged.
std::wstring WebSearchUrl(std::wstring_view term, bool international);

}  // namespace corvel
