#include "win/controls.h"

#include <commctrl.h>

#include <algorithm>
#include <tuple>

#include "base/errors.h"
#include "win/clipboard_view.h"
#include "win/pictures.h"
#include "win/window.h"

namespace corvel {

namespace {

// The id of a control's second tool, the one for its area in the parent;
// apart from every window handle (the first tool's id).
UINT_PTR AreaToolId(HWND control) { return reinterpret_cast<UINT_PTR>(control) ^ (UINT_PTR{1} << 62); }

// The window rectangle is in screen coordinates; mapping from the desktop (null) gives the
// parent's client coordinates, which the area tool needs.
RECT AreaInParent(HWND control) {
  RECT r{};
  GetWindowRect(control, &r);
  MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

struct ClassAndStyle {
  const wchar_t* cls;
  DWORD style;
  DWORD exStyle;
};

ClassAndStyle StyleFor(const ControlSpec& s) {
  // Every control is a visible child unless kHidden, and disabled with kDisabled.
  DWORD common = WS_CHILD | ((s.flags & kHidden) ? 0 : WS_VISIBLE) | ((s.flags & kDisabled) ? WS_DISABLED : 0);
  // kCentered wins over kRight; neither gives left alignment. The static kinds below use the same
  // order.
  DWORD align = (s.flags & kCentered) ? ES_CENTER : (s.flags & kRight) ? ES_RIGHT : ES_LEFT;
  DWORD ro = (s.flags & kReadOnly) ? ES_READONLY : 0;
  switch (s.kind) {
    case Kind::Caption:
    case Kind::Value:
      return {WC_STATICW, common | SS_NOPREFIX | ((s.flags & kCentered) ? SS_CENTER : (s.flags & kRight) ? SS_RIGHT : SS_LEFT), 0};
    // SS_NOTIFY lets the static take mouse input, so it sends clicks and the parent's WM_SETCURSOR
    // can show the hand over it. Kinds with kHand use the same flag.
    case Kind::Link: return {WC_STATICW, common | SS_NOPREFIX | SS_NOTIFY, 0};
    case Kind::TimePicker: return {DATETIMEPICK_CLASSW, common | WS_TABSTOP | DTS_TIMEFORMAT, 0};
    case Kind::Edit: return {WC_EDITW, common | WS_TABSTOP | ES_AUTOHSCROLL | align | ro, WS_EX_CLIENTEDGE};
    // A password field has no read-only flag, even when kReadOnly is set.
    case Kind::Password: return {WC_EDITW, common | WS_TABSTOP | ES_AUTOHSCROLL | ES_PASSWORD | align, WS_EX_CLIENTEDGE};
    case Kind::Memo:
      return {WC_EDITW,
              common | WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL | ES_WANTRETURN | ro |
                  ((s.flags & kHScroll) ? WS_HSCROLL | ES_AUTOHSCROLL : 0),
              (s.flags & kNoBorder) ? 0u : static_cast<DWORD>(WS_EX_CLIENTEDGE)};
    case Kind::Button:  // a picture beside a caption stands at the left (see ShowPicture)
      // BS_LEFT is added only when there is both a picture and a non-empty caption.
      return {WC_BUTTONW, common | WS_TABSTOP | BS_PUSHBUTTON | (s.image >= 0 && s.caption && *s.caption ? BS_LEFT : 0), 0};
    case Kind::CheckBox: return {WC_BUTTONW, common | WS_TABSTOP | BS_AUTOCHECKBOX, 0};
    case Kind::GroupBox: return {WC_BUTTONW, common | BS_GROUPBOX | WS_CLIPSIBLINGS, 0};
    case Kind::ListBox:
      return {WC_LISTBOXW,
              common | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT |
                  ((s.flags & kOwnerDraw) ? LBS_OWNERDRAWFIXED | LBS_HASSTRINGS : 0) | ((s.flags & kSorted) ? LBS_SORT : 0),
              WS_EX_CLIENTEDGE};
    case Kind::ComboBox:
      // Only the closed height is in the table; CreateControl and PlaceControl add 200 scaled
      // pixels for the open list.
      return {WC_COMBOBOXW, common | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | ((s.flags & kSorted) ? CBS_SORT : 0), 0};
    case Kind::ListView:
      // The window owns the image lists it sets (UniqueImageList), not the control.
      return {WC_LISTVIEWW, common | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SINGLESEL | LVS_SHAREIMAGELISTS,
              WS_EX_CLIENTEDGE};
    case Kind::Progress: return {PROGRESS_CLASSW, common, 0};
    case Kind::StatusYes:
    case Kind::StatusNo:
    // The status kinds are empty owner-drawn statics; HandleControlMessage draws them with
    // DrawStatusImage.
    case Kind::StatusUnknown: return {WC_STATICW, common | SS_OWNERDRAW, 0};
    // SS_REALSIZEIMAGE keeps the static from resizing the icon.
    case Kind::Icon: return {WC_STATICW, common | SS_ICON | SS_REALSIZEIMAGE | ((s.flags & kHand) ? SS_NOTIFY : 0), 0};
    case Kind::Image: return {WC_STATICW, common | SS_OWNERDRAW | ((s.flags & kHand) ? SS_NOTIFY : 0), 0};
    case Kind::Radio:
      // Only the first radio of a group (kGroupStart) starts a group and takes a tab stop, so Tab
      // reaches each group once.
      return {WC_BUTTONW, common | BS_AUTORADIOBUTTON | ((s.flags & kGroupStart) ? WS_GROUP | WS_TABSTOP : 0), 0};
    case Kind::ToolBar:
      return {TOOLBARCLASSNAMEW,
              common | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | TBSTYLE_LIST | CCS_NORESIZE | CCS_NOPARENTALIGN | CCS_NODIVIDER, 0};
    case Kind::TabControl: return {WC_TABCONTROLW, common | WS_CLIPSIBLINGS | WS_TABSTOP, 0};
    case Kind::ClipboardView: return {ClipboardViewClass(), common, WS_EX_CLIENTEDGE};
    case Kind::ToolButton:
    case Kind::ToolSeparator: break;  // buttons of a tool bar, no windows
  }
  // This fallback is reached for tool buttons and separators, which Create sends to AddToolButton
  // instead, and for any other kind value.
  return {WC_STATICW, common, 0};
}

// An Image's icon over the background: centred at its own size, shrunk
// (square) when the control is smaller.
void DrawImage(HWND parent, HBRUSH background, const DRAWITEMSTRUCT& di, HICON icon) {
  const RECT r = di.rcItem;
  POINT origin{0, 0};
  // The brush origin is moved by the control's offset in the parent, so the parent's background
  // brush lines up with what the parent paints. A control at (40,20) gets origin (-40,-20).
  MapWindowPoints(di.hwndItem, parent, &origin, 1);
  SetBrushOrgEx(di.hDC, -origin.x, -origin.y, nullptr);
  // Without a background brush, the button face colour is used.
  FillRect(di.hDC, &r, background ? background : GetSysColorBrush(COLOR_BTNFACE));
  if (!icon) return;
  ICONINFO info{};
  // If GetIconInfo fails, only the background is painted.
  if (!GetIconInfo(icon, &info)) return;
  BITMAP bitmap{};
  GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
  const int height = info.hbmColor ? bitmap.bmHeight : bitmap.bmHeight / 2;  // a mask alone holds both halves
  // GetIconInfo hands the caller its own bitmaps, which must be deleted here.
  if (info.hbmColor) DeleteObject(info.hbmColor);
  if (info.hbmMask) DeleteObject(info.hbmMask);
  int width = bitmap.bmWidth, tall = height;
  const int room = std::min(r.right - r.left, r.bottom - r.top);
  // A 32×32 icon in a 24×40 control has room 24; it is drawn 24×24 at x offset 0 and y offset 8.
  if (width > room || tall > room) width = tall = room;
  DrawIconEx(di.hDC, r.left + (r.right - r.left - width) / 2, r.top + (r.bottom - r.top - tall) / 2, icon, width, tall,
             0, nullptr, DI_NORMAL);
}

void DrawStatusImage(const DRAWITEMSTRUCT& di, Kind kind) {
  const bool yes = kind == Kind::StatusYes;
  HDC dc = di.hDC;
  RECT r = di.rcItem;
  // The circle's side is the smaller dimension, and it sits at the item's top-left, not centred.
  int size = std::min(r.right - r.left, r.bottom - r.top);
  RECT c{r.left, r.top, r.left + size, r.top + size};
  const COLORREF colour = yes ? RGB(30, 160, 60) : kind == Kind::StatusNo ? RGB(200, 40, 40) : RGB(140, 140, 140);
  const UniqueBrush fill(CreateSolidBrush(colour));
  const SelectedObject brush(dc, fill.get());
  {
    const SelectedObject noPen(dc, GetStockObject(NULL_PEN));
    // With the null pen, Ellipse fills one pixel short on the right and bottom; the +1 makes up
    // for it.
    Ellipse(dc, c.left, c.top, c.right + 1, c.bottom + 1);
  }
  // Drawn at the size the control has at its DPI: 2 pixels of pen at 16.
  const UniqueGdi<HPEN> pen(CreatePen(PS_SOLID, std::max(1, (size + 4) / 8), RGB(255, 255, 255)));
  const SelectedObject whitePen(dc, pen.get());
  // u is a quarter of the side, so the marks lie on a quarter grid; for 16 pixels u = 4.
  int u = size / 4;
  if (kind == Kind::StatusUnknown) {
    // A question mark: an open arc over a short stem and a dot.
    Arc(dc, c.left + u, c.top + u - 1, c.right - u, c.top + 2 * u + 1, c.left + u, c.top + 2 * u, c.right - u, c.top + 2 * u);
    MoveToEx(dc, c.left + 2 * u, c.top + 2 * u, nullptr);
    LineTo(dc, c.left + 2 * u, c.top + 3 * u - 1);
    // LineTo leaves out its end point, so this one-pixel line becomes the question mark's dot in
    // the thick pen.
    MoveToEx(dc, c.left + 2 * u, c.bottom - u + 1, nullptr);
    LineTo(dc, c.left + 2 * u, c.bottom - u + 2);
  } else if (yes) {
    // For size 16 the tick runs (4,8) → (7,12) → (13,4), relative to the circle.
    POINT tick[] = {{c.left + u, c.top + 2 * u}, {c.left + 2 * u - 1, c.top + 3 * u}, {c.left + 3 * u + 1, c.top + u}};
    Polyline(dc, tick, 3);
  } else {
    // The cross is two diagonals between corners set in by u.
    MoveToEx(dc, c.left + u, c.top + u, nullptr);
    LineTo(dc, c.right - u, c.bottom - u);
    MoveToEx(dc, c.right - u, c.top + u, nullptr);
    LineTo(dc, c.left + u, c.bottom - u);
  }
}

// A group box draws its frame and caption only, and a parent that clips its
// children (a page) leaves its inside unpainted: what was on the screen
// before, a control of another page, would show through. It fills its
// inside with the parent's background itself, as the controls on it do.
LRESULT CALLBACK GroupBoxProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR) {
  // The brush comes from the parent's WM_CTLCOLORSTATIC, so HandleControlMessage sets the same
  // brush origin as for the other children. Returning 1 reports the background as erased; without
  // a brush the default handling runs.
  if (msg == WM_ERASEBKGND) {
    HDC dc = reinterpret_cast<HDC>(wp);
    auto* brush =
        reinterpret_cast<HBRUSH>(SendMessageW(GetParent(hwnd), WM_CTLCOLORSTATIC, wp, reinterpret_cast<LPARAM>(hwnd)));
    if (brush) {
      RECT r;
      GetClientRect(hwnd, &r);
      FillRect(dc, &r, brush);
      return 1;
    }
  }
  return DefSubclassProc(hwnd, msg, wp, lp);
}

}  // namespace

// Each face, height, weight, DPI and underline combination is created once, on first request.
// Later calls return the same handle, which callers must not delete. A failed creation leaves an
// empty entry that the next call tries again.
HFONT Fonts::Get(const wchar_t* face, int height96, int weight, UINT dpi, bool underline) {
  // Kept for the program's life: every window of a DPI shares them.
  static std::map<std::tuple<std::wstring, int, int, UINT, bool>, UniqueFont> fonts;
  auto& font = fonts[{face, height96, weight, dpi, underline}];
  if (!font) {
    LOGFONTW lf{};
    // A negative height asks for character height: -11 at 96 DPI is 8.25 points.
    lf.lfHeight = Scale(height96, dpi);
    lf.lfWeight = weight;
    lf.lfUnderline = underline;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfQuality = DEFAULT_QUALITY;
    // At most 31 characters are copied, and the zeroed LOGFONTW keeps the terminator.
    wcsncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    font.reset(CreateFontIndirectW(&lf));
  }
  return font.get();
}
HFONT Fonts::Arial8(UINT dpi) { return Get(L"Arial", -11, FW_NORMAL, dpi); }
HFONT Fonts::Tahoma8(UINT dpi) { return Get(L"Tahoma", -11, FW_NORMAL, dpi); }
HFONT Fonts::Tahoma8Bold(UINT dpi) { return Get(L"Tahoma", -11, FW_BOLD, dpi); }

namespace {

// Value labels in Tahoma; headings bold; links underlined (the maroon ones
// in the value labels' face).
HFONT FontFor(const ControlInfo& info, const wchar_t* face, UINT dpi) {
  // An own font from SetOwnFont overrides bold, underline and kind; it is never underlined.
  if (info.font.face) return Fonts::Get(info.font.face, info.font.height96, info.font.weight, dpi);
  const UINT flags = info.row.flags;
  const int weight = (flags & kBold) ? FW_BOLD : FW_NORMAL;
  switch (info.kind) {
    case Kind::Value: return Fonts::Get(L"Tahoma", -11, weight, dpi);
    // Links are always underlined; kMaroon links take Tahoma like the value labels, and the others
    // take the window's face.
    case Kind::Link: return Fonts::Get((flags & kMaroon) ? L"Tahoma" : face, -11, weight, dpi, true);
    case Kind::Caption: return Fonts::Get(face, -11, weight, dpi);
    // Other kinds ignore kBold.
    default: return Fonts::Get(face, -11, FW_NORMAL, dpi);
  }
}

void SetFont(HWND control, HFONT font, bool redraw = true) {
  // The redraw flag goes in lParam, as WM_SETFONT expects.
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw);
}

}  // namespace

