// The main window in-process with scripted ports: the fixture the tests of
// the main window and its pages build on.
#pragma once
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <memory>
#include <string>

#include "app/about_window.h"
#include "app/sysinfo_window.h"
#include "info/display_facts_win.h"
#include "info/memory_figures_win.h"
#include "info/network_tools_win.h"
#include "win/codepage_win.h"
#include "app/system_win.h"
#include "win/folders.h"
#include "base/text.h"
#include "doubles/fixed_power.h"
#include "doubles/recording_help.h"
#include "doubles/recording_shell.h"
#include "doubles/scripted_dialogs.h"
#include "doubles/table_wmi.h"
#include "win/support/answer_form.h"
#include "win/support/recording_actions.h"
#include "win/support/window_pixels.h"
#include "win/files.h"

namespace corvel {

inline void Click(HWND button) { SendMessageW(button, BM_CLICK, 0, 0); }
// What a click on a link label sends to its page.
inline void ClickLink(HWND label) {
  SendMessageW(GetParent(label), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(label), STN_CLICKED),
               reinterpret_cast<LPARAM>(label));
}

class MainWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    wmi.classes[L"Win32_OperatingSystem"].instances = {{{L"OSArchitecture", WmiValue::Str(L"64-Bit")}}};
    settings = DataFolder() + L"corvel.ini";
    CreateDirectoryW(DataFolder().c_str(), nullptr);
    DeleteFileW(settings.c_str());
  }
  void TearDown() override { DeleteFileW(settings.c_str()); }

  // A settings file as the program writes it, with some fields changed.
  void WriteSettings(const std::function<void(SettingsFields&)>& change) {
    SettingsFields f;
    change(f);
    WriteFileReplacing(settings, BuildSettingsFile(f, codePage));
  }
  SettingsFields ReadSettings() {
    SettingsFields f;
    f.keptFlag = false;
    f.uiLanguage = -1;
    ApplySettingsFile(ReadWholeFile(settings), codePage, f);
    return f;
  }
  // The ports the main window is built with: the doubles below unless a
  // test points one of the pointers elsewhere before Start.
  SysInfoSources Sources() {
    return {dialogsPort ? *dialogsPort : dialogs, shell,        codePage,     wmiPort ? *wmiPort : wmi,
            help,                                 *powerPort,   *memoryPort,  *displayPort,
            *echoPort,                            *soundPort,   *drivesPort,  *cpuPort,
            *privilegesPort,                      actions,      clock,        *screenshotsPort,
            6,                                    displayLanguage};
  }
  // The main window as the program starts it, with the About box as its only tool window.
  void Start() {
    main = std::make_unique<TFormSysInfo>(Sources());
    main->Create(drawActivePageFirst);
    if (beforeShow) beforeShow();
    about = std::make_unique<TAboutBox>(dialogs, shell);
    about->Create(main->hwnd());
    tools.about = about.get();
    main->SetTools(tools);
    main->Show();
    app::ProcessMessages();
  }
  // Starts as the program does, drawing the Control page before its
  // controls are made, and checks that the page drawn and the page made show
  // the same pixels.
  void StartDrawnFirstAndCompare() {
    drawActivePageFirst = true;
    Start();
    UpdateWindow(main->hwnd());
    HWND page = FindWindowExW(main->hwnd(), nullptr, L"CorvelPage", nullptr);
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(main->PageBuilt(TFormSysInfo::kControl));
    EXPECT_EQ(GetWindow(page, GW_CHILD), nullptr) << "no control made yet, no stand-in left";
    const Shown drawn = ReadBack(page);
    main->BuildActivePage();
    ASSERT_TRUE(main->PageBuilt(TFormSysInfo::kControl));
    EXPECT_EQ(GetParent(main->Ctl(L"SpeedButton3")), page) << "made on the page that was drawn";
    RedrawWindow(page, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    EXPECT_EQ(Differing(drawn, ReadBack(page)), 0) << "pixels drawn otherwise than the controls draw them";
  }
  void Close() {
    SendMessageW(main->hwnd(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(main->hwnd()));
    app::ProcessMessages();
    MSG m;
    PeekMessageW(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);  // the main window's quit request
  }
  void SelectPage(int index) {
    HWND tabs = FindWindowExW(main->hwnd(), nullptr, WC_TABCONTROLW, nullptr);
    SendMessageW(tabs, TCM_SETCURFOCUS, index, 0);
    app::ProcessMessages();
  }
  bool Visible(const wchar_t* control) { return IsVisible(main->Ctl(control)); }
  // The user comes back from one of the program's own windows: the About
  // box, shown modally and closed by a message (after which the system may
  // name no window that lost the activation).
  void ReturnFromToolWindow() {
    AnswerForm::When(L"TAboutBox", [](Form& form) { PostMessageW(form.hwnd(), WM_CLOSE, 0, 0); });
    about->ShowModal();
    app::ProcessMessages();
  }

  ScriptedDialogs dialogs;
  Dialogs* dialogsPort = nullptr;  // the scripted dialogs unless set before Start
  RecordingShell shell;
  TableWmi wmi;
  Wmi* wmiPort = nullptr;  // the scripted table unless set before Start
  FixedPower power;
  WindowsCodePage codePage;
  RecordingHelp help;
  SystemMemorySource systemMemory;
  SystemDisplaySource systemDisplay;
  SystemEchoClient systemEcho;
  SystemSoundTest systemSound;
  SystemDriveSteps systemDrives;
  SystemCpuSource systemCpu;
  PowerSource* powerPort = &power;
  MemorySource* memoryPort = &systemMemory;
  DisplaySource* displayPort = &systemDisplay;
  EchoClient* echoPort = &systemEcho;
  SoundTest* soundPort = &systemSound;
  DriveSteps* drivesPort = &systemDrives;
  CpuSource* cpuPort = &systemCpu;
  ProcessPrivileges systemPrivileges;
  ProcessPrivileges* privilegesPort = &systemPrivileges;
  RecordingActions actions;
  TurnedClock clock;
  ScreenshotSteps systemScreenshots;
  ScreenshotSteps* screenshotsPort = &systemScreenshots;
  Language displayLanguage = Language::kGerman;  // what a first start speaks
  std::function<void()> beforeShow;  // runs between creating and showing the main window
  bool drawActivePageFirst = false;   // as the program starts: the page's controls are made after showing
  SysInfoTools tools;  // the About box is added by Start
  std::wstring settings;
  std::unique_ptr<TFormSysInfo> main;
  std::unique_ptr<TAboutBox> about;
};

}  // namespace corvel
