// The file info window's rules: size text, open commands, the default
// application's name, attributes, rename fields and targets, the file-type
// registration and the association errors.
#include <gtest/gtest.h>

#include "base/text.h"
#include "fileinfo/file_info.h"

namespace corvel {
namespace {

TEST(FileInfoRules, SizeText) {
  struct Case {
    std::uint64_t bytes;
    wchar_t separator;
    const wchar_t* figure;
    const wchar_t* unit;
  };
  const Case cases[] = {
      {0, L'.', L"0.0", L" Bytes"},
      {1023, L'.', L"1023.0", L" Bytes"},
      {1024, L'.', L"1024.0", L" Bytes"},
      {1025, L'.', L"1.0", L" Kb"},
      {1025, L',', L"1,0", L" Kb"},
      {1536, L',', L"1,5", L" Kb"},
      {1048576, L'.', L"1024.0", L" Kb"},
      {1048577, L',', L"1,0", L" MB"},
      {3 * 1048576, L'.', L"3.0", L" MB"},
      {3 * 1048576, L',', L"3,0", L" MB"},
      {5000000000ull, L'.', L"4768.4", L" MB"},
  };
  for (const Case& c : cases) {
    const SizeText text = FileSizeText(c.bytes, c.separator);
    EXPECT_EQ(text.figure, c.figure) << c.bytes;
    EXPECT_EQ(text.unit, c.unit) << c.bytes;
  }
}

TEST(FileInfoRules, OpenCommandsAndTheDefaultApplication) {
  struct Case {
    const wchar_t* command;
    const wchar_t* cut;
    const wchar_t* shown;
  };
  const Case cases[] = {
      {L"\"C:\\Program Files\\App\\app.exe\" \"%1\"", L"C:\\Program Files\\App\\app.exe", L"app.exe"},
      {L"%SystemRoot%\\system32\\NOTEPAD.EXE %1", L"", L""},
      {L"C:\\Windows\\NOTEPAD.EXE %1", L"C:\\Windows\\NOTEPAD.EXE", L"NOTEPAD.exe"},
      {L"\"C:\\Program Files\\IE\\iexplore.exe\" -nohome", L"C:\\Program Files\\IE\\iexplore.exe\" -nohome",
       L"iexplore.exe"},
      {L"C:\\x\\app.exe /dde", L"C:\\x\\app.exe /dde", L"app.exe"},
      {L"\"C:\\x\\app.exe\" /n /e:\"%1\"", L"C:\\x\\app.exe\" /n /e:", L""},
      {L"C:\\x\\viewer.jpeg2", L"C:\\x\\viewer.jpeg2", L"viewer.jpeg"},
      {L"C:\\x\\tool.7zip", L"C:\\x\\tool.7zip", L"tool.7zip"},
      {L"C:\\x\\noext", L"C:\\x\\noext", L""},
      {L"\"\"", L"", L""},
      {L"", L"", L""},
      {L"C:\\x\\app.exe  \"\" \"", L"C:\\x\\app.exe", L"app.exe"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CutOpenCommand(c.command), c.cut) << Narrow(c.command);
    EXPECT_EQ(DefaultAppName(CutOpenCommand(c.command)), c.shown) << Narrow(c.command);
  }
  // The name's first dot and the extension's run of letters.
  EXPECT_EQ(DefaultAppName(L"C:\\x\\my.app.exe"), L"my.exe");
  EXPECT_EQ(DefaultAppName(L"rundll32.exe C:\\x\\shimgvw.dll,ImageView"), L"shimgvw.dll");
  EXPECT_EQ(DefaultAppName(L"PROGRAM.EXE"), L"PROGRAM.exe");
}

TEST(FileInfoRules, Attributes) {
  struct Case {
    AttributeBoxes boxes;
    std::uint32_t bits;
  };
  const Case cases[] = {
      {{false, false, false, false}, 0x80},  // none of the four: a normal file
      {{true, false, false, false}, 0x20},
      {{false, true, false, false}, 0x01},
      {{false, false, true, false}, 0x02},
      {{false, false, false, true}, 0x04},
      {{true, true, true, true}, 0x27},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AttributesFromBoxes(c.boxes), c.bits);
    if (c.bits != 0x80) {
      EXPECT_EQ(BoxesFromAttributes(c.bits), c.boxes);
    }
  }
  EXPECT_EQ(BoxesFromAttributes(0x80), (AttributeBoxes{}));
  EXPECT_EQ(BoxesFromAttributes(0x2027 | 0x10), (AttributeBoxes{true, true, true, true}));
}

TEST(FileInfoRules, RenameFieldsSplitAtTheLastDot) {
  struct Case {
    const wchar_t* name;
    RenameFields fields;
  };
  const Case cases[] = {
      {L"archive.tar.gz", {L"archive.tar", L"gz"}},
      {L"a.txt", {L"a", L"txt"}},
      {L"README", {L"README", L""}},
      {L".bashrc", {L"", L"bashrc"}},
      {L"name.", {L"name", L""}},
  };
  for (const Case& c : cases) {
    const RenameFields fields = SplitForRename(c.name);
    EXPECT_EQ(fields, c.fields) << Narrow(c.name);
    // Confirmed unchanged, the fields give the name back.
    if (std::wstring(c.name).back() != L'.') {
      EXPECT_EQ(RenameTarget(L"C:\\d\\", fields.name, fields.extension), L"C:\\d\\" + std::wstring(c.name));
    }
  }
}

TEST(FileInfoRules, RenameTargets) {
  struct Case {
    const wchar_t* folder;
    const wchar_t* name;
    const wchar_t* extension;
    const wchar_t* target;  // null: refused
  };
  const Case cases[] = {
      {L"C:\\d\\", L"report", L"bak", L"C:\\d\\report.bak"},
      {L"C:\\d\\", L"report", L".bak", L"C:\\d\\report.bak"},  // typed with its dot: one dot
      {L"C:\\d\\", L"report", L"", L"C:\\d\\report"},
      {L"C:\\a..b\\", L"x..y", L"txt", L"C:\\a..b\\x..y.txt"},  // the folder's and name's dots stay
      {L"C:\\d\\", L"", L"bak", L"C:\\d\\.bak"},
      {L"C:\\d\\", L"", L"", nullptr},
      {L"C:\\d\\", L"..", L"", nullptr},
      {L"C:\\d\\", L" . ", L"", nullptr},
      {L"C:\\d\\", L"..\\up", L"txt", nullptr},
      {L"C:\\d\\", L"sub/x", L"txt", nullptr},
      {L"C:\\d\\", L"a", L"b:stream", nullptr},
      {L"C:\\d\\", L"a*", L"txt", nullptr},
      {L"C:\\d\\", L"CON", L"txt", nullptr},
      // Dots and blanks that would end the name go, as the system would drop them.
      {L"C:\\d\\", L"report", L"bak.", L"C:\\d\\report.bak"},
      {L"C:\\d\\", L"report. ", L"", L"C:\\d\\report"},
      {L"C:\\d\\", L"CON", L". ", nullptr},
  };
  for (const Case& c : cases) {
    const auto target = RenameTarget(c.folder, c.name, c.extension);
    if (c.target) EXPECT_EQ(target, std::wstring(c.target)) << Narrow(c.name);
    else EXPECT_FALSE(target.has_value()) << Narrow(c.name) << " -> " << Narrow(target.value_or(L""));
  }
}

TEST(FileInfoRules, FileTypeRegistration) {
  EXPECT_EQ(FileTypeRegistration(L"txt", L"C:\\Tools\\ed.exe"),
            (std::vector<RegistryWrite>{{L".txt", L"txtfile"},
                                        {L"txtfile", std::nullopt},
                                        {L"txtfile\\DefaultIcon", L"C:\\Tools\\ed.exe,0"},
                                        {L"txtfile\\shell\\open\\command", L"\"C:\\Tools\\ed.exe\" \"%1\""}}));
  // The program is quoted: unquoted, the shell would try "C:\Program.exe" first.
  EXPECT_EQ(FileTypeRegistration(L"abc", L"C:\\Program Files\\A B\\a.exe").back().value,
            L"\"C:\\Program Files\\A B\\a.exe\" \"%1\"");
  // What is registered reads back as the program.
  EXPECT_EQ(CutOpenCommand(*FileTypeRegistration(L"abc", L"C:\\Program Files\\A B\\a.exe").back().value),
            L"C:\\Program Files\\A B\\a.exe");
  for (const wchar_t* program : {L"exe", L"EXE", L"com", L"bat", L"Cmd", L"pif", L"scr", L"lnk"})
    EXPECT_TRUE(IsProgramExtension(program)) << Narrow(program);
  for (const wchar_t* other : {L"txt", L"exe2", L"", L"ex", L"dll"}) EXPECT_FALSE(IsProgramExtension(other));
}

TEST(FileInfoRules, AssociationErrors) {
  EXPECT_EQ(AssociationErrorText(2, L"a.xyz", L"C:\\d\\"), L"Could not find \"a.xyz\" .");
  EXPECT_EQ(AssociationErrorText(3, L"a.xyz", L"C:\\d\\"), L"Path \"C:\\d\\\" could not be found.");
  EXPECT_EQ(AssociationErrorText(11, L"a", L"b"), L"The executable is no valid Win32-application.");
  EXPECT_EQ(AssociationErrorText(31, L"a", L"b"), L"No application associated for this file type.");
  for (int code : {1, 32, 33, 42, 5, 8}) EXPECT_EQ(AssociationErrorText(code, L"a", L"b"), L"") << code;
}

}  // namespace
}  // namespace corvel
