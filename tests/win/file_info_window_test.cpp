// The file info window in-process, on files the test makes in its own
// folder: what a dropped or opened file shows, the attributes, the date,
// renaming, deleting, ending the associated program (a copy of the test
// helper under a name of its own) and the file-type registration, on an
// extension the test registers in the test prefix and removes again.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "base/datetime.h"
#include "base/messages.h"
#include "base/path.h"
#include "base/text.h"
#include "doubles/recording_help.h"
#include "doubles/scripted_dialogs.h"
#include "fileinfo/file_helpers.h"
#include "fileinfo/file_info_win.h"
#include "fileinfo/file_info_window.h"
#include "support/answer_form.h"
#include "support/captions.h"
#include "support/drop.h"
#include "support/temp_folder.h"
#include "win/files.h"
#include "win/folders.h"
#include "win/locale.h"
#include "win/registry.h"

namespace corvel {
namespace {

using testing::TempFolder;
using testing::WriteBytes;

constexpr const wchar_t* kNoAssociation = L"No application associated for this file type.";

// An extension of this run only, so nothing the prefix knows is touched.
std::wstring TestExtension() { return L"cvt" + std::to_wstring(GetCurrentProcessId()); }

// Removes the keys a test registered under the classes root.
void RemoveClassKeys(const std::wstring& extension) {
  for (const std::wstring& key : {L"." + extension, extension + L"file", extension + L"type"})
    RegDeleteTreeW(HKEY_CLASSES_ROOT, key.c_str());
}

void SetDefault(const std::wstring& key, const std::wstring& value) {
  const auto made = RegistryKey::Create(HKEY_CLASSES_ROOT, key.c_str(), KEY_SET_VALUE);
  ASSERT_TRUE(made) << Narrow(key);
  ASSERT_EQ(made->SetText(nullptr, value), ERROR_SUCCESS);
}

double LocalWriteTime(const std::wstring& path) { return FileLastWritten(path); }

class FileInfoWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    // The shell's search works in the file's folder and then goes back to
    // the current one, which must exist for that (Wine starts the test in a
    // host folder it cannot reach): else the test's folder stays current and
    // cannot be removed.
    SetCurrentDirectoryW(ProgramFolder().c_str());
    messages.Fill(Language::kEnglish);
    window = std::make_unique<TFormLock>(dialogs, help, messages);
    window->Create(nullptr);
    Open(Language::kEnglish);
  }
  void TearDown() override {
    for (PROCESS_INFORMATION& p : helpers) {
      TerminateProcess(p.hProcess, 0);
      WaitForSingleObject(p.hProcess, 5000);
      CloseHandle(p.hProcess);
      CloseHandle(p.hThread);
    }
    RemoveClassKeys(extension);
    ShowWindow(window->hwnd(), SW_HIDE);
    app::ProcessMessages();
  }
  void Open(Language language) {
    window->language = language;
    window->Show();
    app::ProcessMessages();
    dialogs.calls.clear();
  }
  void Click(const wchar_t* name) {
    const auto button = window->ToolButton(name);
    ASSERT_TRUE(button.bar.Click(button.command)) << Narrow(name);
    app::ProcessMessages();
  }
  void Drop(const std::vector<std::wstring>& paths) {
    SendMessageW(window->hwnd(), WM_DROPFILES, reinterpret_cast<WPARAM>(testing::MakeDrop(paths)), 0);
  }
  // A drop whose association dialogs do not matter here (the prefix
  // associates hardly any extension).
  void Show(const std::wstring& path) {
    Drop({path});
    dialogs.calls.clear();
  }
  std::wstring Text(const wchar_t* control) { return window->CtlText(control); }
  bool Shown(const wchar_t* control) { return IsVisible(window->Ctl(control)); }
  bool Ticked(const wchar_t* box) { return window->CtlChecked(box); }
  std::wstring File(const std::wstring& name, std::size_t size = 10) {
    const std::wstring path = folder / name;
    WriteBytes(path, std::string(size, 'x'));
    return path;
  }
  // A program of its own name that runs until it is ended: the test helper copied.
  std::wstring StartProgram(const std::wstring& name) {
    const std::wstring program = folder / name;
    EXPECT_TRUE(CopyFileW((ProgramFolder() + L"keylog_helper.exe").c_str(), program.c_str(), TRUE));
    std::wstring command = L"\"" + program + L"\"";
    STARTUPINFOW si{sizeof si};
    PROCESS_INFORMATION pi{};
    EXPECT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
    helpers.push_back(pi);
    return program;
  }
  bool Ended(std::size_t helper) { return WaitForSingleObject(helpers[helper].hProcess, 5000) == WAIT_OBJECT_0; }
  // Registers the test's extension with a program, as its own type.
  void RegisterExtension(const std::wstring& program) {
    SetDefault(L"." + extension, extension + L"type");
    SetDefault(extension + L"type\\shell\\open\\command", L"\"" + program + L"\" \"%1\"");
  }
  // The texts of the boxes and dialogs shown since the last look.
  std::vector<std::wstring> Messages() { return dialogs.TakeTexts(); }

