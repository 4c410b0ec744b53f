// The Process page in the main window, with processes the test starts itself.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "base/number.h"
#include "base/path.h"
#include "base/safe_hands.h"
#include "support/main_window_fixture.h"
#include "support/window_pixels.h"
#include "support/temp_folder.h"
#include "tools/processes_win.h"
#include "win/control_wrappers.h"
#include "win/folders.h"
#include "win/locale.h"

namespace corvel {
namespace {

constexpr const wchar_t* kHelper = L"keylog_helper.exe";

class ProcessPageTest : public MainWindow {
 protected:
  void TearDown() override {
    for (PROCESS_INFORMATION& p : helpers) {
      TerminateProcess(p.hProcess, 0);
      WaitForSingleObject(p.hProcess, 5000);
      CloseHandle(p.hProcess);
      CloseHandle(p.hThread);
    }
    MainWindow::TearDown();
  }
  // Starts a helper (the program given, or the keylog helper) and returns its index.
  std::size_t StartHelper(const std::wstring& arguments = L"", const std::wstring& program = L"") {
    std::wstring command = L"\"" + (program.empty() ? ProgramFolder() + kHelper : program) + L"\" " + arguments;
    STARTUPINFOW si{sizeof si};
    PROCESS_INFORMATION pi{};
    EXPECT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
    helpers.push_back(pi);
    return helpers.size() - 1;
  }
  DWORD Id(std::size_t i) { return helpers[i].dwProcessId; }
  bool HelperEnded(std::size_t i, DWORD waitMs = 5000) {
    return WaitForSingleObject(helpers[i].hProcess, waitMs) == WAIT_OBJECT_0;
  }
  // Whether a helper came to refuse these rights to others (the system may
  // not enforce a process's access list): waits up to 5 s for it.
  bool Refuses(std::size_t i, DWORD rights) {
    for (int tries = 0; tries < 100; ++tries) {
      HANDLE h = OpenProcess(rights, FALSE, Id(i));
      if (!h) return true;
      CloseHandle(h);
      Sleep(50);
    }
    std::printf("[  NOTE    ] this system grants a process's refused rights: that part is not run\n");
    return false;
  }
  std::vector<std::wstring> Items() { return ListBox(main->Ctl(L"ListBox1")).Items(); }
  long Listed(const std::wstring& name) {
    const std::vector<std::wstring> items = Items();
    return std::count(items.begin(), items.end(), name);
  }
  // The line of a process by the id it keeps; -1 when none.
  int LineOf(DWORD id) {
    ListBox list(main->Ctl(L"ListBox1"));
    for (int i = 0; i < list.Count(); ++i)
      if (list.Data(i) == static_cast<LPARAM>(id)) return i;
    return -1;
  }
  void SelectEntry(const std::wstring& name) {
    ListBox list(main->Ctl(L"ListBox1"));
    const std::vector<std::wstring> items = list.Items();
    const auto at = std::find(items.begin(), items.end(), name);
    ASSERT_NE(at, items.end()) << Narrow(name);
    list.Select(static_cast<int>(at - items.begin()));
  }
  // Selects the line of that process and lets the page react as to a click.
  void Choose(DWORD id) {
    ListBox list(main->Ctl(L"ListBox1"));
    const int line = LineOf(id);
    ASSERT_GE(line, 0) << "not listed: " << id;
    list.Select(line);
    SendMessageW(main->hwnd(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list.hwnd()), LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(list.hwnd()));
  }
  std::wstring Memo() { return GetText(main->Ctl(L"Memo1")); }
  void Click(const wchar_t* button) { SendMessageW(main->Ctl(button), BM_CLICK, 0, 0); }

