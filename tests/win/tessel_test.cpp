// Tessel in-process against a scripted restore port: the command line, the
// clear sequence, the WMI results and their boxes, the drive and
// description dialogs, the privileges and the start-up checks; and the real
// Tessel.exe started with "new" under Wine, cancelled.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "base/text.h"
#include "doubles/scripted_dialogs.h"
#include "restore/restore_point_win.h"
#include "restore/tessel_window.h"
#include "win/folders.h"
#include "win/support/scripted_privileges.h"

namespace corvel {
namespace {

using Lines = std::vector<std::wstring>;

constexpr unsigned kBox = mb::kOk | mb::kTopMost | mb::kSetForeground | mb::kSystemModal;

// Records every call as a line; answers as the test sets it.
class ScriptedRestore : public RestorePort {
 public:
  long CreateRestorePoint(const std::wstring& description, long pointType, long eventType) override {
    Call(L"CreateRestorePoint " + description + L" " + IntToStr(pointType) + L" " + IntToStr(eventType));
    return createResult;
  }
  long Disable(const std::wstring& drive) override {
    Call(L"Disable " + drive);
    return disableResult;
  }
  long Enable(const std::wstring& drive) override {
    Call(L"Enable " + drive);
    return enableResult;
  }
  RestoreStatus SetRestorePoint(const RestorePointRecord& r) override {
    calls.push_back(L"SetRestorePoint " + IntToStr(r.eventType) + L" " + IntToStr(r.pointType) + L" " +
                    IntToStr(r.sequence) + L" " + r.description);
    return {r.eventType == kBeginSystemChange ? beginResult : 0u, r.eventType == kBeginSystemChange ? sequence : 0};
  }
  std::uint32_t RemoveRestorePoint(std::uint32_t n) override {
    calls.push_back(L"RemoveRestorePoint " + IntToStr(n));
    return n <= lastRemovable ? 0x12u : 0u;  // ERROR_NO_MORE_FILES below the oldest
  }
  void Pause(unsigned ms) override { calls.push_back(L"Pause " + IntToStr(ms)); }

  void Call(const std::wstring& call) {
    calls.push_back(call);
    if (wmiFails) throw Error(L"WMI SystemRestore: ConnectServer 0x80041002");
  }
  long createResult = 0, disableResult = 0, enableResult = 0;
  std::uint32_t beginResult = 0;
  std::int64_t sequence = 10;
  std::int64_t lastRemovable = 6;  // removals of this number and below fail
  bool wmiFails = false;
  Lines calls;
};

// The message window's text at each step of the port, and whether it shows.
class WatchingRestore : public ScriptedRestore {
 public:
  explicit WatchingRestore(TFormMess& message) : message_(message) {}
  long CreateRestorePoint(const std::wstring& description, long pointType, long eventType) override {
    Look();
    return ScriptedRestore::CreateRestorePoint(description, pointType, eventType);
  }
  RestoreStatus SetRestorePoint(const RestorePointRecord& r) override {
    Look();
    return ScriptedRestore::SetRestorePoint(r);
  }
  void Pause(unsigned ms) override {
    Look();
    ScriptedRestore::Pause(ms);
  }
  Lines seen;

 private:
  void Look() { seen.push_back(message_.Message() + (IsWindowVisible(message_.hwnd()) ? L" (shown)" : L"")); }

  TFormMess& message_;
};

class Tessel : public ::testing::Test {
 protected:
  void Start(Lines arguments, unsigned major = 10) {
    form = std::make_unique<TForm1>(TesselSources{dialogs, *port, privileges, major, std::move(arguments)}, message);
    form->Create();
    message.Create(form->hwnd());
    form->Start();
  }
  void TearDown() override {
    if (form && form->hwnd()) DestroyWindow(form->hwnd());
    app::ProcessMessages();
  }
  // The window is gone once the messages the action posted have run.
  bool Closed() {
    app::ProcessMessages();
    return form->hwnd() == nullptr;
  }
  Lines Boxes() const {
    Lines boxes;
    for (const auto& c : dialogs.calls)
      if (c.kind == DialogKind::MsgBox) boxes.push_back(c.caption + L": " + c.text);
    return boxes;
  }