  TempFolder folder;
  ScriptedDialogs dialogs;
  RecordingHelp help;
  MessageTable messages;
  std::unique_ptr<TFormLock> window;
  std::vector<PROCESS_INFORMATION> helpers;
  const std::wstring extension = TestExtension();
};

TEST_F(FileInfoWindow, SizeTextAndUnit) {
  struct Case {
    std::size_t bytes;
    const wchar_t* figure;
    const wchar_t* unit;
  };
  const Case cases[] = {
      {1024, L"1024.0", L" Bytes"},
      {1025, L"1.0", L" Kb"},
      {1048576, L"1024.0", L" Kb"},
      {3 * 1048576, L"3.0", L" MB"},
  };
  const wchar_t separator = UserDecimalSeparator();
  for (const Case& c : cases) {
    Drop({File(L"size" + std::to_wstring(c.bytes) + L".bin", c.bytes)});
    EXPECT_EQ(Text(L"EditGr"), ReplaceAll(c.figure, L".", std::wstring(1, separator))) << c.bytes;
    EXPECT_EQ(Text(L"LabelBytes"), c.unit) << c.bytes;
  }
  // A clear keeps the unit.
  Click(L"ToolButton6");
  EXPECT_EQ(Text(L"EditGr"), L"");
  EXPECT_EQ(Text(L"LabelBytes"), L" MB");
}

// With a comma as the user's separator, as on a German system.
TEST_F(FileInfoWindow, SizeWithTheUsersSeparator) {
  wchar_t before[8] = L"";
  GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, before, 8);
  ASSERT_TRUE(SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, L","));
  Drop({File(L"three.bin", 3 * 1048576)});
  const std::wstring three = Text(L"EditGr");
  Drop({File(L"kb.bin", 1536)});
  const std::wstring kb = Text(L"EditGr");
  SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, before);
  EXPECT_EQ(three, L"3,0");
  EXPECT_EQ(kb, L"1,5");
}

TEST_F(FileInfoWindow, OpenedPathsAreLowerCasedAndDroppedOnesKeepTheirCase) {
  const std::wstring upper = File(L"NOTE.TXT");
  dialogs.Answer({.value = upper});
  Click(L"ToolButton1");
  EXPECT_EQ(Text(L"Edit1"), AsciiLower(upper));
  EXPECT_EQ(Text(L"LabelExt"), L".txt");
  EXPECT_EQ(Text(L"EditGr"), ReplaceAll(L"10.0", L".", std::wstring(1, UserDecimalSeparator())));

  Drop({upper, File(L"second.bin")});  // only the first of several counts
  EXPECT_EQ(Text(L"Edit1"), upper);
  EXPECT_EQ(Text(L"LabelExt"), L".TXT");

  // Image1 opens the dialog too; cancelled, nothing changes.
  dialogs.AnswerCancel();
  SendMessageW(window->hwnd(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(window->Ctl(L"Image1")), STN_CLICKED),
               reinterpret_cast<LPARAM>(window->Ctl(L"Image1")));
  EXPECT_EQ(dialogs.Count(DialogKind::OpenFile), 2u);
  EXPECT_EQ(Text(L"Edit1"), upper);
}

// A path far beyond MAX_PATH is shown like any other.
TEST_F(FileInfoWindow, DroppedPathsOfAnyLength) {
  std::wstring deep = L"\\\\?\\" + folder.path();
  for (int i = 0; i < 3; ++i) {
    deep += std::wstring(100, static_cast<wchar_t>(L'a' + i)) + L"\\";
    ASSERT_TRUE(CreateDirectoryW(deep.c_str(), nullptr));
  }
  WriteBytes(deep + L"long.txt", std::string(2048, 'x'));
  const std::wstring path = deep.substr(4) + L"long.txt";
  ASSERT_GT(path.size(), 300u);
  Drop({path});
  EXPECT_EQ(Text(L"Edit1"), path);
  EXPECT_EQ(Text(L"EditGr"), ReplaceAll(L"2.0", L".", std::wstring(1, UserDecimalSeparator())));
  EXPECT_EQ(Text(L"LabelBytes"), L" Kb");
  EXPECT_TRUE(Ticked(L"CheckBox2")) << "a new file has its archive bit";
  EXPECT_NE(Text(L"EditDate1"), L"");
}

