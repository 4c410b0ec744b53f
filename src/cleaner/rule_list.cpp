#include "cleaner/rule_list.h"

#include "base/path.h"
#include "base/text.h"

namespace corvel {

std::wstring RuleListPath(std::wstring_view commonAppData) {
  return WithoutTrailingBackslash(std::wstring(commonAppData)) + L"\\lgxdata\\cleaner.lst";
}

std::vector<std::wstring> DecodeRuleList(std::string_view bytes, const CodePage& codePage) {
  return SplitLines(DecodeTextFile(bytes, codePage));
}

std::string EncodeRuleList(const std::vector<std::wstring>& lines, const CodePage& codePage) {
  std::wstring text;
  for (const std::wstring& line : lines) text += line + L"\r\n";
  std::string ansi = codePage.ToAnsi(text);
  if (codePage.FromAnsi(ansi) == text && !StartsLikeByteOrderMark(ansi)) return ansi;
  return "\xEF\xBB\xBF" + Narrow(text);
}

}  // namespace corvel
