// The file info window in-process, on files the test makes in its own
// folder: what a dropped or opened file shows, the attributes, the date,
// renaming, deleting, ending the associated program (a copy of the test
// helper under a name of its own) and the file-type registration, on an
// extension the test registers in the test prefix and removes again.
#include <gtest/gtest.h>

#include <windows.h>
#include <objbase.h>
#include <shellapi.h>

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
// A rename, then the renamed file shown (whose type the prefix associates with nothing).
const std::vector<std::wstring> kRenamed{L"File renamed.", kNoAssociation};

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

// A date as the user types it: the order and separator of the short date.
std::wstring Typed(int y, int m, int d) {
  const DateTimeFormat f = UserDateTimeFormat();
  const std::wstring sep(1, f.dateSeparator), year = std::to_wstring(y), month = std::to_wstring(m),
                     day = std::to_wstring(d);
  if (f.order == DateOrder::MonthDayYear) return month + sep + day + sep + year;
  if (f.order == DateOrder::DayMonthYear) return day + sep + month + sep + year;
  return year + sep + month + sep + day;
}

bool Dated(const std::wstring& path, double localTime) { return SetFileDateTime(path, localTime).how == DateChange::Done; }

class FileInfoWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    // The shell's search works in the file's folder and then goes back to
    // the current one, which must exist for that (Wine starts the test in a
    // host folder it cannot reach): else the test's folder stays current and
    // cannot be removed.
    SetCurrentDirectoryW(ProgramFolder().c_str());
    // The shell's bin works through COM, as in the program, which starts it first.
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    binBefore = BinItems();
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
    CoUninitialize();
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
    Launch(program);
    return program;
  }
  // One more process of a program.
  void Launch(const std::wstring& program) {
    std::wstring command = L"\"" + program + L"\"";
    STARTUPINFOW si{sizeof si};
    PROCESS_INFORMATION pi{};
    EXPECT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
    helpers.push_back(pi);
  }
  // A folder of the test whose files' paths are longer than MAX_PATH; ends with a backslash.
  std::wstring DeepFolder() {
    std::wstring deep = folder.path();
    for (int i = 0; i < 3; ++i) {
      deep += std::wstring(100, static_cast<wchar_t>(L'a' + i)) + L"\\";
      EXPECT_TRUE(CreateDirectoryW((L"\\\\?\\" + deep).c_str(), nullptr));
    }
    return deep;
  }
  // How many items the prefix's Recycle Bin (the XDG trash of the test's home) holds.
  static long long BinItems() {
    SHQUERYRBINFO info{sizeof info};
    return SHQueryRecycleBinW(nullptr, &info) == S_OK ? info.i64NumItems : -1;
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
  long long binBefore = 0;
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
  ASSERT_TRUE(Dated(path, EncodeDate(2021, 3, 4)));
  Drop({path});
  EXPECT_EQ(Text(L"EditDate1"), DateTimeText(EncodeDate(2021, 3, 4)));
  EXPECT_EQ(Text(L"EditDate1").find(L' '), std::wstring::npos) << Narrow(Text(L"EditDate1"));
  ASSERT_TRUE(Dated(path, EncodeDate(2021, 3, 4) + EncodeTime(10, 15, 37, 0)));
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
  // A read-only file shows as in use (it cannot be opened for writing), yet
  // its read-only attribute can be cleared like any other.
  Show(path);
  EXPECT_TRUE(Shown(L"ImageJa3"));
  EXPECT_TRUE(Shown(L"Label5"));
  window->SetCtlChecked(L"CheckBox3", false);
  Click(L"ToolButton4");
  EXPECT_EQ(Messages(), std::vector<std::wstring>{kNoAssociation});
  EXPECT_FALSE(GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_READONLY);
  EXPECT_FALSE(Ticked(L"CheckBox3"));

  // A file a program holds open is refused as designed, and keeps its attributes.
  const HANDLE held = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  Show(path);
  window->SetCtlChecked(L"CheckBox4", true);
  Click(L"ToolButton4");
  CloseHandle(held);
  EXPECT_EQ(Messages(), std::vector<std::wstring>{L"Cannot edit file attributes! File in use or read only"});
  EXPECT_FALSE(GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_HIDDEN);
}

