#include "base/datetime.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "base/errors.h"
#include "base/text.h"

namespace corvel {
namespace {

constexpr std::int64_t kMsPerDay = 86'400'000;
// Days from 0001-01-01 (day 1) to 1899-12-30.
constexpr std::int64_t kDateDelta = 693'594;

bool IsLeapYear(int y) { return y % 4 == 0 && (y % 100 != 0 || y % 400 == 0); }

int DaysInMonth(int y, int m) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeapYear(y) ? 29 : kDays[m - 1];
}

// Day number (0001-01-01 is 1) to its calendar date.
void DayNumberToDate(std::int64_t days, int& y, int& m, int& d) {
  constexpr std::int64_t kD1 = 365, kD4 = kD1 * 4 + 1, kD100 = kD4 * 25 - 1, kD400 = kD100 * 4 + 1;
  std::int64_t t = days - 1;
  std::int64_t year = 1;
  year += (t / kD400) * 400;
  t %= kD400;
  std::int64_t i = t / kD100, rest = t % kD100;
  if (i == 4) { --i; rest += kD100; }  // last day of a 400-year cycle
  year += i * 100;
  t = rest;
  year += (t / kD4) * 4;
  t %= kD4;
  i = t / kD1;
  rest = t % kD1;
  if (i == 4) { --i; rest += kD1; }  // last day of a leap year
  year += i;
  y = static_cast<int>(year);
  m = 1;
  int day = static_cast<int>(rest);
  while (day >= DaysInMonth(y, m)) {
    day -= DaysInMonth(y, m);
    ++m;
  }
  d = day + 1;
}

}  // namespace

bool TryEncodeDate(int y, int m, int d, double& serial) {
  if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1 || d > DaysInMonth(y, m)) return false;
  std::int64_t days = d;
  for (int i = 1; i < m; ++i) days += DaysInMonth(y, i);
  const std::int64_t prev = y - 1;
  days += prev * 365 + prev / 4 - prev / 100 + prev / 400;
  serial = static_cast<double>(days - kDateDelta);
  return true;
}

bool TryEncodeTime(int h, int mi, int s, int ms, double& fraction) {
  if (h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59 || ms < 0 || ms > 999) return false;
  const std::int64_t total = ((static_cast<std::int64_t>(h) * 60 + mi) * 60 + s) * 1000 + ms;
  fraction = static_cast<double>(total) / static_cast<double>(kMsPerDay);
  return true;
}

double EncodeDate(int y, int m, int d) {
  double serial = 0;
  if (!TryEncodeDate(y, m, d, serial))
    throw std::invalid_argument("Ungültiges Argument für Datumskodierung");
  return serial;
}

double EncodeTime(int h, int mi, int s, int ms) {
  double fraction = 0;
  if (!TryEncodeTime(h, mi, s, ms, fraction))
    throw std::invalid_argument("Ungültiges Argument für Zeitkodierung");
  return fraction;
}

