// The Control and Misc pages' rules: the launchers, the Folders page's Temp
// row, the stopwatch, the daily alarm and the small tools' texts.
#include <gtest/gtest.h>

#include "base/errors.h"
#include "base/text.h"
#include "doubles/recording_shell.h"
#include "doubles/scripted_dialogs.h"
#include "tools/clock.h"
#include "tools/shortcuts.h"
#include "tools/small_tools.h"

namespace corvel {
namespace {

// What every launcher starts, through the Shell port; the captions keep
// their trailing blanks and the applet strings their blanks and commas.
TEST(Launchers, EachStartsWhatItNames) {
  // Walks kLaunchers in order and checks each entry's button name, caption and the single
  // ShellCall it makes. The system folder argument "D:\\Win\\System32" lets the test see that
  // System info uses it.
  struct Case { const wchar_t* button; const wchar_t* caption; ShellCall call; };
  const std::wstring applets = L"shell32.dll,Control_RunDLL ";
  // Applets run through rundll32.exe with show mode kShow after a prefix that ends in a blank.
  // Other programs and the Explorer views use kShowNormal.
  auto applet = [&](const wchar_t* a) { return ShellCall{L"open", L"rundll32.exe", applets + a, sw::kShow}; };
  auto open = [](const wchar_t* file, const wchar_t* params = L"") {
    return ShellCall{L"open", file, params, sw::kShowNormal};
  };
  // System info is the one call with an empty verb; it names control.exe inside the given system
  // folder. Regedit uses kShow, and System restore uses "runas".
  const Case cases[] = {
      {L"SpeedButton50", L"Control", applet(L"")},
      {L"SpeedButton7", L"DirectX        ", open(L"dxdiag.exe")},
      {L"SpeedButton8", L"Services      ", open(L"services.msc")},
      {L"SpeedButton9", L"Users           ", applet(L"nusrmgr.cpl")},
      {L"SpeedButton10", L"Software     ", applet(L"appwiz.cpl")},
      {L"SpeedButton11", L"Firewall      ", applet(L"firewall.cpl")},
      {L"SpeedButton12", L"Display       ", applet(L"desk.cpl")},
      {L"SpeedButton13", L"Security       ", applet(L"wscui.cpl")},
      {L"SpeedButton14", L"Sound", applet(L"mmsys.cpl")},
      {L"SpeedButton15", L"Mouse          ", applet(L"main.cpl")},
      {L"SpeedButton16", L"Date/Time   ", applet(L"timedate.cpl")},
      {L"SpeedButton17", L"Keyboard    ", applet(L"main.cpl @1")},
      {L"SpeedButton18", L"Internet      ", applet(L"INETCPL.CPL")},
      {L"SpeedButton46", L"Hardware", applet(L"sysdm.cpl,,2")},
      {L"SpeedButton19", L"System info        ", {L"", L"D:\\Win\\System32\\control.exe", L"system", sw::kShow}},
      {L"SpeedButton20", L"Printers      ", open(L"explorer.exe", L"/n,/e,::{2227A280-3AEA-1069-A2DE-08002B30309D}")},
      {L"SpeedButton21", L"Connections", open(L"explorer.exe", L"/n,/e,::{7007ACC7-3202-11D1-AAD2-00805FC1270E}")},
      {L"SpeedButton22", L"Workstation", open(L"explorer.exe", L"/n,/e,::{20D04FE0-3AEA-1069-A2D8-08002B30309D}")},
      {L"SpeedButton23", L"LAN          ", open(L"explorer.exe", L"/n,/e,::{208D2C60-3AEA-1069-A2D7-08002B30309D}")},
      {L"SpeedButton26", L"Regedit     ", {L"open", L"regedit", L"", sw::kShow}},
      {L"SpeedButton27", L"System restore", {L"runas", L"rstrui.exe", L"", sw::kShowNormal}},
  };
  // The case table must match the launcher table in length and order, so a new launcher needs a
  // case at the same position.
  ASSERT_EQ(std::size(cases), static_cast<std::size_t>(kLauncherCount));
  for (int i = 0; i < kLauncherCount; ++i) {
    const Launcher& l = kLaunchers[i];
    EXPECT_STREQ(l.button, cases[i].button);
    EXPECT_STREQ(l.caption, cases[i].caption) << Narrow(l.button);
    RecordingShell shell;
    ScriptedDialogs dialogs;
    MessageTable messages;
    ShellOps ops(shell, dialogs, messages, 6);
    RunLauncher(l, shell, ops, dialogs, messages, L"D:\\Win\\System32");
    ASSERT_EQ(shell.calls.size(), 1u) << Narrow(l.button);
    EXPECT_EQ(shell.calls[0], cases[i].call) << Narrow(l.button);
    EXPECT_TRUE(dialogs.calls.empty()) << Narrow(l.button);
  }
}

// Only the Explorer views report a refused start; the others stay silent.
TEST(Launchers, RefusedStartsReportOnlyForExplorerViews) {
  for (int i = 0; i < kLauncherCount; ++i) {
    const Launcher& l = kLaunchers[i];
    RecordingShell shell;
    // Fallback 2 makes every shell call fail.
    shell.fallback = 2;  // file not found
    ScriptedDialogs dialogs;
    MessageTable messages;
    messages.Fill(Language::kEnglish);
    ShellOps ops(shell, dialogs, messages, 6);
    RunLauncher(l, shell, ops, dialogs, messages, L"C:\\Windows\\system32");
    // Explorer views report the failure in the filled language, with DlgType::Error. Applets,
    // programs and the rest make no dialog call on the same failure.
    if (l.kind == LaunchKind::Explorer) {
      ASSERT_EQ(dialogs.calls.size(), 1u) << Narrow(l.button);
      EXPECT_EQ(dialogs.Last().text, L"Error running Explorer.exe!");
      EXPECT_EQ(dialogs.Last().type, DlgType::Error);
    } else {
      EXPECT_TRUE(dialogs.calls.empty()) << Narrow(l.button);
    }
  }
}

// "DirectX" reports an error raised on the way to the shell, in the interface language.
TEST(Launchers, DirectXReportsAnErrorOnTheWay) {
  // Execute throws Error instead of returning, so RunLauncher has to catch it for DirectX and
  // report its own message; the thrown text is not what the dialog shows.
  struct FailingShell : Shell {
    std::uintptr_t Execute(const std::wstring&, const std::wstring&, const std::wstring&, int,
                           const std::wstring&) override {
      throw Error(L"Zugriff verweigert");
    }
  } shell;
  // DirectX is the second entry of kLaunchers, as the first test's table also shows.
  const Launcher& directX = kLaunchers[1];
  ASSERT_EQ(directX.kind, LaunchKind::DirectX);
  const std::pair<Language, const wchar_t*> cases[] = {
      {Language::kEnglish, L"Error reading DirectX information!"},
      {Language::kGerman, L"Fehler beim Lesen der DirectX Informationen!"}};
  for (const auto& [language, text] : cases) {
    ScriptedDialogs dialogs;
    MessageTable messages;
    messages.Fill(language);
    ShellOps ops(shell, dialogs, messages, 6);
    RunLauncher(directX, shell, ops, dialogs, messages, L"C:\\Windows\\system32");
    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_EQ(dialogs.Last().text, text);
    EXPECT_EQ(dialogs.Last().type, DlgType::Error);
  }
}

// Row 10 must keep the System source and row 11 the Temp source.
TEST(FoldersPage, TheLastRowsAreSystemAndTemp) {
  EXPECT_EQ(kFolderRows[11].source, FolderSource::Temp);
  EXPECT_EQ(kFolderRows[10].source, FolderSource::System);
}

// In twelve-hour form, hour 0 shows as 12 AM, 12 as 12 PM and 23 as 11 PM; in 24-hour form the
// hour has two digits. The date is day, month and year joined by dots, with day and month padded
// to two digits.
TEST(Clock, FaceAndDate) {
  struct Case { int h; bool twelve; const wchar_t* text; };
  const Case cases[] = {{0, false, L"00:07:09"}, {0, true, L"12:07:09 AM"}, {11, true, L"11:07:09 AM"},
                        {12, true, L"12:07:09 PM"}, {23, true, L"11:07:09 PM"}, {23, false, L"23:07:09"}};
  for (const Case& c : cases) EXPECT_EQ(ClockTimeText(c.h, 7, 9, c.twelve), c.text) << c.h << c.twelve;
  EXPECT_EQ(ClockDateText(2026, 3, 4), L"04.03.2026");
}

// Milliseconds show as minutes, seconds and hundredths: 61234 ms is 1 minute, 1 second and 23
// hundredths. Minutes grow past two digits, so 6000000 ms gives 100, and 59999 ms shows 59 seconds
// and 99 hundredths.
TEST(Stopwatch, FormatByUnsignedDivision) {
  const std::pair<std::uint64_t, const wchar_t*> cases[] = {
      {0, L"00:00:00"}, {61234, L"01:01:23"}, {6000000, L"100:00:00"}, {3500, L"00:03:50"}, {59999, L"00:59:99"}};
  for (const auto& [ms, text] : cases) EXPECT_EQ(FormatStopwatch(ms), text) << ms;
}

TEST(Stopwatch, RunsAccumulateAndOnlyResetZeroes) {
  // Times are passed in as milliseconds, and Stop adds the run since Start to the total.
  Stopwatch w;
  w.Start(1000);
  w.Stop(2500);  // 1.5 s
  // While stopped, Elapsed ignores the time it is given and returns the total, 1500.
  EXPECT_EQ(FormatStopwatch(w.Elapsed(9999)), L"00:01:50");
  w.Start(10000);
  EXPECT_TRUE(w.Running());
  // While running, Elapsed adds the current run: 1500 + (11000 - 10000) = 2500.
  EXPECT_EQ(w.Elapsed(11000), 2500u);
  w.Stop(12000);  // 2 s more
  // After the second stop the total is 1500 + 2000 = 3500, shown as 3 seconds and 50 hundredths.
  EXPECT_EQ(FormatStopwatch(w.Total()), L"00:03:50");
  w.Reset();
  EXPECT_EQ(w.Total(), 0u);
}

// Minutes of a day; day 11 is the day the alarm is set.
ClockMinute At(long long day, int hour, int minute) { return {day, hour * 60 + minute}; }

// The clock as it ticks: every minute from `from` up to and including `to`.
int RingsBetween(DailyAlarm& alarm, ClockMinute from, ClockMinute to) {
  // Check is called once per minute, as a ticking clock would call it, and returns whether the
  // alarm rang. Minute 1440 wraps to minute 0 of the next day.
  int rings = 0;
  for (ClockMinute t = from; t.day < to.day || (t.day == to.day && t.minute <= to.minute);) {
    rings += alarm.Check(t);
    if (++t.minute == 1440) t = {t.day + 1, 0};
  }
  return rings;
}

// Set takes the alarm's hour and minute and the current minute. Setting it during the alarm minute
// itself does not ring that day, so the first ring comes on the next day.
TEST(DailyAlarm, RingsWhenTheTimeOfDayReachesItsMinuteOncePerDay) {
  struct Case { const char* name; ClockMinute setAt, firstRing; };
  const Case cases[] = {
      {"set before", At(11, 7, 0), At(11, 7, 30)},
      {"set within the minute", At(11, 7, 30), At(12, 7, 30)},
      {"set after", At(11, 9, 0), At(12, 7, 30)},
  };
  for (const Case& c : cases) {
    DailyAlarm alarm;
    alarm.Set(7, 30, c.setAt);
    ClockMinute before = c.firstRing;
    --before.minute;
    EXPECT_EQ(RingsBetween(alarm, c.setAt, before), 0) << c.name;
    // Check rings during the alarm minute, and only once, however often it is called within that
    // minute.
    EXPECT_TRUE(alarm.Check(c.firstRing)) << c.name;
    EXPECT_FALSE(alarm.Check(c.firstRing)) << c.name << ": once, though the clock looks again within the minute";
    EXPECT_EQ(RingsBetween(alarm, {c.firstRing.day, c.firstRing.minute + 1}, {c.firstRing.day + 1, 7 * 60 + 30}), 1)
        << c.name << ": the next day again";
  }
  DailyAlarm off;
  off.Set(7, 30, At(11, 7, 0));
  off.Disable();
  EXPECT_FALSE(off.Check(At(11, 7, 30)));
  DailyAlarm slept;
  slept.Set(7, 30, At(11, 7, 0));
  // The alarm rings only during its own minute. A clock first seen after that minute gives no late
  // ring, and the next day rings as usual.
  EXPECT_FALSE(slept.Check(At(11, 8, 0))) << "past its minute: no late ring";
  EXPECT_TRUE(slept.Check(At(12, 7, 30)));
}

// The clock set back: only the time of day counts, never a date.
TEST(DailyAlarm, RingsAfterTheClockWasSetBack) {
  // The alarm rings at 7:30 on day 11, and then the clock jumps back. A day with a lower number
  // rings again at 7:30, but a jump back within the day that already rang gives no second ring.
  struct Case { const char* name; ClockMinute jumpTo; int ringsThatDay; };
  const Case cases[] = {
      {"a day back", At(10, 7, 0), 1},          // rings on the same day, not a day late
      {"years back", At(-3000, 7, 0), 1},       // not never
      {"an hour back after it rang", At(11, 7, 0), 0},  // the day it rang: not twice
  };
  for (const Case& c : cases) {
    DailyAlarm alarm;
    alarm.Set(7, 30, At(11, 6, 0));
    EXPECT_EQ(RingsBetween(alarm, At(11, 6, 0), At(11, 8, 0)), 1) << c.name;
    EXPECT_EQ(RingsBetween(alarm, c.jumpTo, {c.jumpTo.day, 12 * 60}), c.ringsThatDay) << c.name;
    EXPECT_EQ(RingsBetween(alarm, {c.jumpTo.day, 12 * 60}, {c.jumpTo.day + 1, 12 * 60}), 1) << c.name << ": next day";
  }
  DailyAlarm back;
  back.Set(7, 30, At(11, 6, 0));
  EXPECT_EQ(RingsBetween(back, At(11, 6, 0), At(11, 7, 20)), 0);
  // An alarm that never rang on day 11 rings on day 10 after the clock is set back.
  EXPECT_EQ(RingsBetween(back, At(10, 7, 20), At(10, 7, 40)), 1) << "set back a day before it rang";
}

TEST(SmallTools, UserListTexts) {
  EXPECT_STREQ(UserStatus(true), L"Logged in");
  EXPECT_STREQ(UserStatus(false), L"Logged off");
  const wchar_t* names[] = {L"Guest", L"User", L"Admin", L"Unknown", L"Unknown"};
  // Privilege levels 0 to 2 have names, and 3 and above read "Unknown".
  for (unsigned long level = 0; level < 5; ++level) EXPECT_STREQ(PrivilegeName(level), names[level]);
}

// Pages as NetUserEnum gives them: more data twice, then the last page.
class ThreePages : public AccountPager {
 public:
  // Records the resume value it is handed, adds one account per call and moves resume on by 10.
  // The third call returns finalStatus instead of kMoreData.
  unsigned long NextPage(unsigned long& resume, std::vector<UserAccount>& out) override {
    resumes.push_back(resume);
    out.push_back({L"user" + std::to_wstring(calls), calls, L"page " + std::to_wstring(calls)});
    resume += 10;
    return ++calls < 3 ? kMoreData : finalStatus;
  }
  unsigned long calls = 0, finalStatus = 0;
  std::vector<unsigned long> resumes;
};

TEST(SmallTools, AccountsFromEveryPage) {
  ThreePages pager;
  // ListAccounts calls NextPage until it stops returning kMoreData, and it keeps the accounts of
  // every page.
  const std::vector<UserAccount> accounts = ListAccounts(pager);
  ASSERT_EQ(accounts.size(), 3u);
  EXPECT_EQ(pager.resumes, (std::vector<unsigned long>{0, 10, 20})) << "each call goes on where the last ended";
  // A row shows "Logged in" where the account name matches the given user name, compared without
  // ASCII letter case, so "USER1" marks user1. The privilege name follows the account's level.
  EXPECT_EQ(UserListRows(accounts, L"USER1", SameTextAscii),
            (std::vector<UserListRow>{{L"user0", L"Logged off", L"Guest", L"page 0"},
                                      {L"user1", L"Logged in", L"User", L"page 1"},
                                      {L"user2", L"Logged off", L"Admin", L"page 2"}}));
  ThreePages failing;
  failing.finalStatus = 5;  // access denied on the last page: the list ends there
  // A failing status on the last page still keeps the accounts from that page and from the pages
  // before it.
  EXPECT_EQ(ListAccounts(failing).size(), 3u);

  // A system that answers "more data" but gives nothing and stays put.
  struct Stuck : AccountPager {
    // Answers kMoreData but adds no accounts and leaves the resume value unchanged.
    unsigned long NextPage(unsigned long&, std::vector<UserAccount>&) override { return ++calls, kMoreData; }
    int calls = 0;
  } stuck;
  EXPECT_TRUE(ListAccounts(stuck).empty());
  // ListAccounts stops after that one call, so such a pager cannot keep it looping.
  EXPECT_EQ(stuck.calls, 1);
}

// A program goes through the elevation prompt; a document or a folder, for
// which the shell has no such verb, opens as it is.
TEST(SmallTools, WhatTheStarterStartsAsAProgram) {
  // folder and file_ tell StarterTarget whether the path is a folder or a file.
  struct Case { const wchar_t* file; bool folder, file_; StartAs as; };
  const Case cases[] = {
      {L"explorer", false, false, StartAs::Program},
      {L"C:\\Tools\\probe.EXE", false, true, StartAs::Program},
      {L"setup.bat", false, false, StartAs::Program},
      {L"run.cmd", false, true, StartAs::Program},
      {L"old.com", false, true, StartAs::Program},
      {L"C:\\Docs\\letter.txt", false, true, StartAs::Document},
      {L"C:\\Docs\\sheet.xlsx", false, false, StartAs::Document},
      {L"C:\\Users\\ann\\AppData", true, false, StartAs::Document},
      {L"C:\\Data\\tools.exe", true, false, StartAs::Document},  // a folder with a program's name
      {L"C:\\Docs\\README", false, true, StartAs::Document},
  };
  // By these cases, a folder always opens as a document, and a program extension (exe, bat, cmd or
  // com, in any letter case) starts as a program. A name with no extension that is neither a
  // folder nor a file, such as "explorer", also starts as a program. Everything else opens as a
  // document, including "README" when it is a file.
  for (const Case& c : cases) EXPECT_EQ(StarterTarget(c.file, c.folder, c.file_), c.as) << Narrow(c.file);
}

TEST(SmallTools, PromptParametersAndUpdateTargets) {
  // The prompt's parameters always begin with "/K ", blank included, even when nothing follows.
  EXPECT_EQ(DosParameters(L""), L"/K ");
  EXPECT_EQ(DosParameters(L"dir /w"), L"/K dir /w");
  struct Case { unsigned major; const wchar_t* layout; const wchar_t* file; const wchar_t* params; };
  const Case cases[] = {
      {10, L"00000407", L"ms-settings:windowsupdate", L""},
      {6, L"00000409", L"C:\\W\\system32\\wuapp.exe", L"startmenu"},
      {5, L"00000407", L"https://update.microsoft.com/microsoftupdate/v6/default.aspx?ln=de", L""},
      {5, L"00000409", L"https://update.microsoft.com/microsoftupdate/v6/default.aspx?ln=en", L""},
  };
  for (const Case& c : cases) {
    // From major version 10 the ms-settings URI is opened, and on 6 wuapp.exe in the given system
    // folder with "startmenu". On 5 a web page is opened, whose ln parameter is de for layout
    // 00000407 and en for 00000409.
    const UpdateTarget t = WindowsUpdateTarget(c.major, L"C:\\W\\system32", c.layout);
    EXPECT_EQ(t.file, c.file) << c.major;
    EXPECT_EQ(t.parameters, c.params) << c.major;
  }
}

}  // namespace
}  // namespace corvel
