/*
 * Implements the rules of the extractor window that need no window: which directory entries the
 * list shows, the count label, the starting source and folder, how a typed source becomes
 * absolute, and which folder receives the icons. Paths are compared and built as text only;
 * nothing here touches the file system.
 */
#include "icons/icon_list.h"

#include <algorithm>

#include "base/path.h"
#include "base/text.h"

namespace corvel::icons {

namespace {
// Bit values of the standard Windows file attributes.
constexpr std::uint32_t kReadOnly = 0x01, kHidden = 0x02, kSystem = 0x04, kVolume = 0x08, kFolder = 0x10,
                        kArchive = 0x20;
}  // namespace

bool IsListedIconFile(std::uint32_t attributes) {
  if (attributes & (kHidden | kSystem | kVolume | kFolder)) return false;
  // Read-only plus archive (0x21) is listed, read-only alone (0x01) is not, and a plain 0 is.
  return (attributes & kArchive) || !(attributes & kReadOnly);
}

std::wstring IconCountText(int count, Language language) {
  return std::to_wstring(count) + language.Pick(L" Icons im Ordner", L" icon(s) in folder");
}

IconWindowStart StartOf(std::wstring_view suggested, bool suggestedIsFile, std::wstring_view programFolder) {
  if (suggestedIsFile) return {std::wstring(suggested), FolderPart(suggested)};
  // Only the first three characters of the program folder are kept: "C:\Tools\" gives "C:\".
  return {{}, std::wstring(programFolder.substr(0, 3))};
}

namespace {

bool IsFullPath(std::wstring_view path) {
  // A UNC path needs something after its two leading backslashes.
  if (path.starts_with(L"\\\\")) return path.size() > 2;
  return path.size() >= 3 && path[1] == L':' && path[2] == L'\\' &&
         ((path[0] >= L'A' && path[0] <= L'Z') || (path[0] >= L'a' && path[0] <= L'z'));
}

// A folder compared as a folder: ASCII case folded, one backslash at its end.
std::wstring FolderKey(std::wstring_view folder) {
  std::wstring key = AsciiLower(std::wstring(folder));
  while (!key.empty() && (key.back() == L'\\' || key.back() == L'/')) key.pop_back();
  // The final backslash makes prefix tests match whole folder names: "c:\windowsapps\" does not
  // start with "c:\windows\".
  return key + L'\\';
}

// The folder with one backslash at its end.
std::wstring WithFolderEnd(std::wstring_view folder) {
  std::wstring out(folder);
  while (!out.empty() && (out.back() == L'\\' || out.back() == L'/')) out.pop_back();
  return out + L'\\';
}

}  // namespace

std::optional<std::wstring> AbsoluteSource(std::wstring_view typed, std::wstring_view folder) {
  if (IsFullPath(typed)) return std::wstring(typed);
  if (typed.empty() || typed.front() == L'\\' || typed.front() == L'/' || typed.find(L':') != std::wstring_view::npos)
    return std::nullopt;
  if (!IsFullPath(folder)) return std::nullopt;
  // Only a full folder is joined onto, so a folder field of "bin" gives nothing.
  return JoinPath(folder, typed);
}

std::wstring IconTargetFolder(std::wstring_view sourceFolder, const std::vector<std::wstring>& systemFolders,
                              std::wstring_view documents, std::wstring_view sourceName) {
  const std::wstring key = FolderKey(sourceFolder);
  const bool kept = std::any_of(systemFolders.begin(), systemFolders.end(), [&](const std::wstring& folder) {
    // An empty system folder is skipped, because its key would be a lone backslash and would match
    // every UNC source.
    return !folder.empty() && key.starts_with(FolderKey(folder));
  });
  // Trailing forward slashes are also replaced by a single backslash.
  if (!kept) return WithFolderEnd(sourceFolder);
  if (documents.empty() || sourceName.empty()) return {};
  return WithFolderEnd(JoinPath(JoinPath(documents, L"Corvel icons"), sourceName));
}

}  // namespace corvel::icons
