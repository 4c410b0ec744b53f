#include <gtest/gtest.h>

#include "base/codepage.h"
#include "base/text.h"
#include "calc/calc_file.h"

namespace corvel {
namespace {

TEST(CalcFile, SaveWritesAnsiAndCrLf) {
  Latin1CodePage cp;
  EXPECT_EQ(EncodeCalcFile(L"2^10", cp), "2^10\r\n");
  EXPECT_EQ(EncodeCalcFile(L"1,5*2", cp), "1,5*2\r\n");
  EXPECT_EQ(EncodeCalcFile(L"\u00e4", cp), "\xE4\r\n");
}

TEST(CalcFile, LoadHonoursByteOrderMarks) {
  Latin1CodePage cp;
  struct Case { std::string bytes; std::wstring text; };
  const Case cases[] = {
      {"2^10\r\n", L"2^10\r\n"},
      {"\xE4", L"\u00e4"},
      {"\xEF\xBB\xBF" "1+\xC3\xA4", L"1+\u00e4"},
      {std::string("\xFF\xFE" "1\0+\0" "2\0", 8), L"1+2"},
      {std::string("\xFE\xFF\0" "1\0+\0" "2", 8), L"1+2"},
      {std::string("\xFF\xFE" "1\0x", 5), L"1"},       // odd last byte dropped
      {std::string("1\0" "2", 3), L"1 2"},
      {"", L""},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeCalcFile(c.bytes, cp), c.text) << c.bytes;
}

TEST(CalcFile, RoundTrip) {
  Latin1CodePage cp;
  EXPECT_EQ(DecodeCalcFile(EncodeCalcFile(L"7/2", cp), cp), L"7/2\r\n");
  // A text whose ANSI bytes begin like a byte-order mark is saved in UTF-8
  // with its mark, so it loads as it was and not as UTF-16 or UTF-8.
  struct Case { std::wstring text; std::string bytes; };
  const Case cases[] = {
      {L"\xFF\xFE" L"1+2", "\xEF\xBB\xBF" "\xC3\xBF\xC3\xBE" "1+2\r\n"},
      {L"\xFE\xFF" L"7", "\xEF\xBB\xBF" "\xC3\xBE\xC3\xBF" "7\r\n"},
      {L"\xEF\xBB\xBF" L"2*3", "\xEF\xBB\xBF" "\xC3\xAF\xC2\xBB\xC2\xBF" "2*3\r\n"},
      {L"\xFF" L"1", "\xFF" "1\r\n"},
      {L"1\xFF\xFE", "1\xFF\xFE\r\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EncodeCalcFile(c.text, cp), c.bytes) << Narrow(c.text);
    EXPECT_EQ(DecodeCalcFile(EncodeCalcFile(c.text, cp), cp), c.text + L"\r\n") << Narrow(c.text);
  }
}

// Marks as a test stands-in for the system's classification.
bool TestMark(wchar_t c) { return c == 0x02DC || c == 0x0303 || c == 0x0EB8 || c == 0x02B1; }

TEST(CalcFile, ShapeSafeTextReplacesWhatWineCannotShape) {
  const std::wstring r(1, 0xFFFD);
  struct Case { std::wstring in, out; const char* what; };
  const Case cases[] = {
      {L"2^10+(3*4)/5 mod 2", L"2^10+(3*4)/5 mod 2", "a calculation stays"},
      {L"1\t2\r\n", L"1\t2\r\n", "tab and line breaks stay"},
      {std::wstring(L"\x02DC") + L"L", r + L"L", "the tilde of ANSI 0x98"},
      {L"a\x0303\x0EB8\x02B1", L"a" + r + r + r, "every mark and modifier"},
      {std::wstring(L"\x01\x1b\x7f\x85\x98", 5), r + r + r + r + r, "control characters"},
  };
  for (const auto& c : cases) EXPECT_EQ(ShapeSafeText(c.in, TestMark), c.out) << c.what;
  // ASCII and Latin-1 stay whatever the system calls them ("^" is a diacritic to it).
  const std::wstring latin1 = L"2^10 `\u00b4\u00a8\u00e4\u00df";
  EXPECT_EQ(ShapeSafeText(latin1, [](wchar_t) { return true; }), latin1);
  if constexpr (sizeof(wchar_t) == 2) {
    const std::wstring pair = {wchar_t(0xD83D), wchar_t(0xDE00)};
    EXPECT_EQ(ShapeSafeText(pair + L"1", TestMark), pair + L"1") << "a pair is one character";
    EXPECT_EQ(ShapeSafeText(std::wstring{wchar_t(0xD83D), L'1', wchar_t(0xDE00)}, TestMark), r + L"1" + r) << "halves alone";
  }
  // ANSI 0x98 as the code page gives it, the file that ended the program.
  Latin1CodePage cp;
  EXPECT_EQ(ShapeSafeText(DecodeCalcFile("\x98\x4C", cp), TestMark), r + L"L");
}

}  // namespace
}  // namespace corvel
