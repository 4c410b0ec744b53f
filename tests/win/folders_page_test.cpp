// The Folders page in the main window: the twelve rows from the system, the
// Temp rule, no trailing backslashes, and Explorer on a click.
#include <gtest/gtest.h>

#include <windows.h>

#include "base/path.h"
#include "base/shell.h"
#include "support/main_window_fixture.h"
#include "support/temp_folder.h"
#include "tools/shortcuts.h"
#include "win/folders.h"

namespace corvel {
namespace {

class FoldersPageTest : public MainWindow {
 protected:
  void SetUp() override {
    MainWindow::SetUp();
    for (const wchar_t* name : {L"TMP", L"TEMP"}) {
      wchar_t value[MAX_PATH] = L"";
      saved.push_back(GetEnvironmentVariableW(name, value, MAX_PATH) ? std::optional<std::wstring>(value) : std::nullopt);
    }
  }
  void TearDown() override {
    SetEnvironmentVariableW(L"TMP", saved[0] ? saved[0]->c_str() : nullptr);
    SetEnvironmentVariableW(L"TEMP", saved[1] ? saved[1]->c_str() : nullptr);
    MainWindow::TearDown();
  }
  std::wstring Link(const wchar_t* name) { return GetText(main->Ctl(name)); }
  void Enter() {
    SelectPage(TFormSysInfo::kControl);
    SelectPage(TFormSysInfo::kFolders);
  }
  std::vector<std::optional<std::wstring>> saved;
};

TEST_F(FoldersPageTest, RowsFromTheSystem) {
  Start();
  Enter();
  EXPECT_EQ(Link(L"LabelSystem"), SystemFolder());
  EXPECT_EQ(Link(L"LabelAppdata"), SpecialFolder(0x1A));
  EXPECT_EQ(SpecialFolder(0x7F), L"") << "a folder the system does not know: an empty link";
  for (const FolderRow& row : kFolderRows) {
    const std::wstring path = Link(row.link);
    EXPECT_TRUE(path.empty() || path.back() != L'\\') << Narrow(row.link) << ": " << Narrow(path);
    EXPECT_EQ(GetText(main->Ctl(row.captionLabel)), row.caption);
  }
  EXPECT_TRUE(dialogs.calls.empty());
  Close();
}

// TEMP, else TMP, else the system's temporary folder: never the folder
// Corvel happens to stand in. A refill on every entry.
TEST_F(FoldersPageTest, TheTempRow) {
  testing::TempFolder temp(L"corvel-temp-"), tmp(L"corvel-tmp-"), current(L"corvel-current-");
  struct BackAtTheEnd {  // out of the folder before it goes
    wchar_t folder[MAX_PATH] = L"";
    BackAtTheEnd() { GetCurrentDirectoryW(MAX_PATH, folder); }
    ~BackAtTheEnd() {
      // Started from a host folder no drive reaches, the old one cannot be
      // set again; anywhere but the test's folder will do.
      wchar_t system[MAX_PATH + 1] = L"";
      if (!SetCurrentDirectoryW(folder) && GetTempPathW(MAX_PATH + 1, system)) SetCurrentDirectoryW(system);
    }
  } back;
  ASSERT_TRUE(SetCurrentDirectoryW(current.path().c_str()));
  Start();
  SetEnvironmentVariableW(L"TMP", nullptr);
  SetEnvironmentVariableW(L"TEMP", nullptr);
  wchar_t system[MAX_PATH + 1] = L"";
  ASSERT_NE(GetTempPathW(MAX_PATH + 1, system), 0u);
  wchar_t systemLong[MAX_PATH + 1] = L"";
  ASSERT_NE(GetLongPathNameW(system, systemLong, MAX_PATH + 1), 0u);
  struct Case { const wchar_t* what; std::optional<std::wstring> temp, tmp; std::wstring shown; };
  const Case cases[] = {
      {L"both set", temp.Folder() + L"\\", tmp.Folder(), temp.Folder()},
      {L"TEMP only", temp.Folder(), std::nullopt, temp.Folder()},
      {L"TMP only", std::nullopt, tmp.Folder(), tmp.Folder()},
      {L"neither", std::nullopt, std::nullopt, WithoutTrailingBackslash(systemLong)},
  };
  for (const Case& c : cases) {
    SetEnvironmentVariableW(L"TEMP", c.temp ? c.temp->c_str() : nullptr);
    SetEnvironmentVariableW(L"TMP", c.tmp ? c.tmp->c_str() : nullptr);
    Enter();
    EXPECT_EQ(Link(L"LabelTemp"), c.shown) << Narrow(c.what);
    EXPECT_NE(Link(L"LabelTemp"), current.Folder()) << Narrow(c.what);
  }
  Close();
}

TEST_F(FoldersPageTest, AClickOpensExplorerOnThePathEvenAnEmptyOne) {
  Start();
  Enter();
  ClickLink(main->Ctl(L"LabelSystem"));
  ASSERT_EQ(shell.calls.size(), 1u);
  // A folder of one's own opens without asking for an administrator.
  EXPECT_EQ(shell.calls[0], (ShellCall{L"open", L"explorer.exe", ShellOps::ExplorerParameters(SystemFolder()), 1}));
  SetText(main->Ctl(L"LabelCookies"), L"");  // a folder the system lacks
  ClickLink(main->Ctl(L"LabelCookies"));
  ASSERT_EQ(shell.calls.size(), 2u);
  EXPECT_EQ(shell.calls[1].parameters, L" /e,  \"\"");
  shell.fallback = 2;  // Explorer does not start: the error box in the main window's language
  ClickLink(main->Ctl(L"LabelSystem"));
  ASSERT_EQ(dialogs.calls.size(), 1u);
  EXPECT_EQ(dialogs.Last().text, L"Fehler beim Ausführen von Explorer.exe!");
  Close();
}

}  // namespace
}  // namespace corvel
