// The user's regional settings that figures are formatted with.
#pragma once
#include "base/language.h"

namespace corvel {

// The user's decimal separator ("." when the locale gives none).
wchar_t UserDecimalSeparator();

// The language Windows shows the user's interface in.
Language UserDisplayLanguage();

}  // namespace corvel