void Controls::Create(HWND parent, std::span<const ControlSpec> table, UINT dpi) {
  dpi_ = dpi;
  for (const ControlSpec& s : table) {
    // Ids are handed out one after another from nextId_. They serve both as the child window's id
    // and as a tool bar button's command id, and Find looks them up.
    ControlInfo& info = infos_.emplace_back(ControlInfo{s.kind, s.name, nextId_++});
    info.row = s;
    // Only buttons and icons take the row's picture.
    if (s.kind == Kind::Button || s.kind == Kind::Icon) info.picture = s.image;
    if (s.kind == Kind::ToolButton || s.kind == Kind::ToolSeparator) {
      // A tool button joins the tool bar created last before it, so a bar's row must precede its
      // buttons.
      AddToolButton(info);
    } else {
      CreateControl(parent, info);
      if (s.hint) {
        info.hint = s.hint;
        // The hint is only recorded here; AttachHints later adds tooltip tools for every waiting
        // hint.
        hintsWaiting_ = true;
      }
    }
    // A duplicate name replaces the earlier entry in byName_, while both rows keep their windows.
    byName_[info.name] = &info;
    byId_[info.id] = &info;
  }
  // A group box goes beneath the controls on it: clipped by them, its
  // background never covers them.
  for (const ControlInfo& info : infos_)
    if (info.kind == Kind::GroupBox && GetParent(info.hwnd) == parent)
      SetWindowPos(info.hwnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void Controls::CreateControl(HWND parent, ControlInfo& info) {
  const ControlSpec& s = info.row;
  const ClassAndStyle cs = StyleFor(s);
  // ScaleLayout's right and bottom are passed as width and height, so the table's rect holds left,
  // top, width and height.
  const RECT r = ScaleLayout(s.rect, dpi_);
  info.hwnd = CreateWindowExW(cs.exStyle, cs.cls, s.caption ? s.caption : L"", cs.style, r.left, r.top, r.right,
                              r.bottom + (s.kind == Kind::ComboBox ? Scale(200, dpi_) : 0), parent,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(info.id)), GetModuleHandleW(nullptr), nullptr);
  if (!info.hwnd) throw Error(L"Steuerelement konnte nicht erzeugt werden: " + info.name);
  // InfoOf accepts this pointer only while its hwnd matches the window.
  SetWindowLongPtrW(info.hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&info));
  if (s.kind == Kind::GroupBox) SetWindowSubclass(info.hwnd, GroupBoxProc, 0, 0);
  if (s.kind == Kind::ListView)
    SendMessageW(info.hwnd, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  if (s.kind == Kind::ToolBar) {
    // The button structure size must be set before any button is added.
    SendMessageW(info.hwnd, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    // Buttons with a picture show only the picture; the others their caption.
    SendMessageW(info.hwnd, TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_MIXEDBUTTONS);
    lastToolBar_ = &info;
  }
  PlaceControl(info, true);  // created in its place: fonts and pictures only
}

void Controls::AddToolButton(ControlInfo& info) {
  // A tool button with no bar before it in the table throws.
  if (!lastToolBar_) throw Error(L"Werkzeugschaltfl\u00e4che ohne Werkzeugleiste: " + info.name);
  const ControlSpec& s = info.row;
  // Every button of a bar shares the bar's handle, and AnswerNotify compares it with the notifying
  // window.
  info.hwnd = lastToolBar_->hwnd;
  info.hint = s.hint ? s.hint : L"";
  TBBUTTON b{};
  b.idCommand = info.id;
  b.fsState = static_cast<BYTE>(((s.flags & kDisabled) ? 0 : TBSTATE_ENABLED) | ((s.flags & kHidden) ? TBSTATE_HIDDEN : 0));
  if (s.kind == Kind::ToolSeparator) {
    b.fsStyle = BTNS_SEP;
    // A separator's iBitmap holds its width, taken from the row's rect width and scaled.
    b.iBitmap = Scale(s.rect.right, dpi_);
  } else {
    // A button without a picture gets BTNS_SHOWTEXT, because mixed buttons show captions only on
    // such buttons.
    b.fsStyle = static_cast<BYTE>(BTNS_BUTTON | (s.image < 0 ? BTNS_SHOWTEXT : 0));
    b.iBitmap = s.image >= 0 ? s.image : I_IMAGENONE;
    b.iString = reinterpret_cast<INT_PTR>(s.caption ? s.caption : L"");
  }
  // TB_ADDBUTTONSW answers FALSE on failure.
  if (!SendMessageW(info.hwnd, TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&b)))
    throw Error(L"Steuerelement konnte nicht erzeugt werden: " + info.name);
  // The bar's buttons share one size: the first button's.
  if (s.kind == Kind::ToolButton && !lastToolBar_->buttonSize.cx) {
    // The row's width and height at 96 DPI; PlaceControl sends them scaled, now and after every
    // Rescale.
    lastToolBar_->buttonSize = {s.rect.right, s.rect.bottom};
    PlaceControl(*lastToolBar_);
  }
}

// Puts a control where the table says at the current DPI, with its font and
// pictures; one just created stands there already and is not drawn yet.
void Controls::PlaceControl(ControlInfo& info, bool created) {
  const ControlSpec& s = info.row;
  RECT r = ScaleLayout(s.rect, dpi_);
  if (s.kind == Kind::ComboBox) r.bottom += Scale(200, dpi_);  // room for the drop-down list
  // A control just created gets its font without a redraw.
  SetFont(info.hwnd, FontFor(info, face_, dpi_), !created);
  switch (s.kind) {
    case Kind::Icon:
    case Kind::Button:
      ShowPicture(info, created);
      break;
    case Kind::ToolBar:
      if (info.makeImages) {
        // The list is made anew at the current DPI on each placing; assigning it to info.images
        // frees the old list only after the bar holds the new one.
        UniqueImageList images = info.makeImages(dpi_);
        SendMessageW(info.hwnd, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images.get()));
        info.images = std::move(images);
      }
      // buttonSize stays zero until the bar's first tool button arrives.
      if (info.buttonSize.cx)
        SendMessageW(info.hwnd, TB_SETBUTTONSIZE, 0,
                     MAKELPARAM(Scale(info.buttonSize.cx, dpi_), Scale(info.buttonSize.cy, dpi_)));
      SendMessageW(info.hwnd, TB_SETINDENT, Scale(info.indent, dpi_), 0);
      break;
    case Kind::TabControl:  // the control's own padding unless the window sets one
      if (info.padding.cx || info.padding.cy) {
        SendMessageW(info.hwnd, TCM_SETPADDING, 0, MAKELPARAM(Scale(info.padding.cx, dpi_), Scale(info.padding.cy, dpi_)));
        // Tabs as wide as their captions need: no minimum width.
        SendMessageW(info.hwnd, TCM_SETMINTABWIDTH, 0, 0);
      }
      break;
    default:
      break;
  }
  // A control just created already stands at r.
  if (!created) {
    SetWindowPos(info.hwnd, nullptr, r.left, r.top, r.right, r.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
    // The tooltip's area tool follows the control's new rectangle.
    MoveHintArea(info.hwnd);
  }
}

namespace {

// Beside a caption a button's picture stands at the left with the text after
// it (the caption's trailing blanks then only pad the text); alone, centred.
DWORD PictureAlignment(DWORD style, bool pictureBesideCaption) {
  // BS_CENTER is BS_LEFT and BS_RIGHT together, so clearing it removes both before BS_LEFT goes
  // back for a picture beside a caption.
  return (style & ~static_cast<DWORD>(BS_CENTER)) | (pictureBesideCaption ? BS_LEFT : 0);
}

// The list BCM_SETIMAGELIST takes for those pictures (none: no picture).
BUTTON_IMAGELIST PictureList(HIMAGELIST images, bool alone, UINT dpi) {
  BUTTON_IMAGELIST list{};
  if (!images) return list;
  // Beside a caption the picture gets 4 scaled pixels of margin on its left and right; alone it
  // gets none.
  const int margin = alone ? 0 : Scale(4, dpi);
  return {images, {margin, 0, margin, 0},
          static_cast<UINT>(alone ? BUTTON_IMAGELIST_ALIGN_CENTER : BUTTON_IMAGELIST_ALIGN_LEFT)};
}

}  // namespace

// Pictures are loaded at the size the DPI asks for, never stretched. A
// control just created has its style from StyleFor and is not drawn yet:
// every call to the window server saved counts at start-up under Wine.
void Controls::ShowPicture(ControlInfo& info, bool created) {
  if (info.kind == Kind::Icon) {
    const RECT r = ScaleLayout(info.row.rect, dpi_);
    // An icon with a picture is loaded at the control's scaled width. Without one, the module's
    // icon resource 1 is loaded at the control's full size.
    UniqueIcon icon = info.picture >= 0
                          ? LoadPicture(static_cast<Picture>(info.picture), r.right)
                          : UniqueIcon(static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1),
                                                                     IMAGE_ICON, r.right, r.bottom, 0)));
    SendMessageW(info.hwnd, STM_SETICON, reinterpret_cast<WPARAM>(icon.get()), 0);
    info.icon = std::move(icon);  // the one shown before goes now
    return;
  }
  // A button that had pictures but now has picture -1 goes on, so an empty list replaces the old
  // one.
  if (info.picture < 0 && !info.images) return;
  UniqueImageList images;
  if (info.picture >= 0) images = ButtonPictures(static_cast<Picture>(info.picture), Scale(16, dpi_));
  // Whether the picture stands alone depends on the button's current text, not the table's
  // caption.
  const bool alone = GetWindowTextLengthW(info.hwnd) == 0;
  BUTTON_IMAGELIST list = PictureList(images.get(), alone, dpi_);
  SendMessageW(info.hwnd, BCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(&list));
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(info.hwnd, GWL_STYLE));
  const DWORD aligned = PictureAlignment(style, info.picture >= 0 && !alone);
  // The style is rewritten only when the alignment actually changes.
  if (aligned != style) SetWindowLongPtrW(info.hwnd, GWL_STYLE, aligned);
  info.images = std::move(images);  // the list shown before goes now
  if (!created) InvalidateRect(info.hwnd, nullptr, TRUE);
}

