// Rules of the Process and Autostart pages.
#include <gtest/gtest.h>

#include "base/text.h"
#include "tools/autostart.h"
#include "tools/processes.h"

namespace corvel {
namespace {

TEST(ProcessRules, SuspectNamesAreCaseSensitiveAndAllListed) {
  // Matching searches inside the name and is case-sensitive, so mykeylogger.exe matches but
  // KeyLog.exe does not. SuspectText puts one blank before each match, in list order, and returns
  // empty text when nothing matches.
  EXPECT_TRUE(IsSuspectName(L"mykeylogger.exe"));
  EXPECT_TRUE(IsSuspectName(L"keelog.exe"));
  EXPECT_FALSE(IsSuspectName(L"KeyLog.exe"));
  EXPECT_FALSE(IsSuspectName(L"KEELOG.EXE"));
  EXPECT_EQ(SuspectText({L"a.exe", L"keylog1.exe", L"KeyLog.exe", L"xkeelog.exe"}), L" keylog1.exe xkeelog.exe");
  EXPECT_EQ(SuspectText({L"a.exe"}), L"");
}

// A listed line stands for one process: the same id under another name, or
// a later process that was given the same id, is not it.
TEST(ProcessRules, StillRunningMeansSameIdNameAndCreationTime) {
  const std::vector<ProcessEntry> now = {{L"[System Process]", 0}, {L"probe.exe", 8, 500}, {L"xprobe.exe", 12, 600},
                                         {L"tool.exe", 16, 0}};
  struct Case { ProcessEntry listed; bool running; };
  // Names are compared whole and regardless of case. Times decide only when both sides have one:
  // 499 against 500 means the id now belongs to another process, while a time of 0 on either side
  // lets the name decide.
  const Case cases[] = {
      {{L"probe.exe", 8, 500}, true},
      {{L"PROBE.EXE", 8, 500}, true},    // letter case aside
      {{L"probe.exe", 8, 0}, true},      // no creation time listed: the name decides
      {{L"tool.exe", 16, 700}, true},    // none known now
      {{L"probe.exe", 8, 499}, false},   // the id serves a later process
      {{L"probe.exe", 12, 600}, false},  // a whole name, not a part
      {{L"xprobe.exe", 8, 500}, false},
      {{L"probe.exe", 20, 500}, false},  // ended
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsStillRunning(c.listed, now), c.running) << Narrow(c.listed.exeFile) << " " << c.listed.id;
  // With nothing running, no listed process is found.
  EXPECT_FALSE(IsStillRunning({L"probe.exe", 8, 500}, {}));
}

TEST(ProcessRules, DevicePathsByPlainPrefix) {
  const std::vector<DosDrive> drives = {{L'C', L"\\Device\\HarddiskVolume1"}, {L'D', L"\\Device\\HarddiskVolume10"}};
  struct Case { const wchar_t* path; const wchar_t* drive; };
  // Drives are tried in list order with a case-insensitive prefix test, and the rest of the path
  // follows the letter and colon. Because Volume10 starts with Volume1, C: plus 0\b.exe gives
  // C:0\b.exe.
  const Case cases[] = {
      {L"\\Device\\HarddiskVolume1\\Windows\\a.exe", L"C:\\Windows\\a.exe"},
      {L"\\device\\harddiskvolume1\\x", L"C:\\x"},             // letter case aside
      {L"\\Device\\HarddiskVolume10\\b.exe", L"C:0\\b.exe"},  // volume 1 is tried first
      {L"\\Device\\Other\\c.exe", L""},
      {L"", L""},
  };
  for (const Case& c : cases) EXPECT_EQ(DevicePathToDrivePath(c.path, drives), c.drive) << Narrow(c.path);
  // With Volume10 listed first, its own letter wins. With no drives, nothing maps.
  const std::vector<DosDrive> tenFirst = {{L'D', L"\\Device\\HarddiskVolume10"}, {L'C', L"\\Device\\HarddiskVolume1"}};
  EXPECT_EQ(DevicePathToDrivePath(L"\\Device\\HarddiskVolume10\\b.exe", tenFirst), L"D:\\b.exe");
  EXPECT_EQ(DevicePathToDrivePath(L"\\Device\\HarddiskVolume1\\b.exe", {}), L"");
}

TEST(ProcessRules, NtPrefixLosesExactlyFourCharacters) {
  EXPECT_EQ(WithoutNtPrefix(L"\\??\\C:\\Windows\\x.exe"), L"C:\\Windows\\x.exe");
  EXPECT_EQ(WithoutNtPrefix(L"\\\\?\\C:\\x.exe"), L"\\\\?\\C:\\x.exe");
  EXPECT_EQ(WithoutNtPrefix(L"C:\\x.exe"), L"C:\\x.exe");
  EXPECT_EQ(WithoutNtPrefix(L"\\??"), L"\\??");
}

TEST(ProcessRules, ProcessOfANameByFileNamePartOrWhole) {
  // A bare name is compared with the file name part of the path, and a full path with the whole
  // path, both regardless of case. No extension is added, and the ending of a longer name does not
  // count.
  EXPECT_TRUE(IsProcessOf(L"notepad.exe", L"NOTEPAD.EXE"));
  EXPECT_TRUE(IsProcessOf(L"C:\\Windows\\notepad.exe", L"notepad.exe"));
  EXPECT_TRUE(IsProcessOf(L"C:\\Windows\\notepad.exe", L"c:\\windows\\NOTEPAD.exe"));
  EXPECT_FALSE(IsProcessOf(L"notepad.exe", L"notepad"));
  EXPECT_FALSE(IsProcessOf(L"mynotepad.exe", L"notepad.exe"));
}

TEST(ProcessRules, FilterVerdicts) {
  struct Case { const wchar_t* product; const wchar_t* subject; const wchar_t* entry; bool kept; };
  // An entry is dropped when its product is exactly Microsoft Windows. It is also dropped when its
  // subject lies in C:\Windows\System32 in any letter case, or when it is named System in that
  // exact case.
  const Case cases[] = {
      {L"", L"C:\\Apps\\tool.exe", L"tool.exe", true},
      {L"Microsoft Windows", L"C:\\Apps\\tool.exe", L"tool.exe", false},
      {L"microsoft", L"C:\\Apps\\tool.exe", L"tool.exe", true},  // case-sensitive
      {L"", L"C:\\Windows\\System32\\svc.exe", L"svc.exe", false},
      {L"", L"C:\\WINDOWS\\SYSTEM32\\svc.exe", L"svc.exe", false},
      {L"", L"System", L"System", false},
      {L"", L"system", L"system", true},
  };
  for (const Case& c : cases) EXPECT_EQ(KeptByFilter(c.product, c.subject, c.entry), c.kept) << Narrow(c.subject);
}

TEST(ProcessRules, VersionBlockLabelsKeepTheirBlanks) {
  VersionFields f{L"P", L"I", L"PV", L"C", L"D", L"R", L"T", L"O"};
  const std::vector<std::wstring> lines = VersionBlockLines(f);
  // There are ten lines: a blank-only line at each end around eight label lines. Blank counts are
  // fixed per label rather than padded to one column: Productname: is 12 characters plus 8 blanks,
  // while Companyname: is 12 plus 5.
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines.front(), L" ");
  EXPECT_EQ(lines.back(), L" ");
  struct Label { const wchar_t* text; std::size_t blanks; const wchar_t* value; };
  const Label labels[] = {{L"Productname:", 8, L"P"},       {L"Internal Name:", 7, L"I"}, {L"Productversion:", 5, L"PV"},
                          {L"Companyname:", 5, L"C"},       {L"Description:", 11, L"D"},  {L"Copyright:", 13, L"R"},
                          {L"Trademark:", 12, L"T"},        {L"Original Filename:", 2, L"O"}};
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(lines[i + 1], std::wstring(labels[i].text) + std::wstring(labels[i].blanks, L' ') + labels[i].value)
        << Narrow(labels[i].text);
}

TEST(ProcessRules, SearchUrlsEncodeTheTerm) {
  struct Case { const wchar_t* term; bool international; const wchar_t* url; };
  // The flag picks the international search with hl=en or the German one. The term is
  // percent-encoded by its UTF-8 bytes, with a blank as %20, while letters, digits and the dot
  // stay as they are.
  const Case cases[] = {
      {L"notepad.exe", true, L"http://www.google.com/search?hl=en&q=notepad.exe"},
      {L"notepad.exe", false, L"http://www.google.de/search?q=notepad.exe"},
      {L"a&b #1+c.exe", true, L"http://www.google.com/search?hl=en&q=a%26b%20%231%2Bc.exe"},
      {L"m\u00fcll.exe", false, L"http://www.google.de/search?q=m%C3%BCll.exe"},
  };
  for (const Case& c : cases) EXPECT_EQ(WebSearchUrl(c.term, c.international), c.url) << Narrow(c.term);
}

// A parent id the system keeps may since serve a process started later: that
// one is no parent.
TEST(ProcessRules, ParentIsTheEarlierProcessOfItsId) {
  // Fields are name, id, creation time and parent id, so this child starts at 500 and names parent
  // id 10.
  const ProcessEntry child{L"child.exe", 20, 500, 10};
  const std::vector<ProcessEntry> running = {{L"shell.exe", 10, 100}, child};
  // shell.exe started at 100, before the child, so it is the parent. One started at 900 holds a
  // reused id and is rejected, while a time of 0 cannot rule a candidate out.
  ASSERT_TRUE(ParentOf(child, running));
  EXPECT_EQ(ParentOf(child, running)->exeFile, L"shell.exe");
  EXPECT_FALSE(ParentOf(child, {{L"later.exe", 10, 900}, child})) << "the id passed to a later process";
  EXPECT_FALSE(ParentOf(child, {child})) << "ended";
  EXPECT_TRUE(ParentOf(child, {{L"unknown_time.exe", 10, 0}})) << "no time to tell them apart";
  // An entry is not taken as its own parent, even when its id and parent id are both 0.
  EXPECT_FALSE(ParentOf({L"idle", 0, 0, 0}, {{L"idle", 0, 0, 0}})) << "not its own parent";
}

TEST(ProcessRules, FactLinesInBothLanguages) {
  ProcessFacts facts;
  facts.id = 42;
  facts.parentId = 7;
  facts.parentName = L"tests.exe";
  facts.commandLine = {Readable::Yes, L"\"C:\\x.exe\" a b"};
  facts.user = {Readable::Denied, {}};
  facts.started = {Readable::Yes, 1};
  // 5 MiB plus 314573 bytes comes to 5.3 MiB at one decimal. The decimal separator is passed in by
  // the caller.
  facts.workingSet = {Readable::Yes, 5 * 1048576 + 314573};  // 5.3 MB
  facts.privateBytes = {Readable::Unknown, 0};
  facts.threads = {Readable::Yes, 3};
  // Denied and Unknown print their own texts instead of a value. The start line shows the time
  // text passed in, not the stored number.
  EXPECT_EQ(ProcessFactLines(facts, L"13.12.2026 18:00:00", L',', Language::kGerman),
            (std::vector<std::wstring>{L"Prozess-ID: 42", L"\u00dcbergeordneter Prozess: tests.exe (7)",
                                       L"Befehlszeile: \"C:\\x.exe\" a b", L"Benutzer: Zugriff verweigert",
                                       L"Gestartet: 13.12.2026 18:00:00", L"Arbeitssatz: 5,3 MB",
                                       L"Private Bytes: nicht verf\u00fcgbar", L"Threads: 3"}));
  facts.parentName.reset();
  facts.user = {Readable::Yes, L"PC\\anna"};
  facts.started = {Readable::Denied, 0};
  // Without a parent name, the parent line reads ended and still gives the id.
  EXPECT_EQ(ProcessFactLines(facts, L"", L'.', Language::kEnglish),
            (std::vector<std::wstring>{L"Process ID: 42", L"Parent: ended (7)", L"Command line: \"C:\\x.exe\" a b",
                                       L"User: PC\\anna", L"Started: Access denied", L"Working set: 5.3 MB",
                                       L"Private bytes: not available", L"Threads: 3"}));
  EXPECT_EQ(MegabyteText(0, L'.'), L"0.0 MB");
  // 2048 MB gets no thousands separator, and zero still shows one decimal.
  EXPECT_EQ(MegabyteText(1048576ull * 2048, L','), L"2048,0 MB");
}

TEST(AutostartRules, CommandToExePath) {
  struct Case { const wchar_t* command; const wchar_t* path; };
  // The path is unquoted, lowercased and cut after the first .exe, so C:\a.exe\b.exe gives
  // c:\a.exe. A command without .exe gives empty text.
  const Case cases[] = {
      {L"\"C:\\Program Files\\A\\App.EXE\" /min", L"c:\\program files\\a\\app.exe"},
      {L"C:\\Tools\\x.exe", L"c:\\tools\\x.exe"},
      {L"rundll32.exe shell32.dll,x", L"rundll32.exe"},
      {L"C:\\a.exe\\b.exe", L"c:\\a.exe"},
      {L"C:\\script.cmd", L""},
      {L"", L""},
  };
  for (const Case& c : cases) EXPECT_EQ(CommandToExePath(c.command), c.path) << Narrow(c.command);
}

TEST(AutostartRules, DetailLinesAndTexts) {
  // Labels are padded so that values start at the eighth column: Root: takes two blanks, Key:
  // three and Value: one. A blank-only line comes first.
  EXPECT_EQ(RegistryDetailLines(L"HKEY_CURRENT_USER", kRunKey, L"c:\\a.exe /x"),
            (std::vector<std::wstring>{L" ", L"Registry Entry:", L"Root:  HKEY_CURRENT_USER",
                                       L"Key:   Software\\Microsoft\\Windows\\CurrentVersion\\Run",
                                       L"Value: c:\\a.exe /x"}));
  EXPECT_EQ(CommonFolderDetailLines(L"C:\\S\\a"), (std::vector<std::wstring>{L" ", L"Autostart folder:", L"C:\\S\\a"}));
  EXPECT_EQ(UserFolderDetailLines(L"C:\\U", L"b"),
            (std::vector<std::wstring>{L" ", L"Autostart folder:", L"C:\\U", L"Command: b"}));
  EXPECT_EQ(RemoveQuestion(L"x", L"HKEY_CURRENT_USER\\R", Language::kEnglish), L"Remove x from HKEY_CURRENT_USER\\R?");
  EXPECT_EQ(RemoveQuestion(L"x", L"HKEY_CURRENT_USER\\R", Language::kGerman), L"x aus HKEY_CURRENT_USER\\R entfernen?");
  // The number picks the language: 2 gives the English text and 0 the German one.
  EXPECT_EQ(RemovedText(L"x", 2), L"x removed.");
  EXPECT_EQ(RemovedText(L"x", 0), L"x entfernt.");
}

// Each source names itself: its root and key (the 32-bit view's as the
// registry shows it), or the file by its real name.
TEST(AutostartRules, SourcesNameTheirKeyOrFile) {
  const std::vector<AutostartSource> runs = RunKeySources();
  ASSERT_EQ(runs.size(), 3u);
  // The three Run sources come in the order machine, machine 32-bit view, user. ShownKeyPath of
  // the 32-bit source is kRunKey32, and SourceText uses that path.
  EXPECT_EQ(SourceText(runs[0]), L"HKEY_LOCAL_MACHINE\\" + std::wstring(kRunKey));
  EXPECT_EQ(ShownKeyPath(runs[1]), kRunKey32);
  EXPECT_EQ(SourceText(runs[1]), L"HKEY_LOCAL_MACHINE\\" + std::wstring(kRunKey32));
  EXPECT_EQ(SourceText(runs[2]), L"HKEY_CURRENT_USER\\" + std::wstring(kRunKey));
  EXPECT_TRUE(InRegistry(runs[2].place));
  const AutostartSource file{AutostartPlace::UserStartupFolder, L"C:\\Start", RegistryView::Native, L"prog.exe"};
  EXPECT_FALSE(InRegistry(file.place));
  // A folder source joins folder and file name with one backslash and has no root name.
  EXPECT_EQ(SourceText(file), L"C:\\Start\\prog.exe");
  EXPECT_EQ(RootName(file.place), L"");
}

// A Run value's program is quoted (else "C:\Program Files\x.exe" starts
// "C:\Program.exe"); parameters follow after one blank, and without them
// nothing follows.
TEST(AutostartRules, RunCommandsQuoteTheProgram) {
  struct Case { const wchar_t* typed; const wchar_t* command; };
  const wchar_t* program = L"C:\\Program Files\\Probe Tool\\probe.exe";
  // TypedParameters drops the program's name when the text starts with it, in any letter case, and
  // trims the blanks around the rest. Text that does not start with the name is taken whole.
  // RunCommand quotes the program and adds one blank and the parameters only when there are any.
  const Case cases[] = {
      {L"probe.exe", L"\"C:\\Program Files\\Probe Tool\\probe.exe\""},
      {L"probe.exe /min", L"\"C:\\Program Files\\Probe Tool\\probe.exe\" /min"},
      {L"PROBE.EXE  /min -x  ", L"\"C:\\Program Files\\Probe Tool\\probe.exe\" /min -x"},
      {L"probe.exe ", L"\"C:\\Program Files\\Probe Tool\\probe.exe\""},
      {L"/min", L"\"C:\\Program Files\\Probe Tool\\probe.exe\" /min"},  // the name typed over
      {L"", L"\"C:\\Program Files\\Probe Tool\\probe.exe\""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RunCommand(program, TypedParameters(L"probe.exe", c.typed)), c.command) << Narrow(c.typed);
  // The command written reads back as the same program, lowercased.
  EXPECT_EQ(CommandToExePath(RunCommand(program, L"/min")), L"c:\\program files\\probe tool\\probe.exe");
}

// The state of an entry lives where Windows keeps it: the subkey that
// matches the entry's place and view, under the entry's own root, the value
// named like the entry; places Windows keeps no state for have none.
TEST(AutostartRules, StateSourcesMatchTheEntrysPlace) {
  const std::wstring approved = kStartupApprovedKey;
  struct Case {
    AutostartSource entry;
    std::optional<AutostartSource> state;
  };
  // A Run entry keeps its state under its own root, and the 32-bit view uses Run32 read in the
  // native view. The common startup folder uses StartupFolder under the machine key and the user's
  // folder uses it under the user key. RunOnce, policy and Winlogon entries get no state source.
  const Case cases[] = {
      {{AutostartPlace::UserKey, kRunKey, RegistryView::Native, L"a"},
       AutostartSource{AutostartPlace::UserKey, approved + L"\\Run", RegistryView::Native, L"a"}},
      {{AutostartPlace::MachineKey, kRunKey, RegistryView::Native, L"b"},
       AutostartSource{AutostartPlace::MachineKey, approved + L"\\Run", RegistryView::Native, L"b"}},
      {{AutostartPlace::MachineKey, kRunKey, RegistryView::Programs32, L"c"},
       AutostartSource{AutostartPlace::MachineKey, approved + L"\\Run32", RegistryView::Native, L"c"}},
      {{AutostartPlace::CommonStartupFolder, L"C:\\All\\Startup", RegistryView::Native, L"d.lnk"},
       AutostartSource{AutostartPlace::MachineKey, approved + L"\\StartupFolder", RegistryView::Native, L"d.lnk"}},
      {{AutostartPlace::UserStartupFolder, L"C:\\Me\\Startup", RegistryView::Native, L"e.exe"},
       AutostartSource{AutostartPlace::UserKey, approved + L"\\StartupFolder", RegistryView::Native, L"e.exe"}},
      {{AutostartPlace::UserKey, kRunOnceKey, RegistryView::Native, L"f"}, std::nullopt},
      {{AutostartPlace::MachineKey, kPolicyRunKey, RegistryView::Native, L"g"}, std::nullopt},
      {{AutostartPlace::MachineKey, kWinlogonKey, RegistryView::Native, L"Shell"}, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(StateSource(c.entry), c.state) << Narrow(SourceText(c.entry));
}

// The bytes Windows writes and reads: 12 of them, the first saying on (2, 6)
// or off (3, 7), the last eight the time switched off, little-endian.
TEST(AutostartRules, StateBytesInWindowsForm) {
  using Bytes = std::vector<unsigned char>;
  const std::uint64_t when = 0x01DB4C2A12345678ull;
  // In the off form, byte 3 comes first, then three zero bytes, then the time from its lowest byte
  // 0x78 up to 0x01.
  const Bytes off = {3, 0, 0, 0, 0x78, 0x56, 0x34, 0x12, 0x2A, 0x4C, 0xDB, 0x01};
  EXPECT_EQ(StartupStateBytes({false, when}), off);
  EXPECT_EQ(StartupStateBytes({true, 0}), Bytes({2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  // An on state writes byte 2 and zeroes the time, even when a time is given.
  EXPECT_EQ(StartupStateBytes({true, when}), Bytes({2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})) << "on keeps no time";
  struct Case {
    std::optional<Bytes> bytes;
    StartupState state;
  };
  // A missing or empty value reads as on. 6 reads like 2 and 7 like 3. On drops any stored time,
  // and an off value too short to hold the time gets time 0.
  const Case cases[] = {
      {std::nullopt, {true, 0}},  // no value: on
      {off, {false, when}},
      {Bytes{7, 0, 0, 0, 0x78, 0x56, 0x34, 0x12, 0x2A, 0x4C, 0xDB, 0x01}, {false, when}},
      {Bytes{2, 0, 0, 0, 0x78, 0x56, 0x34, 0x12, 0x2A, 0x4C, 0xDB, 0x01}, {true, 0}},
      {Bytes{6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {true, 0}},
      {Bytes{3}, {false, 0}},  // off, the time not kept
      {Bytes{}, {true, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadStartupState(c.bytes), c.state);
  // Writing a state and reading it back returns the same off state and time.
  EXPECT_EQ(ReadStartupState(StartupStateBytes({false, when})), (StartupState{false, when}));
}

TEST(AutostartRules, StateTextsInBothLanguages) {
  const AutostartSource run{AutostartPlace::UserKey, kRunKey, RegistryView::Native, L"a"};
  EXPECT_EQ(ListText({L"a", run, {true, 0}}, Language::kEnglish), L"a");
  EXPECT_EQ(ListText({L"a", run, {false, 5}}, Language::kEnglish), L"a (disabled)");
  EXPECT_EQ(ListText({L"a", run, {false, 5}}, Language::kGerman), L"a (deaktiviert)");
  const AutostartSource shell{AutostartPlace::MachineKey, kWinlogonKey, RegistryView::Native, L"Shell"};
  // The Winlogon Shell entry, built here without a state, is marked as changed in either language.
  EXPECT_EQ(ListText({L"Winlogon Shell", shell}, Language::kEnglish), L"Winlogon Shell (changed!)");
  EXPECT_EQ(ListText({L"Winlogon Shell", shell}, Language::kGerman), L"Winlogon Shell (ge\u00e4ndert!)");
  EXPECT_EQ(StateLine({true, 0}, L"", Language::kEnglish), L"State: enabled");
  EXPECT_EQ(StateLine({true, 0}, L"", Language::kGerman), L"Status: aktiviert");
  // An off state with a time text adds since and that text. Off with time 0 and no text ends after
  // disabled.
  EXPECT_EQ(StateLine({false, 9}, L"01.02.2026 10:11:12", Language::kEnglish),
            L"State: disabled since 01.02.2026 10:11:12");
  EXPECT_EQ(StateLine({false, 9}, L"01.02.2026 10:11:12", Language::kGerman),
            L"Status: deaktiviert seit 01.02.2026 10:11:12");
  EXPECT_EQ(StateLine({false, 0}, L"", Language::kEnglish), L"State: disabled");
  // The caption offers the opposite of the current state.
  EXPECT_EQ(SwitchCaption({true, 0}, Language::kEnglish), L"Disable");
  EXPECT_EQ(SwitchCaption({false, 0}, Language::kEnglish), L"Enable");
  EXPECT_EQ(SwitchCaption({true, 0}, Language::kGerman), L"Deaktivieren");
  EXPECT_EQ(SwitchCaption({false, 0}, Language::kGerman), L"Aktivieren");
  EXPECT_EQ(FileNotFoundText(Language::kEnglish), L"File not found");
  EXPECT_EQ(FileNotFoundText(Language::kGerman), L"Datei nicht gefunden");
}

// Only a changed Winlogon value is a warning; what Windows writes itself,
// in any letter case, is none.
TEST(AutostartRules, WinlogonValuesDifferingFromTheDefaults) {
  const wchar_t* system = L"C:\\Windows\\system32";
  struct Case { const wchar_t* name; const wchar_t* data; bool changed; };
  // Shell matches explorer.exe regardless of case and trailing blanks, and an empty value counts
  // as the default. Userinit matches the system folder's userinit.exe, with or without the comma
  // and in any case. An added program or a bare name counts as a change.
  const Case cases[] = {
      {L"Shell", L"explorer.exe", false},
      {L"Shell", L"Explorer.EXE ", false},
      {L"Shell", L"", false},  // missing: Windows uses its default
      {L"Shell", L"explorer.exe, C:\\evil.exe", true},
      {L"Shell", L"C:\\kiosk.exe", true},
      {L"Userinit", L"C:\\Windows\\system32\\userinit.exe,", false},
      {L"Userinit", L"c:\\windows\\System32\\USERINIT.EXE,", false},
      {L"Userinit", L"C:\\Windows\\system32\\userinit.exe", false},
      {L"Userinit", L"C:\\Windows\\system32\\userinit.exe,C:\\evil.exe", true},
      {L"Userinit", L"userinit.exe,", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WinlogonChanged(c.name, c.data, system), c.changed) << Narrow(c.name) << " " << Narrow(c.data);
  EXPECT_EQ(WinlogonDefault(L"Userinit", system), L"C:\\Windows\\system32\\userinit.exe,");
  EXPECT_EQ(WinlogonWarningLine(L"explorer.exe", Language::kEnglish), L"Warning: Windows' default is explorer.exe");
}

// The further places in list order; none of them keeps a state.
TEST(AutostartRules, FurtherPlacesInListOrder) {
  const std::vector<AutostartSource> more = FurtherKeySources();
  std::vector<std::wstring> texts;
  for (const AutostartSource& s : more) {
    texts.push_back(SourceText(s));
    // None of the further sources has a place that keeps state.
    EXPECT_FALSE(StateSource(s)) << Narrow(SourceText(s));
  }
  const std::wstring hkcu = L"HKEY_CURRENT_USER\\", hklm = L"HKEY_LOCAL_MACHINE\\";
  // The order is user RunOnce, machine RunOnce, its 32-bit view as the registry shows it, then the
  // user and machine policy Run keys.
  EXPECT_EQ(texts, (std::vector<std::wstring>{hkcu + kRunOnceKey, hklm + kRunOnceKey,
                                              hklm + L"Software\\WOW6432Node\\Microsoft\\Windows\\"
                                                     L"CurrentVersion\\RunOnce",
                                              hkcu + kPolicyRunKey, hklm + kPolicyRunKey}));
}

// Only a full path can be looked for; a bare name is the system's search.
TEST(AutostartRules, ProgramFileOfACommand) {
  struct Case { const wchar_t* command; const wchar_t* program; };
  // A quoted program is returned as written, with its letter case and any extension, even without
  // a closing quote. An unquoted full path is lowercased and cut after .exe. A bare name gives
  // empty text, whether or not it ends in .exe.
  const Case cases[] = {
      {L"\"C:\\Program Files\\A\\App.exe\" /min", L"C:\\Program Files\\A\\App.exe"},
      {L"\"C:\\Tools\\run.cmd\" -x", L"C:\\Tools\\run.cmd"},
      {L"C:\\Tools\\X.exe /y", L"c:\\tools\\x.exe"},
      {L"\"\\\\server\\share\\a.exe\"", L"\\\\server\\share\\a.exe"},
      {L"notepad.exe", L""},
      {L"rundll32.exe shell32.dll,x", L""},
      {L"\"C:\\unclosed.exe", L"C:\\unclosed.exe"},
      {L"", L""},
  };
  for (const Case& c : cases) EXPECT_EQ(ProgramFileOf(c.command), c.program) << Narrow(c.command);
}

}  // namespace
}  // namespace corvel
