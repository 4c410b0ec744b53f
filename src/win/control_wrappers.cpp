/*
 * Implements the typed control views, mostly by sending each control its own messages through
 * ControlWindow::Send. Error returns such as LB_ERR, CB_ERR, -1 or FALSE become
 * ThrowListIndexError, or an Error with an insert-failure text. Private helpers read item text in
 * two steps (length, then text), find the DPI that list view column widths are scaled by, and
 * check that a tool bar command exists before anything acts on it. DrawPictureItem paints one
 * owner-drawn list box item. It reads the item's text back through a ListBox view of the item's
 * own window and draws it in a font shared through Fonts.
 */
#include "win/control_wrappers.h"

#include "base/errors.h"
#include "base/text.h"
#include "win/controls.h"
#include "win/dpi.h"
#include "win/handles.h"
#include "win/window.h"

namespace corvel {

namespace {

// The text of an item whose length message answers first (LB_, CB_ pairs).
std::wstring ItemText(HWND control, UINT lengthMsg, UINT textMsg, int index, LRESULT error) {
  // The length message gives the text's length without its terminator. The error value (LB_ERR or
  // CB_ERR) or any negative answer means the index names no item.
  const LRESULT length = SendMessageW(control, lengthMsg, index, 0);
  if (length == error || length < 0) ThrowListIndexError(index);
  // One extra character leaves room for the terminator the text message writes. For a length of 5
  // the buffer holds 6; the text message returns 5, and the resize below drops the terminator.
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const LRESULT got = SendMessageW(control, textMsg, index, reinterpret_cast<LPARAM>(text.data()));
  // A zero or error answer from the text message yields an empty string rather than a buffer of
  // nulls.
  text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  return text;
}

// The DPI the control is laid out for: its window's, as the toolkit keeps it.
UINT ControlDpi(HWND control) {
  // The nearest ancestor registered as a Window supplies the DPI. Only a control with no such
  // ancestor falls back to WindowDpi on the control itself.
  for (HWND w = GetParent(control); w; w = GetParent(w))
    if (const Window* window = Window::FromHwnd(w)) return window->Dpi();
  return WindowDpi(control);
}

}  // namespace

void ThrowListIndexError(int index) {
  // IntToStr puts the offending index at the end of the message. The header marks this
  // [[noreturn]], so callers can use it in a bare if without a return.
  throw Error(L"Listenindex \u00fcberschreitet das Maximum (" + IntToStr(index) + L")");
}

// ---- ListBox ----

int ListBox::Add(const std::wstring& text) {
  // LB_ADDSTRING answers LB_ERR or LB_ERRSPACE on failure, and both are negative, so one test
  // covers both.
  const LRESULT at = Send(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  if (at < 0) throw Error(L"Zeile kann nicht eingef\u00fcgt werden");
  return static_cast<int>(at);
}

int ListBox::Insert(int index, const std::wstring& text) {
  // Both -1 and Count() append; anything else outside 0..Count() throws before the message is
  // sent. With 3 items, -1 through 3 pass and 4 throws.
  if (index < -1 || index > Count()) ThrowListIndexError(index);
  const LRESULT at = Send(LB_INSERTSTRING, index, reinterpret_cast<LPARAM>(text.c_str()));
  if (at < 0) throw Error(L"Zeile kann nicht eingef\u00fcgt werden");
  return static_cast<int>(at);
}

void ListBox::Delete(int index) {
  // The control does the range check itself: LB_DELETESTRING answers LB_ERR for an index that
  // names no item.
  if (Send(LB_DELETESTRING, index) == LB_ERR) ThrowListIndexError(index);
}

void ListBox::Clear() { Send(LB_RESETCONTENT); }

int ListBox::Count() const { return static_cast<int>(Send(LB_GETCOUNT)); }

std::wstring ListBox::Item(int index) const { return ItemText(hwnd(), LB_GETTEXTLEN, LB_GETTEXT, index, LB_ERR); }

// A negative count (LB_ERR) reserves nothing, and the loop then reads no items. Each item costs
// two messages through Item.
std::vector<std::wstring> ListBox::Items() const {
  std::vector<std::wstring> items;
  const int n = Count();
  items.reserve(static_cast<std::size_t>(n > 0 ? n : 0));
  for (int i = 0; i < n; ++i) items.push_back(Item(i));
  return items;
}

int ListBox::Selected() const { return static_cast<int>(Send(LB_GETCURSEL)); }

// The result is ignored: LB_SETCURSEL answers LB_ERR for -1 even though clearing worked, so no
// error can be told apart here.
void ListBox::Select(int index) { Send(LB_SETCURSEL, index); }

// The range is checked here, not from the answer, because LB_GETITEMDATA's LB_ERR (-1) is also a
// value an item can hold.
LPARAM ListBox::Data(int index) const {
  if (index < 0 || index >= Count()) ThrowListIndexError(index);
  return Send(LB_GETITEMDATA, index);
}

void ListBox::SetData(int index, LPARAM data) {
  // LB_SETITEMDATA answers LB_ERR only for a bad index.
  if (Send(LB_SETITEMDATA, index, data) == LB_ERR) ThrowListIndexError(index);
}

// Index 0 is passed because a fixed owner-drawn list has a single height for every item. The
// pixels are sent unscaled; Controls::Rescale later scales the height by the DPI ratio.
void ListBox::SetItemHeight(int pixels) { Send(LB_SETITEMHEIGHT, 0, pixels); }

// ---- Combo ----

int Combo::Add(const std::wstring& text) {
  // CB_ADDSTRING's CB_ERR and CB_ERRSPACE are both negative.
  const LRESULT at = Send(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  if (at < 0) throw Error(L"Zeile kann nicht eingef\u00fcgt werden");
  return static_cast<int>(at);
}

void Combo::Clear() { Send(CB_RESETCONTENT); }

int Combo::Count() const { return static_cast<int>(Send(CB_GETCOUNT)); }

// The shared helper reads the combo's list items with the CB_ length and text pair.
std::wstring Combo::Item(int index) const { return ItemText(hwnd(), CB_GETLBTEXTLEN, CB_GETLBTEXT, index, CB_ERR); }

int Combo::Selected() const { return static_cast<int>(Send(CB_GETCURSEL)); }

// As with the list box, CB_SETCURSEL reports an error for -1 even when clearing, so its answer is
// ignored.
void Combo::Select(int index) { Send(CB_SETCURSEL, index); }

// ---- ListView ----

void ListView::SetColumns(std::span<const Column> columns) {
  // Deleting column 0 until the message fails removes every column, since the rest shift down
  // after each deletion.
  while (Send(LVM_DELETECOLUMN, 0)) {
  }
  // The DPI is looked up once for all columns, and each 96-DPI width goes through Scale.
  const UINT dpi = ControlDpi(hwnd());
  for (std::size_t i = 0; i < columns.size(); ++i) {
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    // A null caption becomes an empty one.
    column.pszText = const_cast<wchar_t*>(columns[i].caption ? columns[i].caption : L"");
    column.cx = Scale(columns[i].width, dpi);
    // Column i shows subitem i, which is the number SetCell and Cell pass as the column.
    column.iSubItem = static_cast<int>(i);
    // LVM_INSERTCOLUMNW answers -1 on failure.
    if (Send(LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&column)) < 0)
      throw Error(L"Spalte kann nicht eingef\u00fcgt werden");
  }
}

int ListView::ColumnCount() const {
  // The column count comes from the header control, since the list view has no message for it.
  // Without a header the count is 0.
  HWND header = reinterpret_cast<HWND>(Send(LVM_GETHEADER));
  return header ? static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
}

std::wstring ListView::ColumnCaption(int column) const {
  // Captions longer than 259 characters are cut to fit this buffer.
  wchar_t text[260] = L"";
  LVCOLUMNW c{};
  c.mask = LVCF_TEXT;
  c.pszText = text;
  c.cchTextMax = 260;
  // FALSE means the column does not exist.
  if (!Send(LVM_GETCOLUMNW, column, reinterpret_cast<LPARAM>(&c))) ThrowListIndexError(column);
  return c.pszText ? c.pszText : L"";
}

void ListView::SetColumnCaption(int column, const std::wstring& caption) {
  LVCOLUMNW c{};
  c.mask = LVCF_TEXT;
  c.pszText = const_cast<wchar_t*>(caption.c_str());
  if (!Send(LVM_SETCOLUMNW, column, reinterpret_cast<LPARAM>(&c))) ThrowListIndexError(column);
}

int ListView::ColumnWidth(int column) const {
  // The range is checked here because LVM_GETCOLUMNWIDTH answers 0 on failure, which could also be
  // a real width.
  if (column < 0 || column >= ColumnCount()) ThrowListIndexError(column);
  return static_cast<int>(Send(LVM_GETCOLUMNWIDTH, column));
}

int ListView::AddRow(std::span<const std::wstring> cells, int image) {
  LVITEMW item{};
  // The image flag is set only for image >= 0, so -1 leaves the row without a picture.
  item.mask = LVIF_TEXT | (image >= 0 ? LVIF_IMAGE : 0);
  // iItem = Count() asks for the end, but the cells below go to the index the control answers
  // with.
  item.iItem = Count();
  item.pszText = const_cast<wchar_t*>(cells.empty() ? L"" : cells[0].c_str());
  item.iImage = image;
  const LRESULT row = Send(LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
  if (row < 0) throw Error(L"Zeile kann nicht eingef\u00fcgt werden");
  // Cells from the second on are written as subitems 1, 2, … through SetCell. A failure there
  // throws after the row is already in the list.
  for (std::size_t c = 1; c < cells.size(); ++c) SetCell(static_cast<int>(row), static_cast<int>(c), cells[c]);
  return static_cast<int>(row);
}

void ListView::SetCell(int row, int column, const std::wstring& text) {
  // The row is checked here, so a FALSE from LVM_SETITEMTEXTW is reported as a bad column.
  if (row < 0 || row >= Count()) ThrowListIndexError(row);
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = const_cast<wchar_t*>(text.c_str());
  if (!Send(LVM_SETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item))) ThrowListIndexError(column);
}

std::wstring ListView::Cell(int row, int column) const {
  if (row < 0 || row >= Count()) ThrowListIndexError(row);
  // The control copies at most the buffer's size: grow until the text fits.
  for (std::size_t size = 256;; size *= 2) {
    std::wstring text(size, L'\0');
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = text.data();
    item.cchTextMax = static_cast<int>(size);
    const auto got = static_cast<std::size_t>(Send(LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item)));
    // A truncated copy answers size - 1, so got + 1 < size proves the whole text fit. For a
    // 300-character cell, 256 gets 255 and doubles; 512 gets 300 and returns. Growth stops at
    // 1<<20 characters, and whatever fits then is kept.
    if (got + 1 < size || size >= (1u << 20)) {
      // The guard covers the capped case, where got may equal size - 1.
      text.resize(got < size ? got : size - 1);
      return text;
    }
  }
}

void ListView::DeleteRow(int row) {
  // LVM_DELETEITEM answers FALSE for a row that does not exist.
  if (!Send(LVM_DELETEITEM, row)) ThrowListIndexError(row);
}

void ListView::Clear() { Send(LVM_DELETEALLITEMS); }

int ListView::Count() const { return static_cast<int>(Send(LVM_GETITEMCOUNT)); }

// Searching from -1 finds the first selected row, or -1. The list is single-select
// (LVS_SINGLESEL), so that row is the only one.
int ListView::Selected() const { return static_cast<int>(Send(LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED)); }

void ListView::Select(int row) {
  LVITEMW off{};
  off.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  // wParam -1 applies the change to every row. A zero state under this mask clears selection and
  // focus everywhere before the new row is marked.
  Send(LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&off));
  if (row < 0) return;
  // The range is checked only after clearing, so a bad row throws with nothing selected.
  if (row >= Count()) ThrowListIndexError(row);
  LVITEMW on{};
  on.state = on.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  Send(LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&on));
  // FALSE refuses partial visibility: the list scrolls until the row is fully shown.
  Send(LVM_ENSUREVISIBLE, row, FALSE);
}

