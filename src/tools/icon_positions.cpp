#include "tools/icon_positions.h"

#include "base/errors.h"
#include "base/text.h"

namespace corvel {

std::wstring IconLine(IconPoint point) { return IntToStr(point.x) + L";" + IntToStr(point.y); }

std::string IconPositionsBytes(const std::vector<std::wstring>& lines, const CodePage& codePage) {
  std::wstring text;
  for (const std::wstring& line : lines) text += line + L"\r\n";
  return codePage.ToAnsi(text);
}

std::vector<std::wstring> IconPositionsLines(const std::string& bytes, const CodePage& codePage) {
  return SplitLines(DecodeTextFile(bytes, codePage));
}

IconPoint ParseIconLine(const std::wstring& line) {
  const std::size_t first = line.find(L';');
  if (first == std::wstring::npos) throw IntegerConvertError(line);
  const std::size_t second = line.find(L';', first + 1);
  const std::wstring_view text(line);
  const std::wstring_view y = second == std::wstring::npos ? text.substr(first + 1)
                                                           : text.substr(first + 1, second - first - 1);
  return {StrToInt(text.substr(0, first)), StrToInt(y)};
}

std::uint32_t PackIconPosition(IconPoint point) {
  return (static_cast<std::uint32_t>(point.x) & 0xFFFF) | ((static_cast<std::uint32_t>(point.y) & 0xFFFF) << 16);
}

void IconPositions::Save(bool write) {
  if (!desktop_.Find()) return;
  current_.clear();
  for (const IconPoint& point : desktop_.Positions()) current_.push_back(IconLine(point));
  if (write) store_.Write(IconPositionsBytes(current_, codePage_));
}

void IconPositions::Restore(bool check) {
  if (!desktop_.Find()) return;
  const std::optional<std::string> bytes = store_.Read();
  const std::vector<std::wstring> saved = bytes ? IconPositionsLines(*bytes, codePage_) : std::vector<std::wstring>{};
  if (saved.empty()) {
    dialogs_.MessageDlg(messages_[Msg::IconPositionsNotSaved], DlgType::Information, kBtnOk);
    return;
  }
  if (check) {
    Save(false);
    if (SameTextAscii(JoinLinesCrLf(saved), JoinLinesCrLf(current_))) return;
    const int answer =
        dialogs_.ShowMessageBox(messages_[Msg::IconPositionsChanged], kMainBoxCaption, mb::kIconQuestion | mb::kYesNo);
    if (answer != mb::kIdYes) return;
  }
  for (std::size_t n = 0; n < saved.size(); ++n) desktop_.Move(static_cast<int>(n), ParseIconLine(saved[n]));
}

void IconPositions::CheckIconPositionsOnActivate() {
  if (store_.Exists()) Restore(true);
  Save(true);
}

}  // namespace corvel
