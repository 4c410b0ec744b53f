#include "icons/icon_list.h"

#include "base/path.h"

namespace corvel::icons {

namespace {
constexpr std::uint32_t kReadOnly = 0x01, kHidden = 0x02, kSystem = 0x04, kVolume = 0x08, kFolder = 0x10,
                        kArchive = 0x20;
}  // namespace

bool IsListedIconFile(std::uint32_t attributes) {
  if (attributes & (kHidden | kSystem | kVolume | kFolder)) return false;
  return (attributes & kArchive) || !(attributes & kReadOnly);
}

std::wstring IconCountText(int count, Language language) {
  return std::to_wstring(count) + language.Pick(L" Icons im Ordner", L" icon(s) in folder");
}

IconWindowStart StartOf(std::wstring_view suggested, bool suggestedIsFile, std::wstring_view programFolder) {
  if (suggestedIsFile) return {std::wstring(suggested), FolderPart(suggested)};
  return {{}, std::wstring(programFolder.substr(0, 3))};
}

}  // namespace corvel::icons