// LVS_SHAREIMAGELISTS, set in StyleFor, keeps the control from destroying this list.
void ListView::SetSmallImages(HIMAGELIST images) { Send(LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(images)); }

// ---- ProgressBar ----

void ProgressBar::SetRange(int minimum, int maximum) { Send(PBM_SETRANGE32, minimum, maximum); }

// PBM_GETRANGE with TRUE answers the low limit and with FALSE the high one. lParam 0 means no
// PBRANGE is filled.
int ProgressBar::Minimum() const { return static_cast<int>(Send(PBM_GETRANGE, TRUE)); }

int ProgressBar::Maximum() const { return static_cast<int>(Send(PBM_GETRANGE, FALSE)); }

void ProgressBar::SetPosition(int position) { Send(PBM_SETPOS, position); }

int ProgressBar::Position() const { return static_cast<int>(Send(PBM_GETPOS)); }

void ProgressBar::SetStep(int step) { Send(PBM_SETSTEP, step); }

void ProgressBar::StepIt() { Send(PBM_STEPIT); }

void ProgressBar::SetBarColour(COLORREF colour) { Send(PBM_SETBARCOLOR, 0, colour); }

// ---- ToolBar ----

namespace {

BYTE ButtonState(HWND bar, int command) {
  // TB_GETSTATE answers -1 for a command id no button has. The helper therefore both checks the
  // button and returns its state byte; setters call it only for the check.
  const LRESULT state = SendMessageW(bar, TB_GETSTATE, command, 0);
  if (state == -1) ThrowListIndexError(command);
  return static_cast<BYTE>(state);
}

}  // namespace

