// The desktop icon positions across processes: a helper process owns a
// desktop list view of four known icons (under "Progman", or under "WorkerW"),
// and the main window saves, restores and checks them at its activations.
// Without the helper there is no desktop list view under Wine.
#include <gtest/gtest.h>

#include <windows.h>

#include "support/main_window_fixture.h"
#include "support/temp_folder.h"
#include "tools/icon_positions_win.h"

namespace corvel {
namespace {

const std::string kHelperIcons = "16;16\r\n96;16\r\n16;112\r\n96;112\r\n";

class IconPositionsTest : public MainWindow {
 protected:
  void SetUp() override {
    MainWindow::SetUp();
    file = DataFolder() + L"iconpos.csv";
    DeleteFileW(file.c_str());
  }
  void TearDown() override {
    if (helper.hProcess) {
      TerminateProcess(helper.hProcess, 0);
      WaitForSingleObject(helper.hProcess, 5000);
      CloseHandle(helper.hProcess);
      CloseHandle(helper.hThread);
    }
    EXPECT_EQ(FindDesktopListView(), nullptr) << "the helper's desktop outlived its test";
    DeleteFileW(file.c_str());
    MainWindow::TearDown();
  }
  // The helper's desktop, there once this returns.
  void StartDesktop(const wchar_t* variant = L"progman") {
    ASSERT_EQ(FindDesktopListView(), nullptr);
    std::wstring command = L"\"" + ProgramFolder() + L"desktop_helper.exe\" " + variant;
    STARTUPINFOW si{sizeof si};
    ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               ProgramFolder().c_str(), &si, &helper));
    WaitForInputIdle(helper.hProcess, 10000);
    for (int i = 0; i < 200 && !FindDesktopListView(); ++i) Sleep(25);
    ASSERT_NE(FindDesktopListView(), nullptr);
  }
  HWND HelperWindow() const { return FindWindowW(L"Progman", nullptr); }
  // Where the helper's list view holds an icon.
  IconPoint Icon(int index) const {
    const LRESULT packed = SendMessageW(HelperWindow(), WM_APP, index, 0);
    EXPECT_NE(packed, -1) << "no icon " << index;
    return {static_cast<short>(LOWORD(packed)), static_cast<short>(HIWORD(packed))};
  }
  // The user drags an icon elsewhere.
  void MoveIcon(int index, IconPoint to) {
    ASSERT_TRUE(SendMessageW(HelperWindow(), WM_APP + 1, index, MAKELPARAM(to.x & 0xFFFF, to.y & 0xFFFF)));
  }
  std::string File() const { return ReadWholeFile(file).value_or("(none)"); }
  // Coming back from one of the program's own windows.
  void Activate() {
    SendMessageW(main->hwnd(), WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(about->hwnd()));
    app::ProcessMessages();
  }
  std::vector<std::wstring> Texts() const { return dialogs.Texts(); }

  std::wstring file;
  PROCESS_INFORMATION helper{};
  const std::wstring kChanged = L"Icon-Positionen haben sich ge\u00e4ndert. Jetzt wiederherstellen?";
  const std::wstring kNotSaved =
      L"Icon Positionen wurden noch nicht gespeichert.Bitte zuerst die aktuellen Positionen speichern!";
};

TEST_F(IconPositionsTest, WithoutADesktopListViewNothingIsWrittenOrSaid) {
  Start();
  Click(main->Ctl(L"SpeedButton30"));
  Click(main->Ctl(L"SpeedButton31"));
  EXPECT_TRUE(dialogs.calls.empty());
  EXPECT_FALSE(FileExists(file));
  Close();
}

TEST_F(IconPositionsTest, TheFirstActivationWritesTheFile) {
  StartDesktop();
  Start();
  EXPECT_EQ(File(), kHelperIcons);
  EXPECT_TRUE(dialogs.calls.empty());
  Close();
}

TEST_F(IconPositionsTest, UnchangedIconsAskNothing) {
  StartDesktop();
  Start();
  Activate();
  Activate();
  EXPECT_TRUE(dialogs.calls.empty());
  EXPECT_EQ(File(), kHelperIcons);
  Close();
}

TEST_F(IconPositionsTest, MovedIconsAskAndYesMovesThemBack) {
  StartDesktop();
  Start();
  MoveIcon(1, {200, 150});
  MoveIcon(3, {300, 10});
  dialogs.AnswerBox(mb::kIdYes);
  Activate();
  EXPECT_EQ(Texts(), std::vector<std::wstring>{kChanged});
  EXPECT_EQ(dialogs.Last().caption, L"Corvel");
  EXPECT_EQ(dialogs.Last().flags, mb::kIconQuestion | mb::kYesNo);
  EXPECT_EQ(Icon(1), (IconPoint{96, 16}));
  EXPECT_EQ(Icon(3), (IconPoint{96, 112}));
  EXPECT_EQ(File(), kHelperIcons);
  Close();
}

