// The Misc page: the clock with its date, the daily alarm, the stopwatch and
// the program starter, around the language, About, Online and Quit buttons
// (those the main window binds).
#pragma once
#include <windows.h>

#include <cstdint>

#include "base/shell.h"
#include "tools/clock.h"
#include "tools/small_tools_win.h"
#include "win/tab_page.h"

namespace corvel {

class TFormAlarm;
class TFormApp;

// The time as the Misc page reads it; tests derive for a clock they turn.
class ClockSource {
 public:
  virtual ~ClockSource() = default;
  virtual std::uint64_t TickMs() { return GetTickCount64(); }
  virtual SYSTEMTIME LocalTime() {
    SYSTEMTIME t;
    GetLocalTime(&t);
    return t;
  }
};

constexpr UINT_PTR kClockTimer = 2;      // the clock's face and the alarm
constexpr UINT_PTR kStopwatchTimer = 3;  // the stopwatch's display while it runs

class MiscPage : public TabPage {
 public:
  MiscPage(Form& form, ShellOps& ops, const MessageTable& messages, SystemActions& actions, ClockSource& clock)
      : TabPage(form), ops_(ops), messages_(messages), actions_(actions), clock_(clock) {}
  std::span<const ControlSpec> Layout() const override;
  void Bind() override;
  void SetWindows(TFormAlarm* alarm, TFormApp* app) { alarmForm_ = alarm, appForm_ = app; }

  // Entering the page: the hour button's caption from the clock's mode. A
  // running stopwatch goes on.
  void MiscPageEntry();

  void ButtonClock2Click();
  void ButtonHourClick();
  void ButtonWatch1Click();
  void ButtonWatch2Click();
  void SpeedButton49Click();
  void JvClock2Alarm();
  void ClockTick();      // the clock's timer
  void StopwatchTick();  // the stopwatch's timer

  bool TwelveHour() const { return twelveHour_; }
  const DailyAlarm& Alarm() const { return alarm_; }

 private:
  void StopwatchRun();
  void StopwatchStop();
  void ShowStopwatch(std::uint64_t ms);
  ClockMinute NowMinute();

  ShellOps& ops_;
  const MessageTable& messages_;
  SystemActions& actions_;
  ClockSource& clock_;
  TFormAlarm* alarmForm_ = nullptr;
  TFormApp* appForm_ = nullptr;
  bool twelveHour_ = false;
  DailyAlarm alarm_;
  Stopwatch stopwatch_;
  std::wstring shownTime_;  // what the clock's face shows, so a tick repaints only a change
};

}  // namespace corvel