int ToolBar::ButtonCount() const { return static_cast<int>(Send(TB_BUTTONCOUNT)); }

void ToolBar::SetButtonEnabled(int command, bool enabled) {
  ButtonState(hwnd(), command);
  // Only the low word of lParam carries the flag.
  Send(TB_ENABLEBUTTON, command, MAKELPARAM(enabled ? TRUE : FALSE, 0));
}

bool ToolBar::ButtonEnabled(int command) const { return (ButtonState(hwnd(), command) & TBSTATE_ENABLED) != 0; }

void ToolBar::SetButtonVisible(int command, bool visible) {
  ButtonState(hwnd(), command);
  // TB_HIDEBUTTON takes TRUE to hide, so visible is inverted.
  Send(TB_HIDEBUTTON, command, MAKELPARAM(visible ? FALSE : TRUE, 0));
}

bool ToolBar::ButtonVisible(int command) const { return (ButtonState(hwnd(), command) & TBSTATE_HIDDEN) == 0; }

std::wstring ToolBar::ButtonText(int command) const {
  ButtonState(hwnd(), command);
  // With a null buffer the message answers the text length without its terminator, or -1; both
  // that and 0 give an empty string.
  const LRESULT length = Send(TB_GETBUTTONTEXTW, command, 0);
  if (length <= 0) return {};
  // One extra character for the terminator, which the resize then drops.
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  Send(TB_GETBUTTONTEXTW, command, reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(length));
  return text;
}

