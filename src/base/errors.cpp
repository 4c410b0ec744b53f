#include "base/errors.h"

#include <utility>

#include "base/text.h"

namespace corvel {

Error::Error(std::wstring text) : text_(std::move(text)), narrow_(Narrow(text_)) {}

IntegerConvertError::IntegerConvertError(std::wstring_view text)
    : ConvertError(L"''" + std::wstring(text) + L"'' ist kein g\u00fcltiger Integer-Wert") {}

InOutError::InOutError(unsigned code) : Error(L"E/A-Fehler " + std::to_wstring(code)), code_(code) {}

InOutError::InOutError(std::wstring text, unsigned code) : Error(std::move(text)), code_(code) {}

}  // namespace corvel