TEST_F(FileInfoWindow, DatesLeaveOutMidnight) {
  const std::wstring path = File(L"dated.txt");
  ASSERT_TRUE(SetFileDateTime(path, EncodeDate(2021, 3, 4)));
  Drop({path});
  EXPECT_EQ(Text(L"EditDate1"), DateTimeText(EncodeDate(2021, 3, 4)));
  EXPECT_EQ(Text(L"EditDate1").find(L' '), std::wstring::npos) << Narrow(Text(L"EditDate1"));
  ASSERT_TRUE(SetFileDateTime(path, EncodeDate(2021, 3, 4) + EncodeTime(10, 15, 37, 0)));
  Drop({path});
  EXPECT_EQ(Text(L"EditDate1"), DateTimeText(EncodeDate(2021, 3, 4) + EncodeTime(10, 15, 36, 0)));
  EXPECT_NE(Text(L"EditDate1").find(L' '), std::wstring::npos);
}

// Wine reports the archive bit for every file: it is left out where the
// test clears it.
TEST_F(FileInfoWindow, AttributesRoundTrip) {
  const std::wstring path = File(L"attr.txt");
  Show(path);
  struct Case {
    bool archive, readOnly, hidden, system;
    DWORD attributes;
  };
  const Case cases[] = {
      {true, false, true, true, FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM},
      {false, false, true, false, FILE_ATTRIBUTE_HIDDEN},
      {false, false, false, false, FILE_ATTRIBUTE_NORMAL},  // four cleared boxes: none of them
      {true, true, false, false, FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY},
  };
  constexpr DWORD kFour = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
  const wchar_t* boxes[] = {L"CheckBox2", L"CheckBox3", L"CheckBox4", L"CheckBox5"};
  for (const Case& c : cases) {
    const bool want[] = {c.archive, c.readOnly, c.hidden, c.system};
    for (int i = 0; i < 4; ++i) window->SetCtlChecked(boxes[i], want[i]);
    Click(L"ToolButton4");
    const DWORD now = GetFileAttributesW(path.c_str());
    EXPECT_EQ(now & kFour, c.attributes & kFour) << std::hex << c.attributes;
    if (c.archive) EXPECT_TRUE(now & FILE_ATTRIBUTE_ARCHIVE);
    // The display shows the file as it is now.
    EXPECT_EQ(Ticked(L"CheckBox2"), (now & FILE_ATTRIBUTE_ARCHIVE) != 0);
    for (int i = 1; i < 4; ++i) EXPECT_EQ(Ticked(boxes[i]), want[i]) << Narrow(boxes[i]);
    // Every display asks the shell again, which knows no program for .txt here.
    EXPECT_EQ(Messages(), std::vector<std::wstring>{kNoAssociation});
  }
  // Read-only counts as in use: the next change is refused.
  Show(path);
  EXPECT_TRUE(Shown(L"ImageJa3"));
  EXPECT_TRUE(Shown(L"Label5"));
  window->SetCtlChecked(L"CheckBox3", false);
  Click(L"ToolButton4");
  EXPECT_EQ(Messages(), std::vector<std::wstring>{L"Cannot edit file attributes! File in use or read only"});
  EXPECT_TRUE(GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_READONLY);
  SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(FileInfoWindow, FileDate) {
  const std::wstring path = File(L"date.txt");
  ASSERT_TRUE(SetFileDateTime(path, EncodeDate(2020, 1, 2) + EncodeTime(3, 4, 6, 0)));
  const double before = LocalWriteTime(path);
  Show(path);

  // Cancelled: the file keeps its date.
  dialogs.AnswerCancel();
  Click(L"ToolButton7");
  ASSERT_EQ(dialogs.calls.size(), 1u);
  EXPECT_EQ(dialogs.Last().kind, DialogKind::InputQuery);
  EXPECT_EQ(dialogs.Last().caption, L"New file date");
  EXPECT_EQ(dialogs.Last().text, L"Enter Date/Time");
  EXPECT_NE(dialogs.Last().value, L"") << "the prompt offers the time now";
  EXPECT_EQ(LocalWriteTime(path), before);

  // A date typed as the user's format shows it: through the DOS form, odd seconds go.
  const double typed = EncodeDate(2019, 12, 31) + EncodeTime(23, 58, 59, 0);
  dialogs.calls.clear();
  dialogs.AnswerText(DateTimeText(typed));
  Click(L"ToolButton7");
  EXPECT_EQ(LocalWriteTime(path), EncodeDate(2019, 12, 31) + EncodeTime(23, 58, 58, 0));
  EXPECT_EQ(Text(L"EditDate1"), DateTimeText(LocalWriteTime(path)));

  // Text that is no date: the run-time's error, the file unchanged.
  dialogs.calls.clear();
  dialogs.AnswerText(L"tomorrow");
  Click(L"ToolButton7");
  ASSERT_EQ(dialogs.calls.size(), 2u);
  EXPECT_EQ(dialogs.Last().text, L"''tomorrow'' ist keine g\u00fcltige Datums-/Zeitangabe.");
  EXPECT_EQ(LocalWriteTime(path), EncodeDate(2019, 12, 31) + EncodeTime(23, 58, 58, 0));

  // Read only ticked: refused.
  dialogs.calls.clear();
  window->SetCtlChecked(L"CheckBox3", true);
  Click(L"ToolButton7");
  EXPECT_EQ(Messages(), std::vector<std::wstring>{L"Cannot edit file date! File in use or read only."});
}

class RenameTest : public FileInfoWindow {
 protected:
  // Answers the rename dialog with these fields (after reading what it offers) or cancels it.
  void AnswerRename(std::optional<RenameFields> answer) {
    static RenameFields* seen;
    static std::optional<RenameFields> typed;
    seen = &offered;
    typed = std::move(answer);
    AnswerForm::When(L"TFormRename", [](Form& form) {
      *seen = {form.CtlText(L"Edit1"), form.CtlText(L"Edit2")};
      if (!typed) return AnswerForm::Press(form, L"BitBtn2");
      form.SetCtlText(L"Edit1", typed->name);
      form.SetCtlText(L"Edit2", typed->extension);
      AnswerForm::Press(form, L"BitBtn1");
    });
  }
  // Shows the file, then renames it with the answer; `overwrite` answers the question that may follow.
  void Rename(const std::wstring& path, std::optional<RenameFields> answer, int overwrite = 0) {
    Drop({path});
    dialogs.calls.clear();
    if (overwrite) dialogs.AnswerBox(overwrite);
    AnswerRename(std::move(answer));
    Click(L"ToolButton8");
  }
  std::vector<std::wstring> Files() {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW fd;
    const HANDLE find = FindFirstFileW((folder / L"*").c_str(), &fd);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
      if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(fd.cFileName);
    } while (FindNextFileW(find, &fd));
    FindClose(find);
    std::sort(names.begin(), names.end());
    return names;
  }
  RenameFields offered;
};