void ToolBar::SetButtonText(int command, const std::wstring& text) {
  ButtonState(hwnd(), command);
  // The braces set cbSize, the first member, and zero the rest.
  TBBUTTONINFOW b{sizeof b};
  b.dwMask = TBIF_TEXT;
  b.pszText = const_cast<wchar_t*>(text.c_str());
  Send(TB_SETBUTTONINFOW, command, reinterpret_cast<LPARAM>(&b));
  // The bar is laid out again because a new caption can change the button's width.
  Send(TB_AUTOSIZE);
}

RECT ToolBar::ButtonRect(int command) const {
  ButtonState(hwnd(), command);
  RECT r{};
  // The answer is ignored; the command was checked above, and r stays zero if the message fails.
  Send(TB_GETRECT, command, reinterpret_cast<LPARAM>(&r));
  return r;
}

bool ToolBar::Click(int command) const {
  const BYTE state = ButtonState(hwnd(), command);
  // This uses the same test as the header; the WM_COMMAND is sent synchronously to the bar's
  // parent with code 0 (BN_CLICKED) and the bar as sender.
  if (!(state & TBSTATE_ENABLED) || (state & TBSTATE_HIDDEN)) return false;
  SendMessageW(GetParent(hwnd()), WM_COMMAND, MAKEWPARAM(command, BN_CLICKED), reinterpret_cast<LPARAM>(hwnd()));
  return true;
}

