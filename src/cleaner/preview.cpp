#include "cleaner/preview.h"

#include <algorithm>

#include "base/path.h"
#include "base/text.h"

namespace corvel {

std::wstring PreviewFileSystem::Key(const std::wstring& path) {
  std::wstring identity = real_.Identity(path);
  return identity.empty() ? AsciiLower(path) : identity;
}

FileSystem::Kind PreviewFileSystem::Probe(const std::wstring& path) {
  return Gone(path) ? Kind::Missing : real_.Probe(path);
}

FileSystem::Listing PreviewFileSystem::List(const std::wstring& tree, const std::wstring& folder,
                                            std::vector<FileEntry>& entries) {
  // One look-up for the folder: its entries' keys follow from its own.
  const std::wstring identity = real_.Identity(folder);
  const std::wstring key = identity.empty() ? AsciiLower(folder) : identity;
  if (gone_.count(key)) {
    entries.clear();
    return Listing::Missing;
  }
  const Listing listing = real_.List(tree, folder, entries);
  if (!gone_.empty())
    std::erase_if(entries, [&](const FileEntry& e) {
      return gone_.count(identity.empty() ? AsciiLower(JoinPath(folder, e.name)) : JoinPath(identity, e.name)) != 0;
    });
  return listing;
}

FileSystem::Outcome PreviewFileSystem::RemoveFile(const std::wstring& tree, const std::wstring& path,
                                                  const Allow& allow, const FileFacts*) {
  const std::wstring key = Key(path);
  if (gone_.count(key)) return Outcome::Missing;
  bool asked = false, agreed = false, deletable = false;
  // The real file system deletes only what its `allow` agrees to: this one
  // never does.
  const Outcome outcome = real_.RemoveFile(tree, path, [&](const FileFacts& facts) {
    asked = true;
    deletable = facts.deletable;
    agreed = allow(facts);
    return false;
  });
  if (!asked) return outcome;  // not there, a link, or not to be opened at all
  if (!agreed) return Outcome::Refused;
  if (!deletable) return Outcome::Failed;
  gone_.insert(key);
  return Outcome::Done;
}

FileSystem::Outcome PreviewFileSystem::RemoveFolder(const std::wstring& tree, const std::wstring& path) {
  if (AsciiLower(path) == AsciiLower(tree)) return Outcome::Refused;
  std::vector<FileEntry> entries;
  switch (List(tree, path, entries)) {
    case Listing::Missing: return Outcome::Missing;
    case Listing::Denied: return Outcome::Failed;
    case Listing::Listed: break;
  }
  if (!entries.empty()) return Outcome::Failed;
  gone_.insert(Key(path));
  return Outcome::Done;
}

std::vector<std::wstring> PreviewLog(const std::vector<std::wstring>& log, const std::vector<std::uint64_t>& sizes,
                                     Language language) {
  const std::wstring deleted = kLogDeleted, atRestart = kLogAtRestart;
  const std::wstring bytes = language.Pick(L" Bytes)", L" bytes)");
  std::vector<std::wstring> lines;
  lines.reserve(log.size());
  std::size_t file = 0;
  for (const std::wstring& line : log) {
    if (line.starts_with(deleted)) {
      std::wstring text = kLogWouldDelete.In(language) + line.substr(deleted.size());
      if (file < sizes.size()) text += L" (" + std::to_wstring(sizes[file++]) + bytes;
      lines.push_back(std::move(text));
    } else if (line.starts_with(atRestart)) {
      lines.push_back(kLogWouldRemoveAtRestart.In(language) + line.substr(atRestart.size()));
    } else {
      lines.push_back(line);
    }
  }
  return lines;
}

std::vector<std::wstring> PreviewTotals(const CleaningResult& result, Language language, wchar_t decimalSeparator) {
  const std::uint64_t binItems = result.bin.items, binBytes = result.bin.size;
  const std::uint64_t files = static_cast<std::uint64_t>(std::max<std::int64_t>(result.totals.files, 0));
  const std::uint64_t ruleFiles = files > binItems ? files - binItems : 0;
  const std::uint64_t ruleBytes = result.totals.bytes > binBytes ? result.totals.bytes - binBytes : 0;
  return {L"",
          language.Pick(L"Dateien, die gel\u00f6scht w\u00fcrden: ", L"Files that would be deleted: ") +
              std::to_wstring(ruleFiles) + L" (" + FormatFreedBytes(ruleBytes, decimalSeparator) + L")",
          language.Pick(L"Papierkorb, der geleert w\u00fcrde: ", L"Recycle bin that would be emptied: ") +
              std::to_wstring(binItems) + language.Pick(L" Element(e) (", L" item(s) (") + FormatBinSize(binBytes) + L")",
          language.Pick(L"Insgesamt: ", L"In all: ") + std::to_wstring(files) + language.Pick(L" Datei(en), ", L" file(s), ") +
              FormatFreedBytes(result.totals.bytes, decimalSeparator)};
}

}  // namespace corvel
