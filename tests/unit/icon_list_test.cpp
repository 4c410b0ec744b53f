// The icon extractor window's rules: the files its list shows, the count
// label and where it starts.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace corvel::icons
