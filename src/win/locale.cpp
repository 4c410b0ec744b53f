/*
 * Reads the user's regional settings with GetLocaleInfoEx and formats dates and times in them.
 * DateTimeText and LocalDateTimeText build the short date with GetDateFormatW and share
 * LongTimeText for the time part. UserDateTimeFormat gathers the date order, the separators and
 * the AM/PM texts for reading typed date-times.
 */
#include "win/locale.h"

#include <windows.h>

namespace corvel {

wchar_t UserDecimalSeparator() {
  wchar_t buf[8] = {};
  // A failed call or an empty answer gives '.', and only the first character of a longer separator
  // is kept.
  if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, buf, 8) > 0 && buf[0]) return buf[0];
  return L'.';
}

namespace {

std::wstring LocaleText(LCTYPE type) {
  wchar_t text[100] = L"";
  // Returns empty, not a partial buffer, when the call fails, for instance when the text needs
  // more than 100 characters.
  return GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, type, text, 100) > 0 ? text : L"";
}

}  // namespace

std::wstring DateTimeText(double serial) {
  int y, m, d, h, mi, s, ms;
  DecodeDateTime(serial, y, m, d, h, mi, s, ms);
  // The day-of-week member is left 0.
  const SYSTEMTIME time{static_cast<WORD>(y), static_cast<WORD>(m), 0, static_cast<WORD>(d), static_cast<WORD>(h),
                        static_cast<WORD>(mi), static_cast<WORD>(s), static_cast<WORD>(ms)};
  wchar_t date[80] = L"";
  GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &time, nullptr, date, 80);
  // Milliseconds are not tested, so a time of 00:00:00.500 still counts as midnight and shows the
  // date alone.
  if (h == 0 && mi == 0 && s == 0) return date;
  return std::wstring(date) + L" " + LongTimeText(time);
}

std::wstring LocalDateTimeText(std::uint64_t fileTime) {
  if (fileTime == 0) return {};
  // Splits the 64-bit tick count into the low and high halves FILETIME holds.
  const FILETIME utc{static_cast<DWORD>(fileTime), static_cast<DWORD>(fileTime >> 32)};
  SYSTEMTIME universal, local;
  // A null time zone converts with the current one.
  if (!FileTimeToSystemTime(&utc, &universal) || !SystemTimeToTzSpecificLocalTime(nullptr, &universal, &local))
    return {};
  wchar_t date[80] = L"";
  GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &local, nullptr, date, 80);
  return std::wstring(date) + L" " + LongTimeText(local);
}

double LocalNow() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  // The date's whole-day serial plus the time of day as its fraction.
  return EncodeDate(now.wYear, now.wMonth, now.wDay) + EncodeTime(now.wHour, now.wMinute, now.wSecond, now.wMilliseconds);
}

DateTimeFormat UserDateTimeFormat() {
  DateTimeFormat format;
  const std::wstring shortDate = LocaleText(LOCALE_SSHORTDATE);
  format.order = DateOrderOf(shortDate);
  format.dateSeparator = PatternSeparator(shortDate, L'/');
  format.timeSeparator = PatternSeparator(LocaleText(LOCALE_STIMEFORMAT), L':');
  format.decimalSeparator = UserDecimalSeparator();
  format.am = LocaleText(LOCALE_S1159);
  format.pm = LocaleText(LOCALE_S2359);
  SYSTEMTIME now;
  GetLocalTime(&now);
  format.currentYear = now.wYear;
  return format;
}

Language UserDisplayLanguage() { return LanguageOfDisplay(GetUserDefaultUILanguage()); }

std::wstring LongTimeText(const SYSTEMTIME& time) {
  wchar_t text[80] = L"";
  GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &time, nullptr, text, 80);
  return text;
}

}  // namespace corvel
