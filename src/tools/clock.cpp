#include "tools/clock.h"

#include <cstdio>

namespace corvel {

std::wstring FormatStopwatch(std::uint64_t ms) {
  wchar_t text[32];
  std::swprintf(text, 32, L"%.2llu:%.2llu:%.2llu", static_cast<unsigned long long>(ms / 60000),
                static_cast<unsigned long long>(ms / 1000 % 60), static_cast<unsigned long long>(ms % 1000 / 10));
  return text;
}

std::wstring ClockTimeText(int hour, int minute, int second, bool twelveHour) {
  wchar_t text[32];
  if (twelveHour)
    std::swprintf(text, 32, L"%02d:%02d:%02d %ls", (hour + 11) % 12 + 1, minute, second, hour < 12 ? L"AM" : L"PM");
  else
    std::swprintf(text, 32, L"%02d:%02d:%02d", hour, minute, second);
  return text;
}

std::wstring ClockDateText(int year, int month, int day) {
  wchar_t text[32];
  std::swprintf(text, 32, L"%02d.%02d.%04d", day, month, year);
  return text;
}

void Stopwatch::Start(std::uint64_t now) {
  running_ = true;
  start_ = now;
}

void Stopwatch::Stop(std::uint64_t now) {
  if (running_) total_ += now - start_;
  running_ = false;
}

void DailyAlarm::Set(int hour, int minute, ClockMinute now) {
  enabled_ = true;
  minute_ = hour * 60 + minute;
  // Set within its minute: that minute has begun already, so not today.
  inMinute_ = now.minute == minute_;
  rang_ = false;
}

bool DailyAlarm::Check(ClockMinute now) {
  if (!enabled_) return false;
  // Coming into the minute rings; staying in it does not. A machine that
  // slept through the minute does not ring when it wakes.
  const bool in = now.minute == minute_;
  const bool reached = in && !inMinute_;
  inMinute_ = in;
  if (!reached || (rang_ && rangOn_ == now.day)) return false;
  rang_ = true;
  rangOn_ = now.day;
  return true;
}

}  // namespace corvel
