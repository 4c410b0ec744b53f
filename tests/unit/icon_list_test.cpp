// The icon extractor window's rules: the files its list shows, the count
// label and where it starts.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/text.h"
#include "icons/icon_list.h"

namespace corvel::icons {
namespace {

TEST(IconList, NormalAndArchiveFilesOnly) {
  struct Case {
    std::uint32_t attributes;
    bool listed;
  };
  const Case cases[] = {
      {0x00, true},  {0x80, true},  {0x20, true},  {0x21, true},   // normal, archive, archive and read-only
      {0x01, false}, {0x02, false}, {0x22, false}, {0x04, false},  // read-only alone, hidden, system
      {0x10, false}, {0x30, false}, {0x08, false},                 // folders, a volume label
  };
  for (const Case& c : cases) EXPECT_EQ(IsListedIconFile(c.attributes), c.listed) << std::hex << c.attributes;
}

TEST(IconList, CountLabel) {
  EXPECT_EQ(IconCountText(0, 1), L"0 icon(s) in folder");
  EXPECT_EQ(IconCountText(12, 1), L"12 icon(s) in folder");
  EXPECT_EQ(IconCountText(1, 0), L"1 Icons im Ordner");
}

TEST(IconList, WhereTheWindowStarts) {
  EXPECT_EQ(StartOf(L"C:\\Windows\\system32\\shell32.dll", true, L"D:\\Corvel\\"),
            (IconWindowStart{L"C:\\Windows\\system32\\shell32.dll", L"C:\\Windows\\system32\\"}));
  EXPECT_EQ(StartOf(L"Icons", false, L"D:\\Corvel\\"), (IconWindowStart{L"", L"D:\\"}));
  EXPECT_EQ(StartOf(L"", false, L"X:"), (IconWindowStart{L"", L"X:"}));
}

// A typed source is taken in the folder the field shows, or refused.
TEST(IconList, RelativeSourcesTakeTheFolderField) {
  struct Case { const wchar_t* typed; const wchar_t* folder; std::optional<std::wstring> source; };
  const Case cases[] = {
      {L"C:\\Apps\\tool.exe", L"D:\\Icons\\", L"C:\\Apps\\tool.exe"},
      {L"\\\\server\\share\\t.dll", L"", L"\\\\server\\share\\t.dll"},
      {L"tool.exe", L"D:\\Icons\\", L"D:\\Icons\\tool.exe"},
      {L"sub\\tool.exe", L"D:\\Icons", L"D:\\Icons\\sub\\tool.exe"},
      {L"tool.exe", L"", std::nullopt},              // no folder to take it in
      {L"tool.exe", L"Icons", std::nullopt},         // nor a relative one
      {L"\\Apps\\tool.exe", L"D:\\Icons\\", std::nullopt},  // the current drive's root
      {L"C:tool.exe", L"D:\\Icons\\", std::nullopt},     // the current folder of C:
  };
  for (const Case& c : cases) EXPECT_EQ(AbsoluteSource(c.typed, c.folder), c.source) << c.typed << " in " << c.folder;
}

// Never into the Windows folder or a Program Files folder: the user's own.
TEST(IconList, IconsOfASystemFolderGoToAFolderOfTheUsersOwn) {
  const std::vector<std::wstring> kept = {L"C:\\Windows", L"C:\\Program Files\\", L"C:\\Program Files (x86)"};
  const std::wstring docs = L"C:\\Users\\ann\\Documents";
  struct Case { const wchar_t* folder; const wchar_t* name; std::wstring target; };
  const Case cases[] = {
      {L"D:\\Tools\\", L"tool.exe", L"D:\\Tools\\"},
      {L"D:\\Tools", L"tool.exe", L"D:\\Tools\\"},
      {L"C:\\Windows\\system32\\", L"SHELL32.dll", docs + L"\\Corvel icons\\SHELL32.dll\\"},
      {L"c:\\WINDOWS\\", L"explorer.exe", docs + L"\\Corvel icons\\explorer.exe\\"},
      {L"C:\\Program Files\\App\\", L"app.exe", docs + L"\\Corvel icons\\app.exe\\"},
      {L"C:\\Program Files (x86)\\", L"a.dll", docs + L"\\Corvel icons\\a.dll\\"},
      {L"C:\\Windows.old\\", L"a.dll", L"C:\\Windows.old\\"},  // a name that only begins alike
      {L"C:\\Program Filesystem\\", L"a.dll", L"C:\\Program Filesystem\\"},
  };
  for (const Case& c : cases) EXPECT_EQ(IconTargetFolder(c.folder, kept, docs, c.name), c.target) << c.folder;
  EXPECT_EQ(IconTargetFolder(L"C:\\Windows\\", kept, L"", L"a.dll"), L"") << "no folder of the user's own known";
}

}  // namespace
}  // namespace corvel::icons
