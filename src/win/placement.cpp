#include "win/placement.h"

namespace corvel {

void CentreOn(HWND window, HWND over) {
  if (!over) return;
  RECT o, w;
  GetWindowRect(over, &o);
  GetWindowRect(window, &w);
  const int width = w.right - w.left, height = w.bottom - w.top;
  SetWindowPos(window, nullptr, o.left + (o.right - o.left - width) / 2, o.top + (o.bottom - o.top - height) / 2, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace corvel
