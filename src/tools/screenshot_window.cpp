/*
 * Builds the screenshot tool's two windows. TFormSelect lays out its controls from a table, starts
 * on the entire screen and English, and swaps its texts and the visible flag button when a flag is
 * clicked. TFormTransparent is a borderless layered window covering nearly the whole screen. Its
 * mouse messages pass through RubberBand, and Invert draws the rectangles the band returns; ESC
 * stores the band's rectangle in shot_ and ends the modal loop. FormShow resets both, so each
 * showing starts without a selection.
 */
#include "tools/screenshot_window.h"

#include <windowsx.h>

#include "win/pictures.h"

namespace corvel {

namespace {

constexpr int kSelectWidth = 330, kSelectHeight = 196;
constexpr BYTE kOverlayAlpha = 15;
constexpr int kPenWidth = 3;

const ControlSpec kSelect[] = {
    {Kind::GroupBox, L"RadioGroup1", L"Screenshot", {8, 6, 314, 44}},
    {Kind::Radio, L"RadioGroup1.Item0", L"Entire screen", {18, 24, 145, 17}, kGroupStart},
    {Kind::Radio, L"RadioGroup1.Item1", L"Selection", {168, 24, 145, 17}},
    {Kind::Caption, L"Label1", L"", {8, 60, 282, 92}},
    {Kind::Button, L"SpeedButton1", L"", {296, 60, 26, 22}, 0, nullptr, PictureImage(Picture::FlagGerman)},
    {Kind::Button, L"SpeedButton2", L"", {296, 60, 26, 22}, kHidden, nullptr, PictureImage(Picture::FlagEnglish)},
    {Kind::Button, L"BitBtn1", L"OK", {166, 162, 75, 25}},
    {Kind::Button, L"BitBtn2", L"Cancel", {247, 162, 75, 25}},
};

// The group's caption "Screenshot" stays in both languages.
const LanguageText kSelectTexts[] = {
    {L"Label1", TextOf::Caption,
     L"Um einen Bildschirmbereich auszuw\u00e4hlen, halten Sie die linke Maustaste gedr\u00fcckt und ziehen Sie den "
     L"Cursor von der linken oberen Ecke zur rechten unteren Ecke des Auswahlrechtecks. Wenn Sie fertig sind "
     L"dr\u00fccken Sie ESC, der Screenshot wird erstellt",
     L"To select an area of the screen hold down  the left mouse button and drag the mouse cursor from the upper "
     L"left corner to the lower right corner of the selection rectangle. When finished press ESC, the screenshot "
     L"will be created."},
    {L"RadioGroup1.Item0", TextOf::Caption, L"Gesamter Bildschirm", L"Entire screen"},
    {L"RadioGroup1.Item1", TextOf::Caption, L"Auswahl", L"Selection"},
};

}  // namespace

// ---- TFormSelect ----

void TFormSelect::Create(HWND owner) {
  CreateForm(L"Screenshot", kSelectWidth, kSelectHeight, owner);
  AddControls(kSelect);
  SetChecked(Ctl(L"RadioGroup1.Item0"), true);
  // The form starts in English, so the German flag button is the one shown.
  Switch(Language::kEnglish);
  OnClick(L"SpeedButton1", [this] { SpeedButton1Click(); });
  OnClick(L"SpeedButton2", [this] { SpeedButton2Click(); });
  OnClick(L"BitBtn1", [this] { EndModal(IDOK); });
  OnClick(L"BitBtn2", [this] { EndModal(IDCANCEL); });
  OnCommand(IDOK, [this] { EndModal(IDOK); });  // Enter: OK is the default
  // ESC arrives as IDCANCEL and cancels the dialog just as the Cancel button does.
  OnCommand(IDCANCEL, [this] { EndModal(IDCANCEL); });
}

TFormSelect::Choice TFormSelect::Chosen() const {
  return IsChecked(Ctl(L"RadioGroup1.Item1")) ? kSelection : kEntireScreen;
}

void TFormSelect::SpeedButton1Click() { Switch(Language::kGerman); }

void TFormSelect::SpeedButton2Click() { Switch(Language::kEnglish); }

// Only the button of the other language shows.
void TFormSelect::Switch(Language to) {
  language = to;
  ApplyLanguage(kSelectTexts);
  SetVisible(Ctl(L"SpeedButton1"), to.English());
  SetVisible(Ctl(L"SpeedButton2"), to.German());
}

// ---- TFormTransparent ----

void TFormTransparent::Create(HWND owner) {
  CreateForm(L"", 200, 200, owner, WS_POPUP);
  keyPreview = true;
  // Nearly transparent, and off the task bar.
  SetWindowLongPtrW(hwnd(), GWL_EXSTYLE,
                    GetWindowLongPtrW(hwnd(), GWL_EXSTYLE) | WS_EX_LAYERED | WS_EX_TOOLWINDOW);
  // This takes effect only because WS_EX_LAYERED was set just above. An alpha of 15 out of 255
  // leaves the screen visible under the overlay.
  SetLayeredWindowAttributes(hwnd(), 0, kOverlayAlpha, LWA_ALPHA);
}

// The screen less one pixel each way, from its top-left corner (client
// coordinates are screen coordinates), above every other window, the task
// bar included.
void TFormTransparent::FormShow() {
  // On a 1920 x 1080 screen the overlay spans 1919 x 1079 from (0,0). SWP_NOACTIVATE leaves
  // activation where it is.
  SetWindowPos(hwnd(), HWND_TOPMOST, 0, 0, GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1,
               SWP_NOACTIVATE);
  // Without this reset, a band or shot left from the previous showing would be erased or returned
  // again.
  band_ = RubberBand();
  shot_ = ShotRect();
}

void TFormTransparent::FormMouseDown(int x, int y) { Invert(band_.Press(x, y)); }

void TFormTransparent::FormMouseMove(int x, int y) { Invert(band_.Drag(x, y)); }

void TFormTransparent::FormKeyDown(WPARAM key) {
  if (key != VK_ESCAPE) return;
  // The rectangle is taken before EndModal so that Shot() holds it once the modal loop returns;
  // without a drag it stays empty.
  shot_ = band_.Shot();
  EndModal(IDOK);
}

bool TFormTransparent::PreviewKeyDown(WPARAM key) {
  FormKeyDown(key);
  return true;  // no other key does anything here
}

LRESULT TFormTransparent::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_LBUTTONDOWN:
      FormMouseDown(GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
      return 0;
    case WM_MOUSEMOVE:
      // Moves with the left button up do nothing, so hovering never draws.
      if (wp & MK_LBUTTON) FormMouseMove(GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
      return 0;
  }
  return Form::OnMessage(msg, wp, lp);
}

void TFormTransparent::Invert(const std::vector<Corners>& rectangles) {
  if (rectangles.empty()) return;
  const WindowDc dc(hwnd());
  // Under R2_NOT the pen's colour does not matter: each pixel it covers is inverted, so drawing
  // the same rectangle twice restores the screen.
  const UniqueGdi<HPEN> pen(CreatePen(PS_SOLID, kPenWidth, RGB(0, 0, 0)));
  const SelectedObject usePen(dc.get(), pen.get());
  // The hollow brush keeps Rectangle from filling the inside, so only the outline is inverted.
  const SelectedObject noFill(dc.get(), GetStockObject(NULL_BRUSH));
  const int mode = SetROP2(dc.get(), R2_NOT);
  for (const Corners& r : rectangles) Rectangle(dc.get(), r.x1, r.y1, r.x2, r.y2);
  // The earlier mix mode is put back before the DC is released.
  SetROP2(dc.get(), mode);
}

}  // namespace corvel