TEST_F(RenameTest, ConfirmingTheOfferedNameKeepsTheFile) {
  Rename(File(L"archive.tar.gz"), RenameFields{L"archive.tar", L"gz"});
  EXPECT_EQ(offered, (RenameFields{L"archive.tar", L"gz"}));
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(Files(), std::vector<std::wstring>{L"archive.tar.gz"});

  Rename(folder / L"archive.tar.gz", RenameFields{L"archive", L"tgz"});
  EXPECT_EQ(Messages(), std::vector<std::wstring>{L"File renamed."});
  EXPECT_EQ(Files(), std::vector<std::wstring>{L"archive.tgz"});
  EXPECT_EQ(Text(L"Edit1"), folder / L"archive.tar.gz") << "the window keeps the old path";
}

TEST_F(RenameTest, NamesWithoutExtensionAndTypedDots) {
  Rename(File(L"README"), RenameFields{L"README", L""});
  EXPECT_EQ(offered, (RenameFields{L"README", L""}));
  EXPECT_TRUE(Messages().empty());
  Rename(folder / L"README", RenameFields{L"notes", L".bak"});
  EXPECT_EQ(Messages(), std::vector<std::wstring>{L"File renamed."});
  EXPECT_EQ(Files(), std::vector<std::wstring>{L"notes.bak"});
  Rename(folder / L"notes.bak", RenameFields{L"plain", L""});
  EXPECT_EQ(Files(), std::vector<std::wstring>{L"plain"});
  // Cancelled: nothing happens.
  Rename(folder / L"plain", std::nullopt);
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(Files(), std::vector<std::wstring>{L"plain"});
  // A name that would leave the folder: refused, nothing moved.
  Rename(folder / L"plain", RenameFields{L"..\\up", L"txt"});
  EXPECT_EQ(Messages(), std::vector<std::wstring>{L"Cannot rename file! File in use or read only!"});
  EXPECT_EQ(Files(), std::vector<std::wstring>{L"plain"});
}

