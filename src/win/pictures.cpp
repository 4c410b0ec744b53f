#include "win/pictures.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdint>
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

UniqueIcon GreyedPicture(HICON picture) {
  ICONINFO info{};
  if (!picture || !GetIconInfo(picture, &info)) return {};
  const UniqueBitmap colour(info.hbmColor), mask(info.hbmMask);
  BITMAP bm{};
  if (!colour || !GetObjectW(colour.get(), sizeof bm, &bm)) return {};
  const int width = bm.bmWidth, height = bm.bmHeight;
  BITMAPINFO bi{};
  bi.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB};
  std::vector<std::uint8_t> bits(static_cast<std::size_t>(width) * height * 4);
  const WindowDc screen(nullptr);
  if (!GetDIBits(screen.get(), colour.get(), 0, height, bits.data(), &bi, DIB_RGB_COLORS)) return {};
  // Grey by luminance, lightened towards the button face and half as opaque.
  for (std::size_t i = 0; i < bits.size(); i += 4) {
    const int grey = (bits[i] * 29 + bits[i + 1] * 150 + bits[i + 2] * 77) >> 8;
    const auto light = static_cast<std::uint8_t>((grey + 2 * 200) / 3);
    bits[i] = bits[i + 1] = bits[i + 2] = light;
    bits[i + 3] = static_cast<std::uint8_t>(bits[i + 3] / 2);
  }
  void* target = nullptr;
  UniqueBitmap grey(CreateDIBSection(screen.get(), &bi, DIB_RGB_COLORS, &target, nullptr, 0));
  if (!grey || !target) return {};
  std::copy(bits.begin(), bits.end(), static_cast<std::uint8_t*>(target));
  ICONINFO made{TRUE, 0, 0, mask.get(), grey.get()};
  return UniqueIcon(CreateIconIndirect(&made));
}

ImageListMaker PictureStrip(std::vector<Picture> pictures, int size96) {
  return [pictures = std::move(pictures), size96](UINT dpi) {
    const int px = Scale(size96, dpi);
    UniqueImageList list(ImageList_Create(px, px, ILC_COLOR32, static_cast<int>(pictures.size()), 0));
    for (Picture picture : pictures) {
      const UniqueIcon icon = LoadPicture(picture, px);
      ImageList_AddIcon(list.get(), icon.get());
    }
    return list;
  };
}

}  // namespace corvel
