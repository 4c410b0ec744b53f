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
                                                  const Allow& allow) {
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

std::vector<std::wstring> PreviewLog(const std::vector<std::wstring>& log, const std::wstring& wouldDelete) {
  const std::wstring deleted = kLogDeleted;
  std::vector<std::wstring> lines;
  lines.reserve(log.size());
  for (const std::wstring& line : log)
    lines.push_back(line.starts_with(deleted) ? wouldDelete + line.substr(deleted.size()) : line);
  return lines;
}

}  // namespace corvel
