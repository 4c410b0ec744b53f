#include "win/locale.h"

#include <windows.h>

namespace corvel {

wchar_t UserDecimalSeparator() {
  wchar_t buf[8] = {};
  if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, buf, 8) > 0 && buf[0]) return buf[0];
  return L'.';
}

Language UserDisplayLanguage() { return LanguageOfDisplay(GetUserDefaultUILanguage()); }

std::wstring LongTimeText(const SYSTEMTIME& time) {
  wchar_t text[80] = L"";
  GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &time, nullptr, text, 80);
  return text;
}

}  // namespace corvel