TEST_F(FileInfoWindow, FileDate) {
  const std::wstring path = File(L"date.txt");
  ASSERT_TRUE(Dated(path, EncodeDate(2020, 1, 2) + EncodeTime(3, 4, 6, 0)));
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

  // A read-only file takes a new date like any other.
  ASSERT_TRUE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));
  Show(path);
  ASSERT_TRUE(Ticked(L"CheckBox3"));
  dialogs.AnswerText(DateTimeText(EncodeDate(2018, 7, 8) + EncodeTime(9, 10, 12, 0)));
  Click(L"ToolButton7");
  EXPECT_EQ(Messages(), (std::vector<std::wstring>{L"Enter Date/Time", kNoAssociation}));
  EXPECT_EQ(LocalWriteTime(path), EncodeDate(2018, 7, 8) + EncodeTime(9, 10, 12, 0));
  SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// Dates before 1980 and after 2107 are shown and set as the file system
// holds them; a date the file cannot carry is refused with a message and
// the file keeps its own.
TEST_F(FileInfoWindow, DatesOutsideTheDosRange) {
  const std::wstring path = File(L"old.txt");
  const double dates[] = {EncodeDate(1950, 5, 6) + EncodeTime(7, 8, 10, 0), EncodeDate(1975, 1, 2),
                          EncodeDate(2150, 11, 12) + EncodeTime(13, 14, 16, 0)};
  ASSERT_TRUE(Dated(path, dates[0]));
  Show(path);
  EXPECT_EQ(Text(L"EditDate1"), DateTimeText(dates[0]));
  EXPECT_NE(Text(L"EditDate1").find(L"1950"), std::wstring::npos) << Narrow(Text(L"EditDate1"));
  for (const double date : dates) {
    dialogs.AnswerText(DateTimeText(date));
    Click(L"ToolButton7");
    EXPECT_EQ(Messages(), (std::vector<std::wstring>{L"Enter Date/Time", kNoAssociation}));
    EXPECT_EQ(LocalWriteTime(path), date) << Narrow(DateTimeText(date));
    EXPECT_EQ(Text(L"EditDate1"), DateTimeText(date));
  }

  // Before 1601 no file's time reaches; 1700 the test's Linux file system
  // would cut to 1901 without a word: refused (NTFS takes it).
  for (const int year : {1500, 1700}) {
    const double date = EncodeDate(year, 3, 4);
    dialogs.AnswerText(Typed(year, 3, 4));
    Click(L"ToolButton7");
    const std::vector<std::wstring> shown = Messages();
    if (LocalWriteTime(path) == date) continue;
    EXPECT_EQ(shown, (std::vector<std::wstring>{L"Enter Date/Time", L"The file cannot carry this date; it keeps its own."}));
    EXPECT_EQ(LocalWriteTime(path), dates[2]);
  }
  // A file that refuses the change gives the system's reason.
  const DateChange refused = SetFileDateTime(folder / L"missing.txt", dates[1]);
  EXPECT_EQ(refused.how, DateChange::Failed);
  EXPECT_EQ(refused.error, static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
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
  EXPECT_EQ(Messages(), kRenamed);
  EXPECT_EQ(Files(), std::vector<std::wstring>{L"archive.tgz"});
  EXPECT_EQ(Text(L"Edit1"), folder / L"archive.tgz") << "the window shows the new name";
  EXPECT_EQ(window->ShownFile(), folder / L"archive.tgz");
}

TEST_F(RenameTest, NamesWithoutExtensionAndTypedDots) {
  Rename(File(L"README"), RenameFields{L"README", L""});
  EXPECT_EQ(offered, (RenameFields{L"README", L""}));
  EXPECT_TRUE(Messages().empty());
  Rename(folder / L"README", RenameFields{L"notes", L".bak"});
  EXPECT_EQ(Messages(), kRenamed);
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

// Overwriting is asked, saying where the file replaced goes: to the Recycle
// Bin, unless a program holds it or it is read only (then nothing changes).
TEST_F(RenameTest, OverwritingIsAskedAndTheReplacedFileGoesToTheRecycleBin) {
  const std::wstring question = folder / L"old.txt" +
                                L" already exists! Overwrite file? The existing file goes to the Recycle Bin.";
  WriteBytes(folder / L"old.txt", "old target");
  const std::wstring source = File(L"new.dat", 3);
  Rename(source, RenameFields{L"old", L"txt"}, mb::kIdNo);
  ASSERT_EQ(dialogs.calls.size(), 1u);
  EXPECT_EQ(dialogs.Last().text, question);
  EXPECT_EQ(dialogs.Last().flags, mb::kIconQuestion | mb::kYesNo);
  EXPECT_EQ(ReadWholeFile(folder / L"old.txt"), std::string("old target"));
  EXPECT_EQ(Files(), (std::vector<std::wstring>{L"new.dat", L"old.txt"}));

  const long long binBefore = BinItems();
  Rename(source, RenameFields{L"old", L"txt"}, mb::kIdYes);
  EXPECT_EQ(Messages(), (std::vector<std::wstring>{question, L"File renamed.", kNoAssociation}));
  EXPECT_EQ(ReadWholeFile(folder / L"old.txt"), std::string("xxx"));
  EXPECT_EQ(Files(), std::vector<std::wstring>{L"old.txt"});
  EXPECT_EQ(BinItems(), binBefore + 1) << "the file replaced is in the Recycle Bin";

  struct Case { const char* what; DWORD share; DWORD attributes; };
  const Case kept[] = {{"held open without sharing", 0, FILE_ATTRIBUTE_NORMAL},
                       {"read only", FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, FILE_ATTRIBUTE_READONLY}};
  for (const Case& c : kept) {
    const std::wstring other = File(L"other.dat", 5);
    SetFileAttributesW((folder / L"old.txt").c_str(), c.attributes);
    const HANDLE held = CreateFileW((folder / L"old.txt").c_str(), GENERIC_READ, c.share, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const long long binNow = BinItems();
    Rename(other, RenameFields{L"old", L"txt"}, mb::kIdYes);
    CloseHandle(held);
    SetFileAttributesW((folder / L"old.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
    // Refused by the system: its reason follows the message.
    const std::wstring refused = Messages().back();
    EXPECT_EQ(refused.rfind(L"Cannot rename file! File in use or read only!\n", 0), 0u) << c.what << ": " << Narrow(refused);
    EXPECT_GT(refused.size(), 47u) << c.what;
    EXPECT_EQ(ReadWholeFile(folder / L"old.txt"), std::string("xxx")) << c.what;
    EXPECT_EQ(Files(), (std::vector<std::wstring>{L"old.txt", L"other.dat"})) << c.what;
    EXPECT_EQ(BinItems(), binNow) << c.what;
    DeleteFileW(other.c_str());
  }
}

// The file itself is never "overwritten": a new letter case is a rename.
TEST_F(RenameTest, ATargetOfTheSameNameIsTheFileItself) {
  Rename(File(L"Case.txt", 7), RenameFields{L"CASE", L"TXT"});
  EXPECT_EQ(Messages(), kRenamed);
  EXPECT_EQ(Files(), std::vector<std::wstring>{L"CASE.TXT"});
  EXPECT_EQ(FileSizeOf(folder / L"CASE.TXT"), 7u);
}

// A read-only file is renamed like any other (it stays read only); one a
// program holds open is refused as designed.
TEST_F(RenameTest, ReadOnlyFilesAreRenamedHeldOnesRefused) {
  const std::wstring path = File(L"locked.txt");
  SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY);
  Rename(path, RenameFields{L"unlocked", L"txt"});
  EXPECT_EQ(Messages(), kRenamed);
  EXPECT_EQ(Files(), std::vector<std::wstring>{L"unlocked.txt"});
  EXPECT_TRUE(GetFileAttributesW((folder / L"unlocked.txt").c_str()) & FILE_ATTRIBUTE_READONLY);
  SetFileAttributesW((folder / L"unlocked.txt").c_str(), FILE_ATTRIBUTE_NORMAL);

  const HANDLE held =
      CreateFileW((folder / L"unlocked.txt").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  Drop({folder / L"unlocked.txt"});
  dialogs.calls.clear();
  Click(L"ToolButton8");
  CloseHandle(held);
  ASSERT_EQ(dialogs.calls.size(), 1u);
  EXPECT_EQ(dialogs.Last().text, L"Cannot rename file! File in use or read only!");
  EXPECT_EQ(dialogs.Last().flags, mb::kOk | mb::kIconError);
  EXPECT_EQ(Files(), std::vector<std::wstring>{L"unlocked.txt"});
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
  // A path this long has no Recycle Bin: the question says the file replaced would go for good.
  EXPECT_EQ(Messages(), std::vector<std::wstring>{shown + L"taken.txt" +
                                                  L" already exists! Overwrite file? The existing file is deleted "
                                                  L"for good; this cannot be undone."});
  Rename(shown + L"long.txt", RenameFields{L"moved", L"txt"});
  // The shell's association search takes no path this long.
  EXPECT_EQ(Messages(), (std::vector<std::wstring>{L"File renamed.", L"Could not find \"moved.txt\" ."}));
  EXPECT_EQ(window->ShownFile(), shown + L"moved.txt");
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
      EXPECT_EQ(Messages(), kRenamed);
      EXPECT_EQ(ReadWholeFile(folder / L"renamed.txt"), std::string("odd"));
      DeleteFileW((folder / L"renamed.txt").c_str());
    } else {
      Show(odd);
      if (action == "delete") {
        // The shell's bin would take the shorter name: this one goes for good, after saying so.
        dialogs.AnswerBox(mb::kIdYes);
        Click(L"ToolButton3");
        EXPECT_EQ(Messages(), (std::vector<std::wstring>{
                                  L"There is no Recycle Bin for \"" + odd + L"\". Delete it for good? This cannot be undone.",
                                  L"File deleted."}));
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

// Ending the associated program asks first, naming it and how many of its
// processes end; No ends nothing.
TEST_F(FileInfoWindow, TheAssociatedProgramEndsWhenTheUserAgrees) {
  const std::wstring name = L"cvrun" + std::to_wstring(GetCurrentProcessId()) + L".exe";
  const std::wstring program = StartProgram(name);
  Launch(program);
  RegisterExtension(program);
  Drop({File(L"doc." + extension)});
  EXPECT_TRUE(SameFile(Text(L"EditLApp"), program)) << Narrow(Text(L"EditLApp"));
  EXPECT_EQ(Text(L"EditDefApp"), FileNamePart(program));
  EXPECT_TRUE(Shown(L"ImageJa1"));
  EXPECT_TRUE(Shown(L"Label2"));
  EXPECT_TRUE(Shown(L"ImageJa2"));
  EXPECT_FALSE(Shown(L"ImageJa3"));
  EXPECT_TRUE(dialogs.calls.empty());

  const std::wstring question = L"End all 2 processes of " + name + L"? Unsaved work in them is lost.";
  Click(L"ToolButton2");  // No (the default), which stands for both fields showing the program
  ASSERT_EQ(dialogs.calls.size(), 1u);
  EXPECT_EQ(dialogs.Last().text, question);
  EXPECT_EQ(dialogs.Last().flags, mb::kYesNo | mb::kIconQuestion | mb::kDefButton2);
  dialogs.calls.clear();
  for (const PROCESS_INFORMATION& p : helpers)
    EXPECT_EQ(WaitForSingleObject(p.hProcess, 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "ended unasked";
  EXPECT_TRUE(Shown(L"ImageJa1"));

  dialogs.AnswerBox(mb::kIdYes);
  Click(L"ToolButton2");
  EXPECT_EQ(Messages(), std::vector<std::wstring>{question});
  EXPECT_TRUE(Ended(0));
  EXPECT_TRUE(Ended(1));
  for (const wchar_t* hidden : {L"ImageJa1", L"Label2", L"ImageJa2", L"Label3"}) EXPECT_FALSE(Shown(hidden));
}

// A program chosen with the folder button is seen running by its file name,
// as the process list names it.
TEST_F(FileInfoWindow, AProgramChosenWithTheFolderButtonIsSeenRunning) {
  const std::wstring program = StartProgram(L"cvpick" + std::to_wstring(GetCurrentProcessId()) + L".exe");
  Drop({File(L"any.txt")});
  dialogs.AnswerText(program);
  SendMessageW(window->Ctl(L"SpeedButton1"), BM_CLICK, 0, 0);
  EXPECT_EQ(Text(L"EditLApp"), program);
  EXPECT_TRUE(Shown(L"ImageJa1"));
  dialogs.calls.clear();
  dialogs.AnswerBox(mb::kIdYes);
  Click(L"ToolButton2");
  EXPECT_EQ(Messages(), std::vector<std::wstring>{L"End the process of " + FileNamePart(program) +
                                                  L"? Unsaved work in this program is lost."});
  EXPECT_TRUE(Ended(0));
  EXPECT_FALSE(Shown(L"ImageJa1"));
}

// Delete asks first, naming the file, and moves it to the Recycle Bin.
TEST_F(FileInfoWindow, DeleteAsksAndRecycles) {
  const std::wstring document = File(L"notes.txt");
  Show(document);
  Click(L"ToolButton3");  // No (the default)
  EXPECT_EQ(Messages(), std::vector<std::wstring>{L"Move \"" + document + L"\" to the Recycle Bin?"});
  EXPECT_TRUE(FileExists(document));
  EXPECT_EQ(Text(L"Edit1"), document);

  dialogs.AnswerBox(mb::kIdYes);
  Click(L"ToolButton3");
  EXPECT_EQ(Messages(), (std::vector<std::wstring>{L"Move \"" + document + L"\" to the Recycle Bin?", L"File deleted."}));
  EXPECT_FALSE(FileExists(document));
  EXPECT_EQ(Text(L"Edit1"), L"");
  EXPECT_EQ(BinItems(), binBefore + 1);
}

// A file that cannot go because a program holds it open: the question to
// end the program names it and comes only then, never for a file that is
// merely read only. (A path this long has no Recycle Bin: it goes for good.
// The shell's association search takes no such path: the program is
// chosen with the folder button.)
TEST_F(FileInfoWindow, DeleteOffersToEndTheProgramOnlyForAFileInUse) {
  const std::wstring name = L"cvdel" + std::to_wstring(GetCurrentProcessId()) + L".exe";
  const std::wstring program = StartProgram(name);
  RegisterExtension(program);
  const std::wstring deep = DeepFolder();
  const std::wstring document = deep + L"held." + extension, prefixed = L"\\\\?\\" + document;
  WriteBytes(prefixed, "held");
  const std::wstring forGood =
      L"There is no Recycle Bin for \"" + document + L"\". Delete it for good? This cannot be undone.";
  const std::wstring endIt = L"End the process of " + name + L"? Unsaved work in this program is lost.";
  auto show = [&] {
    Show(document);
    dialogs.AnswerText(program);
    SendMessageW(window->Ctl(L"SpeedButton1"), BM_CLICK, 0, 0);
    ASSERT_TRUE(Shown(L"ImageJa1"));
    dialogs.calls.clear();
  };
  auto deleteFailed = [&](const std::wstring& text) {
    return text.rfind(L"Could not delete file " + document + L"\n", 0) == 0 && text.size() > 23 + document.size();
  };

  // Read only: the delete fails, and ending the program would not help.
  SetFileAttributesW(prefixed.c_str(), FILE_ATTRIBUTE_READONLY);
  show();
  dialogs.AnswerBox(mb::kIdYes);
  Click(L"ToolButton3");
  std::vector<std::wstring> shown = Messages();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0], forGood);
  EXPECT_TRUE(deleteFailed(shown[1])) << Narrow(shown[1]);
  EXPECT_EQ(WaitForSingleObject(helpers[0].hProcess, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  SetFileAttributesW(prefixed.c_str(), FILE_ATTRIBUTE_NORMAL);

  // Held open: asked whether to end the program; No keeps it running.
  const HANDLE held = CreateFileW(prefixed.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  show();
  dialogs.AnswerBox(mb::kIdYes);
  Click(L"ToolButton3");
  shown = Messages();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0], forGood);
  EXPECT_EQ(shown[1], endIt);
  EXPECT_TRUE(deleteFailed(shown[2])) << Narrow(shown[2]);
  EXPECT_EQ(WaitForSingleObject(helpers[0].hProcess, 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "ended unasked";

  // Yes ends it; the file, still held here, stays and says so.
  dialogs.AnswerBox(mb::kIdYes).AnswerBox(mb::kIdYes);
  Click(L"ToolButton3");
  shown = Messages();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[1], endIt);
  EXPECT_TRUE(deleteFailed(shown[2])) << Narrow(shown[2]);
  EXPECT_TRUE(Ended(0));
  CloseHandle(held);

  // Free now: deleted after the one question.
  dialogs.AnswerBox(mb::kIdYes);
  Click(L"ToolButton3");
  EXPECT_EQ(Messages(), (std::vector<std::wstring>{forGood, L"File deleted."}));
  EXPECT_EQ(GetFileAttributesW(prefixed.c_str()), INVALID_FILE_ATTRIBUTES);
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
  // The program quoted: else the shell would try "C:\\Program.exe" first.
  EXPECT_EQ(RegistryText(HKEY_CLASSES_ROOT, (type + L"\\shell\\open\\command").c_str(), nullptr),
            L"\"" + app + L"\" \"%1\"");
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

// Enter in the path field shows the file typed there; a tool button acts on
// the file the window shows, and a typed path that differs is only shown
// in that click.
TEST_F(FileInfoWindow, ToolButtonsActOnTheFileShown) {
  const std::wstring notes = File(L"notes.txt", 10), other = File(L"other.dat", 2000);
  Show(notes);
  SetFocus(window->Ctl(L"Edit1"));
  window->SetCtlText(L"Edit1", other);
  MSG enter{window->Ctl(L"Edit1"), WM_KEYDOWN, VK_RETURN, 0};
  app::DispatchOne(enter);
  app::ProcessMessages();
  EXPECT_EQ(window->ShownFile(), other);
  EXPECT_EQ(Text(L"LabelExt"), L".dat");
  EXPECT_EQ(Text(L"EditGr"), ReplaceAll(L"2.0", L".", std::wstring(1, UserDecimalSeparator())));

  // Typed and not entered: Delete shows it and deletes nothing, not even after a question.
  for (const wchar_t* button : {L"ToolButton3", L"ToolButton4", L"ToolButton7", L"ToolButton8", L"ToolButton2",
                                L"ToolButton9"}) {
    Show(other);
    window->SetCtlText(L"Edit1", L"  " + notes + L"  ");  // blanks around it, as typed
    window->SetCtlChecked(L"CheckBox4", true);
    dialogs.AnswerBox(mb::kIdYes).AnswerText(L"1/2/2003");
    Click(button);
    EXPECT_EQ(Messages(), std::vector<std::wstring>{kNoAssociation}) << Narrow(button);  // notes.txt shown
    EXPECT_EQ(window->ShownFile(), notes) << Narrow(button);
    EXPECT_EQ(Text(L"Edit1"), notes);
    EXPECT_EQ(Text(L"LabelExt"), L".txt");
    dialogs.answers.clear();
  }
  EXPECT_TRUE(FileExists(notes));
  EXPECT_TRUE(FileExists(other));
  EXPECT_EQ(GetFileAttributesW(notes.c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
  EXPECT_EQ(GetFileAttributesW(other.c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);

  // Shown, the next click acts on it.
  dialogs.AnswerBox(mb::kIdYes);
  Click(L"ToolButton3");
  EXPECT_EQ(Messages(), (std::vector<std::wstring>{L"Move \"" + notes + L"\" to the Recycle Bin?", L"File deleted."}));
  EXPECT_FALSE(FileExists(notes));
  EXPECT_TRUE(FileExists(other));

  // A path field emptied by hand: a click clears the display and does nothing.
  Show(other);
  window->SetCtlText(L"Edit1", L"");
  Click(L"ToolButton3");
  EXPECT_TRUE(dialogs.calls.empty());
  EXPECT_EQ(window->ShownFile(), L"");
  EXPECT_EQ(Text(L"EditGr"), L"");
  EXPECT_TRUE(FileExists(other));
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