namespace {

bool Printable(Kind kind) {
  return kind == Kind::Caption || kind == Kind::Value || kind == Kind::Link || kind == Kind::Button ||
         kind == Kind::ClipboardView;
}

}  // namespace

// This is true for an empty table too.
bool RowsPrintable(std::span<const ControlSpec> table) {
  return std::all_of(table.begin(), table.end(), [](const ControlSpec& s) { return Printable(s.kind); });
}

void PrintRows(HWND parent, HDC dc, std::span<const ControlSpec> table, UINT dpi, const wchar_t* face,
               const std::function<RowLook(const ControlSpec&)>& look) {
  // A stand-in per class and style, with a ControlInfo of its own: the
  // parent colours it by its kind as it will colour the control.
  struct StandIn {
    HWND hwnd = nullptr;
    ControlInfo info{Kind::Caption, L"", 0};
  };
  std::map<std::tuple<std::wstring, DWORD, DWORD>, StandIn> standIns;
  const UniqueDc memory(CreateCompatibleDC(dc));
  for (const ControlSpec& s : table) {
    if (!Printable(s.kind)) continue;
    const RowLook l = look(s);
    if (!l.visible) continue;
    const ClassAndStyle cs = StyleFor(s);
    DWORD style = cs.style & ~static_cast<DWORD>(WS_VISIBLE | WS_DISABLED);
    if (s.kind == Kind::Button) style = PictureAlignment(style, l.picture >= 0 && !l.text.empty());
    StandIn& standIn = standIns[{cs.cls, style, cs.exStyle}];
    if (!standIn.hwnd) {
      standIn.hwnd = CreateWindowExW(cs.exStyle, cs.cls, L"", style, 0, 0, 0, 0, parent, nullptr,
                                     GetModuleHandleW(nullptr), nullptr);
      if (!standIn.hwnd) continue;
      standIn.info.hwnd = standIn.hwnd;
      SetWindowLongPtrW(standIn.hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&standIn.info));
    }
    const HWND w = standIn.hwnd;
    standIn.info.kind = s.kind;
    standIn.info.row = s;
    // In the row's place: the parent lines its background up by where the child stands.
    const RECT r = ScaleLayout(s.rect, dpi);
    SetWindowPos(w, nullptr, r.left, r.top, r.right, r.bottom, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    SendMessageW(w, WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(standIn.info, face, dpi)), FALSE);
    SetWindowTextW(w, l.text.c_str());
    if (IsWindowEnabled(w) != static_cast<BOOL>(l.enabled)) EnableWindow(w, l.enabled);
    UniqueImageList images;
    if (s.kind == Kind::Button) {
      if (l.picture >= 0) images = ButtonPictures(static_cast<Picture>(l.picture), Scale(16, dpi));
      BUTTON_IMAGELIST list = PictureList(images.get(), l.text.empty(), dpi);
      SendMessageW(w, BCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(&list));
    }
    // Into a bitmap whose origin is the control's, as its own DC's would be.
    std::uint32_t* bits = nullptr;
    // The bitmap is at least 1×1, even for an empty rectangle.
    const UniqueBitmap bitmap = PixelSection(std::max<int>(r.right, 1), std::max<int>(r.bottom, 1), bits);
    if (bitmap && memory) {
      const SelectedObject selected(memory.get(), bitmap.get());
      // WM_PRINTCLIENT paints only the client area, so a client edge is drawn by hand. The
      // viewport then moves in by the edge widths so the client lands inside it.
      if (cs.exStyle & WS_EX_CLIENTEDGE) {
        RECT edge{0, 0, r.right, r.bottom};
        DrawEdge(memory.get(), &edge, EDGE_SUNKEN, BF_RECT);
        SetViewportOrgEx(memory.get(), GetSystemMetrics(SM_CXEDGE), GetSystemMetrics(SM_CYEDGE), nullptr);
      }
      SendMessageW(w, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory.get()), PRF_CLIENT | PRF_ERASEBKGND);
      SetViewportOrgEx(memory.get(), 0, 0, nullptr);
      // The bitmap is copied to dc at the row's own place.
      BitBlt(dc, r.left, r.top, r.right, r.bottom, memory.get(), 0, 0, SRCCOPY);
    }
    if (images) {  // the stand-in lets go of the list before it goes
      BUTTON_IMAGELIST none{};
      SendMessageW(w, BCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(&none));
    }
  }
  for (auto& [_, standIn] : standIns)
    if (standIn.hwnd) DestroyWindow(standIn.hwnd);
}

