/*
 * Carries out screenshots through the Windows API. CaptureScreenRect copies a screen area into a
 * new bitmap through a memory DC; CaptureWholeScreen puts such a bitmap on the clipboard, and
 * SaveBitmapFile converts one with GetDIBits into 24-bit rows for BmpFileBytes to write. Each
 * failing system call becomes an Error carrying the system's message. The clipboard readings check
 * text and two registered formats, then ask for the bitmap's size.
 */
#include "tools/screenshot_win.h"

#include "base/errors.h"
#include "win/clipboard.h"
#include "win/files.h"
#include "win/folders.h"
#include "win/registry.h"
#include "win/system_message.h"

namespace corvel {

namespace {

[[noreturn]] void RaiseLastError() { throw Error(SystemMessage(GetLastError())); }

}  // namespace

void ScreenshotSteps::Wait(unsigned ms) { Sleep(ms); }

bool ScreenshotSteps::ProgramExists(const std::wstring& path) { return FileExists(path); }

PaintPrograms PaintProgramPaths() {
  const std::wstring programFiles =
      RegistryText(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion", L"ProgramFilesDir");
  wchar_t windows[MAX_PATH] = {};
  // A failed call returns 0, and a buffer that is too small returns the size it needs, at least
  // MAX_PATH; both cases leave the folder part empty.
  const UINT length = GetWindowsDirectoryW(windows, MAX_PATH);
  return {programFiles + L"\\Paint.NET\\PaintDotNet.exe",
          std::wstring(windows, length < MAX_PATH ? length : 0) + L"\\system32\\mspaint.exe"};
}

std::wstring ScreenshotFolder() { return PicturesFolder(); }

UniqueBitmap CaptureScreenRect(int left, int top, int height, int width) {
  const WindowDc screen(GetDesktopWindow());
  if (!screen.get()) RaiseLastError();
  UniqueBitmap bitmap(CreateCompatibleBitmap(screen.get(), width, height));
  if (!bitmap) RaiseLastError();
  const UniqueDc memory(CreateCompatibleDC(screen.get()));
  if (!memory) RaiseLastError();
  {
    const SelectedObject selected(memory.get(), bitmap.get());
    if (!BitBlt(memory.get(), 0, 0, width, height, screen.get(), left, top, SRCCOPY)) RaiseLastError();
  }
  return bitmap;
}

void CaptureWholeScreen(HWND owner) {
  // Height comes before width here, matching CaptureScreenRect's parameter order.
  SetClipboardBitmap(owner, CaptureScreenRect(0, 0, GetSystemMetrics(SM_CYSCREEN), GetSystemMetrics(SM_CXSCREEN)));
}

void SaveBitmapFile(HBITMAP bitmap, const std::wstring& path) {
  BITMAP facts{};
  if (!GetObjectW(bitmap, sizeof facts, &facts)) RaiseLastError();
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = facts.bmWidth;
  info.bmiHeader.biHeight = facts.bmHeight;  // bottom up, as the file keeps them
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  // Each row is rounded up to a multiple of four bytes: width 5 needs 15 bytes and takes 16.
  const std::size_t stride = (static_cast<std::size_t>(facts.bmWidth) * 3 + 3) & ~std::size_t{3};
  std::string rows(stride * facts.bmHeight, '\0');
  const WindowDc screen(nullptr);
  // GetDIBits returns the number of rows it copied, and anything short of all of them raises.
  if (GetDIBits(screen.get(), bitmap, 0, facts.bmHeight, rows.data(), &info, DIB_RGB_COLORS) != facts.bmHeight)
    RaiseLastError();
  WriteFileReplacing(path, BmpFileBytes(facts.bmWidth, facts.bmHeight, rows));
}

UINT PictureClipboardFormat() {
  // The format is registered once, on the first call. The same name yields the same format id for
  // every program that registers it.
  static const UINT format = RegisterClipboardFormatW(L"Corvel Picture");
  return format;
}

UINT ComponentClipboardFormat() {
  static const UINT format = RegisterClipboardFormatW(L"Corvel Component");
  return format;
}

ClipboardFacts ReadClipboardFacts(HWND owner) {
  ClipboardFacts facts;
  facts.text = IsClipboardFormatAvailable(CF_TEXT) != FALSE;
  facts.picture = IsClipboardFormatAvailable(PictureClipboardFormat()) != FALSE;
  facts.component = IsClipboardFormatAvailable(ComponentClipboardFormat()) != FALSE;
  if (const std::optional<SIZE> size = ClipboardBitmapSize(owner)) {
    facts.bitmap = true;
    facts.width = size->cx;
    facts.height = size->cy;
  }
  return facts;
}

}  // namespace corvel
