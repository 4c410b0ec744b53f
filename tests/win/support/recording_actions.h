// Doubles of the small tools' system side: what would shut down, empty the
// recycle bin or play the alarm is recorded; the clock is turned by hand.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "tools/misc_page_window.h"
#include "tools/small_tools_win.h"

namespace corvel {

class RecordingActions : public SystemActions {
 public:
  bool ShutdownWindows(unsigned flags) override {
    calls.push_back(L"ExitWindowsEx " + std::to_wstring(flags));
    return shutdownResult;
  }
  std::optional<std::wstring> EmptyRecycleBin(HWND) override {
    calls.push_back(L"EmptyRecycleBin");
    return binFailure;
  }
  void PlayAlarm() override { calls.push_back(L"PlayAlarm"); }
  void StopSound() override { calls.push_back(L"StopSound"); }
  std::vector<std::wstring> calls;
  bool shutdownResult = true;
  std::optional<std::wstring> binFailure;  // the system's text when emptying the bin fails
};

// Local time and tick count as the test sets them.
class TurnedClock : public ClockSource {
 public:
  std::uint64_t TickMs() override { return tick; }
  SYSTEMTIME LocalTime() override { return now; }
  void Set(int hour, int minute, int second) {
    now.wHour = static_cast<WORD>(hour), now.wMinute = static_cast<WORD>(minute), now.wSecond = static_cast<WORD>(second);
    now.wMilliseconds = 0;
  }
  std::uint64_t tick = 1000;
  SYSTEMTIME now{2026, 12, 5, 11, 7, 0, 0, 0};
};

}  // namespace corvel
