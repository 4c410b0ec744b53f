#include "tools/folders_page_window.h"

#include <windows.h>

#include <array>

#include "base/path.h"
#include "tools/shortcuts.h"
#include "win/folders.h"

namespace corvel {

namespace {

constexpr int Row(int i) { return 40 + i * 26; }

constexpr std::array<ControlSpec, 2 * kFolderRowCount + 1> FolderRows() {
  std::array<ControlSpec, 2 * kFolderRowCount + 1> rows{};
  rows[0] = {Kind::Caption, L"Label65", L"Click to open folder", {16, 12, 400, 14}, kBold};
  for (int i = 0; i < kFolderRowCount; ++i) {
    const FolderRow& r = kFolderRows[i];
    rows[1 + 2 * i] = {Kind::Caption, r.captionLabel, r.caption, {16, Row(i), 130, 14}};
    rows[2 + 2 * i] = {Kind::Link, r.link, L"Path", {150, Row(i), 530, 14}, kMaroon};
  }
  return rows;
}
const auto kFoldersPage = FolderRows();

std::wstring LongForm(const std::wstring& path) {
  const DWORD size = GetLongPathNameW(path.c_str(), nullptr, 0);
  if (size == 0) return path;
  std::wstring out(size, L'\0');
  out.resize(GetLongPathNameW(path.c_str(), out.data(), size));
  return out;
}

std::wstring FolderShown(const FolderRow& row) {
  switch (row.source) {
    case FolderSource::Special: return SpecialFolder(row.csidl);
    case FolderSource::System: return SystemFolder();
    case FolderSource::Temp: return LongForm(TempFolder());
  }
  return {};
}

}  // namespace

std::span<const ControlSpec> FoldersPage::Layout() const { return kFoldersPage; }

void FoldersPage::Bind() {
  // One handler for all twelve: Explorer on the link's path, an empty one too.
  for (const FolderRow& row : kFolderRows)
    form().OnClick(row.link, [this, link = row.link] { ops_.OpenInExplorer(GetText(Ctl(link))); });
}

void FoldersPage::FillFoldersPage() {
  for (const FolderRow& row : kFolderRows) SetText(Ctl(row.link), WithoutTrailingBackslash(FolderShown(row)));
}

}  // namespace corvel
