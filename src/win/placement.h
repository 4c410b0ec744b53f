// Where a window stands: centred over another window.
#pragma once
#include <windows.h>

namespace corvel {

// Moves `window` (its size unchanged) so that its centre is the centre of
// `over`; nothing when `over` is null. Neither activates nor reorders.
void CentreOn(HWND window, HWND over);

}  // namespace corvel