  std::vector<PROCESS_INFORMATION> helpers;
};

// Two instances of one program: each line stands for its own process, and
// ending one leaves the other running.
TEST_F(ProcessPageTest, ListsWarnsShowsFiltersAndEndsOnlyTheChosenInstance) {
  StartHelper();
  StartHelper(L"details-probe 42");
  Start();
  SelectPage(TFormSysInfo::kProcess);
  // Both instances are listed, sorted, and named once each in the one warning.
  const std::vector<std::wstring> items = Items();
  EXPECT_EQ(std::count(items.begin(), items.end(), kHelper), 2);
  EXPECT_TRUE(std::is_sorted(items.begin(), items.end(), [](const std::wstring& a, const std::wstring& b) {
    return _wcsicmp(a.c_str(), b.c_str()) < 0;
  }));
  ASSERT_EQ(dialogs.Count(DialogKind::MessageDlg), 1u);
  EXPECT_EQ(dialogs.Last().type, DlgType::Warning);
  EXPECT_EQ(dialogs.Last().text, L"Ungewöhlicher Prozesslisten-Eintrag! keylog_helper.exe keylog_helper.exe");
  ASSERT_GE(LineOf(Id(0)), 0);
  ASSERT_GE(LineOf(Id(1)), 0);
  EXPECT_EQ(Items()[LineOf(Id(1))], kHelper) << "each line keeps the id of its process";

  // Details: the version block of the helper, its id, its parent (this
  // test), its command line, user, start, memory and threads, and its path,
  // the last line.
  Choose(Id(1));
  const std::vector<std::wstring> lines = SplitLinesCrLf(Memo());
  ASSERT_EQ(lines.size(), 19u) << Narrow(Memo());
  EXPECT_EQ(lines[0], L" ");
  EXPECT_EQ(lines[1], L"Productname:        Corvel");
  EXPECT_EQ(lines[8], L"Original Filename:  corvel.exe");
  EXPECT_EQ(lines[9], L" ");
  EXPECT_EQ(lines[10], L"Prozess-ID: " + std::to_wstring(Id(1)));
  EXPECT_EQ(lines[11], L"\u00dcbergeordneter Prozess: " + FileNamePart(ProgramPath()) + L" (" +
                           std::to_wstring(GetCurrentProcessId()) + L")");
  EXPECT_EQ(lines[12], L"Befehlszeile: \"" + ProgramFolder() + kHelper + L"\" details-probe 42");
  EXPECT_TRUE(lines[13].starts_with(L"Benutzer: ") && lines[13].size() > 10) << Narrow(lines[13]);
  EXPECT_EQ(lines[13].find(L"Zugriff verweigert"), std::wstring::npos) << "our own helper may be read";
  EXPECT_TRUE(lines[14].starts_with(L"Gestartet: ") && lines[14].size() > 11) << Narrow(lines[14]);
  const std::wstring workingSet = L"Arbeitssatz: ";
  ASSERT_TRUE(lines[15].starts_with(workingSet) && lines[15].ends_with(L" MB")) << Narrow(lines[15]);
  double megabytes = 0;
  ASSERT_TRUE(TryStrToFloat(lines[15].substr(workingSet.size(), lines[15].size() - workingSet.size() - 3), megabytes,
                            UserDecimalSeparator()))
      << Narrow(lines[15]);
  EXPECT_GT(megabytes, 0.0);
  EXPECT_TRUE(lines[16].starts_with(L"Private Bytes: ") && lines[16].ends_with(L" MB")) << Narrow(lines[16]);
  EXPECT_TRUE(lines[17].starts_with(L"Threads: ") && lines[17] != L"Threads: 0") << Narrow(lines[17]);
  EXPECT_EQ(lines[18], L"Path: " + ProgramFolder() + kHelper);

  // The filter keeps both (no Microsoft product, not in system32), ids and all.
  Click(L"BitBtn24");
  EXPECT_EQ(Listed(kHelper), 2);
  EXPECT_GE(LineOf(Id(0)), 0);
  EXPECT_GE(LineOf(Id(1)), 0);

  // Ending the second asks about it by name and id and ends it alone; the
  // refill warns about the other.
  dialogs.AnswerBox(mb::kIdYes);
  const std::size_t before = dialogs.calls.size();
  Choose(Id(1));
  Click(L"BtnKill");
  ASSERT_EQ(dialogs.calls.size(), before + 2) << "the question and the refill's warning";
  const DialogCall& question = dialogs.calls[before];
  EXPECT_EQ(question.kind, DialogKind::MsgBox);
  EXPECT_EQ(question.text, EndProcessQuestion(Language::kGerman, kHelper, Id(1)));
  EXPECT_EQ(question.caption, L"Corvel");
  EXPECT_EQ(question.flags, mb::kIconQuestion | mb::kYesNo | mb::kDefButton2);
  EXPECT_EQ(dialogs.Last().text, L"Ungewöhlicher Prozesslisten-Eintrag! keylog_helper.exe");
  EXPECT_TRUE(HelperEnded(1));
  EXPECT_FALSE(HelperEnded(0, 0)) << "the other instance runs on";
  EXPECT_EQ(Listed(kHelper), 1);
  EXPECT_GE(LineOf(Id(0)), 0);

  // No keeps it running.
  dialogs.AnswerBox(mb::kIdNo);
  Choose(Id(0));
  Click(L"BtnKill");
  EXPECT_FALSE(HelperEnded(0, 0));
  Close();
}

// A line whose process has ended, or whose id now belongs to another
// program, ends nothing and says so.
TEST_F(ProcessPageTest, KillWithNothingSelectedOrAProcessThatIsGone) {
  const std::size_t ended = StartHelper();
  const std::size_t bystander = StartHelper();
  Start();
  SelectPage(TFormSysInfo::kProcess);
  const std::size_t before = dialogs.calls.size();
  ListBox list(main->Ctl(L"ListBox1"));
  list.Select(-1);
  Click(L"BtnKill");
  ASSERT_EQ(dialogs.calls.size(), before + 1) << "one error report, nothing asked";
  EXPECT_EQ(dialogs.Last().caption, L"Corvel");
  EXPECT_EQ(dialogs.Last().flags, mb::kIconError | mb::kOk);

  // Ended since the list was filled.
  TerminateProcess(helpers[ended].hProcess, 0);
  ASSERT_TRUE(HelperEnded(ended));
  dialogs.AnswerBox(mb::kIdYes);
  Choose(Id(ended));
  std::size_t asked = dialogs.calls.size();
  Click(L"BtnKill");
  ASSERT_GE(dialogs.calls.size(), asked + 2);
  EXPECT_EQ(dialogs.calls[asked + 1].text, ProcessGoneText(Language::kGerman, kHelper, Id(ended)));
  EXPECT_EQ(dialogs.calls[asked + 1].caption, L"Corvel");
  EXPECT_EQ(dialogs.calls[asked + 1].flags, mb::kIconInformation | mb::kOk);

  // The id serves a process of another name.
  const int at = list.Add(L"gone_long_ago.exe");
  list.SetData(at, static_cast<LPARAM>(Id(bystander)));
  list.Select(at);
  dialogs.AnswerBox(mb::kIdYes);
  asked = dialogs.calls.size();
  Click(L"BtnKill");
  ASSERT_GE(dialogs.calls.size(), asked + 2);
  EXPECT_EQ(dialogs.calls[asked + 1].text, ProcessGoneText(Language::kGerman, L"gone_long_ago.exe", Id(bystander)));
  EXPECT_FALSE(HelperEnded(bystander, 0)) << "the process that has the id now runs on";
  Close();
}

// A chosen process that refuses to end is reported, not passed over.
TEST_F(ProcessPageTest, AProcessThatRefusesToEndIsReported) {
  const std::size_t stubborn = StartHelper(L"deny-end");
  if (!Refuses(stubborn, PROCESS_TERMINATE)) return;
  Start();
  SelectPage(TFormSysInfo::kProcess);
  dialogs.AnswerBox(mb::kIdYes);
  Choose(Id(stubborn));
  const std::size_t asked = dialogs.calls.size();
  Click(L"BtnKill");
  ASSERT_GE(dialogs.calls.size(), asked + 2);
  const DialogCall& report = dialogs.calls[asked + 1];
  EXPECT_EQ(report.kind, DialogKind::MessageDlg);
  EXPECT_EQ(report.type, DlgType::Error);
  EXPECT_EQ(report.text, L"Sie müssen Corvel als Administrator ausführen, um den Prozess zu beenden!");
  EXPECT_FALSE(HelperEnded(stubborn, 0));
  Close();
}

// Ending every process of a name fails when any of them stays, also when
// the last one tried did end.
TEST_F(ProcessPageTest, EndingEveryInstanceReportsAnyThatStays) {
  const std::size_t stubborn = StartHelper(L"deny-end");
  if (!Refuses(stubborn, PROCESS_TERMINATE)) return;
  const std::size_t willing = StartHelper();
  EXPECT_FALSE(TerminateProcessByName(kHelper));
  EXPECT_TRUE(HelperEnded(willing));
  EXPECT_FALSE(HelperEnded(stubborn, 0));
  EXPECT_FALSE(TerminateProcessByName(L"no_such_program.exe"));
}

// A process that will not be read (as services are to an ordinary user)
// still gives its path through the limited query, so the filter judges it
// by its folder, not by its bare name.
TEST_F(ProcessPageTest, APathOfAProcessThatWillNotBeReadIsStillFound) {
  testing::TempFolder temp;
  const std::wstring folder = temp / L"System32";
  ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
  const std::wstring program = folder + L"\\corvel_service.exe";
  ASSERT_TRUE(CopyFileW((ProgramFolder() + kHelper).c_str(), program.c_str(), FALSE));
  const std::size_t service = StartHelper(L"deny-read", program);
  const bool refused = Refuses(service, PROCESS_QUERY_INFORMATION | PROCESS_VM_READ);
  Start();
  SelectPage(TFormSysInfo::kProcess);
  Choose(Id(service));
  const std::vector<std::wstring> lines = SplitLinesCrLf(Memo());
  ASSERT_FALSE(lines.empty());
  EXPECT_TRUE(SameTextAscii(lines.back(), L"Path: " + program)) << Narrow(lines.back());
  // What the system refuses says so; nothing stays blank.
  ASSERT_EQ(lines.size(), 19u) << Narrow(Memo());
  const std::wstring commandLine = L"Befehlszeile: \"" + program + L"\" deny-read";
  if (refused)
    EXPECT_TRUE(lines[12] == L"Befehlszeile: Zugriff verweigert" || SameTextAscii(lines[12], commandLine))
        << Narrow(lines[12]);
  for (std::size_t i = 10; i < 18; ++i) EXPECT_FALSE(lines[i].ends_with(L": ")) << Narrow(lines[i]);
  if (refused) EXPECT_TRUE(GetProcessModulePath(static_cast<long>(Id(service))).empty()) << "the first way fails";
  Click(L"BitBtn24");
  EXPECT_EQ(LineOf(Id(service)), -1) << "a process of a System32 folder is the system's";
  Close();
  TerminateProcess(helpers[service].hProcess, 0);
  WaitForSingleObject(helpers[service].hProcess, 5000);
}

// Our own program is closed the orderly way, without a question.
TEST_F(ProcessPageTest, KillingTheOwnProgramClosesItUnasked) {
  Start();
  SelectPage(TFormSysInfo::kProcess);
  const std::size_t before = dialogs.calls.size();
  SelectEntry(FileNamePart(ProgramPath()));
  Click(L"BtnKill");
  app::ProcessMessages();
  EXPECT_EQ(dialogs.calls.size(), before) << "nothing asked";
  EXPECT_FALSE(IsWindow(main->hwnd())) << "the main window closed";
  MSG m;
  PeekMessageW(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);  // the main window's quit request
}

TEST_F(ProcessPageTest, SearchOpensTheChosenSiteWithTheNameEncoded) {
  Start();
  SelectPage(TFormSysInfo::kProcess);
  ListBox list(main->Ctl(L"ListBox1"));
  list.Select(-1);
  Click(L"BitBtn41");
  EXPECT_TRUE(shell.calls.empty()) << "nothing selected: nothing opened";
  list.Select(list.Add(L"a b&c.exe"));
  Click(L"BitBtn41");
  ASSERT_EQ(shell.calls.size(), 1u);
  EXPECT_EQ(shell.calls[0].file, L"http://www.google.com/search?hl=en&q=a%20b%26c.exe");
  EXPECT_EQ(shell.calls[0].verb, L"open");
  SetChecked(main->Ctl(L"RadioButton1"), false);
  SetChecked(main->Ctl(L"RadioButton2"), true);
  Click(L"BitBtn41");
  ASSERT_EQ(shell.calls.size(), 2u);
  EXPECT_EQ(shell.calls[1].file, L"http://www.google.de/search?q=a%20b%26c.exe");
  Close();
}

RECT RectIn(HWND control, HWND parent) {
  RECT r;
  GetWindowRect(control, &r);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// Coming from the Misc page, whose Quit button lies where the search-site
// panels are: each panel shows its page's background, not what was there.
TEST_F(ProcessPageTest, TheSearchSitePanelsArePaintedWhole) {
  struct Panel { int page; const wchar_t* panel; const wchar_t* radios[2]; };
  const Panel panels[] = {{TFormSysInfo::kProcess, L"JvPanel1", {L"RadioButton1", L"RadioButton2"}},
                          {TFormSysInfo::kAutostart, L"JvPanel2", {L"RadioButton3", L"RadioButton4"}}};
  Start();
  for (const Panel& p : panels) {
    SelectPage(TFormSysInfo::kMisc);
    UpdateWindow(main->hwnd());
    SelectPage(p.page);
    UpdateWindow(main->hwnd());
    app::ProcessMessages();
    HWND panel = main->Ctl(p.panel);
    HWND page = GetParent(panel);
    const Shown shown = ReadBack(page);
    const RECT box = RectIn(panel, page);
    const RECT radios[] = {RectIn(main->Ctl(p.radios[0]), page), RectIn(main->Ctl(p.radios[1]), page)};
    int wrong = 0;
    // Inside the frame; the gradient changes by rows only, so the page left
    // of the panel tells each row's colour.
    for (int y = box.top + 10; y < box.bottom - 3; ++y) {
      const std::uint32_t background = shown.At(box.left - 4, y);
      for (int x = box.left + 3; x < box.right - 3; ++x) {
        bool onRadio = false;
        for (const RECT& r : radios) onRadio = onRadio || (x >= r.left && x < r.right && y >= r.top && y < r.bottom);
        if (!onRadio && shown.At(x, y) != background) ++wrong;
      }
      // The radio buttons' own background, right of their captions.
      for (const RECT& r : radios)
        if (y >= r.top && y < r.bottom && shown.At(r.right - 2, y) != background) ++wrong;
    }
    EXPECT_EQ(wrong, 0) << Narrow(p.panel) << ": pixels that are not the page's background";
  }
  Close();
}

// The real drive table and device paths of the test prefix.
TEST(ProcessReadings, DeviceNamesOfTheDrivesTranslateBack) {
  const std::vector<DosDrive> drives = DosDrives();
  ASSERT_FALSE(drives.empty());
  for (const DosDrive& d : drives) {
    if (d.device.empty()) continue;
    const std::wstring translated = DevicePathToDrivePath(d.device + L"\\x.exe", drives);
    EXPECT_FALSE(translated.empty()) << Narrow(d.device);
  }
}

}  // namespace
}  // namespace corvel
