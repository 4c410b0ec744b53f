// Text and bitmaps on the clipboard.
#pragma once
#include <windows.h>

#include <optional>
#include <string>

#include "win/handles.h"

namespace corvel {

// Puts a text on the clipboard; throws Error with the system's message on
// failure.
void SetClipboardText(HWND owner, const std::wstring& text);

// The clipboard's Unicode text; nothing when it holds none or cannot be opened.
std::optional<std::wstring> ClipboardText(HWND owner);

// A copy of a bitmap; throws Error with the system's message on failure.
UniqueBitmap CopyBitmap(HBITMAP bitmap);

// Puts a device-dependent bitmap on the clipboard, which takes it; throws
// Error with the system's message on failure (the bitmap is then released).
void SetClipboardBitmap(HWND owner, UniqueBitmap bitmap);

// A copy of the clipboard's bitmap; null when it holds none. Throws Error
// with the system's message when the clipboard cannot be opened.
UniqueBitmap ClipboardBitmap(HWND owner);

// The size of the clipboard's bitmap; nothing when it holds none. Throws
// Error with the system's message when the clipboard cannot be opened.
std::optional<SIZE> ClipboardBitmapSize(HWND owner);

// Empties the clipboard; throws Error with the system's message when it
// cannot be opened.
void ClearClipboard(HWND owner);

}  // namespace corvel