void Controls::SetPicture(std::wstring_view name, int picture) {
  ControlInfo& info = Mutable(name);
  // Only buttons and icons have pictures; other kinds throw.
  if (info.kind != Kind::Button && info.kind != Kind::Icon) throw Error(L"Kein Bildknopf: " + info.name);
  info.picture = picture;
  ShowPicture(info);
}

void Controls::Rescale(UINT dpi) {
  const UINT old = dpi_;
  // An unchanged DPI does nothing, not even placing.
  if (dpi == old) return;
  dpi_ = dpi;
  for (ControlInfo& info : infos_) {
    const ControlSpec& s = info.row;
    if (s.kind == Kind::ToolSeparator) {  // the buttons take their size from their bar
      TBBUTTONINFOW b{sizeof b};
      b.dwMask = TBIF_SIZE;
      // Separators are re-scaled from the table width; the width is cut to a WORD.
      b.cx = static_cast<WORD>(Scale(s.rect.right, dpi));
      SendMessageW(info.hwnd, TB_SETBUTTONINFOW, info.id, reinterpret_cast<LPARAM>(&b));
    }
    // Tool buttons have no window of their own; their bar is placed in its own turn.
    if (s.kind == Kind::ToolButton || s.kind == Kind::ToolSeparator) continue;
    if (s.kind == Kind::ListView) {
      const HWND header = reinterpret_cast<HWND>(SendMessageW(info.hwnd, LVM_GETHEADER, 0, 0));
      const int columns = header ? static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
      for (int c = 0; c < columns; ++c) {
        const int width = static_cast<int>(SendMessageW(info.hwnd, LVM_GETCOLUMNWIDTH, c, 0));
        // Column widths are scaled by the DPI ratio: 150 pixels going from 144 to 96 DPI becomes
        // 100.
        SendMessageW(info.hwnd, LVM_SETCOLUMNWIDTH, c, MulDiv(width, static_cast<int>(dpi), static_cast<int>(old)));
      }
    }
    if (s.kind == Kind::ListBox && (s.flags & kOwnerDraw)) {
      const int height = static_cast<int>(SendMessageW(info.hwnd, LB_GETITEMHEIGHT, 0, 0));
      // Only a positive item height is scaled.
      if (height > 0)
        SendMessageW(info.hwnd, LB_SETITEMHEIGHT, 0, MulDiv(height, static_cast<int>(dpi), static_cast<int>(old)));
    }
    PlaceControl(info);
  }
  // Tool bars take their new button sizes only once told to lay out again.
  for (ControlInfo& info : infos_)
    if (info.row.kind == Kind::ToolBar) SendMessageW(info.hwnd, TB_AUTOSIZE, 0, 0);
  if (tooltips_) SetFont(tooltips_, NormalFont());
}

