// The icon positions file's rules and the save, restore and activation
// check over a desktop of known icons.
#include <gtest/gtest.h>

#include <map>

#include "base/errors.h"
#include "base/text.h"
#include "doubles/scripted_dialogs.h"
#include "tools/icon_positions.h"

namespace corvel {
namespace {

using Lines = std::vector<std::wstring>;

TEST(IconPositionsFile, LinesAreSignedPairsEachEndedByCrLf) {
  const Latin1CodePage ansi;
  EXPECT_EQ(IconLine({12, 345}), L"12;345");
  EXPECT_EQ(IconLine({-20, 0}), L"-20;0");
  EXPECT_EQ(IconLine({0, -2147483647 - 1}), L"0;-2147483648");
  EXPECT_EQ(IconPositionsBytes({L"1;2", L"-3;4"}, ansi), "1;2\r\n-3;4\r\n");
  EXPECT_EQ(IconPositionsBytes({}, ansi), "");
}

TEST(IconPositionsFile, ReadingSplitsLinesAsAStringListLoadsThem) {
  const Latin1CodePage ansi;
  struct Case { std::string bytes; Lines lines; };
  const Case cases[] = {
      {"", {}},
      {"\r\n", {L""}},
      {"1;2\r\n3;4\r\n", {L"1;2", L"3;4"}},
      {"1;2\r\n3;4", {L"1;2", L"3;4"}},  // the last line without its end
      {"1;2\n3;4\r5;6", {L"1;2", L"3;4", L"5;6"}},
      {"1;2\r\n\r\n3;4\r\n", {L"1;2", L"", L"3;4"}},
      {"\xEF\xBB\xBF" "7;8\r\n", {L"7;8"}},
  };
  for (const Case& c : cases) EXPECT_EQ(IconPositionsLines(c.bytes, ansi), c.lines) << c.bytes;
}

TEST(IconPositionsFile, ALineIsXThenYAndTheRestIgnored) {
  struct Case { const wchar_t* line; IconPoint point; };
  const Case cases[] = {
      {L"10;20", {10, 20}},
      {L"-20;30", {-20, 30}},
      {L"10;20;Recycle Bin", {10, 20}},   // a third field
      {L"10;20;;;", {10, 20}},
      {L"10;-0", {10, 0}},
      {L" 10; 20", {10, 20}},             // blanks in front, as the run-time converts
      {L"$10;x1F", {16, 31}},             // and its hexadecimal forms
      {L"2147483647;-2147483648", {2147483647, -2147483647 - 1}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseIconLine(c.line), c.point) << Narrow(c.line);
}

TEST(IconPositionsFile, ALineThatIsNoPairGivesTheConversionError) {
  struct Case { const wchar_t* line; const wchar_t* error; };
  const Case cases[] = {
      {L"", L"'''' ist kein g\u00fcltiger Integer-Wert"},
      {L"1020", L"''1020'' ist kein g\u00fcltiger Integer-Wert"},  // no ";"
      {L";20", L"'''' ist kein g\u00fcltiger Integer-Wert"},
      {L"10;", L"'''' ist kein g\u00fcltiger Integer-Wert"},
      {L"10 ;20", L"''10 '' ist kein g\u00fcltiger Integer-Wert"},
      {L"1a;2", L"''1a'' ist kein g\u00fcltiger Integer-Wert"},
      {L"10,5;20", L"''10,5'' ist kein g\u00fcltiger Integer-Wert"},
      {L"1;2147483648", L"''2147483648'' ist kein g\u00fcltiger Integer-Wert"},
  };
  for (const Case& c : cases) {
    try {
      ParseIconLine(c.line);
      ADD_FAILURE() << "no error for " << Narrow(c.line);
    } catch (const ConvertError& e) {
      EXPECT_EQ(e.text(), c.error) << Narrow(c.line);
    }
  }
}

TEST(IconPositionsFile, PositionsArePackedInSixteenBitsEach) {
  EXPECT_EQ(PackIconPosition({10, 20}), 0x0014000Au);
  EXPECT_EQ(PackIconPosition({-1, 2}), 0x0002FFFFu);
  EXPECT_EQ(PackIconPosition({3, -2}), 0xFFFE0003u);
  EXPECT_EQ(PackIconPosition({0x12345, 0}), 0x00002345u);
}

// A desktop list view with a number of icons; moves to indexes it does not
// have change nothing, as with the real list view.
struct FakeDesktop : DesktopIcons {
  bool present = true;
  std::vector<IconPoint> icons;
  int moves = 0;
  bool Find() override { return present; }
  std::vector<IconPoint> Positions() override { return icons; }
  void Move(int index, IconPoint to) override {
    ++moves;
    if (index >= 0 && index < static_cast<int>(icons.size())) icons[index] = to;
  }
};

struct FakeStore : IconPositionsStore {
  std::optional<std::string> file;
  int writes = 0;
  bool Exists() override { return file.has_value(); }
  std::optional<std::string> Read() override { return file; }
  void Write(const std::string& bytes) override {
    ++writes;
    file = bytes;
  }
};

class IconPositionsFlow : public ::testing::Test {
 protected:
  IconPositionsFlow() { messages.Fill(Language::kEnglish); }
  std::vector<std::wstring> Questions() const {
    std::vector<std::wstring> texts;
    for (const DialogCall& c : dialogs.calls) {
      if (c.kind == DialogKind::MsgBox) {
        EXPECT_EQ(c.caption, L"Corvel");
        EXPECT_EQ(c.flags, mb::kIconQuestion | mb::kYesNo);
      }
      texts.push_back(c.text);
    }
    return texts;
  }

  FakeDesktop desktop;
  FakeStore store;
  ScriptedDialogs dialogs;
  MessageTable messages;
  Latin1CodePage ansi;
  IconPositions positions{desktop, store, dialogs, messages, ansi};
  const std::wstring kNotSaved = L"Icon positions not saved right now. Pls save current position first!";
  const std::wstring kChanged = L"Icon positions have changed. Restore now?";
};

TEST_F(IconPositionsFlow, RestoreAppliesLineNToIconNWhateverTheCounts) {
  struct Case {
    const char* file;
    std::vector<IconPoint> before, after;
    int moves;
  };
  const Case cases[] = {
      {"5;6\r\n7;8\r\n", {{1, 1}, {2, 2}}, {{5, 6}, {7, 8}}, 2},
      {"5;6\r\n", {{1, 1}, {2, 2}, {3, 3}}, {{5, 6}, {2, 2}, {3, 3}}, 1},        // fewer lines: the rest stay
      {"5;6\r\n7;8\r\n9;9\r\n", {{1, 1}}, {{5, 6}}, 3},                          // more lines: nothing for them
      {"-5;6;Computer\r\n7;-8;x;y\r\n", {{1, 1}, {2, 2}}, {{-5, 6}, {7, -8}}, 2},  // third fields ignored
  };
  for (const Case& c : cases) {
    desktop.icons = c.before;
    desktop.moves = 0;
    store.file = c.file;
    positions.RestoreIconPositions();
    EXPECT_EQ(desktop.icons, c.after) << c.file;
    EXPECT_EQ(desktop.moves, c.moves) << c.file;
  }
  EXPECT_TRUE(dialogs.calls.empty());
  EXPECT_EQ(store.writes, 0);
}

TEST_F(IconPositionsFlow, ABadLineStopsTheRestoreAfterMovingTheIconsBeforeIt) {
  desktop.icons = {{1, 1}, {2, 2}, {3, 3}};
  store.file = "5;6\r\nseven;8\r\n9;9\r\n";
  try {
    positions.RestoreIconPositions();
    ADD_FAILURE() << "no conversion error";
  } catch (const ConvertError& e) {
    EXPECT_EQ(e.text(), L"''seven'' ist kein g\u00fcltiger Integer-Wert");
  }
  EXPECT_EQ(desktop.icons, (std::vector<IconPoint>{{5, 6}, {2, 2}, {3, 3}}));
}

TEST_F(IconPositionsFlow, RestoreWithoutAUsableFileSaysSoAndMovesNothing) {
  desktop.icons = {{1, 1}};
  for (std::optional<std::string> file : {std::optional<std::string>{}, std::optional<std::string>{""}}) {
    dialogs.calls.clear();
    store.file = file;
    positions.RestoreIconPositions();
    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_EQ(dialogs.Last().kind, DialogKind::MessageDlg);
    EXPECT_EQ(dialogs.Last().type, DlgType::Information);
    EXPECT_EQ(dialogs.Last().flags, kBtnOk);
    EXPECT_EQ(dialogs.Last().text, kNotSaved);
  }
  EXPECT_EQ(desktop.moves, 0);
}

TEST_F(IconPositionsFlow, WithoutADesktopListViewNothingHappensAndNothingIsSaid) {
  desktop.present = false;
  positions.SaveIconPositions();
  positions.RestoreIconPositions();
  positions.CheckIconPositionsOnActivate();
  store.file = "1;1\r\n";
  positions.CheckIconPositionsOnActivate();
  positions.RestoreIconPositions();
  EXPECT_TRUE(dialogs.calls.empty());
  EXPECT_EQ(store.writes, 0);
  EXPECT_EQ(desktop.moves, 0);
}

TEST_F(IconPositionsFlow, ActivationChecks) {
  desktop.icons = {{10, 20}, {-30, 40}};
  positions.CheckIconPositionsOnActivate();
  EXPECT_EQ(store.file, "10;20\r\n-30;40\r\n") << "the first activation saves";
  EXPECT_TRUE(dialogs.calls.empty());

  positions.CheckIconPositionsOnActivate();
  EXPECT_TRUE(dialogs.calls.empty()) << "unchanged icons ask nothing";
  EXPECT_EQ(store.writes, 2);

  desktop.icons[1] = {50, 60};
  dialogs.AnswerBox(mb::kIdYes);
  positions.CheckIconPositionsOnActivate();
  EXPECT_EQ(Questions(), std::vector<std::wstring>{kChanged});
  EXPECT_EQ(desktop.icons[1], (IconPoint{-30, 40})) << "Yes moves them back";
  EXPECT_EQ(store.file, "10;20\r\n-30;40\r\n");

  dialogs.calls.clear();
  desktop.icons[0] = {11, 21};
  dialogs.AnswerBox(mb::kIdNo);
  positions.CheckIconPositionsOnActivate();
  EXPECT_EQ(Questions(), std::vector<std::wstring>{kChanged});
  EXPECT_EQ(desktop.icons[0], (IconPoint{11, 21})) << "No keeps them";
  EXPECT_EQ(store.file, "11;21\r\n-30;40\r\n") << "and the file takes the new positions";
}

TEST_F(IconPositionsFlow, TheComparisonIsOfTheWholeTextsIgnoringCaseAndLineEnds) {
  desktop.icons = {{1, 2}, {3, 4}};
  for (const char* same : {"1;2\r\n3;4\r\n", "1;2\n3;4", "1;2\r3;4\r\n"}) {
    store.file = same;
    positions.CheckIconPositionsOnActivate();
    EXPECT_TRUE(dialogs.calls.empty()) << same;
  }
  for (const char* other : {"1;2\r\n", "1;2\r\n3;4\r\n5;6\r\n", "1;2;x\r\n3;4\r\n", "01;2\r\n3;4\r\n"}) {
    dialogs.calls.clear();
    store.file = other;
    dialogs.AnswerBox(mb::kIdNo);
    positions.CheckIconPositionsOnActivate();
    EXPECT_EQ(Questions(), std::vector<std::wstring>{kChanged}) << other;
  }
}

TEST_F(IconPositionsFlow, AnEmptyFileAtActivationIsReportedOnce) {
  desktop.icons = {{1, 2}};
  store.file = "";
  positions.CheckIconPositionsOnActivate();
  EXPECT_EQ(Questions(), std::vector<std::wstring>{kNotSaved});
  EXPECT_EQ(store.file, "1;2\r\n");
  dialogs.calls.clear();
  positions.CheckIconPositionsOnActivate();
  EXPECT_TRUE(dialogs.calls.empty());
}

TEST_F(IconPositionsFlow, MessagesFollowTheTablesLanguage) {
  messages.Fill(Language::kGerman);
  desktop.icons = {{1, 2}};
  store.file = "5;5\r\n";
  dialogs.AnswerBox(mb::kIdNo);
  positions.CheckIconPositionsOnActivate();
  EXPECT_EQ(Questions(),
            std::vector<std::wstring>{L"Icon-Positionen haben sich ge\u00e4ndert. Jetzt wiederherstellen?"});
  store.file = "";
  dialogs.calls.clear();
  positions.RestoreIconPositions();
  EXPECT_EQ(dialogs.Last().text,
            L"Icon Positionen wurden noch nicht gespeichert.Bitte zuerst die aktuellen Positionen speichern!");
}

TEST_F(IconPositionsFlow, AFailedReadingOfTheDesktopWritesNothing) {
  struct FailingDesktop : FakeDesktop {
    std::vector<IconPoint> Positions() override { throw Error(L"Zugriff verweigert"); }
  } failing;
  IconPositions withFailure{failing, store, dialogs, messages, ansi};
  store.file = "1;2\r\n";
  EXPECT_THROW(withFailure.SaveIconPositions(), Error);
  EXPECT_THROW(withFailure.CheckIconPositionsOnActivate(), Error);
  EXPECT_EQ(store.file, "1;2\r\n");
  EXPECT_EQ(store.writes, 0);
}

}  // namespace
}  // namespace corvel
