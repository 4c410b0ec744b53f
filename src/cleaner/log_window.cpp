#include "cleaner/log_window.h"

#include <algorithm>

#include "base/codepage.h"
#include "base/text.h"
#include "win/files.h"

namespace corvel {

namespace {

constexpr int kClientWidth = 684, kClientHeight = 514;
constexpr int kPanelHeight = 35;

// Where FormResize puts them at the design's size.
const ControlSpec kControls[] = {
    {Kind::Caption, L"Label5", L"Log file", {292, 7, 120, 23}},
    {Kind::Memo, L"Memo1", L"", {0, kPanelHeight, kClientWidth, 395}, kHScroll},
    {Kind::Button, L"BtnSave", L"Save", {232, 460, 100, 25}},
    {Kind::Button, L"BitBtn1", L"Exit", {352, 460, 100, 25}},
};

}  // namespace

void TFormLog::Create(HWND owner) {
  CreateForm(L"Log file", kClientWidth, kClientHeight, owner,
             WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
  AddControls(kControls);
  SetCtlFont(L"Label5", {L"Tahoma", -19, FW_NORMAL});
  OnClick(L"BtnSave", [this] { BtnSaveClick(); });
  OnClick(L"BitBtn1", [this] { EndModal(IDCANCEL); });
  OnCommand(IDCANCEL, [this] { EndModal(IDCANCEL); });  // Esc: the cancel button
  FormResize();
}

void TFormLog::SetLines(const std::vector<std::wstring>& lines) {
  SetText(Ctl(L"Memo1"), L"");
  SetText(Ctl(L"Memo1"), JoinLinesCrLf(lines));
}

std::vector<std::wstring> TFormLog::Lines() const { return SplitLinesCrLf(GetText(Ctl(L"Memo1"))); }

void TFormLog::FormShow() {
  SendMessageW(Ctl(L"Memo1"), EM_SETLIMITTEXT, 2147483647, 0);
  IndentText();
}

// From the memo's area, not from the rectangle it has: showing the window
// again must not move the text further each time. The memo keeps its own
// edge and margin inside the rectangle given.
void TFormLog::IndentText() {
  HWND memo = Ctl(L"Memo1");
  RECT r{};
  GetClientRect(memo, &r);
  r.left += Scale(10, Dpi());
  r.top += Scale(2, Dpi());
  SendMessageW(memo, EM_SETRECT, 0, reinterpret_cast<LPARAM>(&r));
}

// Measured from the outer size, as designed: the memo under the panel down
// to 150 pixels above the frame's bottom, the buttons and the title about
// the middle.
void TFormLog::FormResize() {
  if (!controls().Has(L"Memo1")) return;  // the frame's first size comes before the controls
  RECT frame, client;
  GetWindowRect(hwnd(), &frame);
  GetClientRect(hwnd(), &client);
  const int w = frame.right - frame.left, h = frame.bottom - frame.top;
  const int m = static_cast<int>(RoundHalfEven(w / 2.0));
  auto s = [this](int pixels) { return Scale(pixels, Dpi()); };
  auto place = [](HWND control, int left, int top, int width, int height) {
    SetWindowPos(control, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  };
  auto size = [](HWND control) {
    RECT r;
    GetWindowRect(control, &r);
    return SIZE{r.right - r.left, r.bottom - r.top};
  };
  place(Ctl(L"Memo1"), 0, s(kPanelHeight), client.right, std::max(0, h - s(150)));
  const SIZE button = size(Ctl(L"BtnSave")), title = size(Ctl(L"Label5"));
  place(Ctl(L"BitBtn1"), m + s(10), h - s(85), button.cx, button.cy);
  place(Ctl(L"BtnSave"), m - s(110), h - s(85), button.cx, button.cy);
  place(Ctl(L"Label5"), m - s(50), s(7), title.cx, title.cy);
  // A new size gives the memo its whole area again.
  IndentText();
}

void TFormLog::BtnSaveClick() {
  const std::wstring text = GetText(Ctl(L"Memo1"));
  if (Trim(text).empty()) {
    dialogs().MessageDlg(language.Pick(L"Kein Text vorhanden!", L"No text available!"), DlgType::Error, kBtnOk);
    return;
  }
  std::wstring path;
  if (!dialogs().SaveFile({}, path)) return;
  // UTF-8 with its mark: a path of any characters is written as it is.
  std::wstring lines;
  for (const std::wstring& line : SplitLinesCrLf(text)) lines += line + L"\r\n";
  WriteFileReplacing(path, EncodeUtf8File(lines));
}

LRESULT TFormLog::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
  const LRESULT result = TwoLanguageForm::OnMessage(msg, wp, lp);
  // After the form's own handling: a DPI change lays the controls out by
  // the table first.
  if (msg == WM_SIZE || msg == WM_DPICHANGED) FormResize();
  return result;
}

}  // namespace corvel