ControlInfo& Controls::Mutable(std::wstring_view name) {
  auto it = byName_.find(name);
  // An unknown name throws; Info below does the same for reading.
  if (it == byName_.end()) throw Error(L"Komponente nicht gefunden: " + std::wstring(name));
  return *it->second;
}

const ControlInfo& Controls::Info(std::wstring_view name) const {
  auto it = byName_.find(name);
  if (it == byName_.end()) throw Error(L"Komponente nicht gefunden: " + std::wstring(name));
  return *it->second;
}

void Controls::SetOwnFont(std::wstring_view name, FontSpec font) {
  ControlInfo& info = Mutable(name);
  info.font = font;
  PlaceControl(info);
}

void Controls::SetIcon(std::wstring_view name, UniqueIcon icon) {
  ControlInfo& info = Mutable(name);
  info.icon = std::move(icon);
  InvalidateRect(info.hwnd, nullptr, TRUE);
}

void Controls::SetOwnColours(std::wstring_view name, COLORREF text, COLORREF back) {
  ControlInfo& info = Mutable(name);
  info.textColour = text;
  // A brush is made only when the colour changes; CLR_INVALID drops it.
  if (back != info.backColour) info.backBrush.reset(back == CLR_INVALID ? nullptr : CreateSolidBrush(back));
  info.backColour = back;
  InvalidateRect(info.hwnd, nullptr, TRUE);
}

