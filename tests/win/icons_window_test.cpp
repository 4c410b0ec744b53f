// The icon extractor window in-process: where it starts, extracting a copy
// of a library of the prefix into the test's own folder, the list with its
// count and shell pictures, the preview, deleting, refreshing, the explorer
// and both languages.
#include <gtest/gtest.h>

#include <windows.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "base/messages.h"
#include "base/shell.h"
#include "base/text.h"
#include "doubles/recording_help.h"
#include "doubles/recording_shell.h"
#include "doubles/scripted_dialogs.h"
#include "icons/icons_window.h"
#include "support/captions.h"
#include "support/temp_folder.h"
#include "win/control_wrappers.h"
#include "win/files.h"
#include "win/folders.h"

namespace corvel {
namespace {

using testing::TempFolder;
using testing::WriteBytes;

// A copy under a name of its own: loading a library named like one the
// process has loaded answers with that module instead of the file.
std::wstring CopyOfSystemFile(const TempFolder& folder, const wchar_t* name) {
  wchar_t system[MAX_PATH];
  const UINT n = GetSystemDirectoryW(system, MAX_PATH);
  const std::wstring copy = folder / (std::wstring(L"copy-") + name);
  EXPECT_TRUE(CopyFileW((std::wstring(system, n) + L"\\" + name).c_str(), copy.c_str(), TRUE)) << Narrow(name);
  return copy;
}

class IconsWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    window = std::make_unique<TFormIcons>(dialogs, ops, help);
    window->Create(nullptr);
  }
  void TearDown() override {
    ShowWindow(window->hwnd(), SW_HIDE);
    app::ProcessMessages();
  }
  void Open(const std::wstring& suggested, Language language = Language::kEnglish) {
    window->suggestedSource = suggested;
    window->language = language;
    window->Show();
    app::ProcessMessages();
    dialogs.calls.clear();
  }
  void Click(const wchar_t* button) {
    SendMessageW(window->Ctl(button), BM_CLICK, 0, 0);
    app::ProcessMessages();
  }
  // A click on an entry of the list, as the user makes it.
  void ClickEntry(int index) {
    ListBox list(window->Ctl(L"FileListBox"));
    list.Select(index);
    SendMessageW(window->hwnd(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list.hwnd()), LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(list.hwnd()));
  }
  std::vector<std::wstring> Listed() { return ListBox(window->Ctl(L"FileListBox")).Items(); }
  std::wstring Text(const wchar_t* control) { return window->CtlText(control); }
  bool Previewed() { return InfoOf(window->Ctl(L"Image1"))->icon != nullptr; }
  int Progress() { return ProgressBar(window->Ctl(L"ProgressBar1")).Position(); }
  void SetProgress(int position) { ProgressBar(window->Ctl(L"ProgressBar1")).SetPosition(position); }
  std::vector<std::wstring> Messages() { return dialogs.TakeTexts(); }

  TempFolder folder;
  ScriptedDialogs dialogs;
  RecordingShell shell;
  MessageTable messages;
  ShellOps ops{shell, dialogs, messages, 6};
  RecordingHelp help;
  std::unique_ptr<TFormIcons> window;
};

