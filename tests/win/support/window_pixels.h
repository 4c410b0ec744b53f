// What a window shows on the screen, read back pixel by pixel.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

namespace corvel {

// What a window shows, read back from it: 0x00RRGGBB, rows top-down.
struct Shown {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;
  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x] & 0xFFFFFF; }
};

inline Shown ReadBack(HWND window) {
  RECT r;
  GetClientRect(window, &r);
  Shown shown{r.right, r.bottom, {}};
  HDC dc = GetDC(window);
  HDC memory = CreateCompatibleDC(dc);
  BITMAPINFO bi{};
  bi.bmiHeader = {sizeof(BITMAPINFOHEADER), shown.width, -shown.height, 1, 32, BI_RGB};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ before = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, shown.width, shown.height, dc, 0, 0, SRCCOPY);
  GdiFlush();
  const auto* p = static_cast<const std::uint32_t*>(bits);
  shown.pixels.assign(p, p + static_cast<std::size_t>(shown.width) * shown.height);
  SelectObject(memory, before);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(window, dc);
  return shown;
}

// How many pixels two readings of one window differ in; -1 when their sizes do.
inline long Differing(const Shown& a, const Shown& b) {
  if (a.width != b.width || a.height != b.height) return -1;
  long n = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) n += a.At(x, y) != b.At(x, y);
  return n;
}

}  // namespace corvel
