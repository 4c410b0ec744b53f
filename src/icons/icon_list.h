// Rules of the icon extractor window that need no window: which files its
// list shows, the count label and where it starts. Portable.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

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

}  // namespace corvel::icons
