// The user's regional settings that figures are formatted with.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>

#include "base/datetime.h"
#include "base/language.h"

namespace corvel {

// The user's decimal separator ("." when the locale gives none).
wchar_t UserDecimalSeparator();

// A time in the user's long time format (seconds included).
std::wstring LongTimeText(const SYSTEMTIME& time);

// A local date-time serial as the user's short date, a blank and the long
// time; the time is left out at midnight exactly.
std::wstring DateTimeText(double serial);
// A moment in FILETIME ticks (UTC) as the user's local short date, a blank
// and the long time; empty for 0 or a moment the system cannot convert.
std::wstring LocalDateTimeText(std::uint64_t fileTime);
// The local date and time now as a serial.
double LocalNow();
// What reading a date-time the user typed needs of the regional settings.
DateTimeFormat UserDateTimeFormat();

// The language Windows shows the user's interface in.
Language UserDisplayLanguage();

}  // namespace corvel