void Controls::SetTabPadding(std::wstring_view name, SIZE padding) {
  ControlInfo& info = Mutable(name);
  info.padding = padding;
  PlaceControl(info);
}

void Controls::SetToolImages(std::wstring_view name, ImageListMaker make) {
  ControlInfo& info = Mutable(name);
  if (info.kind != Kind::ToolBar) throw Error(L"Keine Werkzeugleiste: " + info.name);
  info.makeImages = std::move(make);
  PlaceControl(info);
  SendMessageW(info.hwnd, TB_AUTOSIZE, 0, 0);
}

void Controls::SetToolIndent(std::wstring_view name, int indent) {
  ControlInfo& info = Mutable(name);
  if (info.kind != Kind::ToolBar) throw Error(L"Keine Werkzeugleiste: " + info.name);
  info.indent = indent;
  PlaceControl(info);
  // Wine's bar takes a new indent without laying its buttons out again; the
  // same extended style, set again, makes it.
  SendMessageW(info.hwnd, TB_SETEXTENDEDSTYLE, 0, SendMessageW(info.hwnd, TB_GETEXTENDEDSTYLE, 0, 0));
  SendMessageW(info.hwnd, TB_AUTOSIZE, 0, 0);
}

bool Controls::AnswerNotify(const NMHDR& header, LPARAM lp) {
  // Only tool bar info tips are answered; false leaves every other notification to the caller.
  if (header.code != TBN_GETINFOTIPW) return false;
  auto& tip = *reinterpret_cast<NMTBGETINFOTIPW*>(lp);
  const ControlInfo* button = Find(tip.iItem);
  // The button must belong to the bar that asks, and be a button, not a separator.
  if (!button || button->hwnd != header.hwndFrom || button->kind != Kind::ToolButton) return false;
  // The hint is cut to the tooltip's buffer.
  if (tip.pszText && tip.cchTextMax > 0) lstrcpynW(tip.pszText, button->hint.c_str(), tip.cchTextMax);
  return true;
}