  ScriptedDialogs dialogs;
  ScriptedRestore restore;
  RestorePort* port = &restore;  // the scripted one unless set before Start
  ScriptedPrivileges privileges;
  TFormMess message{dialogs};
  std::unique_ptr<TForm1> form;
};

TEST_F(Tessel, CommandLineTable) {
  struct Case {
    Lines arguments;
    unsigned major;
    Lines calls;       // on the restore port
    Lines boxes;
    bool closes;
    const wchar_t* mode;
    const wchar_t* drive;
  };
  const Lines clearing = {L"SetRestorePoint 100 0 0 Test", L"SetRestorePoint 101 13 10 ",
                          L"RemoveRestorePoint 9",          L"RemoveRestorePoint 8",
                          L"RemoveRestorePoint 7",          L"RemoveRestorePoint 6",
                          L"Pause 400"};
  const Case cases[] = {
      {{}, 10, {}, {}, false, L"", L""},
      {{L"clear"}, 10, clearing, {}, false, L"clear", L"c:\\"},
      {{L"clear", L"d:\\"}, 10, clearing, {}, false, L"clear", L"d:\\"},
      {{L"clear"}, 5, {L"Disable c:\\", L"Pause 1000", L"Enable c:\\", L"Pause 500"},
       {L"System Restore: Cleaning system restore finished."}, true, L"clear", L"c:\\"},
      {{L"clear", L"d:\\"}, 5, {L"Disable d:\\", L"Pause 1000", L"Enable d:\\", L"Pause 500"},
       {L"System Restore: Cleaning system restore finished."}, true, L"clear", L"d:\\"},
      {{L"clear", L"  "}, 5, {L"Disable c:\\", L"Pause 1000", L"Enable c:\\", L"Pause 500"},
       {L"System Restore: Cleaning system restore finished."}, true, L"clear", L"c:\\"},
      {{L"CLEAR"}, 10, {}, {}, false, L"CLEAR", L""},
      {{L"Clear", L"d:\\"}, 5, {}, {}, false, L"Clear", L"d:\\"},
      {{L"other"}, 10, {}, {}, false, L"other", L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.arguments.empty() ? L"(none)" : c.arguments[0]) + " on " + std::to_string(c.major));
    restore.calls.clear();
    dialogs.calls.clear();
    Start(c.arguments, c.major);
    EXPECT_EQ(restore.calls, c.calls);
    EXPECT_EQ(Boxes(), c.boxes);
    EXPECT_EQ(form->Mode(), c.mode);
    EXPECT_EQ(form->Drive(), c.drive);
    EXPECT_EQ(form->Ending(), c.closes);
    if (!c.closes) EXPECT_TRUE(IsWindowVisible(form->hwnd())) << "the window stays open";
    EXPECT_EQ(Closed(), c.closes);
    EXPECT_FALSE(message.hwnd() && IsWindowVisible(message.hwnd()));
  }
}

TEST_F(Tessel, NewAsksForADescriptionAndCreatesTheRestorePoint) {
  struct Case {
    std::optional<std::wstring> answer;  // none: Cancel
    long result;
    Lines calls;
    Lines boxes;
  };
  const std::wstring created = L"System Restore: Restore point sucessfully created.";
  const Case cases[] = {
      {std::wstring(L"Before the driver"), 0, {L"CreateRestorePoint Before the driver 0 100"}, {created}},
      {std::wstring(L"   "), 0, {L"CreateRestorePoint Automatic Restore Point 0 100"}, {created}},
      {std::wstring(L"x"), 1, {L"CreateRestorePoint x 0 100"}, {L"System Restore: Restore point creation failed!"}},
      {std::nullopt, 0, {}, {}},
  };
  for (const Case& c : cases) {
    restore.calls.clear();
    dialogs.calls.clear();
    restore.createResult = c.result;
    if (c.answer)
      dialogs.AnswerText(*c.answer);
    else
      dialogs.AnswerCancel();
    Start({L"new"});
    ASSERT_GE(dialogs.calls.size(), 1u);
    const DialogCall& ask = dialogs.calls.front();
    EXPECT_EQ(ask.kind, DialogKind::InputQuery);
    EXPECT_EQ(ask.caption, L"Set system restore point");
    EXPECT_EQ(ask.text, L"Enter description");
    EXPECT_TRUE(std::regex_match(Narrow(ask.value), std::regex("Restore Point[0-9]"))) << Narrow(ask.value);
    EXPECT_EQ(restore.calls, c.calls);
    EXPECT_EQ(Boxes(), c.boxes);
    for (const auto& call : dialogs.calls)
      if (call.kind == DialogKind::MsgBox)
        EXPECT_EQ(call.flags, kBox | (c.result ? mb::kIconError : mb::kIconInformation));
    EXPECT_TRUE(Closed()) << "Tessel ends after the create action, after Cancel too";
  }
}

TEST_F(Tessel, ClearRemovesBackToTheFirstFailure) {
  struct Case { std::int64_t sequence, lastRemovable; Lines removed; };
  const Case cases[] = {
      {10, 6, {L"9", L"8", L"7", L"6"}},
      {10, 9, {L"9"}},                 // the first removal fails: the loop ends there
      {3, 0, {L"2", L"1"}},            // down to 1 and no further
      {1, 0, {}},
      {0, 0, {}},                      // a failed start reports 0: nothing to count down
  };
  for (const Case& c : cases) {
    restore.calls.clear();
    restore.sequence = c.sequence;
    restore.lastRemovable = c.lastRemovable;
    ClearRestorePoints(restore);
    Lines removed;
    for (const auto& call : restore.calls)
      if (call.starts_with(L"RemoveRestorePoint ")) removed.push_back(call.substr(19));
    EXPECT_EQ(removed, c.removed) << c.sequence;
    EXPECT_EQ(restore.calls.at(1), L"SetRestorePoint 101 13 " + IntToStr(c.sequence) + L" ");
  }
}

TEST_F(Tessel, MessageWindowTextsWhileClearing) {
  WatchingRestore watching(message);
  port = &watching;
  Start({L"clear"});
  EXPECT_EQ(watching.seen, (Lines{L"Cleaning system restore. Pls wait... (shown)",
                                  L"Cleaning system restore. Pls wait... (shown)",
                                  L"Cleaning system restore done. (shown)"}));
  EXPECT_FALSE(IsWindowVisible(message.hwnd()));
  EXPECT_FALSE(Closed());
}

TEST_F(Tessel, MessageWindowWhileCreating) {
  WatchingRestore watching(message);
  port = &watching;
  dialogs.AnswerText(L"x");
  Start({L"new"});
  EXPECT_EQ(watching.calls, Lines{L"CreateRestorePoint x 0 100"});
  EXPECT_EQ(watching.seen, Lines{L"Creasting restore point. Pls wait... (shown)"});
  EXPECT_FALSE(IsWindowVisible(message.hwnd()));
}

TEST_F(Tessel, DisableAndEnableAskForTheDriveAndKeepTheWindow) {
  Start({});
  struct Case {
    const wchar_t* button;
    std::optional<std::wstring> answer;
    long result;
    Lines calls;
    Lines boxes;
  };
  const Case cases[] = {
      {L"ButtonDisable", std::wstring(L"e:\\"), 0, {L"Disable e:\\"}, {L"System Restore: System restore disabled."}},
      {L"ButtonDisable", std::wstring(L""), 1, {L"Disable c:\\"}, {L"System Restore: Disabling system restore failed!"}},
      {L"ButtonDisable", std::nullopt, 0, {}, {}},
      {L"ButtonEnable", std::wstring(L"f:\\"), 0, {L"Enable f:\\"}, {L"System Restore: System restore enabled."}},
      {L"ButtonEnable", std::wstring(L" "), 7, {L"Enable c:\\"}, {L"System Restore: Enabling system restore failed!"}},
      {L"ButtonEnable", std::nullopt, 0, {}, {}},
  };
  for (const Case& c : cases) {
    restore.calls.clear();
    dialogs.calls.clear();
    restore.disableResult = restore.enableResult = c.result;
    if (c.answer)
      dialogs.AnswerText(*c.answer);
    else
      dialogs.AnswerCancel();
    SendMessageW(form->Ctl(c.button), BM_CLICK, 0, 0);
    ASSERT_GE(dialogs.calls.size(), 1u);
    EXPECT_EQ(dialogs.calls[0].kind, DialogKind::InputQuery);
    EXPECT_EQ(dialogs.calls[0].caption, std::wstring(c.button) == L"ButtonDisable" ? L"Disable system restore of drive?"
                                                                                   : L"Enable system restore of drive?");
    EXPECT_EQ(dialogs.calls[0].text, L"Enter drive");
    EXPECT_EQ(dialogs.calls[0].value, L"c:\\");
    EXPECT_EQ(restore.calls, c.calls);
    EXPECT_EQ(Boxes(), c.boxes);
    for (const auto& call : dialogs.calls)
      if (call.kind == DialogKind::MsgBox) EXPECT_EQ(call.flags, kBox | (c.result ? mb::kIconError : mb::kIconInformation));
    EXPECT_FALSE(Closed());
  }
}

TEST_F(Tessel, EnableWithAModeSetEndsTessel) {
  Start({L"CLEAR", L"g:\\"});
  SendMessageW(form->Ctl(L"ButtonEnable"), BM_CLICK, 0, 0);
  EXPECT_EQ(restore.calls, Lines{L"Enable g:\\"});
  EXPECT_EQ(Boxes(), (Lines{L"System Restore: System restore enabled.", L"SystemRestore: Cleaning system restore finished."}));
  EXPECT_TRUE(Closed());
}

TEST_F(Tessel, ClearOnOldWindowsReportsAFailedEnable) {
  restore.enableResult = 3;
  restore.disableResult = 9;  // the disable result is not shown in this mode
  Start({L"clear"}, 5);
  EXPECT_EQ(Boxes(), Lines{L"System Restore: Enabling system restore failed!"});
  EXPECT_EQ(dialogs.Last().flags, kBox | mb::kIconError);
  EXPECT_TRUE(Closed());
}

TEST_F(Tessel, WmiFailureIsReportedAndTheActionStops) {
  restore.wmiFails = true;
  dialogs.AnswerText(L"Point");
  Start({L"new"});
  ASSERT_EQ(dialogs.calls.size(), 2u);
  EXPECT_EQ(dialogs.Last().caption, Dialogs::ApplicationTitle());
  EXPECT_EQ(dialogs.Last().text, L"WMI SystemRestore: ConnectServer 0x80041002.");
  EXPECT_EQ(dialogs.Last().flags, mb::kIconError | mb::kOk);
  EXPECT_FALSE(IsWindowVisible(message.hwnd())) << "the message goes with the action";
  EXPECT_FALSE(Closed()) << "the window stays for another try";
  dialogs.calls.clear();
  dialogs.AnswerText(L"d:\\");
  SendMessageW(form->Ctl(L"ButtonDisable"), BM_CLICK, 0, 0);
  EXPECT_EQ(Boxes(), Lines{Dialogs::ApplicationTitle() + std::wstring(L": WMI SystemRestore: ConnectServer 0x80041002.")});
}

TEST_F(Tessel, PrivilegesAtShowing) {
  privileges.lacking = L"SeDebugPrivilege";
  Start({});
  EXPECT_EQ(Boxes(), Lines{L"No Debug-Privilege: Couldn't enable Debug-Privilege!"});
  EXPECT_EQ(dialogs.Last().flags, kBox | mb::kIconWarning);
  EXPECT_EQ(privileges.calls, (Lines{L"Enable SeDebugPrivilege", L"SetOrRaise SeRestorePrivilege on"}));
  DestroyWindow(form->hwnd());

  // Without the restore privilege: the system's message, no action, the buttons usable.
  privileges.lacking = L"SeRestorePrivilege";
  dialogs.calls.clear();
  Start({L"new"});
  ASSERT_EQ(dialogs.calls.size(), 1u);
  EXPECT_EQ(dialogs.Last().kind, DialogKind::MsgBox);
  EXPECT_EQ(dialogs.Last().flags, mb::kIconError | mb::kOk);
  EXPECT_TRUE(restore.calls.empty());
  EXPECT_FALSE(Closed());
  EXPECT_TRUE(IsWindowVisible(form->hwnd()));
  dialogs.AnswerText(L"c:\\");
  SendMessageW(form->Ctl(L"ButtonEnable"), BM_CLICK, 0, 0);
  EXPECT_EQ(restore.calls, Lines{L"Enable c:\\"});
}

TEST_F(Tessel, WindowAndButtons) {
  Start({});
  EXPECT_EQ(GetText(form->hwnd()), L"Manage system restore");
  EXPECT_TRUE(GetWindowLongW(form->hwnd(), GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_FALSE(IsWindowVisible(form->Ctl(L"ButtonClean")));
  const struct { const wchar_t* name; const wchar_t* caption; } buttons[] = {
      {L"ButtonClean", L"Clear system restore"}, {L"ButtonCreate", L"Create restore point"},
      {L"ButtonDisable", L"Disable system restore"}, {L"ButtonEnable", L"Enable system restore"},
      {L"ButtonQuit", L"Quit"}};
  for (const auto& b : buttons) EXPECT_EQ(GetText(form->Ctl(b.name)), b.caption);
  EXPECT_EQ(GetText(message.hwnd()), L"Message");
  EXPECT_TRUE(GetWindowLongW(message.hwnd(), GWL_EXSTYLE) & WS_EX_TOPMOST);
  SendMessageW(form->Ctl(L"ButtonQuit"), BM_CLICK, 0, 0);
  EXPECT_TRUE(Closed());
  EXPECT_TRUE(restore.calls.empty());
}

TEST(TesselStart, MissingRestoreInterfaceWarnsAndNothingIsReturned) {
  struct Case { const wchar_t* library; const char* setName; const wchar_t* warning; };
  const Case cases[] = {
      {L"no-such-restore-client.dll", "SRSetRestorePointW", L"System Restore Interface Not Present."},
      {L"kernel32.dll", "SRSetRestorePointW", L"Did not find SRSetRestorePointW"},
      {L"kernel32.dll", "GetTickCount", L"Did not find SRRemoveRestorePoint"},
  };
  for (const Case& c : cases) {
    ScriptedDialogs dialogs;
    EXPECT_FALSE(LoadRestoreClient(dialogs, c.library, c.setName));
    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_EQ(dialogs.Last().kind, DialogKind::MessageDlg);
    EXPECT_EQ(dialogs.Last().type, DlgType::Warning);
    EXPECT_EQ(dialogs.Last().flags, static_cast<unsigned>(kBtnOk));
    EXPECT_EQ(dialogs.Last().text, c.warning);
  }
  ScriptedDialogs dialogs;
  const auto client = LoadRestoreClient(dialogs);
  ASSERT_TRUE(client) << "Wine has SRCLIENT.DLL";
  EXPECT_TRUE(client->setRestorePoint && client->removeRestorePoint);
  EXPECT_TRUE(dialogs.calls.empty());
}

// ---- the real Tessel.exe ----

// Visible top-level windows of a process, by class.
std::vector<HWND> WindowsOf(DWORD pid, const wchar_t* cls) {
  struct Search {
    DWORD pid;
    const wchar_t* cls;
    std::vector<HWND> found;
  } search{pid, cls, {}};
  EnumWindows(
      [](HWND w, LPARAM lp) -> BOOL {
        auto& s = *reinterpret_cast<Search*>(lp);
        DWORD owner = 0;
        GetWindowThreadProcessId(w, &owner);
        wchar_t name[64] = L"";
        GetClassNameW(w, name, 64);
        if (owner == s.pid && IsWindowVisible(w) && (!s.cls || std::wstring(name) == s.cls)) s.found.push_back(w);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// A control's text in another process (GetWindowText does not ask it).
std::wstring TextIn(HWND control) {
  wchar_t text[256] = L"";
  DWORD_PTR copied = 0;
  SendMessageTimeoutW(control, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000, &copied);
  return text;
}

HWND Child(HWND parent, const wchar_t* cls, const wchar_t* text = nullptr) {
  return FindWindowExW(parent, nullptr, cls, text);
}

TEST(TesselProgram, NewShowsTheDescriptionDialogAndCancelEndsWithoutCreating) {
  const std::wstring exe = ProgramFolder() + L"Tessel.exe";
  std::wstring command = L"\"" + exe + L"\" new";
  STARTUPINFOW si{sizeof si};
  PROCESS_INFORMATION pi{};
  const std::wstring folder = ProgramFolder();
  ASSERT_TRUE(
      CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &si, &pi));
  HWND dialog = nullptr;
  Lines others;  // any other window Tessel shows meanwhile
  for (int i = 0; i < 400 && !dialog; ++i) {
    for (HWND w : WindowsOf(pi.dwProcessId, nullptr)) {
      wchar_t name[64] = L"";
      GetClassNameW(w, name, 64);
      if (std::wstring(name) == L"TInputQueryForm")
        dialog = w;
      else
        others.push_back(std::wstring(name) + L" " + GetText(w));
    }
    if (!dialog) Sleep(50);
  }
  ASSERT_NE(dialog, nullptr) << "no description dialog; windows: " << Narrow(others.empty() ? L"" : others.front());
  EXPECT_EQ(GetText(dialog), L"Set system restore point");
  EXPECT_NE(Child(dialog, L"Static", L"Enter description"), nullptr);
  const std::wstring preset = TextIn(Child(dialog, L"Edit"));
  EXPECT_TRUE(std::regex_match(Narrow(preset), std::regex("Restore Point[0-9]"))) << Narrow(preset);
  HWND cancel = Child(dialog, L"Button", L"Abbrechen");
  ASSERT_NE(cancel, nullptr);
  PostMessageW(cancel, BM_CLICK, 0, 0);
  // Until it ends: no message window, no box (a restore point attempted would show one).
  DWORD code = 1;
  for (int i = 0; i < 200; ++i) {
    for (const wchar_t* cls : {L"TFormMess", L"#32770", L"TForm1"})
      for (HWND w : WindowsOf(pi.dwProcessId, cls)) others.push_back(cls + std::wstring(L" ") + GetText(w));
    if (WaitForSingleObject(pi.hProcess, 50) == WAIT_OBJECT_0) break;
  }
  const bool ended = WaitForSingleObject(pi.hProcess, 0) == WAIT_OBJECT_0;
  if (!ended) TerminateProcess(pi.hProcess, 99);
  GetExitCodeProcess(pi.hProcess, &code);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  EXPECT_TRUE(ended) << "Cancel ends Tessel";
  EXPECT_EQ(code, 0u);
  Lines shownAfter;
  for (const auto& o : others)
    if (o.starts_with(L"TFormMess") || o.starts_with(L"#32770") || o.starts_with(L"TForm1")) shownAfter.push_back(o);
  EXPECT_TRUE(shownAfter.empty()) << Narrow(shownAfter.front());
}

}  // namespace
}  // namespace corvel
