// A view of the clipboard (Kind::ClipboardView) that follows every change,
// through the system's clipboard format listener: text drawn wrapped in the
// control's font, a bitmap drawn whole, scaled down to fit and never up.
#pragma once
#include <windows.h>

#include <string>

namespace corvel {

// The window class, registered on first use.
const wchar_t* ClipboardViewClass();

// What a view shows now.
struct ClipboardShown {
  enum class What { Nothing, Text, Bitmap };
  What what = What::Nothing;
  std::wstring text;
  SIZE size{};  // of the bitmap
};
ClipboardShown ShownIn(HWND view);

}  // namespace corvel
