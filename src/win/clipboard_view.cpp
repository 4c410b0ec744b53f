#include "win/clipboard_view.h"

#include <algorithm>
#include <memory>

#include "base/errors.h"
#include "win/clipboard.h"
#include "win/dpi.h"
#include "win/handles.h"

namespace corvel {

namespace {

constexpr UINT_PTR kRetryTimer = 1;
constexpr UINT kRetryMs = 100;
constexpr int kRetries = 20;         // another program holding the clipboard for two seconds: give up
constexpr std::size_t kMaxChars = 20000;  // more would not fit the view anyway
constexpr int kMargin = 4;           // around the text, at 96 DPI

struct ViewState {
  ClipboardShown shown;
  UniqueBitmap bitmap;
  HFONT font = nullptr;
  int retries = 0;
};

ViewState* StateOf(HWND view) { return reinterpret_cast<ViewState*>(GetWindowLongPtrW(view, 0)); }

// What the clipboard holds now. While another program holds it open it is
// tried again shortly; a bitmap that cannot be copied shows as nothing.
void Read(HWND view, ViewState& state) {
  if (!OpenClipboard(view)) {
    if (state.retries++ < kRetries) SetTimer(view, kRetryTimer, kRetryMs, nullptr);
    return;
  }
  CloseClipboard();
  state.retries = 0;
  state.shown = {};
  state.bitmap.reset();
  try {
    if (IsClipboardFormatAvailable(CF_BITMAP)) state.bitmap = ClipboardBitmap(view);
    if (state.bitmap) {
      BITMAP facts{};
      GetObjectW(state.bitmap.get(), sizeof facts, &facts);
      state.shown = {ClipboardShown::What::Bitmap, {}, {facts.bmWidth, facts.bmHeight}};
    } else if (const auto text = ClipboardText(view)) {
      state.shown = {ClipboardShown::What::Text, text->substr(0, kMaxChars), {}};
    }
  } catch (const Error&) {
    state.bitmap.reset();
  }
  InvalidateRect(view, nullptr, TRUE);
}

// The bitmap at its own size when it fits, else scaled down keeping its
// proportions; at the top left.
RECT FitBitmap(SIZE bitmap, const RECT& area) {
  const int width = area.right - area.left, height = area.bottom - area.top;
  if (bitmap.cx <= 0 || bitmap.cy <= 0) return {};
  if (bitmap.cx <= width && bitmap.cy <= height)
    return {area.left, area.top, area.left + bitmap.cx, area.top + bitmap.cy};
  const double scale = std::min(static_cast<double>(width) / bitmap.cx, static_cast<double>(height) / bitmap.cy);
  return {area.left, area.top, area.left + std::max(1, static_cast<int>(bitmap.cx * scale)),
          area.top + std::max(1, static_cast<int>(bitmap.cy * scale))};
}

void Paint(HWND view, ViewState& state, HDC dc) {
  RECT client;
  GetClientRect(view, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
  if (state.shown.what == ClipboardShown::What::Bitmap && state.bitmap) {
    const RECT to = FitBitmap(state.shown.size, client);
    const UniqueDc source(CreateCompatibleDC(dc));
    const SelectedObject in(source.get(), state.bitmap.get());
    SetStretchBltMode(dc, HALFTONE);
    SetBrushOrgEx(dc, 0, 0, nullptr);
    StretchBlt(dc, to.left, to.top, to.right - to.left, to.bottom - to.top, source.get(), 0, 0, state.shown.size.cx,
               state.shown.size.cy, SRCCOPY);
  } else if (state.shown.what == ClipboardShown::What::Text) {
    const int margin = Scale(kMargin, WindowDpi(view));
    RECT text{client.left + margin, client.top + margin, client.right - margin, client.bottom - margin};
    const SelectedObject font(dc, state.font ? state.font : GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    DrawTextW(dc, state.shown.text.c_str(), static_cast<int>(state.shown.text.size()), &text,
              DT_WORDBREAK | DT_EDITCONTROL | DT_EXPANDTABS | DT_NOPREFIX);
  }
}

LRESULT CALLBACK ViewProc(HWND view, UINT msg, WPARAM wp, LPARAM lp) {
  ViewState* state = StateOf(view);
  switch (msg) {
    case WM_CREATE:
      state = new ViewState;
      SetWindowLongPtrW(view, 0, reinterpret_cast<LONG_PTR>(state));
      AddClipboardFormatListener(view);
      Read(view, *state);
      return 0;
    case WM_DESTROY:
      RemoveClipboardFormatListener(view);
      SetWindowLongPtrW(view, 0, 0);
      delete state;
      return 0;
    case WM_CLIPBOARDUPDATE:
      if (state) Read(view, *state);
      return 0;
    case WM_TIMER:
      if (wp != kRetryTimer) break;
      KillTimer(view, kRetryTimer);
      if (state) Read(view, *state);
      return 0;
    case WM_SETFONT:
      if (state) state->font = reinterpret_cast<HFONT>(wp);
      if (LOWORD(lp)) InvalidateRect(view, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(state ? state->font : nullptr);
    case WM_SIZE:
      InvalidateRect(view, nullptr, TRUE);
      return 0;
    case WM_ERASEBKGND:
      return 1;  // the paint fills it
    case WM_PAINT: {
      if (!state) break;
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(view, &ps);
      Paint(view, *state, dc);
      EndPaint(view, &ps);
      return 0;
    }
    case WM_PRINTCLIENT:
      if (!state) break;
      Paint(view, *state, reinterpret_cast<HDC>(wp));
      return 0;
  }
  return DefWindowProcW(view, msg, wp, lp);
}

}  // namespace

const wchar_t* ClipboardViewClass() {
  static const wchar_t* const name = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = ViewProc;
    wc.cbWndExtra = sizeof(ViewState*);
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = L"CorvelClipboardView";
    RegisterClassW(&wc);
    return wc.lpszClassName;
  }();
  return name;
}

ClipboardShown ShownIn(HWND view) {
  const ViewState* state = StateOf(view);
  return state ? state->shown : ClipboardShown{};
}

}  // namespace corvel
