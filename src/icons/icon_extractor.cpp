/*
 * Reads the icon groups of a loaded source through the IconModule port and writes each as an .ico
 * through the IconFiles port. ReadGroup finds a group and reads all of its images before anything
 * is created; WriteNewFile then creates the target only if it is new, writes the images out, and
 * removes the file when writing or closing fails. ExtractIconGroups loads the source once and runs
 * every group through WriteGroup with one shared WriteBudget. The order in which groups take from
 * that budget decides which later ones become Repeated, and the mix of group results decides the
 * overall status.
 */
#include "icons/icon_extractor.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "base/path.h"

namespace corvel::icons {

namespace {

// Accepts one to five ASCII digits whose value fits in 16 bits. The five-digit limit keeps value
// at most 99999, well within uint32. For example "007" gives 7 and "65535" gives 65535, while
// "65536", "" and "12a" give nullopt.
std::optional<std::uint16_t> DecimalId(const std::wstring& text) {
  if (text.empty() || text.size() > 5) return std::nullopt;
  std::uint32_t value = 0;
  for (wchar_t c : text) {
    if (c < L'0' || c > L'9') return std::nullopt;
    value = value * 10 + static_cast<std::uint32_t>(c - L'0');
  }
  if (value > 0xFFFF) return std::nullopt;
  return static_cast<std::uint16_t>(value);
}

// The text name is tried first, so a group really named "12" wins over number 12. Only a Missing
// result falls back to the number; an Unreadable one is returned as it is.
ResourceData FindGroup(IconModule& source, const std::wstring& groupName) {
  ResourceData group = source.Group(ResourceName::Text(groupName));
  if (group.status == ResourceData::Status::Missing) {
    if (auto id = DecimalId(groupName)) group = source.Group(ResourceName::Number(*id));
  }
  return group;
}

// The group's images, all of them read and checked; nullopt when any is
// missing or malformed, so no partial icon is ever written. An image named
// again (the same bytes of the source) is left out: each is written once.
std::optional<std::vector<IconImage>> ReadGroup(IconModule& source, const std::wstring& groupName) {
  const ResourceData group = FindGroup(source, groupName);
  if (group.status != ResourceData::Status::Found) return std::nullopt;
  const auto ids = ReadGroupDirectory(group.bytes);
  if (!ids) return std::nullopt;
  std::vector<IconImage> images;
  std::set<std::pair<const std::uint8_t*, std::size_t>> seen;
  for (std::uint16_t id : *ids) {
    const ResourceData data = source.Image(id);
    if (data.status != ResourceData::Status::Found) return std::nullopt;
    // An image is known by the address and length of its bytes. Two ids that lead to the same
    // resource bytes are read once, but two equal copies at different addresses are both kept.
    if (!seen.insert({data.bytes.data(), data.bytes.size()}).second) continue;
    auto image = ReadIconImage(data.bytes);
    if (!image) return std::nullopt;
    images.push_back(*image);
  }
  return images;
}

// What the files written from one source may take together: twice the
// bytes of the source their images cover (however often they are named),
// their headers and entries, and a little room.
class WriteBudget {
 public:
  // True when a file of these images still fits; it is counted then.
  bool Take(const std::vector<IconImage>& images, std::uint64_t fileSize) {
    // The images and the overhead are counted before the check, so a file that is refused still
    // raises the limit for the groups after it.
    for (const IconImage& image : images) Cover(image.data);
    overhead_ += kIcoHeaderSize + kIcoEntrySize * images.size();
    // For example, a first group with one 1,000-byte image covers 1,000 bytes. Its file is header
    // + entry + 1,000 bytes, against a limit of 2,000 + header + entry + 65,536, so it fits.
    if (written_ + fileSize > 2 * covered_ + overhead_ + kRoom) return false;
    written_ += fileSize;
    return true;
  }

 private:
  static constexpr std::uint64_t kRoom = 64 * 1024;
  // Adds a span to the disjoint spans covered so far, merging what overlaps.
  void Cover(Bytes span) {
    if (span.empty()) return;
    auto start = reinterpret_cast<std::uintptr_t>(span.data());
    auto end = start + span.size();
    // upper_bound gives the first span that starts after start. The span before it is merged too
    // when its end reaches start, so touching spans join.
    auto it = spans_.upper_bound(start);
    if (it != spans_.begin() && std::prev(it)->second >= start) --it;
    // Every span starting at or before end is swallowed into the new one, and its length leaves
    // covered_ before the merged length is added back.
    while (it != spans_.end() && it->first <= end) {
      start = std::min(start, it->first);
      end = std::max(end, it->second);
      covered_ -= it->second - it->first;
      it = spans_.erase(it);
    }
    spans_.emplace(start, end);
    covered_ += end - start;
  }