TEST_F(RenameTest, OverwritingAskedAndDoneInOneStep) {
  WriteBytes(folder / L"old.txt", "old target");
  const std::wstring source = File(L"new.dat", 3);
  Rename(source, RenameFields{L"old", L"txt"}, mb::kIdNo);
  ASSERT_EQ(dialogs.calls.size(), 1u);
  EXPECT_EQ(dialogs.Last().text, folder / L"old.txt" + L" already exists! Overwrite file?");
  EXPECT_EQ(dialogs.Last().flags, mb::kIconQuestion | mb::kYesNo);
  EXPECT_EQ(ReadWholeFile(folder / L"old.txt"), std::string("old target"));
  EXPECT_EQ(Files(), (std::vector<std::wstring>{L"new.dat", L"old.txt"}));

  Rename(source, RenameFields{L"old", L"txt"}, mb::kIdYes);
  EXPECT_EQ(Messages(), (std::vector<std::wstring>{folder / L"old.txt" + L" already exists! Overwrite file?",
                                                L"File renamed."}));
  EXPECT_EQ(ReadWholeFile(folder / L"old.txt"), std::string("xxx"));
  EXPECT_EQ(Files(), std::vector<std::wstring>{L"old.txt"});

  // A target that cannot be replaced (open without sharing) stays as it was.
  const std::wstring other = File(L"other.dat", 5);
  const HANDLE held = CreateFileW((folder / L"old.txt").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  Rename(other, RenameFields{L"old", L"txt"}, mb::kIdYes);
  CloseHandle(held);
  EXPECT_EQ(Messages().back(), L"Cannot rename file! File in use or read only!");
  EXPECT_EQ(ReadWholeFile(folder / L"old.txt"), std::string("xxx"));
  EXPECT_EQ(Files(), (std::vector<std::wstring>{L"old.txt", L"other.dat"}));
}

// The file itself is never "overwritten": a new letter case is a rename.
TEST_F(RenameTest, ATargetOfTheSameNameIsTheFileItself) {
  Rename(File(L"Case.txt", 7), RenameFields{L"CASE", L"TXT"});
  EXPECT_EQ(Messages(), std::vector<std::wstring>{L"File renamed."});
  EXPECT_EQ(Files(), std::vector<std::wstring>{L"CASE.TXT"});
  EXPECT_EQ(FileSizeOf(folder / L"CASE.TXT"), 7u);
}

TEST_F(RenameTest, RefusedForReadOnlyFiles) {
  const std::wstring path = File(L"locked.txt");
  SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY);
  Drop({path});
  dialogs.calls.clear();
  Click(L"ToolButton8");
  ASSERT_EQ(dialogs.calls.size(), 1u);
  EXPECT_EQ(dialogs.Last().text, L"Cannot rename file! File in use or read only!");
  EXPECT_EQ(dialogs.Last().flags, mb::kOk | mb::kIconError);
  SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// The handlers that change a file take it at any length as well.
TEST_F(RenameTest, LongPathsCanBeChanged) {
  std::wstring deep = L"\\\\?\\" + folder.path();
  for (int i = 0; i < 3; ++i) {
    deep += std::wstring(100, static_cast<wchar_t>(L'a' + i)) + L"\\";
    ASSERT_TRUE(CreateDirectoryW(deep.c_str(), nullptr));
  }
  WriteBytes(deep + L"long.txt", "12345");
  const std::wstring shown = deep.substr(4);
  Show(shown + L"long.txt");

  window->SetCtlChecked(L"CheckBox4", true);
  Click(L"ToolButton4");
  EXPECT_TRUE(GetFileAttributesW((deep + L"long.txt").c_str()) & FILE_ATTRIBUTE_HIDDEN);

  dialogs.calls.clear();
  dialogs.AnswerText(DateTimeText(EncodeDate(2019, 5, 6) + EncodeTime(7, 8, 10, 0)));
  Click(L"ToolButton7");
  EXPECT_EQ(FileLastWritten(shown + L"long.txt"), EncodeDate(2019, 5, 6) + EncodeTime(7, 8, 10, 0));

  WriteBytes(deep + L"taken.txt", "taken");
  Rename(shown + L"long.txt", RenameFields{L"taken", L"txt"}, mb::kIdNo);
  EXPECT_EQ(Messages(), std::vector<std::wstring>{shown + L"taken.txt" + L" already exists! Overwrite file?"});
  Rename(shown + L"long.txt", RenameFields{L"moved", L"txt"});
  EXPECT_EQ(Messages(), std::vector<std::wstring>{L"File renamed."});
  EXPECT_EQ(GetFileAttributesW((deep + L"long.txt").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_NE(GetFileAttributesW((deep + L"moved.txt").c_str()), INVALID_FILE_ATTRIBUTES);
}

// A name the system would shorten ("odd." or "odd " is "odd" to it) is
// acted on as it is written: the file beside it of the shorter name is never
// the one deleted, renamed or changed.
TEST_F(RenameTest, NamesEndingInADotOrBlankAreTakenAsWritten) {
  struct Case {
    const wchar_t* name;
    const char* action;
  };
  const Case cases[] = {
      {L"odd.", "delete"}, {L"odd ", "delete"}, {L"odd.", "attributes"},
      {L"odd.", "date"},   {L"odd.", "rename"}, {L"odd ", "rename"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    const std::wstring odd = folder / c.name;
    WriteBytes(L"\\\\?\\" + odd, "odd");
    WriteBytes(folder / L"odd", "the other file");
    ASSERT_NE(GetFileAttributesW((L"\\\\?\\" + odd).c_str()), INVALID_FILE_ATTRIBUTES);
    const double before = FileLastWritten(folder / L"odd");
    const std::string action = c.action;
    if (action == "rename") {
      Rename(odd, RenameFields{L"renamed", L"txt"});
      EXPECT_EQ(Messages(), std::vector<std::wstring>{L"File renamed."});
      EXPECT_EQ(ReadWholeFile(folder / L"renamed.txt"), std::string("odd"));
      DeleteFileW((folder / L"renamed.txt").c_str());
    } else {
      Show(odd);
      if (action == "delete") {
        Click(L"ToolButton3");
        EXPECT_EQ(Messages(), std::vector<std::wstring>{L"File deleted."});
        EXPECT_EQ(GetFileAttributesW((L"\\\\?\\" + odd).c_str()), INVALID_FILE_ATTRIBUTES);
      } else if (action == "attributes") {
        window->SetCtlChecked(L"CheckBox4", true);
        Click(L"ToolButton4");
        EXPECT_TRUE(GetFileAttributesW((L"\\\\?\\" + odd).c_str()) & FILE_ATTRIBUTE_HIDDEN);
      } else {
        dialogs.AnswerText(DateTimeText(EncodeDate(2001, 2, 3)));
        Click(L"ToolButton7");
        EXPECT_EQ(FileLastWritten(L"\\\\?\\" + odd), EncodeDate(2001, 2, 3));
      }
    }
    EXPECT_EQ(ReadWholeFile(folder / L"odd"), std::string("the other file"));
    EXPECT_EQ(GetFileAttributesW((folder / L"odd").c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
    EXPECT_EQ(FileLastWritten(folder / L"odd"), before);
    for (const std::wstring& left : {L"\\\\?\\" + odd, folder / L"odd"}) {
      SetFileAttributesW(left.c_str(), FILE_ATTRIBUTE_NORMAL);
      DeleteFileW(left.c_str());
    }
    dialogs.calls.clear();
  }
}

TEST_F(FileInfoWindow, TheAssociatedProgramRunsAndEnds) {
  const std::wstring program = StartProgram(L"cvrun" + std::to_wstring(GetCurrentProcessId()) + L".exe");
  RegisterExtension(program);
  const std::wstring document = File(L"doc." + extension);
  Drop({document});
  EXPECT_TRUE(SameFile(Text(L"EditLApp"), program)) << Narrow(Text(L"EditLApp"));
  EXPECT_EQ(Text(L"EditDefApp"), FileNamePart(program));
  EXPECT_TRUE(Shown(L"ImageJa1"));
  EXPECT_TRUE(Shown(L"Label2"));
  EXPECT_TRUE(Shown(L"ImageJa2"));
  EXPECT_FALSE(Shown(L"ImageJa3"));
  EXPECT_TRUE(dialogs.calls.empty());

  Click(L"ToolButton2");
  EXPECT_TRUE(Ended(0));
  EXPECT_FALSE(Shown(L"ImageJa1"));
  EXPECT_FALSE(Shown(L"Label2"));
  EXPECT_FALSE(Shown(L"ImageJa2"));
  EXPECT_FALSE(Shown(L"Label3"));
  EXPECT_TRUE(dialogs.calls.empty());
}

// A file that cannot be deleted while its program runs: the program ends
// only when the user agrees.
TEST_F(FileInfoWindow, DeleteAsksBeforeEndingTheProgram) {
  const std::wstring program = StartProgram(L"cvdel" + std::to_wstring(GetCurrentProcessId()) + L".exe");
  RegisterExtension(program);
  const std::wstring document = File(L"held." + extension);
  const HANDLE held = CreateFileW(document.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  Drop({document});
  ASSERT_TRUE(Shown(L"ImageJa1"));
  dialogs.calls.clear();

  dialogs.AnswerBox(mb::kIdNo);
  Click(L"ToolButton3");
  ASSERT_EQ(dialogs.calls.size(), 2u);
  EXPECT_EQ(dialogs.calls[0].text, messages[Msg::ConfirmTerminate]);
  EXPECT_EQ(dialogs.calls[0].flags, mb::kIconQuestion | mb::kYesNo);
  EXPECT_EQ(dialogs.calls[1].kind, DialogKind::MessageDlg);
  EXPECT_EQ(dialogs.calls[1].text, L"Could not delete file " + document);
  EXPECT_EQ(WaitForSingleObject(helpers[0].hProcess, 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "ended unasked";

  dialogs.calls.clear();
  dialogs.AnswerBox(mb::kIdYes);
  Click(L"ToolButton3");
  EXPECT_TRUE(Ended(0));
  EXPECT_EQ(dialogs.calls.back().text, L"Could not delete file " + document);
  CloseHandle(held);

  // Free now: deleted at once, no question.
  dialogs.calls.clear();
  Click(L"ToolButton3");
  EXPECT_EQ(Messages(), std::vector<std::wstring>{L"File deleted."});
  EXPECT_FALSE(FileExists(document));
  EXPECT_EQ(Text(L"Edit1"), L"");
}

TEST_F(FileInfoWindow, AssociationErrors) {
  // An extension nobody registered.
  const std::wstring unknown = File(L"x.zq" + std::to_wstring(GetCurrentProcessId()));
  Drop({unknown});
  ASSERT_EQ(dialogs.calls.size(), 1u);
  EXPECT_EQ(dialogs.Last().kind, DialogKind::MessageDlg);
  EXPECT_EQ(dialogs.Last().type, DlgType::Error);
  EXPECT_EQ(dialogs.Last().text, kNoAssociation);
  EXPECT_EQ(Text(L"EditLApp"), L"");
  EXPECT_EQ(Text(L"EditGr"), ReplaceAll(L"10.0", L".", std::wstring(1, UserDecimalSeparator())))
      << "the display goes on";

  dialogs.calls.clear();
  EXPECT_EQ(window->FindAssociatedApp(folder / L"missing.txt"), L"");
  ASSERT_EQ(dialogs.calls.size(), 1u);
  EXPECT_EQ(dialogs.Last().text, L"Could not find \"missing.txt\" .");

  dialogs.calls.clear();
  EXPECT_EQ(window->FindAssociatedApp(L"   "), L"");
  EXPECT_TRUE(dialogs.calls.empty());
}

TEST_F(FileInfoWindow, DefaultApplicationFromTheRegistry) {
  struct Case {
    const wchar_t* direct;  // the extension's own command, or null
    const wchar_t* type;    // the extension's type, or null
    const wchar_t* typeCommand;
    const wchar_t* result;
  };
  const Case cases[] = {
      {L"\"C:\\Program Files\\App\\app.exe\" \"%1\"", L"ignored", L"C:\\other.exe", L"C:\\Program Files\\App\\app.exe"},
      {nullptr, L"cvtype", L"\"C:\\Program Files\\App\\app.exe\" \"%1\"", L"C:\\Program Files\\App\\app.exe"},
      {nullptr, L"cvtype", L"%SystemRoot%\\system32\\NOTEPAD.EXE %1", L""},
      {nullptr, L"cvtype", nullptr, L"cvtype"},  // a type without a command: its name
      {nullptr, nullptr, nullptr, L""},
  };
  for (const Case& c : cases) {
    RemoveClassKeys(extension);
    RegDeleteTreeW(HKEY_CLASSES_ROOT, L"cvtype");
    if (c.direct) SetDefault(L"." + extension + L"\\shell\\open\\command", c.direct);
    if (c.type) SetDefault(L"." + extension, c.type);
    if (c.typeCommand) SetDefault(std::wstring(c.type) + L"\\shell\\open\\command", c.typeCommand);
    EXPECT_EQ(DefaultAppFromRegistry(extension), c.result) << Narrow(c.result);
  }
  RegDeleteTreeW(HKEY_CLASSES_ROOT, L"cvtype");
}

TEST_F(FileInfoWindow, RegisterFileType) {
  const std::wstring document = File(L"reg." + extension);
  Drop({document});
  dialogs.calls.clear();
  // Without an application: refused.
  Click(L"ToolButton9");
  EXPECT_EQ(Messages(), std::vector<std::wstring>{L"No application specified!"});

  const std::wstring app = L"C:\\Program Files\\Corvel Test\\ed it.exe";
  dialogs.AnswerText(app);
  SendMessageW(window->Ctl(L"SpeedButton1"), BM_CLICK, 0, 0);
  EXPECT_EQ(Text(L"EditLApp"), app);
  EXPECT_FALSE(Shown(L"ImageJa1"));
  dialogs.calls.clear();
  Click(L"ToolButton9");
  EXPECT_TRUE(dialogs.calls.empty());
  const std::wstring type = extension + L"file";
  EXPECT_EQ(RegistryText(HKEY_CLASSES_ROOT, (L"." + extension).c_str(), nullptr), type);
  EXPECT_EQ(RegistryText(HKEY_CLASSES_ROOT, (type + L"\\DefaultIcon").c_str(), nullptr), app + L",0");
  EXPECT_EQ(RegistryText(HKEY_CLASSES_ROOT, (type + L"\\shell\\open\\command").c_str(), nullptr), app + L" \"%1\"");
  EXPECT_EQ(DefaultAppFromRegistry(extension), app);

  // Programs are not registered with another application.
  const std::wstring program = File(L"tool.exe");
  Drop({program});
  dialogs.AnswerText(app);
  SendMessageW(window->Ctl(L"SpeedButton1"), BM_CLICK, 0, 0);
  dialogs.calls.clear();
  Click(L"ToolButton9");
  EXPECT_EQ(Messages(), std::vector<std::wstring>{L"This file type cannot be registered!"});
  EXPECT_EQ(RegistryText(HKEY_CLASSES_ROOT, L"exefile\\shell\\open\\command", nullptr).find(L"ed it.exe"),
            std::wstring::npos);
}

TEST_F(FileInfoWindow, LanguagesHelpAndQuit) {
  Open(Language::kGerman);
  EXPECT_EQ(Text(L"Label1"), L"Datei per Drag and Drop hierher ziehen, um Dateiinfos zu erhalten");
  EXPECT_EQ(Text(L"CheckBox3"), L"Schreibgesch\u00fctzt");
  EXPECT_EQ(Text(L"CheckBox5"), L"System");
  EXPECT_EQ(Text(L"Label5"), L"In Use");
  EXPECT_EQ(GetText(window->hwnd()), L"File info");
  EXPECT_EQ(window->Hint(L"ToolButton1"), L"Datei \u00f6fen");
  EXPECT_EQ(window->Hint(L"Image1"), L"Datei \u00f6ffnen");
  EXPECT_EQ(testing::CutCaptions(window->hwnd()), std::vector<std::string>{});
  Click(L"ToolButton9");
  EXPECT_EQ(Messages(), std::vector<std::wstring>{L"Keine Anwendung angegeben!"});

  Open(Language::kEnglish);
  EXPECT_EQ(Text(L"Label1"), L"Drag and drop file here to get file infos");
  EXPECT_EQ(Text(L"EditLApp.EditLabel"), L"Associated  application");
  EXPECT_EQ(window->Hint(L"ToolButton9"), L"Register file type with associated application");
  EXPECT_EQ(testing::CutCaptions(window->hwnd()), std::vector<std::string>{});

  window->PreviewKeyDown(VK_F1);
  ASSERT_EQ(help.calls.size(), 1u);
  EXPECT_EQ(help.calls[0].context, 250u);

  Click(L"ToolButton5");
  EXPECT_FALSE(IsWindowVisible(window->hwnd()));
}

// Every show starts empty.
TEST_F(FileInfoWindow, ShowingClearsTheDisplay) {
  Drop({File(L"shown.txt")});
  window->SetCtlVisible(L"ImageJa1", true);
  Open(Language::kEnglish);
  for (const wchar_t* field :
       {L"Edit1", L"EditLApp", L"EditDefApp", L"EditGr", L"EditDate1", L"EditDate2", L"LabelExt"})
    EXPECT_EQ(Text(field), L"") << Narrow(field);
  for (const wchar_t* hidden : {L"ImageJa1", L"Label2", L"ImageJa2", L"Label3", L"ImageJa3", L"Label5"})
    EXPECT_FALSE(Shown(hidden)) << Narrow(hidden);
  for (const wchar_t* box : {L"CheckBox2", L"CheckBox3", L"CheckBox4", L"CheckBox5"}) EXPECT_FALSE(Ticked(box));
}

}  // namespace
}  // namespace corvel
