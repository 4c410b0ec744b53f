// The Misc page's stopwatch and daily alarm as rules over given times, so
// tests need no clock. Portable.
#pragma once
#include <cstdint>
#include <string>

namespace corvel {

// "mm:ss:hh" by unsigned division: minutes (grow past two digits), seconds
// of the minute, hundredths: 61234 -> "01:01:23", 6000000 -> "100:00:00".
std::wstring FormatStopwatch(std::uint64_t ms);

// The clock's face: "14:05:09", in 12-hour display "02:05:09 PM"; the date
// below it "dd.MM.yyyy".
std::wstring ClockTimeText(int hour, int minute, int second, bool twelveHour);
std::wstring ClockDateText(int year, int month, int day);

// Running since a start tick, or stopped with the total of earlier runs.
class Stopwatch {
 public:
  bool Running() const { return running_; }
  void Start(std::uint64_t now);
  void Stop(std::uint64_t now);       // adds the run's time to the total
  void Reset() { total_ = 0; }        // only offered while stopped
  std::uint64_t Elapsed(std::uint64_t now) const { return running_ ? total_ + (now - start_) : total_; }
  std::uint64_t Total() const { return total_; }

 private:
  bool running_ = false;
  std::uint64_t start_ = 0, total_ = 0;
};

// A moment of the local clock as the alarm sees it: the day (any count of
// days, such as the date serial) and the minute of that day.
struct ClockMinute {
  long long day = 0;
  int minute = 0;  // 0 .. 1439
};

// A daily alarm at hour:minute. It rings when the time of day comes into
// that minute, at most once a day: set within or after the minute, it first
// rings on the next day. Only the time of day counts, so a clock set back
// (by a day or by years) rings at the next alarm minute it reaches, and a
// clock set back within a day that already rang does not ring twice.
class DailyAlarm {
 public:
  void Set(int hour, int minute, ClockMinute now);
  void Disable() { enabled_ = false; }
  bool Enabled() const { return enabled_; }
  int Hour() const { return minute_ / 60; }
  int Minute() const { return minute_ % 60; }
  // Called as time passes (each clock tick): true when the alarm rings.
  bool Check(ClockMinute now);

 private:
  bool enabled_ = false;
  int minute_ = 0;             // of the day
  bool inMinute_ = false;      // the last look fell within the alarm's minute
  bool rang_ = false;          // it rang on rangOn_
  long long rangOn_ = 0;
};

}  // namespace corvel
