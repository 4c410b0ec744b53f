#include "win/pictures.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "resource.h"
#include "win/dpi.h"

namespace corvel {

UniqueIcon LoadPicture(Picture picture, int px) {
  // LoadImage takes the drawn size nearest to px and scales it to px.
  return UniqueIcon(static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr),
                                                  MAKEINTRESOURCEW(IDP_FIRST + static_cast<int>(picture)), IMAGE_ICON,
                                                  px, px, LR_DEFAULTCOLOR)));
}

namespace {

// A picture's pixels, 32-bit top-down with its alpha, as the icon holds them.
struct Pixels {
  int width = 0, height = 0;
  std::vector<std::uint32_t> argb;
};

// The frame drawn at exactly px, read from the icon resource itself: no
// icon object and no device context, each of which is a call to the window
// server under Wine. Empty when the picture has no 32-bit frame of that size.
Pixels DrawnFrame(Picture picture, int px) {
  const HMODULE module = GetModuleHandleW(nullptr);
  const auto bytesOf = [module](const wchar_t* name, const wchar_t* type, DWORD& size) -> const BYTE* {
    const HRSRC found = FindResourceW(module, name, type);
    const HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    size = loaded ? SizeofResource(module, found) : 0;
    return loaded ? static_cast<const BYTE*>(LockResource(loaded)) : nullptr;
  };
  const auto word = [](const BYTE* at) { return static_cast<int>(at[0] | at[1] << 8); };
  DWORD dirSize = 0;
  const BYTE* dir = bytesOf(MAKEINTRESOURCEW(IDP_FIRST + static_cast<int>(picture)), RT_GROUP_ICON, dirSize);
  if (!dir || dirSize < 6) return {};
  // GRPICONDIR: six bytes, then entries of fourteen (width, height, colours,
  // reserved, planes, bit count, byte count, icon id).
  const int count = word(dir + 4);
  for (int i = 0; i < count && 6 + 14 * (i + 1) <= static_cast<int>(dirSize); ++i) {
    const BYTE* entry = dir + 6 + 14 * i;
    if (entry[0] != px || entry[1] != px || word(entry + 6) != 32) continue;
    DWORD size = 0;
    const BYTE* image = bytesOf(MAKEINTRESOURCEW(word(entry + 12)), RT_ICON, size);
    BITMAPINFOHEADER header{};
    if (!image || size < sizeof header) return {};
    std::memcpy(&header, image, sizeof header);
    const std::size_t row = static_cast<std::size_t>(px) * 4;
    // The colour rows (bottom-up) and below them in height the mask's.
    if (header.biSize < sizeof header || header.biWidth != px || header.biHeight != 2 * px ||
        header.biBitCount != 32 || header.biCompression != BI_RGB || header.biSize + row * px > size)
      return {};
    Pixels p{px, px, std::vector<std::uint32_t>(static_cast<std::size_t>(px) * px)};
    for (int y = 0; y < px; ++y)
      std::memcpy(&p.argb[static_cast<std::size_t>(y) * px], image + header.biSize + row * (px - 1 - y), row);
    return p;
  }
  return {};
}

Pixels PixelsOf(HICON icon) {
  Pixels p;
  ICONINFO info{};
  if (!icon || !GetIconInfo(icon, &info)) return p;
  const UniqueBitmap colour(info.hbmColor), mask(info.hbmMask);
  BITMAP bm{};
  if (!colour || !GetObjectW(colour.get(), sizeof bm, &bm)) return p;
  BITMAPINFO bi{};
  bi.bmiHeader = {sizeof(BITMAPINFOHEADER), bm.bmWidth, -bm.bmHeight, 1, 32, BI_RGB};
  std::vector<std::uint32_t> argb(static_cast<std::size_t>(bm.bmWidth) * bm.bmHeight);
  const WindowDc screen(nullptr);
  if (!GetDIBits(screen.get(), colour.get(), 0, bm.bmHeight, argb.data(), &bi, DIB_RGB_COLORS)) return p;
  p = {bm.bmWidth, bm.bmHeight, std::move(argb)};
  return p;
}

Pixels PictureAt(Picture picture, int px) {
  Pixels frame = DrawnFrame(picture, px);
  return frame.argb.empty() ? PixelsOf(LoadPicture(picture, px).get()) : frame;
}

// Grey by luminance, lightened towards the button face and half as opaque.
std::uint32_t Grey(std::uint32_t argb) {
  const int b = argb & 0xFF, g = (argb >> 8) & 0xFF, r = (argb >> 16) & 0xFF;
  const std::uint32_t light = (((b * 29 + g * 150 + r * 77) >> 8) + 2 * 200) / 3;
  return ((argb >> 25) << 24) | (light << 16) | (light << 8) | light;
}

// An image list of square frames given side by side in one strip, added in
// one call: ImageList_AddIcon costs a millisecond and more per image under
// Wine, and the Control page alone shows forty pictures at start.
UniqueImageList ListOfStrip(HBITMAP strip, int px, int count) {
  UniqueImageList list(ImageList_Create(px, px, ILC_COLOR32, count, 0));
  if (list && strip) ImageList_Add(list.get(), strip, nullptr);
  return list;
}

// Copies frame into column `at` of a strip `columns` frames wide.
void PutFrame(std::uint32_t* strip, int columns, int at, const Pixels& frame, bool grey) {
  for (int y = 0; y < frame.height; ++y)
    for (int x = 0; x < frame.width; ++x) {
      const std::uint32_t p = frame.argb[static_cast<std::size_t>(y) * frame.width + x];
      strip[(static_cast<std::size_t>(y) * columns + at) * frame.width + x] = grey ? Grey(p) : p;
    }
}

}  // namespace