TEST_F(IconsWindow, ExtractListPreviewAndDelete) {
  const std::wstring source = CopyOfSystemFile(folder, L"user32.dll");
  Open(source);
  EXPECT_EQ(Text(L"EditRes"), source);
  EXPECT_EQ(Text(L"EditDir"), folder.path());
  EXPECT_TRUE(Listed().empty());
  EXPECT_EQ(Text(L"Label1"), L"0 icon(s) in folder");

  Click(L"BitBtn1");
  EXPECT_TRUE(Messages().empty());
  const std::vector<std::wstring> written = Listed();
  ASSERT_GT(written.size(), 2u);
  for (const std::wstring& name : written) {
    EXPECT_TRUE(SameTextAscii(name.substr(name.size() - 4), L".ico")) << Narrow(name);
    EXPECT_TRUE(FileExists(folder / name)) << Narrow(name);
  }
  EXPECT_EQ(Text(L"Label1"), std::to_wstring(written.size()) + L" icon(s) in folder");
  const ProgressBar bar(window->Ctl(L"ProgressBar1"));
  EXPECT_EQ(bar.Maximum(), static_cast<int>(written.size()));
  EXPECT_EQ(Progress(), bar.Maximum());
  EXPECT_TRUE(IsWindowEnabled(window->Ctl(L"BitBtn1")));
  // Each entry has its shell picture.
  const ListBox list(window->Ctl(L"FileListBox"));
  for (int i = 0; i < list.Count(); ++i) EXPECT_GT(list.Data(i), 0) << i;

  // A second run leaves every file as it was.
  WriteBytes(folder / written[0], "kept");
  Click(L"BitBtn1");
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(Listed(), written);
  EXPECT_EQ(ReadWholeFile(folder / written[0]), std::string("kept"));

  // A click previews the entry; one that cannot be read says so.
  ClickEntry(1);
  EXPECT_TRUE(Previewed());
  EXPECT_TRUE(Messages().empty());
  ClickEntry(0);
  EXPECT_EQ(Messages(), std::vector<std::wstring>{L"File error!"});

  // Deleting asks first, naming the file; No keeps it.
  ClickEntry(1);
  ASSERT_TRUE(Previewed());
  dialogs.AnswerBox(IDNO);
  Click(L"BitBtn2");
  ASSERT_EQ(dialogs.calls.size(), 1u);
  EXPECT_EQ(dialogs.Last().text, L"Move \"" + folder / written[1] + L"\" to the Recycle Bin?");
  EXPECT_EQ(dialogs.Last().caption, L"Corvel");
  EXPECT_EQ(dialogs.Last().flags, mb::kYesNo | mb::kIconQuestion | mb::kDefButton2);
  dialogs.calls.clear();
  EXPECT_TRUE(FileExists(folder / written[1]));
  EXPECT_EQ(Listed(), written);

  // Yes: to the Recycle Bin, one fewer, the preview cleared.
  dialogs.AnswerBox(IDYES);
  Click(L"BitBtn2");
  EXPECT_EQ(Messages().size(), 1u) << "the question, and nothing after it";
  EXPECT_FALSE(FileExists(folder / written[1]));
  EXPECT_EQ(Listed().size(), written.size() - 1);
  EXPECT_EQ(Text(L"Label1"), std::to_wstring(written.size() - 1) + L" icon(s) in folder");
  EXPECT_FALSE(Previewed());

  // Nothing selected: the run-time's list-index error, nothing deleted.
  Click(L"BitBtn2");
  EXPECT_EQ(Messages(), std::vector<std::wstring>{L"Listenindex \u00fcberschreitet das Maximum (-1)"});
  EXPECT_EQ(Listed().size(), written.size() - 1);
}

// A source typed into the field: a relative name is taken in the folder the
// field shows, and after the extraction the field, the list and the count
// show where the icons went.
TEST_F(IconsWindow, TheFolderFieldFollowsTheIcons) {
  TempFolder other;
  const std::wstring source = CopyOfSystemFile(folder, L"user32.dll");
  const std::wstring elsewhere = CopyOfSystemFile(other, L"user32.dll");
  Open(source);
  ASSERT_EQ(Text(L"EditDir"), folder.path());

  window->SetCtlText(L"EditRes", elsewhere);
  Click(L"BitBtn1");
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(Text(L"EditDir"), other.path());
  const std::vector<std::wstring> written = Listed();
  ASSERT_GT(written.size(), 2u);
  EXPECT_TRUE(FileExists(other / written[0]));
  EXPECT_EQ(Text(L"Label1"), std::to_wstring(written.size()) + L" icon(s) in folder");

  // Relative: in the folder the field shows (now `other`), not the program's current folder.
  Open(source);
  window->SetCtlText(L"EditDir", other.path());
  window->SetCtlText(L"EditRes", L"copy-user32.dll");
  DeleteFileW((other / written[0]).c_str());
  Click(L"BitBtn1");
  EXPECT_TRUE(Messages().empty());
  EXPECT_TRUE(FileExists(other / written[0]));
  EXPECT_EQ(Text(L"EditDir"), other.path());

  // No folder to take it in: refused with a message, nothing written.
  for (const wchar_t* typed : {L"copy-user32.dll", L"\\copy-user32.dll"}) {
    window->SetCtlText(L"EditDir", typed[0] == L'\\' ? other.path() : L"");
    window->SetCtlText(L"EditRes", typed);
    Click(L"BitBtn1");
    EXPECT_EQ(Messages(), std::vector<std::wstring>{
                              L"Please give the source file with its full path (for example C:\\Programs\\tool.exe)."});
  }
}

