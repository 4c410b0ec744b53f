// Path parts and the language type: the conventions every caller shares.
#include <gtest/gtest.h>

#include <utility>

#include "base/language.h"
#include "base/path.h"
#include "base/text.h"

namespace corvel {
namespace {

TEST(PathParts, Table) {
  struct Case { const wchar_t* path; const wchar_t* folder; const wchar_t* name; const wchar_t* extension; };
  const Case cases[] = {
      {L"C:\\a\\b.txt", L"C:\\a\\", L"b.txt", L".txt"},
      {L"C:\\a\\archive.tar.gz", L"C:\\a\\", L"archive.tar.gz", L".gz"},
      {L"C:\\a.d\\b", L"C:\\a.d\\", L"b", L""},  // a dot of the folder is no extension
      {L"C:b.ini", L"C:", L"b.ini", L".ini"},     // drive-relative
      {L"C:\\", L"C:\\", L"", L""},
      {L"name.", L"", L"name.", L"."},
      {L".profile", L"", L".profile", L".profile"},
      {L"", L"", L"", L""},
      {L"\\\\server\\share\\x.y", L"\\\\server\\share\\", L"x.y", L".y"},
      {L"C:/Apps/a.exe", L"C:/Apps/", L"a.exe", L".exe"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FolderPart(c.path), c.folder) << c.path;
    EXPECT_EQ(FileNamePart(c.path), c.name) << c.path;
    EXPECT_EQ(ExtensionPart(c.path), c.extension) << c.path;
    EXPECT_EQ(FolderPart(c.path) + FileNamePart(c.path), c.path) << c.path;
  }
}

TEST(PathParts, ParentFolderAsAFolderIsWritten) {
  const std::pair<const wchar_t*, const wchar_t*> cases[] = {
      {L"C:\\a\\b", L"C:\\a"}, {L"C:\\a", L"C:\\"}, {L"\\a", L"\\"}, {L"a", L""}, {L"C:\\a\\", L"C:\\a"}};
  for (const auto& [path, parent] : cases) EXPECT_EQ(ParentFolder(path), parent);
}

TEST(PathParts, JoinKeepsOneBackslash) {
  EXPECT_EQ(JoinPath(L"C:\\", L"a"), L"C:\\a");
  EXPECT_EQ(JoinPath(L"C:\\T", L"a"), L"C:\\T\\a");
  EXPECT_EQ(JoinPath(L"C:", L"a"), L"C:a");
  EXPECT_EQ(JoinPath(L"", L"a"), L"\\a");
}

TEST(PathParts, PlainFileNames) {
  for (const wchar_t* name : {L"a.txt", L"COM", L"COM10", L"CONSOLE", L"LPT0", L"MAIN ICON", L"..", L"\u00c4", L".x"})
    EXPECT_TRUE(IsPlainFileName(name)) << Narrow(name);
  for (const wchar_t* name : {L"", L"a\\b", L"a/b", L"C:x", L"a*", L"a?", L"\"a\"", L"<", L">", L"|", L"tab\t",
                              L"CON", L"nul.txt", L"LPT1", L"COM9.X", L"AUX "})
    EXPECT_FALSE(IsPlainFileName(name)) << Narrow(name);
}

// Only the stored 0 is German; every other value, negative ones too, is English
// and is kept as stored.
TEST(LanguageType, OnlyZeroIsGerman) {
  for (int stored : {-1, 1, 2, 1000}) {
    const Language l(stored);
    EXPECT_TRUE(l.English()) << stored;
    EXPECT_EQ(l.Stored(), stored);
    EXPECT_STREQ(l.Pick(L"de", L"en"), L"en");
  }
  EXPECT_TRUE(Language().German());
  EXPECT_STREQ(Language(0).Pick(L"de", L"en"), L"de");
  EXPECT_STREQ((Bilingual{L"Ja", L"Yes"}.In(Language::kEnglish)), L"Yes");
}

// A first start: every German of any country is German, all else English.
TEST(LanguageType, DisplayLanguageOfAFirstStart) {
  const std::pair<unsigned, int> cases[] = {
      {0x0407, 0}, {0x0807, 0}, {0x0C07, 0}, {0x1007, 0}, {0x1407, 0},  // de-DE, -CH, -AT, -LU, -LI
      {0x0409, 1}, {0x0809, 1}, {0x040C, 1}, {0x0413, 1}, {0x0000, 1}, {0x0007, 0}};
  for (const auto& [id, stored] : cases) EXPECT_EQ(LanguageOfDisplay(id).Stored(), stored) << std::hex << id;
}

}  // namespace
}  // namespace corvel
