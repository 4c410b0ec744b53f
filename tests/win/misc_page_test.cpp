// The Misc page: the clock's face and 12/24 h switch, the daily alarm with its
// dialog and sound, the stopwatch on a turned clock, and the page entry rule.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include "support/answer_form.h"
#include "support/main_window_fixture.h"
#include "tools/small_tools_window.h"
#include "win/locale.h"
#include "win/pictures.h"

namespace corvel {
namespace {

class MiscPageTest : public MainWindow {
 protected:
  void SetUp() override {
    MainWindow::SetUp();
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_DATE_CLASSES};
    InitCommonControlsEx(&icc);
  }
  void StartOnMisc() {
    Start();
    alarmForm = std::make_unique<TFormAlarm>(dialogs);
    alarmForm->Create(main->hwnd());
    tools.alarm = alarmForm.get();
    main->SetTools(tools);
    SelectPage(TFormSysInfo::kMisc);
  }
  std::wstring Text(const wchar_t* name) { return GetText(main->Ctl(name)); }
  void Tick(UINT_PTR timer) { SendMessageW(main->hwnd(), WM_TIMER, timer, 0); }
  void ClickWatch() { Click(main->Ctl(L"ButtonWatch1")); }
  bool ResetEnabled() { return IsWindowEnabled(main->Ctl(L"ButtonWatch2")) != FALSE; }
  // Sets the alarm through its dialog, picking the given time.
  void SetAlarm(SYSTEMTIME picked) {
    AnswerForm::When(L"TFormAlarm", [picked](Form& form) mutable {
      SendMessageW(form.Ctl(L"DateTimePicker2"), DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&picked));
      AnswerForm::Press(form, L"BitBtn1");
    });
    Click(main->Ctl(L"ButtonClock2"));
  }
  std::unique_ptr<TFormAlarm> alarmForm;
};

TEST_F(MiscPageTest, StopwatchCountsStopsContinuesAndResets) {
  StartOnMisc();
  clock.tick = 10000;
  EXPECT_EQ(main->CtlPicture(L"ButtonWatch1"), Picture::WatchStart);
  ClickWatch();
  EXPECT_EQ(Text(L"ButtonWatch1"), L"Stop");
  EXPECT_EQ(main->CtlPicture(L"ButtonWatch1"), Picture::WatchStop) << "the picture goes with the caption";
  EXPECT_FALSE(ResetEnabled()) << "no reset while running";
  clock.tick += 61234;
  Tick(kStopwatchTimer);
  EXPECT_EQ(Text(L"LabelWatch"), L"01:01:23");
  ClickWatch();  // stop after 61.234 s
  EXPECT_EQ(Text(L"ButtonWatch1"), L"Start");
  EXPECT_EQ(main->CtlPicture(L"ButtonWatch1"), Picture::WatchStart);
  EXPECT_TRUE(ResetEnabled());
  Click(main->Ctl(L"ButtonWatch2"));
  EXPECT_EQ(Text(L"LabelWatch"), L"00:00:00");

  // 1.5 s, a pause, then 2 s more: 3.5 s in all.
  ClickWatch();
  clock.tick += 1500;
  ClickWatch();
  clock.tick += 7000;
  ClickWatch();
  clock.tick += 2000;
  Tick(kStopwatchTimer);
  EXPECT_EQ(Text(L"LabelWatch"), L"00:03:50");
  ClickWatch();
  EXPECT_EQ(Text(L"LabelWatch"), L"00:03:50");
  Close();
}

// A measurement goes on while the user looks at other pages and comes back;
// only Reset zeroes the stopwatch.
TEST_F(MiscPageTest, AMeasurementRunsAcrossPageChanges) {
  StartOnMisc();
  ClickWatch();
  clock.tick += 5000;
  Tick(kStopwatchTimer);
  SelectPage(TFormSysInfo::kControl);
  clock.tick += 1000;
  Tick(kStopwatchTimer);
  EXPECT_EQ(Text(L"LabelWatch"), L"00:06:00") << "counting on while the page is away";
  SelectPage(TFormSysInfo::kMisc);
  clock.tick += 1000;
  Tick(kStopwatchTimer);
  EXPECT_EQ(Text(L"LabelWatch"), L"00:07:00") << "and after coming back";
  EXPECT_EQ(Text(L"ButtonWatch1"), L"Stop");
  EXPECT_FALSE(ResetEnabled());
  ClickWatch();  // stop: the whole measurement
  EXPECT_EQ(Text(L"LabelWatch"), L"00:07:00");
  SelectPage(TFormSysInfo::kControl);
  SelectPage(TFormSysInfo::kMisc);
  ClickWatch();  // goes on from the total
  clock.tick += 250;
  Tick(kStopwatchTimer);
  EXPECT_EQ(Text(L"LabelWatch"), L"00:07:25");
  ClickWatch();
  Click(main->Ctl(L"ButtonWatch2"));
  EXPECT_EQ(Text(L"LabelWatch"), L"00:00:00");
  Close();
}

