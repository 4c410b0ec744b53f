// Rules of the icon extractor window that need no window: which files its
// list shows, the count label and where it starts. Portable.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/language.h"

namespace corvel::icons {

// The list shows the folder's "*.ico" entries of the normal or archive file
// type: no folders, hidden or system files, and read-only ones only with
// their archive bit.
bool IsListedIconFile(std::uint32_t attributes);

// "12 icon(s) in folder" / "12 Icons im Ordner".
std::wstring IconCountText(int count, Language language);

// Where the window starts: the suggested source when it names an existing
// file (its folder listed), else no source and the drive root of the
// program's folder (its first three characters).
struct IconWindowStart {
  std::wstring source, folder;
  bool operator==(const IconWindowStart&) const = default;
};
IconWindowStart StartOf(std::wstring_view suggested, bool suggestedIsFile, std::wstring_view programFolder);

// The source as typed, made absolute against the folder field: a full path
// ("C:\x", "\\server\x") stays as it is, a relative name is joined to the
// folder when that is a full path. Nothing when it cannot be made absolute
// that way (no folder, or "\x" and "C:x", which lean on the current folder).
std::optional<std::wstring> AbsoluteSource(std::wstring_view typed, std::wstring_view folder);

// Where the icons of a source go, ending in a backslash: the source's own
// folder, unless that is one of `systemFolders` (the Windows folder, the
// Program Files folders) or below one, which are never written into; then
// the user's own <documents>\Corvel icons\<source name>\. Empty when that
// is needed but `documents` is not known. Give every folder long and full.
std::wstring IconTargetFolder(std::wstring_view sourceFolder, const std::vector<std::wstring>& systemFolders,
                              std::wstring_view documents, std::wstring_view sourceName);

}  // namespace corvel::icons
