// The user's regional settings that figures are formatted with.
#pragma once
#include <windows.h>

#include <string>

#include "base/language.h"

namespace corvel {

// The user's decimal separator ("." when the locale gives none).
wchar_t UserDecimalSeparator();

// A time in the user's long time format (seconds included).
std::wstring LongTimeText(const SYSTEMTIME& time);

// The language Windows shows the user's interface in.
Language UserDisplayLanguage();

}  // namespace corvel