void DecodeDateTime(double serial, int& y, int& m, int& d, int& h, int& mi, int& s, int& ms) {
  y = m = d = h = mi = s = ms = 0;
  // The upper bound is the end of 9999-12-31; anything further (and NaN,
  // infinities) would overflow the millisecond count.
  if (!std::isfinite(serial) || serial <= kMinDateSerial - 1 || serial >= kMaxDateSerial + 1) return;
  // Rounded half to even like the run-time, then split: the day truncated
  // towards zero, the time from the absolute value.
  const auto total = static_cast<std::int64_t>(std::nearbyint(serial * static_cast<double>(kMsPerDay)));
  const std::int64_t day = total / kMsPerDay + kDateDelta;
  std::int64_t time = (total < 0 ? -total : total) % kMsPerDay;
  if (day < 1) return;
  DayNumberToDate(day, y, m, d);
  h = static_cast<int>(time / 3'600'000);
  time %= 3'600'000;
  mi = static_cast<int>(time / 60'000);
  time %= 60'000;
  s = static_cast<int>(time / 1000);
  ms = static_cast<int>(time % 1000);
}

double DosDateTimeToSerial(std::uint16_t date, std::uint16_t time) {
  double day = 0, fraction = 0;
  if (!TryEncodeDate((date >> 9) + 1980, (date >> 5) & 15, date & 31, day)) return 0;
  if (!TryEncodeTime(time >> 11, (time >> 5) & 63, (time & 31) * 2, 0, fraction)) return 0;
  return day + fraction;
}

std::uint32_t SerialToDosDateTime(double serial) {
  int y, m, d, h, mi, s, ms;
  DecodeDateTime(serial, y, m, d, h, mi, s, ms);
  if (y < 1980 || y > 2107) return 0;
  const std::uint32_t date = static_cast<std::uint32_t>(((y - 1980) << 9) | (m << 5) | d);
  const std::uint32_t time = static_cast<std::uint32_t>((h << 11) | (mi << 5) | (s >> 1));
  return (date << 16) | time;
}

namespace {

// A reader over a typed date-time text; every scan skips blanks first.
class Scanner {
 public:
  explicit Scanner(std::wstring_view text) : text_(text) {}
  std::size_t pos = 0;

  void SkipBlanks() {
    while (pos < text_.size() && text_[pos] == L' ') ++pos;
  }
  bool AtEnd() {
    SkipBlanks();
    return pos == text_.size();
  }
  // Up to nine digits; `digits` tells how many there were.
  bool Number(int& value, int& digits) {
    SkipBlanks();
    value = digits = 0;
    while (pos < text_.size() && text_[pos] >= L'0' && text_[pos] <= L'9' && digits < 9) {
      value = value * 10 + (text_[pos++] - L'0');
      ++digits;
    }
    return digits > 0;
  }
  bool Char(wchar_t c) {
    SkipBlanks();
    if (pos < text_.size() && text_[pos] == c) {
      ++pos;
      return true;
    }
    return false;
  }
  // A word, letter case aside.
  bool Word(std::wstring_view word) {
    SkipBlanks();
    if (word.empty() || text_.size() - pos < word.size()) return false;
    if (!SameTextAscii(text_.substr(pos, word.size()), word)) return false;
    pos += word.size();
    return true;
  }

 private:
  std::wstring_view text_;
};

bool ScanDate(Scanner& in, const DateTimeFormat& f, double& date) {
  int n[3] = {0, 0, 0}, digits[3] = {0, 0, 0};
  if (!in.Number(n[0], digits[0]) || !in.Char(f.dateSeparator) || !in.Number(n[1], digits[1])) return false;
  int count = 2;
  // Patterns such as "dd.MM." or "yyyy. MM. dd." end with a separator.
  if (in.Char(f.dateSeparator) && in.Number(n[2], digits[2])) {
    count = 3;
    in.Char(f.dateSeparator);
  }
  int y = f.currentYear, m = 0, d = 0, yearDigits = 4;
  if (count == 2) {
    if (f.order == DateOrder::DayMonthYear) d = n[0], m = n[1];
    else m = n[0], d = n[1];
  } else {
    switch (f.order) {
      case DateOrder::MonthDayYear: m = n[0], d = n[1], y = n[2], yearDigits = digits[2]; break;
      case DateOrder::DayMonthYear: d = n[0], m = n[1], y = n[2], yearDigits = digits[2]; break;
      case DateOrder::YearMonthDay: y = n[0], m = n[1], d = n[2], yearDigits = digits[0]; break;
    }
  }
  if (yearDigits <= 2) {
    const int base = f.currentYear - 50;
    y += base / 100 * 100;
    if (y < base) y += 100;
  }
  return TryEncodeDate(y, m, d, date);
}

bool ScanDesignator(Scanner& in, const DateTimeFormat& f, int& baseHour) {
  if (in.Word(f.am) || in.Word(L"AM")) baseHour = 0;
  else if (in.Word(f.pm) || in.Word(L"PM")) baseHour = 12;
  else return false;
  return true;
}

bool ScanTime(Scanner& in, const DateTimeFormat& f, double& time) {
  int baseHour = -1, digits = 0;
  ScanDesignator(in, f, baseHour);
  int h = 0, mi = 0, s = 0, ms = 0;
  if (!in.Number(h, digits)) return false;
  if (in.Char(f.timeSeparator)) {
    if (!in.Number(mi, digits)) return false;
    if (in.Char(f.timeSeparator)) {
      if (!in.Number(s, digits)) return false;
      if (in.Char(f.decimalSeparator) && !in.Number(ms, digits)) return false;
    }
  }
  if (baseHour < 0) ScanDesignator(in, f, baseHour);
  if (baseHour >= 0) {
    if (h == 0 || h > 12) return false;
    if (h == 12) h = 0;
    h += baseHour;
  }
  return TryEncodeTime(h, mi, s, ms, time);
}

}  // namespace

DateOrder DateOrderOf(std::wstring_view pattern) {
  bool quoted = false;
  for (wchar_t c : pattern) {
    if (c == L'\'') quoted = !quoted;
    if (quoted) continue;
    if (c == L'd' || c == L'D') return DateOrder::DayMonthYear;
    if (c == L'M' || c == L'm') return DateOrder::MonthDayYear;
    if (c == L'y' || c == L'Y') return DateOrder::YearMonthDay;
  }
  return DateOrder::MonthDayYear;
}

wchar_t PatternSeparator(std::wstring_view pattern, wchar_t fallback) {
  bool quoted = false;
  for (wchar_t c : pattern) {
    if (c == L'\'') {
      quoted = !quoted;
      continue;
    }
    const bool letter = (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z');
    if (!quoted && !letter && c != L' ') return c;
  }
  return fallback;
}

bool TryStrToDateTime(std::wstring_view text, const DateTimeFormat& format, double& value) {
  Scanner in(text);
  double date = 0, time = 0;
  if (ScanDate(in, format, date) && (in.AtEnd() || (ScanTime(in, format, time) && in.AtEnd()))) {
    value = date >= 0 ? date + time : date - time;
    return true;
  }
  Scanner timeOnly(text);
  if (ScanTime(timeOnly, format, time) && timeOnly.AtEnd()) {
    value = time;
    return true;
  }
  return false;
}

double StrToDateTime(std::wstring_view text, const DateTimeFormat& format) {
  double value = 0;
  if (!TryStrToDateTime(text, format, value))
    throw ConvertError(L"''" + std::wstring(text) + L"'' ist keine g\u00fcltige Datums-/Zeitangabe");
  return value;
}

}  // namespace corvel