void Controls::SetHint(std::wstring_view name, const std::wstring& hint) {
  ControlInfo& info = Mutable(name);
  info.hint = hint;
  // Tool buttons' hints are read on demand by AnswerNotify, so storing them is enough.
  if (info.kind == Kind::ToolButton) return;
  // A hint not yet attached waits for AttachHints, which will use the new text.
  if (!info.hintShown) {
    hintsWaiting_ = true;
    return;
  }
  TTTOOLINFOW ti{};
  ti.cbSize = sizeof ti;
  ti.hwnd = GetParent(info.hwnd);
  ti.lpszText = info.hint.data();
  // Both tools, the control's own and its area in the parent, get the new text.
  for (UINT_PTR id : {reinterpret_cast<UINT_PTR>(info.hwnd), AreaToolId(info.hwnd)}) {
    ti.uId = id;
    SendMessageW(tooltips_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&ti));
  }
}

std::wstring Controls::Hint(std::wstring_view name) const {
  const ControlInfo& info = Info(name);
  // Tool buttons and hints not yet attached answer the stored text.
  if (info.kind == Kind::ToolButton || !info.hintShown) return info.hint;
  // What the tooltip itself shows.
  wchar_t text[256] = L"";
  TTTOOLINFOW ti{};
  ti.cbSize = sizeof ti;
  ti.hwnd = GetParent(info.hwnd);
  ti.uId = reinterpret_cast<UINT_PTR>(info.hwnd);
  ti.lpszText = text;
  // wParam gives the buffer size in characters; the control's own tool is read, not the area tool.
  SendMessageW(tooltips_, TTM_GETTEXTW, 256, reinterpret_cast<LPARAM>(&ti));
  return text;
}

void Controls::AttachHints() {
  if (!hintsWaiting_) return;
  // The flag is cleared first, and a single pass attaches everything waiting.
  hintsWaiting_ = false;
  for (ControlInfo& info : infos_) {
    // Already attached and empty hints are skipped.
    if (info.kind == Kind::ToolButton || info.kind == Kind::ToolSeparator || info.hintShown || info.hint.empty())
      continue;
    AddHint(info.hwnd, info.hint);
    info.hintShown = true;
  }
}

void Controls::AddHint(HWND control, const std::wstring& hint) {
  const HWND parent = GetParent(control);
  if (!tooltips_) {
    // The tooltip window is made on first use and owned by the parent's top-level window.
    tooltips_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, 0, 0,
                                0, 0, GetAncestor(parent, GA_ROOT), nullptr, GetModuleHandleW(nullptr), nullptr);
    SetFont(tooltips_, NormalFont());
  }
  TTTOOLINFOW ti{};
  ti.cbSize = sizeof ti;
  // TTF_IDISHWND makes uId the control's handle, and TTF_SUBCLASS lets the tooltip watch the mouse
  // on the window itself.
  ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  ti.hwnd = parent;
  ti.uId = reinterpret_cast<UINT_PTR>(control);
  ti.lpszText = const_cast<wchar_t*>(hint.c_str());
  SendMessageW(tooltips_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
  // A disabled control gets no mouse input: the parent gets it over the
  // control's area, so the same hint is a tool of that area too. A greyed
  // button then still says what it does, or why it is off.
  ti.uFlags = TTF_SUBCLASS;
  // The area tool is a rectangle in the parent, under an id that differs from the handle;
  // MoveHintArea keeps it in step.
  ti.uId = AreaToolId(control);
  ti.rect = AreaInParent(control);
  SendMessageW(tooltips_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
}

void Controls::MoveHintArea(HWND control) {
  // Before any hint is attached there is no tool to move.
  if (!tooltips_) return;
  TTTOOLINFOW ti{};
  ti.cbSize = sizeof ti;
  ti.hwnd = GetParent(control);
  ti.uId = AreaToolId(control);
  ti.rect = AreaInParent(control);
  SendMessageW(tooltips_, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&ti));
}

