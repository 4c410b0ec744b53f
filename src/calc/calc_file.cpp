#include "calc/calc_file.h"

#include "base/text.h"

namespace corvel {

std::string EncodeCalcFile(std::wstring_view text, const CodePage& codePage) {
  const std::string ansi = codePage.ToAnsi(text) + "\r\n";
  // ANSI that begins like a byte-order mark would load as UTF-8 or UTF-16.
  if (!StartsLikeByteOrderMark(ansi)) return ansi;
  return EncodeUtf8File(std::wstring(text) + L"\r\n");
}

std::wstring DecodeCalcFile(std::string_view bytes, const CodePage& codePage) {
  std::wstring text = DecodeTextFile(bytes, codePage);
  for (auto& c : text)
    if (c == 0) c = L' ';
  return text;
}

std::wstring ShapeSafeText(std::wstring_view text, bool (*isMark)(wchar_t)) {
  constexpr wchar_t kReplacement = 0xFFFD;
  auto high = [](wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; };
  auto low = [](wchar_t c) { return c >= 0xDC00 && c <= 0xDFFF; };
  std::wstring safe(text);
  for (std::size_t i = 0; i < safe.size(); ++i) {
    const wchar_t c = safe[i];
    if (high(c) && i + 1 < safe.size() && low(safe[i + 1])) {
      ++i;  // a pair is one character
      continue;
    }
    const bool control = (c < 0x20 && c != L'\t' && c != L'\r' && c != L'\n') || (c >= 0x7F && c < 0xA0);
    if (control || high(c) || low(c) || (c >= 0x100 && isMark(c))) safe[i] = kReplacement;
  }
  return safe;
}

}  // namespace corvel
