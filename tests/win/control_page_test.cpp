// The Control page in the main window: every shortcut button starts what
// its launcher names, and the page holds the places of every tool button,
// each with a picture and room for its caption beside it.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <set>

#include "support/captions.h"
#include "support/main_window_fixture.h"
#include "tools/shortcuts.h"
#include "win/clipboard.h"
#include "win/folders.h"

namespace corvel {
namespace {

TEST_F(MainWindow, ShortcutButtonsStartTheirLaunchers) {
  Start();
  for (const Launcher& l : kLaunchers) {
    EXPECT_EQ(GetText(main->Ctl(l.button)), l.caption) << Narrow(l.button);
    const std::size_t before = shell.calls.size();
    Click(main->Ctl(l.button));
    ASSERT_EQ(shell.calls.size(), before + 1) << Narrow(l.button);
    RecordingShell expected;
    ScriptedDialogs quiet;
    MessageTable messages;
    ShellOps ops(expected, quiet, messages, 6);
    RunLauncher(l, expected, ops, quiet, messages, SystemFolder());
    EXPECT_EQ(shell.calls.back(), expected.calls.at(0)) << Narrow(l.button);
  }
  // "System info" starts control.exe of the real system folder.
  Click(main->Ctl(L"SpeedButton19"));
  EXPECT_EQ(shell.calls.back().file, SystemFolder() + L"\\control.exe");
  EXPECT_TRUE(dialogs.calls.empty());
  Close();
}

// The program shows the Control page before its controls are made, drawn
// from its table (with a text in the clipboard view); what that first paint
// shows is what the made controls show, and they work.
TEST_F(MainWindow, TheControlPageDrawnBeforeItsControlsLooksAsThem) {
  SetClipboardText(nullptr, L"Clipboard text for the drawn page");
  StartDrawnFirstAndCompare();
  Click(main->Ctl(L"SpeedButton19"));
  EXPECT_EQ(shell.calls.back().file, SystemFolder() + L"\\control.exe") << "the made buttons work";
  Close();
}

TEST_F(MainWindow, ControlPageHoldsEveryToolButton) {
  Start();
  const std::pair<const wchar_t*, const wchar_t*> buttons[] = {
      {L"SpeedButton6", L"DOS Prompt"},       {L"ButtonUliste", L"User list"},
      {L"Buttoncalc", L"Calc"},               {L"SpeedButton53", L"File Info     "},
      {L"SpeedButton4", L"Cleaner"},          {L"SpeedButton5", L"Screenshot"},
      {L"SpeedButton24", L"Shut down "},      {L"SpeedButton25", L"Reboot   "},
      {L"SpeedButton52", L"Extract icons from file"}, {L"SpeedButton2", L"Clear Clipboard"},
      {L"SpeedButton30", L"Save desktop icons"},      {L"SpeedButton31", L"Restore desktop  icons"},
      {L"SpeedButton32", L"Set Restore Point"},       {L"SpeedButton33", L"Enable/Disable Sytem Restore"},
      {L"SpeedButton29", L"Windows Update"},          {L"SpeedButton3", L"Clear Recycle Bin"},
      {L"SpeedButton1", L""},
  };
  for (const auto& [name, caption] : buttons) EXPECT_EQ(GetText(main->Ctl(name)), caption) << Narrow(name);
  EXPECT_EQ(GetText(main->Ctl(L"Label66")), L"System dialogues");
  Close();
}

// Tessel from the program's own folder, elevated: "new" for a restore
// point, nothing for its window; a start that fails says nothing.
TEST_F(MainWindow, RestorePointButtonsStartTessel) {
  Start();
  const std::wstring tessel = ProgramFolder() + L"Tessel.exe";
  struct Case { const wchar_t* button; const wchar_t* parameters; std::uintptr_t result; };
  const Case cases[] = {{L"SpeedButton32", L"new", 42}, {L"SpeedButton33", L"", 42},
                        {L"SpeedButton32", L"new", 5}, {L"SpeedButton33", L"", 0}};
  for (const Case& c : cases) {
    shell.calls.clear();
    shell.results = {c.result};
    Click(main->Ctl(c.button));
    ASSERT_EQ(shell.calls.size(), 1u) << Narrow(c.button);
    EXPECT_EQ(shell.calls[0], (ShellCall{L"runas", tessel, c.parameters, 1}));
  }
  EXPECT_TRUE(dialogs.calls.empty());
  Close();
}

TEST_F(MainWindow, EveryControlPageButtonShowsAPictureOfItsOwnWithRoomForItsCaption) {
  Start();
  SelectPage(TFormSysInfo::kControl);
  HWND page = FindWindowExW(main->hwnd(), nullptr, L"CorvelPage", TFormSysInfo::kPages[TFormSysInfo::kControl].sheet);
  ASSERT_NE(page, nullptr);
  std::set<Picture> seen;
  int buttons = 0;
  RECT area;
  GetClientRect(page, &area);
  for (HWND child = GetWindow(page, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    const ControlInfo* info = InfoOf(child);
    if (!info || info->kind != Kind::Button) continue;
    ++buttons;
    BUTTON_IMAGELIST list{};
    SendMessageW(child, BCM_GETIMAGELIST, 0, reinterpret_cast<LPARAM>(&list));
    EXPECT_NE(list.himl, nullptr) << Narrow(info->name);
    const std::optional<Picture> picture = main->CtlPicture(info->name);
    ASSERT_TRUE(picture) << Narrow(info->name);
    EXPECT_TRUE(seen.insert(*picture).second) << Narrow(info->name) << " shares its picture";
    RECT place;
    GetWindowRect(child, &place);
    MapWindowPoints(nullptr, page, reinterpret_cast<POINT*>(&place), 2);
    RECT inside;
    IntersectRect(&inside, &place, &area);
    EXPECT_TRUE(EqualRect(&inside, &place)) << Narrow(info->name) << " reaches out of the page";
  }
  EXPECT_EQ(buttons, kLauncherCount + 17);
  const std::vector<std::string> cut = testing::CutCaptions(page);
  EXPECT_TRUE(cut.empty()) << cut.size() << " cut, the first: " << (cut.empty() ? "" : cut[0]);
  Close();
}

}  // namespace
}  // namespace corvel