// A library of the Windows folder: its icons go to a folder of the user's
// own, made and shown; nothing is written into the system folder.
TEST_F(IconsWindow, SystemLibrariesAreExtractedIntoTheUsersOwnFolder) {
  wchar_t system[MAX_PATH];
  const UINT n = GetSystemDirectoryW(system, MAX_PATH);
  const std::wstring library = std::wstring(system, n) + L"\\user32.dll";
  auto icoFiles = [](const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW((folder + L"\\*.ico").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return names;
    do names.push_back(found.cFileName);
    while (FindNextFileW(find, &found));
    FindClose(find);
    return names;
  };
  const std::vector<std::wstring> before = icoFiles(std::wstring(system, n));
  const std::wstring own = SpecialFolder(CSIDL_PERSONAL) + L"\\Corvel icons\\user32.dll\\";
  Open(library);
  Click(L"BitBtn1");
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(icoFiles(std::wstring(system, n)), before) << "icons written into the system folder";
  EXPECT_TRUE(SameTextAscii(Text(L"EditDir"), own)) << Narrow(Text(L"EditDir"));
  const std::vector<std::wstring> written = icoFiles(own);
  EXPECT_GT(written.size(), 2u);
  EXPECT_EQ(Listed().size(), written.size());
  for (const auto& name : written) DeleteFileW((own + name).c_str());
  RemoveDirectoryW(own.c_str());
  RemoveDirectoryW((SpecialFolder(CSIDL_PERSONAL) + L"\\Corvel icons").c_str());
}

TEST_F(IconsWindow, SourcesWithoutIcons) {
  const std::wstring none = CopyOfSystemFile(folder, L"kernel32.dll");
  Open(none);
  Click(L"BitBtn1");
  ASSERT_EQ(dialogs.calls.size(), 1u);
  EXPECT_EQ(dialogs.Last().text, L"No icons found!");
  EXPECT_EQ(dialogs.Last().caption, L"Corvel");
  EXPECT_EQ(dialogs.Last().flags, mb::kOk | mb::kIconError);
  EXPECT_TRUE(Listed().empty());

  // Not a program, or no file at all: nothing happens.
  dialogs.calls.clear();
  WriteBytes(folder / L"text.dll", "MZ, but nothing of a program follows");
  for (const std::wstring& source : {folder / L"text.dll", folder / L"missing.dll", std::wstring(L"  ")}) {
    window->SetCtlText(L"EditRes", source);
    Click(L"BitBtn1");
  }
  EXPECT_TRUE(dialogs.calls.empty());
  EXPECT_TRUE(Listed().empty());
}

TEST_F(IconsWindow, WithoutASourceTheProgramsDriveIsListed) {
  Open(L"Icons");
  EXPECT_EQ(Text(L"EditRes"), L"");
  EXPECT_EQ(Text(L"EditDir"), ProgramFolder().substr(0, 3));
  EXPECT_EQ(Text(L"Label1"), std::to_wstring(Listed().size()) + L" icon(s) in folder");
  // Extract does nothing without a source.
  Click(L"BitBtn1");
  EXPECT_TRUE(dialogs.calls.empty());
}

TEST_F(IconsWindow, ChoosingRefreshingAndTheExplorer) {
  Open(L"");
  const std::wstring source = folder / L"tool.exe";
  WriteBytes(source, "");
  WriteBytes(folder / L"a.ico", "");
  WriteBytes(folder / L"hidden.ico", "");
  SetFileAttributesW((folder / L"hidden.ico").c_str(), FILE_ATTRIBUTE_HIDDEN);
  WriteBytes(folder / L"b.icon", "");
  WriteBytes(folder / L"c.txt", "");
  SetProgress(7);

  dialogs.AnswerText(source);
  Click(L"BitBtn3");
  ASSERT_EQ(dialogs.calls.size(), 1u);
  EXPECT_EQ(dialogs.Last().options.filter, L"EXE/DLL|*.exe;*.dll|Alle|*.*");
  EXPECT_EQ(Text(L"EditRes"), source);
  EXPECT_EQ(Text(L"EditDir"), folder.path());
  EXPECT_EQ(Listed(), std::vector<std::wstring>{L"a.ico"});
  EXPECT_EQ(Text(L"Label1"), L"1 icon(s) in folder");
  EXPECT_EQ(Progress(), 0);
  dialogs.calls.clear();

  WriteBytes(folder / L"B.ico", "");
  SetProgress(7);
  Click(L"BitBtn6");
  EXPECT_EQ(Listed(), (std::vector<std::wstring>{L"a.ico", L"B.ico"}));
  EXPECT_EQ(Text(L"Label1"), L"2 icon(s) in folder");
  EXPECT_EQ(Progress(), 0);

  SetProgress(7);
  Click(L"BitBtn4");
  ASSERT_EQ(shell.calls.size(), 1u);
  EXPECT_EQ(shell.calls[0],
            (ShellCall{L"open", L"explorer.exe", L" /e,  \"" + folder.path() + L"\"", sw::kShowNormal}));
  EXPECT_TRUE(dialogs.calls.empty());
  EXPECT_EQ(Progress(), 0);
  shell.results.push_back(2);
  Click(L"BitBtn4");
  EXPECT_EQ(Messages(), std::vector<std::wstring>{L"Error running Explorer.exe"});

  // A folder that is gone: refresh does nothing.
  window->SetCtlText(L"EditDir", folder / L"gone\\");
  Click(L"BitBtn6");
  EXPECT_EQ(Listed().size(), 2u);
}

TEST_F(IconsWindow, LanguagesHelpAndEscape) {
  Open(L"", Language::kGerman);
  EXPECT_EQ(GetText(window->hwnd()), L"Extract icons from file");
  EXPECT_EQ(Text(L"EditRes.EditLabel"), L"Quelldatei");
  EXPECT_EQ(Text(L"BitBtn1"), L"Extrahiere Icons");
  EXPECT_EQ(Text(L"BitBtn2"), L"L\u00f6sche Icon");
  EXPECT_EQ(Text(L"BitBtn5"), L"Beenden");
  EXPECT_EQ(window->Hint(L"BitBtn3"), L"Quelldatei ausw\u00e4hlen(EXE/DLL)");
  EXPECT_EQ(window->Hint(L"BitBtn4"), L"Iconordner im Explorer \u00f6ffnen");
  EXPECT_EQ(window->Hint(L"EditDir"), L"Current folder");
  EXPECT_NE(Text(L"Label1").find(L" Icons im Ordner"), std::wstring::npos);
  EXPECT_EQ(testing::CutCaptions(window->hwnd()), std::vector<std::string>{});

  Open(L"", Language::kEnglish);
  EXPECT_EQ(Text(L"EditRes.EditLabel"), L"Sorce file");
  EXPECT_EQ(Text(L"BitBtn1"), L"Extract Icons");
  EXPECT_EQ(window->Hint(L"BitBtn4"), L"Open icon folder in explorer");
  EXPECT_EQ(testing::CutCaptions(window->hwnd()), std::vector<std::string>{});

  window->PreviewKeyDown(VK_F1);
  ASSERT_EQ(help.calls.size(), 1u);
  EXPECT_EQ(help.calls[0].context, 180u);

  SendMessageW(window->hwnd(), WM_COMMAND, IDCANCEL, 0);  // what Esc sends
  EXPECT_FALSE(IsWindowVisible(window->hwnd()));
  Open(L"");
  Click(L"BitBtn5");
  EXPECT_FALSE(IsWindowVisible(window->hwnd()));
}

}  // namespace
}  // namespace corvel
