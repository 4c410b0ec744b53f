// The Folders page in the main window: the twelve rows from the system, the
// Temp rule, no trailing backslashes, and Explorer on a click.
#include <gtest/gtest.h>

#include <windows.h>

#include "base/shell.h"
#include "support/main_window_fixture.h"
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

TEST_F(FoldersPageTest, RowsFromTheSystemAndTheTempRule) {
  Start();
  SetEnvironmentVariableW(L"TMP", L"C:\\windows\\temp");
  SetEnvironmentVariableW(L"TEMP", L"C:\\windows\\");
  Enter();
  EXPECT_EQ(Link(L"LabelSystem"), SystemFolder());
  EXPECT_EQ(Link(L"LabelTemp"), L"C:\\windows") << "TEMP with both set, its trailing backslash gone";
  EXPECT_EQ(Link(L"LabelAppdata"), SpecialFolder(0x1A));
  EXPECT_EQ(SpecialFolder(0x7F), L"") << "a folder the system does not know: an empty link";
  for (const FolderRow& row : kFolderRows) {
    const std::wstring path = Link(row.link);
    EXPECT_TRUE(path.empty() || path.back() != L'\\') << Narrow(row.link) << ": " << Narrow(path);
    EXPECT_EQ(GetText(main->Ctl(row.captionLabel)), row.caption);
  }
  // Without TMP the current folder, whatever TEMP says; a refill on every entry.
  SetEnvironmentVariableW(L"TMP", nullptr);
  wchar_t current[MAX_PATH];
  GetCurrentDirectoryW(MAX_PATH, current);
  Enter();
  std::wstring expected = current;
  while (!expected.empty() && expected.back() == L'\\') expected.pop_back();
  EXPECT_EQ(Link(L"LabelTemp"), expected);
  EXPECT_TRUE(dialogs.calls.empty());
  Close();
}

TEST_F(FoldersPageTest, AClickOpensExplorerOnThePathEvenAnEmptyOne) {
  Start();
  Enter();
  ClickLink(main->Ctl(L"LabelSystem"));
  ASSERT_EQ(shell.calls.size(), 1u);
  EXPECT_EQ(shell.calls[0], (ShellCall{L"runas", L"explorer.exe", ShellOps::ExplorerParameters(SystemFolder()), 1}));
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
