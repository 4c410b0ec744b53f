#include "tools/small_tools_window.h"

#include <commctrl.h>

#include <algorithm>
#include <iterator>

#include "base/text.h"
#include "base/web_links.h"
#include "tools/small_tools_win.h"
#include "win/control_wrappers.h"
#include "win/dpi.h"
#include "win/pictures.h"

namespace corvel {

namespace {

const ControlSpec kDos[] = {
    {Kind::Caption, L"LabelPfad", L"Initial folder", {12, 10, 200, 14}},
    {Kind::Edit, L"EditPfad", L"", {12, 26, 318, 21}, 0, L"Define the folder to run cmd.exe"},
    {Kind::Button, L"BitBtn3", L"", {334, 25, 28, 23}, 0, L"Select folder", PictureImage(Picture::Folder)},
    {Kind::Caption, L"LabelParams", L"Parameter", {12, 56, 200, 14}},
    {Kind::Edit, L"EditParams", L"", {12, 72, 350, 21}, 0, L"Run Dos prompt with parameters"},
    {Kind::Icon, L"Image1", nullptr, {376, 26, 32, 32}, kHand, L"List of DOS commands",
     PictureImage(Picture::DosPrompt)},
    {Kind::Button, L"BitBtn1", L"OK", {206, 110, 75, 25}, 0, nullptr, PictureImage(Picture::Ok)},
    {Kind::Button, L"BitBtn2", L"Cancel", {287, 110, 75, 25}, 0, nullptr, PictureImage(Picture::Cancel)},
};

const ControlSpec kUsers[] = {
    {Kind::ListView, L"ListBox1", nullptr, {0, 0, 684, 238}},
    {Kind::Button, L"Button1", L"Refresh list", {220, 248, 120, 25}},
    {Kind::Button, L"Button2", L"Quit", {350, 248, 120, 25}},
};
const ListView::Column kUserColumns[] = {
    {L"Nr", 10}, {L"Name", 100}, {L"Status", 80}, {L"Privilege", 80}, {L"Comment", 405}};
// What the user may drag each column to, at 96 DPI (0: no limit).
struct WidthLimits {
  int least, most;
};
constexpr WidthLimits kUserColumnLimits[] = {{10, 0}, {60, 100}, {0, 0}, {0, 0}, {100, 0}};

const ControlSpec kApp[] = {
    {Kind::Caption, L"LabelApp", L"Application", {12, 10, 200, 14}},
    {Kind::Edit, L"EditApp", L"explorer", {12, 26, 360, 21}},
    {Kind::Button, L"BitBtnOpen", L"", {378, 25, 28, 23}, 0, L"Select file", PictureImage(Picture::Open)},
    {Kind::Caption, L"LabelParam", L"Parameters", {12, 56, 200, 14}},
    {Kind::Edit, L"EditParam", L" /e, c:", {12, 72, 360, 21}},
    {Kind::Button, L"BitBtnParam", L"", {378, 71, 28, 23}, 0, L"Select file", PictureImage(Picture::Open)},
    {Kind::Button, L"BitBtn1", L"OK", {250, 110, 75, 25}, 0, nullptr, PictureImage(Picture::Ok)},
    {Kind::Button, L"BitBtn2", L"Cancel", {331, 110, 75, 25}, 0, nullptr, PictureImage(Picture::Cancel)},
};

const ControlSpec kAlarm[] = {
    {Kind::Caption, L"Label2", L"Time", {16, 16, 60, 14}},
    {Kind::TimePicker, L"DateTimePicker2", nullptr, {80, 12, 110, 22}},
    {Kind::Button, L"BitBtn1", L"OK", {34, 52, 75, 25}, 0, nullptr, PictureImage(Picture::Ok)},
    {Kind::Button, L"BitBtn2", L"Cancel", {115, 52, 75, 25}, 0, nullptr, PictureImage(Picture::Cancel)},
};

}  // namespace

// ---- TFormDos ----

void TFormDos::Create(HWND owner) {
  CreateForm(L"DOS prompt...", 420, 146, owner);
  AddControls(kDos);
  OnClick(L"BitBtn1", [this] { BitBtn1Click(); });
  OnClick(L"BitBtn2", [this] { BitBtn2Click(); });
  OnClick(L"BitBtn3", [this] { BitBtn3Click(); });
  OnClick(L"Image1", [this] { Image1Click(); });
  // Enter and Esc from the dialog keys: OK and Cancel.
  OnCommand(IDOK, [this] { BitBtn1Click(); });
  OnCommand(IDCANCEL, [this] { BitBtn2Click(); });
}

void TFormDos::BitBtn1Click() {
  dosFolder = Trim(CtlText(L"EditPfad"));
  dosParams = Trim(CtlText(L"EditParams"));
  EndModal(IDOK);
}

void TFormDos::BitBtn2Click() {
  dosFolder.clear();
  dosParams.clear();
  EndModal(IDCANCEL);
}

void TFormDos::BitBtn3Click() {
  std::wstring folder = CtlText(L"EditPfad");
  if (dialogs().SelectFolder(L"Initial folder", folder)) SetCtlText(L"EditPfad", folder);
}

void TFormDos::Image1Click() { ops_.ShellOpenUrl(web::kDosCommands); }

// ---- TFormUListe ----

void TFormUListe::Create(HWND owner) {
  CreateForm(L"User list", 684, 284, owner, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MAXIMIZEBOX);
  AddControls(kUsers);
  ListView(Ctl(L"ListBox1")).SetColumns(kUserColumns);
  SetWindowSubclass(Ctl(L"ListBox1"), ListProc, 1, reinterpret_cast<DWORD_PTR>(this));
  OnClick(L"Button1", [this] { Button1Click(); });
  OnClick(L"Button2", [this] { EndModal(IDCANCEL); });
}

void TFormUListe::FormShow() {
  CentreOnOwner();
  FormResize();
  Button1Click();
}

void TFormUListe::Button1Click() {
  // The name first: when the system cannot tell it, the list stays as it was.
  const std::wstring user = CurrentUserName();
  ListView list(Ctl(L"ListBox1"));
  list.Clear();
  for (const UserListRow& row : UserListRows(ListAccounts(accounts_), user, SameAccountNameOnSystem))
    list.AddRow({L"", row.name, row.status, row.privilege, row.comment});
}

// The list fills the window but the buttons' strip; the buttons keep their
// distance from the right edge. The designed distances, at the window's DPI.
void TFormUListe::FormResize() {
  RECT frame, client;
  GetWindowRect(hwnd(), &frame);
  GetClientRect(hwnd(), &client);
  const int width = frame.right - frame.left, height = frame.bottom - frame.top;
  const UINT dpi = Dpi();
  const int buttonWidth = Scale(120, dpi), buttonHeight = Scale(25, dpi);
  SetWindowPos(Ctl(L"ListBox1"), nullptr, 0, 0, client.right, std::max(0, height - Scale(100, dpi)),
               SWP_NOZORDER | SWP_NOACTIVATE);
  const int top = height - Scale(85, dpi);
  SetWindowPos(Ctl(L"Button1"), nullptr, width - Scale(480, dpi), top, buttonWidth, buttonHeight,
               SWP_NOZORDER | SWP_NOACTIVATE);
  SetWindowPos(Ctl(L"Button2"), nullptr, width - Scale(350, dpi), top, buttonWidth, buttonHeight,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT TFormUListe::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
  const LRESULT result = Form::OnMessage(msg, wp, lp);
  if (msg == WM_SIZE && controls().Has(L"Button2")) FormResize();
  return result;
}

// The header tells the list of a width before it takes it, and the list
// does not pass that on everywhere (Wine): so the list's own window keeps
// each column within its limits, setting the nearest one instead.
LRESULT CALLBACK TFormUListe::ListProc(HWND list, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR data) {
  if (msg == WM_NOTIFY) {
    const auto& header = *reinterpret_cast<const NMHDR*>(lp);
    if ((header.code == HDN_ITEMCHANGINGW || header.code == HDN_ITEMCHANGINGA) &&
        header.hwndFrom == ListView_GetHeader(list)) {
      const auto& change = reinterpret_cast<const NMHEADERW&>(header);  // the same fields in both forms
      const int column = change.iItem;
      if (change.pitem && (change.pitem->mask & HDI_WIDTH) && column >= 0 &&
          column < static_cast<int>(std::size(kUserColumnLimits))) {
        const UINT dpi = reinterpret_cast<TFormUListe*>(data)->Dpi();
        const WidthLimits limits = kUserColumnLimits[column];
        int kept = std::max(change.pitem->cxy, Scale(limits.least, dpi));
        if (limits.most) kept = std::min(kept, Scale(limits.most, dpi));
        if (kept != change.pitem->cxy) {
          ListView_SetColumnWidth(list, column, kept);
          return TRUE;  // not the width asked for
        }
      }
    }
  }
  return DefSubclassProc(list, msg, wp, lp);
}

// ---- TFormApp ----

void TFormApp::Create(HWND owner) {
  CreateForm(L"Start", 420, 146, owner);
  AddControls(kApp);
  keyPreview = true;
  OnClick(L"BitBtnOpen", [this] { BitBtnOpenClick(); });
  OnClick(L"BitBtnParam", [this] { BitBtnParamClick(); });
  OnClick(L"BitBtn1", [this] { BitBtn1Click(); });
  OnClick(L"BitBtn2", [this] { BitBtn2Click(); });
  // OK is the default button, Cancel the cancel one: Enter and Esc.
  OnCommand(IDOK, [this] { BitBtn1Click(); });
  OnCommand(IDCANCEL, [this] { BitBtn2Click(); });
}

void TFormApp::BitBtn1Click() {
  appFile = Trim(CtlText(L"EditApp"));
  appParams = CtlText(L"EditParam");
  EndModal(IDOK);
}

void TFormApp::BitBtn2Click() {
  appFile.clear();
  appParams.clear();
  EndModal(IDCANCEL);
}

void TFormApp::FormShow() {
  CentreOnOwner();
  appFile.clear();
  appParams.clear();
}

void TFormApp::BitBtnOpenClick() {
  FileDialogOptions options;
  options.filter = L"EXE|*.exe|Alle|*.*";
  std::wstring path;
  if (dialogs().OpenFile(options, path)) SetCtlText(L"EditApp", path);
}

void TFormApp::BitBtnParamClick() {
  FileDialogOptions options;
  options.filter = L"Alle|*.*";
  std::wstring path;
  if (dialogs().OpenFile(options, path)) SetCtlText(L"EditParam", L"\"" + path + L"\"");
}

bool TFormApp::PreviewKeyDown(WPARAM vk) {
  if (vk != VK_F1) return false;
  help_.Open(hwnd(), help_.File(), 200);
  return true;
}

// ---- TFormAlarm ----

void TFormAlarm::Create(HWND owner) {
  CreateForm(L"Set alarm", 224, 90, owner);
  AddControls(kAlarm);
  SetCtlFont(L"DateTimePicker2", {L"Arial", -12, FW_NORMAL});
  OnClick(L"BitBtn1", [this] { EndModal(IDOK); });
  OnClick(L"BitBtn2", [this] { EndModal(IDCANCEL); });
  OnCommand(IDOK, [this] { EndModal(IDOK); });          // Enter: OK is the default button
  OnCommand(IDCANCEL, [this] { EndModal(IDCANCEL); });  // Esc
}

void TFormAlarm::FormShow() {
  CentreOnOwner();
  SYSTEMTIME now;
  GetLocalTime(&now);
  SendMessageW(Ctl(L"DateTimePicker2"), DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&now));
}

bool TFormAlarm::Ask(SYSTEMTIME& alarmTime) {
  if (ShowModal() != IDOK) return false;
  SendMessageW(Ctl(L"DateTimePicker2"), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&alarmTime));
  return true;
}

}  // namespace corvel