TEST_F(IconPositionsTest, NoKeepsTheNewPositionsAndTheFileTakesThem) {
  StartDesktop();
  Start();
  MoveIcon(2, {40, 200});
  dialogs.AnswerBox(mb::kIdNo);
  Activate();
  EXPECT_EQ(Texts(), std::vector<std::wstring>{kChanged});
  EXPECT_EQ(Icon(2), (IconPoint{40, 200}));
  EXPECT_EQ(File(), "16;16\r\n96;16\r\n40;200\r\n96;112\r\n");
  dialogs.calls.clear();
  Activate();
  EXPECT_TRUE(dialogs.calls.empty()) << "the file now holds them";
  Close();
}

TEST_F(IconPositionsTest, TheIconCheckFollowsTheResolutionCheck) {
  struct SmallScreen : SystemDisplaySource {
    ScreenSize CurrentSize() override { return {800, 600}; }
    bool SetScreenResolution(int, int) override { return true; }
  } screen;
  displayPort = &screen;
  WriteSettings([](SettingsFields& f) {
    f.width = L"1024";
    f.height = L"768";
  });
  StartDesktop();
  testing::WriteBytes(file, "1;1\r\n");
  dialogs.AnswerBox(mb::kIdNo).AnswerBox(mb::kIdNo).AnswerBox(mb::kIdNo);
  Start();
  const std::vector<std::wstring> order = {L"Aufl\u00f6sung ge\u00e4ndert. Jetzt wiederherstellen?",
                                           L"Neue Aufl\u00f6sung \u00fcbernehmen?", kChanged};
  EXPECT_EQ(Texts(), order);
  Close();
}

TEST_F(IconPositionsTest, AnEmptyFileIsReportedOnceAndThenFilled) {
  testing::WriteBytes(file, "");
  StartDesktop();
  Start();
  ASSERT_EQ(Texts(), std::vector<std::wstring>{kNotSaved});
  EXPECT_EQ(dialogs.Last().kind, DialogKind::MessageDlg);
  EXPECT_EQ(dialogs.Last().type, DlgType::Information);
  EXPECT_EQ(File(), kHelperIcons);
  dialogs.calls.clear();
  Activate();
  EXPECT_TRUE(dialogs.calls.empty());
  Close();
}

TEST_F(IconPositionsTest, ANegativeCoordinateAndAThirdFieldRoundTrip) {
  StartDesktop();
  Start();
  testing::WriteBytes(file, "-20;30;Recycle Bin\r\n96;-8\r\n");
  Click(main->Ctl(L"SpeedButton31"));
  EXPECT_TRUE(dialogs.calls.empty());
  EXPECT_EQ(Icon(0), (IconPoint{-20, 30}));
  EXPECT_EQ(Icon(1), (IconPoint{96, -8}));
  EXPECT_EQ(Icon(2), (IconPoint{16, 112})) << "an icon without a line stays";
  Click(main->Ctl(L"SpeedButton30"));
  EXPECT_EQ(File(), "-20;30\r\n96;-8\r\n16;112\r\n96;112\r\n");
  Close();
}

TEST_F(IconPositionsTest, ABadLineMovesTheIconsBeforeItAndReportsTheConversion) {
  StartDesktop();
  Start();
  testing::WriteBytes(file, "50;60\r\n70\r\n10;10\r\n");
  Click(main->Ctl(L"SpeedButton31"));
  ASSERT_EQ(dialogs.calls.size(), 1u);
  EXPECT_EQ(dialogs.Last().text, L"''70'' ist kein g\u00fcltiger Integer-Wert.");
  EXPECT_EQ(dialogs.Last().flags, mb::kIconError | mb::kOk);
  EXPECT_EQ(Icon(0), (IconPoint{50, 60}));
  EXPECT_EQ(Icon(2), (IconPoint{16, 112}));
  Close();
}

TEST_F(IconPositionsTest, RestoreByButtonWithoutAFileSaysSo) {
  StartDesktop();
  Start();
  DeleteFileW(file.c_str());
  Click(main->Ctl(L"SpeedButton31"));
  EXPECT_EQ(Texts(), std::vector<std::wstring>{kNotSaved});
  Close();
}

TEST_F(IconPositionsTest, AFailedWriteKeepsTheSavedPositions) {
  StartDesktop();
  Start();
  Click(main->Ctl(L"SpeedButton30"));
  MoveIcon(0, {500, 500});
  {
    // Another program holds the file and lets nobody replace it.
    UniqueHandle held(CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(held.IsValid());
    Click(main->Ctl(L"SpeedButton30"));
    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_EQ(dialogs.Last().flags, mb::kIconError | mb::kOk);
    EXPECT_EQ(dialogs.Last().caption, L"Corvel");
  }
  EXPECT_EQ(File(), kHelperIcons);
  Click(main->Ctl(L"SpeedButton30"));
  EXPECT_EQ(File(), "500;500\r\n96;16\r\n16;112\r\n96;112\r\n");
  Close();
}

TEST_F(IconPositionsTest, TheListViewUnderWorkerWIsFoundToo) {
  StartDesktop(L"workerw");
  Start();
  Click(main->Ctl(L"SpeedButton30"));
  EXPECT_EQ(File(), kHelperIcons);
  MoveIcon(1, {150, 150});
  Click(main->Ctl(L"SpeedButton31"));
  EXPECT_EQ(Icon(1), (IconPoint{96, 16}));
  EXPECT_TRUE(dialogs.calls.empty());
  Close();
}

}  // namespace
}  // namespace corvel