  std::map<std::uintptr_t, std::uintptr_t> spans_;  // start -> end
  std::uint64_t covered_ = 0, overhead_ = 0, written_ = 0;
};

GroupOutcome WriteNewFile(IconFiles& files, const std::wstring& target, const std::vector<IconImage>& images) {
  GroupOutcome outcome;
  IconFiles::Created created = files.CreateNew(target);
  switch (created.status) {
    case IconFiles::Created::Status::Exists:
      outcome.result = GroupResult::Exists;
      return outcome;
    case IconFiles::Created::Status::Failed:
      outcome.result = GroupResult::CreateFailed;
      outcome.error = created.error;
      return outcome;
    case IconFiles::Created::Status::Created:
      break;
  }
  std::uint32_t error = 0;
  // The writer stores the system code of a failed Write in error; a short write leaves it at 0.
  const bool written = WriteIcoFile(images, [&](Bytes bytes) { return created.file->Write(bytes, error); });
  std::uint32_t closeError = 0;
  // Close runs even after a failed write, and the file object is released before Remove is tried.
  const bool closed = created.file->Close(closeError);
  created.file.reset();
  if (written && closed) {
    outcome.result = GroupResult::Written;
    return outcome;
  }
  // A truncated file would hold the name and keep the next run from writing it.
  files.Remove(target);
  outcome.result = GroupResult::WriteFailed;
  // A failed write's code takes precedence; the close's code is reported only when every write
  // succeeded.
  outcome.error = written ? closeError : error;
  return outcome;
}

// One group within the budget of its extraction.
GroupOutcome WriteGroup(IconModule& source, IconFiles& files, const std::wstring& target, const std::wstring& groupName,
                        WriteBudget& budget) {
  GroupOutcome outcome;
  const auto images = ReadGroup(source, groupName);
  // A group that cannot be read, or whose file size cannot be worked out, keeps the default
  // Unreadable with error 0.
  const auto size = images ? IcoFileSize(*images) : std::nullopt;
  if (size) {
    if (budget.Take(*images, *size))
      outcome = WriteNewFile(files, target, *images);
    else
      outcome.result = GroupResult::Repeated;
  }
  // The name is set last because the outcome from WriteNewFile carries none.
  outcome.name = groupName;
  return outcome;
}

}  // namespace

GroupOutcome WriteIconGroup(IconModule& source, IconFiles& files, const std::wstring& target,
                            const std::wstring& groupName) {
  // Each call gets a fresh budget, so a single group is measured only against its own images.
  WriteBudget budget;
  return WriteGroup(source, files, target, groupName, budget);
}

GroupOutcome WriteIconGroupFile(IconModuleLoader& loader, IconFiles& files, const std::wstring& source,
                                const std::wstring& target, const std::wstring& groupName) {
  const auto module = loader.Load(source);
  if (!module) return {.name = groupName, .result = GroupResult::Unreadable};
  return WriteIconGroup(*module, files, target, groupName);
}

ExtractResult ExtractIconGroups(IconModuleLoader& loader, IconFiles& files, const std::wstring& source,
                                const IconProgress& progress, const std::wstring& folder) {
  ExtractResult result;
  result.folder = folder.empty() ? FolderPart(source) : folder;
  const auto module = loader.Load(source);
  // Status stays NotLoaded with no groups, and ExtractMessage then returns an empty text.
  if (!module) return result;
  std::vector<std::wstring> names;
  for (const ResourceName& name : module->GroupNames()) names.push_back(name.Display());
  if (names.empty()) {
    result.status = ExtractResult::Status::NoIcons;
    return result;
  }

  if (progress.setMaximum) progress.setMaximum(static_cast<int>(names.size()));
  WriteBudget budget;
  for (const std::wstring& name : names) {
    if (progress.step) progress.step();
    const std::wstring target = result.folder + name + L".ico";
    GroupOutcome outcome;
    // The name is checked before existence. An existing file counts as Exists with error 0 and
    // never takes from the budget.
    if (!IsPlainFileName(name)) outcome = {.name = name, .result = GroupResult::BadName};
    else if (files.Exists(target)) outcome = {.name = name, .result = GroupResult::Exists};
    else outcome = WriteGroup(*module, files, target, name, budget);
    // firstError keeps the first nonzero code in the order the groups are enumerated.
    if (outcome.error != 0 && result.firstError == 0) result.firstError = outcome.error;
    result.groups.push_back(std::move(outcome));
  }
  if (progress.finish) progress.finish();

  auto any = [&](auto pred) { return std::any_of(result.groups.begin(), result.groups.end(), pred); };
  auto all = [&](auto pred) { return std::all_of(result.groups.begin(), result.groups.end(), pred); };
  // If every group is Unreadable or BadName, the result is NoIcons. NotWritable needs no Written
  // group and at least one failed create or write. For example {Exists, CreateFailed} gives
  // NotWritable, while {Written, WriteFailed} and {Exists} both give Done.
  if (all([](const GroupOutcome& g) { return g.result == GroupResult::Unreadable || g.result == GroupResult::BadName; }))
    result.status = ExtractResult::Status::NoIcons;
  else if (!any([](const GroupOutcome& g) { return g.result == GroupResult::Written; }) &&
           any([](const GroupOutcome& g) {
             return g.result == GroupResult::CreateFailed || g.result == GroupResult::WriteFailed;
           }))
    result.status = ExtractResult::Status::NotWritable;
  else
    result.status = ExtractResult::Status::Done;
  return result;
}

std::wstring ExtractMessage(const ExtractResult& result, Language language) {
  switch (result.status) {
    case ExtractResult::Status::NoIcons:
      return language.Pick(L"Keine Icons gefunden!", L"No icons found!");
    case ExtractResult::Status::NotWritable:
      return language.Pick(L"Konnte Icons nicht schreiben nach ", L"Could not write icons to ") + result.folder;
    default:
      break;
  }
  // This point is reached only for Done or NotLoaded. A NotLoaded result has no groups, so the
  // Repeated note can appear only after a run that finished as Done.
  if (std::any_of(result.groups.begin(), result.groups.end(),
                  [](const GroupOutcome& g) { return g.result == GroupResult::Repeated; }))
    return language.Pick(
        L"Einige Icon-Gruppen wurden nicht geschrieben: Sie wiederholen dieselben Bilder immer wieder "
        L"(eine besch\u00e4digte Datei?).",
        L"Some icon groups were not written: they repeat the same images over and over (a damaged file?).");
  return {};
}

}  // namespace corvel::icons