UniqueIcon GreyedPicture(HICON picture) {
  Pixels p = PixelsOf(picture);
  if (p.argb.empty()) return {};
  for (std::uint32_t& pixel : p.argb) pixel = Grey(pixel);
  std::uint32_t* bits = nullptr;
  const UniqueBitmap grey = PixelSection(p.width, p.height, bits);
  if (!grey || !bits) return {};
  std::copy(p.argb.begin(), p.argb.end(), bits);
  ICONINFO info{};
  GetIconInfo(picture, &info);
  const UniqueBitmap colour(info.hbmColor), mask(info.hbmMask);
  ICONINFO made{TRUE, 0, 0, mask.get(), grey.get()};
  return UniqueIcon(CreateIconIndirect(&made));
}

std::vector<std::uint32_t> PicturePixels(Picture picture, int px) {
  Pixels frame = PictureAt(picture, px);
  if (frame.width != px || frame.height != px) return {};
  return std::move(frame.argb);
}

UniqueImageList ButtonPictures(Picture picture, int px) {
  const Pixels frame = PictureAt(picture, px);
  if (frame.width != px || frame.height != px) return {};
  // One frame per state: normal, hot, pressed, disabled (greyed), default, stylus hot.
  constexpr int kStates = 6;
  std::uint32_t* bits = nullptr;
  const UniqueBitmap strip = PixelSection(px * kStates, px, bits);
  if (!strip || !bits) return {};
  for (int state = 0; state < kStates; ++state) PutFrame(bits, kStates, state, frame, state == 3);
  return ListOfStrip(strip.get(), px, kStates);
}

ImageListMaker PictureStrip(std::vector<Picture> pictures, int size96) {
  return [pictures = std::move(pictures), size96](UINT dpi) {
    const int px = Scale(size96, dpi), count = static_cast<int>(pictures.size());
    std::uint32_t* bits = nullptr;
    const UniqueBitmap strip = PixelSection(px * std::max(count, 1), px, bits);
    if (!strip || !bits) return UniqueImageList(ImageList_Create(px, px, ILC_COLOR32, count, 0));
    for (int i = 0; i < count; ++i) {
      const Pixels frame = PictureAt(pictures[i], px);
      if (frame.width == px && frame.height == px) PutFrame(bits, count, i, frame, false);
    }
    return ListOfStrip(strip.get(), px, count);
  };
}

UniqueBitmap PixelSection(int width, int height, std::uint32_t*& bits) {
  BITMAPINFO bi{};
  bi.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB};
  void* target = nullptr;
  // RGB colours need no device context (and asking for the screen's is a
  // call to the window server under Wine).
  UniqueBitmap section(CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &target, nullptr, 0));
  bits = static_cast<std::uint32_t*>(target);
  return section;
}

}  // namespace corvel
