// The shared delete of a user's file: a question that names it, the Recycle
// Bin where the drive has one, for good only where it has none, and a
// failure reported as one.
#include <windows.h>
#include <objbase.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include "doubles/scripted_dialogs.h"
#include "win/files.h"
#include "win/recycle_bin.h"
#include "win/support/temp_folder.h"

namespace corvel {
namespace {

using testing::TempFolder;
using testing::WriteBytes;

// The shell's bin works through COM, as in the program, which starts it first.
class RecycleBin : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))); }
  void TearDown() override { CoUninitialize(); }
};

long long BinItems() {
  SHQUERYRBINFO info{sizeof(info)};
  return SHQueryRecycleBinW(nullptr, &info) == S_OK ? info.i64NumItems : -1;
}

TEST_F(RecycleBin, AskedDeleteNamesTheFileAndMovesItToTheBin) {
  TempFolder dir;
  const std::wstring path = dir / L"notes.txt";
  WriteBytes(path, "keep me somewhere");
  ASSERT_TRUE(CanRecycle(path)) << "the prefix's C: is a fixed drive";
  const long long before = BinItems();
  ScriptedDialogs dialogs;
  dialogs.AnswerBox(mb::kIdYes);
  const RemovalResult result = DeleteFileAsked(dialogs, Language::kEnglish, L"Corvel", path);
  EXPECT_EQ(result.how, Removal::Recycled) << result.error;
  EXPECT_FALSE(FileExists(path));
  EXPECT_EQ(BinItems(), before + 1);
  ASSERT_EQ(dialogs.calls.size(), 1u);
  EXPECT_EQ(dialogs.Last().text, L"Move \"" + path + L"\" to the Recycle Bin?");
  EXPECT_EQ(dialogs.Last().caption, L"Corvel");
  EXPECT_EQ(dialogs.Last().flags & 0xF0F, unsigned(mb::kYesNo | mb::kDefButton2)) << "No is the default";
}

TEST_F(RecycleBin, NoOrEnterKeepsTheFile) {
  TempFolder dir;
  const std::wstring path = dir / L"notes.txt";
  WriteBytes(path, "x");
  for (int answer : {mb::kIdNo, 0}) {
    ScriptedDialogs dialogs;
    dialogs.AnswerBox(answer);
    EXPECT_EQ(DeleteFileAsked(dialogs, Language::kGerman, L"Corvel", path).how, Removal::Kept);
    EXPECT_TRUE(FileExists(path));
    EXPECT_EQ(dialogs.Last().text, L"\"" + path + L"\" in den Papierkorb verschieben?");
  }
}

TEST_F(RecycleBin, ANameTheShellWouldCutIsDeletedForGoodAfterSayingSo) {
  TempFolder dir;
  const std::wstring odd = dir / L"odd.";
  const std::wstring plain = dir / L"odd";
  WriteBytes(L"\\\\?\\" + odd, "the odd one");
  WriteBytes(plain, "the plain one beside it");
  EXPECT_FALSE(CanRecycle(odd));
  ScriptedDialogs dialogs;
  dialogs.AnswerBox(mb::kIdYes);
  const RemovalResult result = DeleteFileAsked(dialogs, Language::kEnglish, L"Corvel", odd);
  EXPECT_EQ(result.how, Removal::DeletedForGood) << result.error;
  EXPECT_NE(dialogs.Last().text.find(L"cannot be undone"), std::wstring::npos);
  EXPECT_EQ(GetFileAttributesW((L"\\\\?\\" + odd).c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(ReadWholeFile(plain), std::string("the plain one beside it"));
}

TEST_F(RecycleBin, AFailureIsReportedWithTheSystemsText) {
  TempFolder dir;
  const std::wstring path = dir / L"gone.txt";
  for (bool recycle : {true, false}) {
    const RemovalResult result = recycle ? RecycleFile(path) : DeleteFileForGood(path);
    EXPECT_EQ(result.how, Removal::Failed);
    EXPECT_FALSE(result.error.empty());
  }
  // Read-only: refused for good, as the system refuses it.
  const std::wstring ro = dir / L"ro.txt";
  WriteBytes(ro, "x");
  SetFileAttributesW(ro.c_str(), FILE_ATTRIBUTE_READONLY);
  EXPECT_EQ(DeleteFileForGood(ro).how, Removal::Failed);
  EXPECT_TRUE(FileExists(ro));
  SetFileAttributesW(ro.c_str(), FILE_ATTRIBUTE_NORMAL);
}

}  // namespace
}  // namespace corvel
