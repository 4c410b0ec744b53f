#include "tools/clipboard_viewer_window.h"

#include <windowsx.h>

#include "base/errors.h"
#include "tools/screenshot.h"
#include "tools/screenshot_win.h"
#include "win/clipboard.h"
#include "win/system_message.h"

namespace corvel {

namespace {

constexpr int kWidth = 684, kHeight = 514;

const ControlSpec kViewer[] = {
    {Kind::ClipboardView, L"ClipboardViewer", nullptr, {0, 0, kWidth, kHeight}},
};

}  // namespace

void TFormViewer::Create(HWND owner) {
  CreateForm(L"Clipboard", kWidth, kHeight, owner,
             WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
  AddControls(kViewer);
  UniqueMenu popup(CreatePopupMenu());
  if (!popup || !AppendMenuW(popup.get(), MF_STRING, kSaveImage, L"Save image") ||
      !AppendMenuW(popup.get(), MF_STRING, kInfo, L"Info") || !AppendMenuW(popup.get(), MF_SEPARATOR, 0, nullptr) ||
      !AppendMenuW(popup.get(), MF_STRING, kClose, L"Close"))
    throw Error(SystemMessage(GetLastError()));
  popup_ = std::move(popup);
  OnCommand(kSaveImage, [this] { Speichern1Click(); });
  OnCommand(kInfo, [this] { Info1Click(); });
  OnCommand(kClose, [this] { Schliessen1Click(); });
  OnCommand(IDCANCEL, [this] { Schliessen1Click(); });  // Esc
}

LRESULT TFormViewer::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_CONTEXTMENU) {
    ShowPopup(lp);
    return 0;
  }
  const LRESULT result = TwoLanguageForm::OnMessage(msg, wp, lp);
  // The view fills the window at any size and DPI.
  if ((msg == WM_SIZE || msg == WM_DPICHANGED) && controls().Has(L"ClipboardViewer")) {
    RECT client;
    GetClientRect(hwnd(), &client);
    SetWindowPos(Ctl(L"ClipboardViewer"), nullptr, 0, 0, client.right, client.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  return result;
}

// At the mouse, or (from the keyboard) at the view's top left corner.
void TFormViewer::ShowPopup(LPARAM at) {
  POINT p{GET_X_LPARAM(at), GET_Y_LPARAM(at)};
  if (at == -1) {
    p = {0, 0};
    ClientToScreen(hwnd(), &p);
  }
  TrackPopupMenu(popup_.get(), TPM_RIGHTBUTTON, p.x, p.y, 0, hwnd(), nullptr);
}

void TFormViewer::Speichern1Click() {
  try {
    const UniqueBitmap bitmap = ClipboardBitmap(hwnd());
    if (!bitmap) {
      dialogs().MessageDlg(language.Pick(L"Kein Bitmap Format!", L"No Bitmap format!"), DlgType::Warning, kBtnOk);
      return;
    }
    FileDialogOptions options;
    options.filter = L"BMP|*.bmp";
    options.defaultExt = L"bmp";
    options.fileName = L"Screenshot01.bmp";
    std::wstring path;
    if (dialogs().SaveFile(options, path)) SaveBitmapFile(bitmap.get(), path);
  } catch (const Error&) {
    dialogs().MessageDlg(
        language.Pick(L"Fehler beim Speichern der Zwischenablage!", L"Error saving clipboard content!"),
        DlgType::Error, kBtnOk);
  }
}

void TFormViewer::Info1Click() {
  std::wstring text;
  try {
    text = ClipboardInfoText(ReadClipboardFacts(hwnd()));
  } catch (const Error&) {
    return;  // nothing to tell, and nothing said
  }
  dialogs().ShowMessageBox(text, Dialogs::ApplicationTitle(), mb::kOk);
}

void TFormViewer::Schliessen1Click() { EndModal(IDCANCEL); }

}  // namespace corvel