// An unknown name throws, through Info.
HWND Controls::operator[](std::wstring_view name) const { return Info(name).hwnd; }

const ControlInfo* Controls::Find(int id) const {
  auto it = byId_.find(id);
  // An unknown id gives null, not an exception.
  return it == byId_.end() ? nullptr : it->second;
}

const ControlInfo* InfoOf(HWND control) {
  // Our controls are system classes whose user data we set at creation; our
  // own window classes keep their Window there instead.
  if (!control || Window::FromHwnd(control)) return nullptr;
  auto* info = reinterpret_cast<const ControlInfo*>(GetWindowLongPtrW(control, GWLP_USERDATA));
  // The back-pointer must name this very window, so other user data is rejected.
  return (info && info->hwnd == control) ? info : nullptr;
}

bool HandleControlMessage(HWND parent, HBRUSH background, UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
  switch (msg) {
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
      HWND child = reinterpret_cast<HWND>(lp);
      const ControlInfo* info = InfoOf(child);
      HDC dc = reinterpret_cast<HDC>(wp);
      // Own colours come first; without them the kind's defaults below apply.
      if (info && (info->textColour != CLR_INVALID || info->backColour != CLR_INVALID)) {
        const bool edit = info->kind == Kind::Edit || info->kind == Kind::Memo;
        if (info->textColour != CLR_INVALID) SetTextColor(dc, info->textColour);
        const COLORREF back = info->backColour != CLR_INVALID ? info->backColour : GetSysColor(COLOR_WINDOW);
        // Edits and memos are made opaque even when only their text colour is set, because they
        // paint their background with the returned brush. These messages reach them when they are
        // read-only or disabled.
        if (info->backColour != CLR_INVALID || edit) {
          SetBkMode(dc, OPAQUE);
          SetBkColor(dc, back);
          *result = reinterpret_cast<LRESULT>(info->backBrush ? info->backBrush.get() : GetSysColorBrush(COLOR_WINDOW));
          return true;
        }
      }
      // Edit kinds without own colours keep the system's handling.
      if (info && (info->kind == Kind::Edit || info->kind == Kind::Memo || info->kind == Kind::Password)) return false;
      // Statics and buttons draw text transparently over the parent's background. Value labels are
      // maroon, and links are maroon or blue.
      SetBkMode(dc, TRANSPARENT);
      if (info && info->kind == Kind::Value) SetTextColor(dc, RGB(128, 0, 0));
      if (info && info->kind == Kind::Link)
        SetTextColor(dc, (info->row.flags & kMaroon) ? RGB(128, 0, 0) : RGB(0, 0, 200));
      POINT origin{0, 0};
      MapWindowPoints(child, parent, &origin, 1);
      // This is the same brush origin as in DrawImage, so the returned background lines up with
      // the parent's.
      SetBrushOrgEx(dc, -origin.x, -origin.y, nullptr);
      *result = reinterpret_cast<LRESULT>(background);
      return true;
    }
    case WM_DRAWITEM: {
      auto* di = reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
      const ControlInfo* info = InfoOf(di->hwndItem);
      // Images draw their own icon; the status kinds draw their marks.
      if (info && info->kind == Kind::Image) {
        DrawImage(parent, background, *di, info->icon.get());
        *result = TRUE;
        return true;
      }
      if (!info || (info->kind != Kind::StatusYes && info->kind != Kind::StatusNo && info->kind != Kind::StatusUnknown))
        return false;
      DrawStatusImage(*di, info->kind);
      *result = TRUE;
      return true;
    }
    case WM_SETCURSOR: {
      const ControlInfo* info = InfoOf(reinterpret_cast<HWND>(wp));
      // The hand cursor appears only over links and kHand controls; elsewhere false leaves the
      // default cursor.
      if (!info || (info->kind != Kind::Link && !(info->row.flags & kHand))) return false;
      SetCursor(LoadCursorW(nullptr, IDC_HAND));
      *result = TRUE;
      return true;
    }
  }
  return false;
}

std::wstring GetText(HWND control) {
  int n = GetWindowTextLengthW(control);
  std::wstring s(static_cast<size_t>(n) + 1, L'\0');
  // The copy's answer is used, since the text may differ from the length asked before.
  n = GetWindowTextW(control, s.data(), n + 1);
  s.resize(static_cast<size_t>(n));
  return s;
}

void SetText(HWND control, const std::wstring& text) { SetWindowTextW(control, text.c_str()); }

void SetVisible(HWND control, bool visible) { ShowWindow(control, visible ? SW_SHOW : SW_HIDE); }

// Only the control's own WS_VISIBLE bit is read, so a hidden parent still leaves this true.
bool IsVisible(HWND control) { return (GetWindowLongPtrW(control, GWL_STYLE) & WS_VISIBLE) != 0; }

void SetEnabled(HWND control, bool enabled) { EnableWindow(control, enabled ? TRUE : FALSE); }

bool IsChecked(HWND checkBox) { return SendMessageW(checkBox, BM_GETCHECK, 0, 0) == BST_CHECKED; }

void SetChecked(HWND checkBox, bool checked) {
  SendMessageW(checkBox, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

}  // namespace corvel