TEST_F(MiscPageTest, ClockFaceAndTheHourSwitch) {
  clock.Set(14, 5, 9);
  StartOnMisc();
  Tick(kClockTimer);
  EXPECT_EQ(Text(L"JvClock2"), L"14:05:09\n11.12.2026");
  EXPECT_EQ(Text(L"ButtonHour"), L"12 h") << "names the mode the next click switches to";
  Click(main->Ctl(L"ButtonHour"));
  EXPECT_EQ(Text(L"ButtonHour"), L"24 h");
  EXPECT_EQ(Text(L"JvClock2"), L"02:05:09 PM\n11.12.2026");
  SetText(main->Ctl(L"ButtonHour"), L"?");
  SelectPage(TFormSysInfo::kControl);
  SelectPage(TFormSysInfo::kMisc);
  EXPECT_EQ(Text(L"ButtonHour"), L"24 h") << "the entry sets the caption from the mode";
  Close();
}

TEST_F(MiscPageTest, AlarmRingsAtItsMinuteTheNextDayAndStopsWithAlarmOff) {
  clock.Set(7, 30, 40);
  StartOnMisc();
  SYSTEMTIME picked = clock.now;  // 07:30:40, the dialog preset to now
  EXPECT_EQ(main->CtlPicture(L"ButtonClock2"), Picture::AlarmSet);
  SetAlarm(picked);
  EXPECT_EQ(Text(L"ButtonClock2"), L"Alarm off");
  EXPECT_EQ(main->CtlPicture(L"ButtonClock2"), Picture::AlarmOff);
  EXPECT_EQ(Text(L"EditAlarm"), LongTimeText(picked)) << "seconds as picked";
  clock.Set(7, 30, 59);
  Tick(kClockTimer);
  clock.Set(7, 31, 0);
  Tick(kClockTimer);
  EXPECT_TRUE(actions.calls.empty()) << "the minute had begun: first tomorrow";
  clock.now.wDay = 12;
  clock.Set(7, 29, 59);
  Tick(kClockTimer);
  EXPECT_TRUE(actions.calls.empty());
  clock.Set(7, 30, 0);
  Tick(kClockTimer);
  Tick(kClockTimer);
  EXPECT_EQ(actions.calls, (std::vector<std::wstring>{L"PlayAlarm"})) << "once, at the start of 07:30";
  Click(main->Ctl(L"ButtonClock2"));
  EXPECT_EQ(actions.calls.back(), L"StopSound");
  EXPECT_EQ(Text(L"ButtonClock2"), L"Set alarm time");
  EXPECT_EQ(main->CtlPicture(L"ButtonClock2"), Picture::AlarmSet);
  EXPECT_EQ(Text(L"EditAlarm"), L"");
  clock.now.wDay = 13;
  Tick(kClockTimer);
  EXPECT_EQ(actions.calls.size(), 2u) << "off: no more ringing";
  Close();
}

// Only the time of day counts: the clock set back by a day, or by years,
// rings at the alarm's minute all the same.
TEST_F(MiscPageTest, AlarmRingsAfterTheClockWasSetBack) {
  clock.Set(7, 0, 0);
  StartOnMisc();
  SYSTEMTIME at = clock.now;
  at.wHour = 7, at.wMinute = 30;
  SetAlarm(at);
  clock.Set(7, 30, 0);
  Tick(kClockTimer);
  clock.Set(7, 31, 0);
  Tick(kClockTimer);
  ASSERT_EQ(actions.calls, (std::vector<std::wstring>{L"PlayAlarm"}));
  for (const WORD year : {WORD(2026), WORD(2001)}) {
    clock.now.wYear = year;
    clock.now.wDay = 10;  // a day back, then years back
    clock.Set(7, 29, 0);
    Tick(kClockTimer);
    clock.Set(7, 30, 0);
    Tick(kClockTimer);
  }
  EXPECT_EQ(actions.calls, (std::vector<std::wstring>{L"PlayAlarm", L"PlayAlarm", L"PlayAlarm"}));
  Close();
}

TEST_F(MiscPageTest, AlarmOffBeforeItRangAndCancelledDialog) {
  clock.Set(7, 0, 0);
  StartOnMisc();
  AnswerForm::When(L"TFormAlarm", [](Form& form) { AnswerForm::Press(form, L"BitBtn2"); });
  Click(main->Ctl(L"ButtonClock2"));
  EXPECT_EQ(Text(L"ButtonClock2"), L"Set alarm time") << "Cancel changes nothing";
  EXPECT_EQ(main->CtlPicture(L"ButtonClock2"), Picture::AlarmSet);
  SYSTEMTIME at = clock.now;
  at.wHour = 7, at.wMinute = 30;
  SetAlarm(at);
  Click(main->Ctl(L"ButtonClock2"));  // off before it rang
  clock.Set(7, 30, 0);
  Tick(kClockTimer);
  EXPECT_EQ(actions.calls, (std::vector<std::wstring>{L"StopSound"}));
  Close();
}

// Esc in the dialog cancels, Enter takes the picked time.
TEST_F(MiscPageTest, AlarmDialogKeys) {
  StartOnMisc();
  for (const WPARAM key : {VK_ESCAPE, VK_RETURN}) {
    AnswerForm::When(L"TFormAlarm", [key](Form& form) {
      SetFocus(form.Ctl(L"DateTimePicker2"));
      PostMessageW(form.Ctl(L"DateTimePicker2"), WM_KEYDOWN, key, 0);
    });
    Click(main->Ctl(L"ButtonClock2"));
    EXPECT_EQ(Text(L"ButtonClock2"), key == VK_RETURN ? L"Alarm off" : L"Set alarm time") << key;
  }
  Close();
}

}  // namespace
}  // namespace corvel