// ---- TabControl ----

int TabControl::Add(const std::wstring& caption) {
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = const_cast<wchar_t*>(caption.c_str());
  // Inserting at Count() puts the tab after the last one. TCM_INSERTITEMW answers -1 on failure.
  const LRESULT at = Send(TCM_INSERTITEMW, Count(), reinterpret_cast<LPARAM>(&item));
  if (at < 0) throw Error(L"Registerkarte kann nicht eingef\u00fcgt werden");
  return static_cast<int>(at);
}

int TabControl::Count() const { return static_cast<int>(Send(TCM_GETITEMCOUNT)); }

std::wstring TabControl::Caption(int index) const {
  // Captions longer than 259 characters are cut to this buffer.
  wchar_t text[260] = L"";
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = text;
  item.cchTextMax = 260;
  // FALSE means no tab has that index.
  if (!Send(TCM_GETITEMW, index, reinterpret_cast<LPARAM>(&item))) ThrowListIndexError(index);
  return item.pszText ? item.pszText : L"";
}

void TabControl::SetCaption(int index, const std::wstring& caption) {
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = const_cast<wchar_t*>(caption.c_str());
  if (!Send(TCM_SETITEMW, index, reinterpret_cast<LPARAM>(&item))) ThrowListIndexError(index);
}

int TabControl::Selected() const { return static_cast<int>(Send(TCM_GETCURSEL)); }

void TabControl::Select(int index) { Send(TCM_SETCURSEL, index); }

RECT TabControl::DisplayArea() const {
  RECT area{};
  // TCM_ADJUSTRECT with FALSE shrinks the client rectangle to the display area. The two corners
  // are then mapped as two POINTs into the parent's coordinates.
  GetClientRect(hwnd(), &area);
  Send(TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
  MapWindowPoints(hwnd(), GetParent(hwnd()), reinterpret_cast<POINT*>(&area), 2);
  return area;
}

void DrawPictureItem(const DRAWITEMSTRUCT& item, HIMAGELIST pictures, int image, UINT dpi) {
  // An itemID of -1 comes for an empty list. Nothing is drawn then, not even the focus rectangle.
  if (item.itemID == static_cast<UINT>(-1)) return;
  HDC dc = item.hDC;
  const bool selected = (item.itemState & ODS_SELECTED) != 0;
  FillRect(dc, &item.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  int size = 0, ignored = 0;
  // Without an image list, size stays 0 and the text starts right after the left margin.
  if (pictures) ImageList_GetIconSize(pictures, &size, &ignored);
  // The margin is 3 pixels at 96 DPI, scaled; the text begins 5 scaled pixels after the picture.
  const int left = item.rcItem.left + Scale(3, dpi);
  if (pictures && image >= 0)
    ImageList_Draw(pictures, image, dc, left, item.rcItem.top + (item.rcItem.bottom - item.rcItem.top - size) / 2,
                   selected ? ILD_SELECTED : ILD_NORMAL);
  // The text is read back from the list box itself, so the list needs LBS_HASSTRINGS (see
  // StyleFor). A bad itemID throws here.
  const std::wstring name = ListBox(item.hwndItem).Item(static_cast<int>(item.itemID));
  RECT text = item.rcItem;
  text.left = left + size + Scale(5, dpi);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  {
    // The braces end the SelectedObject before the focus rectangle is drawn.
    const SelectedObject font(dc, Fonts::Arial8(dpi));
    DrawTextW(dc, name.c_str(), static_cast<int>(name.size()), &text,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
  }
  // The focus rectangle is drawn last, over both picture and text.
  if (item.itemState & ODS_FOCUS) DrawFocusRect(dc, &item.rcItem);
}

}  // namespace corvel
