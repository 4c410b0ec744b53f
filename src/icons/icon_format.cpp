/*
 * Parses the two icon resource records and writes the .ico file they make. ReadGroupDirectory
 * gives the image numbers of an RT_GROUP_ICON directory; ReadIconImage reads each RT_ICON image's
 * size and depth from its bitmap or PNG header into an IconImage that views those bytes;
 * WriteIcoFile turns a group's IconImage list into the ICO header, one entry per image and then
 * the image bytes in the same order. WriteIcoFile checks IcoFileSize first, so its 32-bit offsets
 * cannot wrap. Multi-byte fields are little-endian except the PNG header's big-endian ones.
 */
#include "icons/icon_format.h"

#include <algorithm>
#include <limits>

namespace corvel::icons {

namespace {

// A group directory has reserved, type and count words, then 14-byte entries whose image number
// sits at byte 12.
constexpr std::size_t kGroupHeaderSize = 6;
constexpr std::size_t kGroupEntrySize = 14;
constexpr std::size_t kGroupEntryIdOffset = 12;
constexpr std::size_t kBitmapHeaderSize = 40;
constexpr std::uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Signature, chunk length and type, then the IHDR fields read here.
constexpr std::size_t kPngIhdrType = 12;
// 8 + 8 + 13 = 29: the IHDR's 13 data bytes end at byte 29, and the colour type is byte 25, the
// last one read.
constexpr std::size_t kPngIhdrEnd = 8 + 8 + 13;

// Callers have checked the bounds.
std::uint16_t Le16(Bytes b, std::size_t at) { return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8); }
// Lowest byte first: 01 02 03 04 reads as 0x04030201.
std::uint32_t Le32(Bytes b, std::size_t at) {
  return std::uint32_t{b[at]} | std::uint32_t{b[at + 1]} << 8 | std::uint32_t{b[at + 2]} << 16 |
         std::uint32_t{b[at + 3]} << 24;
}
// Highest byte first, as PNG stores it: 01 02 03 04 reads as 0x01020304.
std::uint32_t Be32(Bytes b, std::size_t at) {
  return std::uint32_t{b[at]} << 24 | std::uint32_t{b[at + 1]} << 16 | std::uint32_t{b[at + 2]} << 8 |
         std::uint32_t{b[at + 3]};
}

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
// Low half first, so the 32-bit value goes out in little-endian byte order.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

bool IsPng(Bytes data) {
  return data.size() >= sizeof kPngSignature && std::equal(std::begin(kPngSignature), std::end(kPngSignature), data.begin());
}

std::optional<IconImage> ReadPng(Bytes data) {
  if (data.size() < kPngIhdrEnd) return std::nullopt;
  // The first chunk must be IHDR; its width, height, depth and colour type sit at bytes 16, 20, 24
  // and 25.
  if (!std::equal(data.begin() + kPngIhdrType, data.begin() + kPngIhdrType + 4, "IHDR")) return std::nullopt;
  const std::uint32_t width = Be32(data, 16), height = Be32(data, 20);
  const std::uint8_t depth = data[24], colourType = data[25];
  int channels = 0;
  switch (colourType) {
    case 0: channels = 1; break;  // grey
    case 2: channels = 3; break;  // RGB
    case 3: channels = 1; break;  // palette
    case 4: channels = 2; break;  // grey and alpha
    case 6: channels = 4; break;  // RGBA
    default: return std::nullopt;
  }
  IconImage image;
  // PNG limits both to 2^31 - 1; wider values only keep their low bits anyway.
  image.width = static_cast<std::int32_t>(width & 0x7FFFFFFF);
  image.height = static_cast<std::int32_t>(height & 0x7FFFFFFF);
  image.planes = 1;
  // Bits per pixel: 8-bit RGBA gives 8 × 4 = 32, and an 8-bit palette gives 8.
  image.bitCount = static_cast<std::uint16_t>(depth * channels);
  image.png = true;
  image.data = data;
  return image;
}

// 2^depth below 8 bits per pixel, else 0 (the field has 8 bits).
std::uint8_t ColourCount(std::uint32_t depth) { return depth < 8 ? static_cast<std::uint8_t>(1u << depth) : 0; }

}  // namespace

std::optional<std::vector<std::uint16_t>> ReadGroupDirectory(Bytes group) {
  if (group.size() < kGroupHeaderSize) return std::nullopt;
  const std::size_t count = Le16(group, 4);
  // Dividing keeps the check free of overflow: a 34-byte group holds (34 - 6) / 14 = 2 entries, so
  // a count of 3 is refused and a count of 2 is read.
  if (count == 0 || (group.size() - kGroupHeaderSize) / kGroupEntrySize < count) return std::nullopt;
  std::vector<std::uint16_t> ids;
  ids.reserve(count);
  for (std::size_t i = 0; i < count; ++i)
    ids.push_back(Le16(group, kGroupHeaderSize + i * kGroupEntrySize + kGroupEntryIdOffset));
  return ids;
}

std::optional<IconImage> ReadIconImage(Bytes data) {
  if (IsPng(data)) return ReadPng(data);
  if (data.size() < kBitmapHeaderSize) return std::nullopt;
  IconImage image;
  image.width = static_cast<std::int32_t>(Le32(data, 4));
  // A bitmap header's height covers the colour image and its mask together, so a 32×32 image
  // stores 64 here.
  image.height = static_cast<std::int32_t>(Le32(data, 8)) / 2;
  image.planes = Le16(data, 12);
  image.bitCount = Le16(data, 14);
  image.data = data;
  return image;
}

std::optional<std::uint64_t> IcoFileSize(const std::vector<IconImage>& images) {
  // The image count has to fit the header's 16-bit field.
  if (images.empty() || images.size() > std::numeric_limits<std::uint16_t>::max()) return std::nullopt;
  // Summed in 64 bits, so many large images cannot wrap: two images of 1000 and 2000 bytes give 6
  // + 2 × 16 + 3000 = 3038.
  std::uint64_t total = kIcoHeaderSize + kIcoEntrySize * images.size();
  for (const IconImage& image : images) total += image.data.size();
  if (total > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
  return total;
}

bool WriteIcoFile(const std::vector<IconImage>& images, const std::function<bool(Bytes)>& write) {
  if (!IcoFileSize(images)) return false;
  std::vector<std::uint8_t> head;
  head.reserve(kIcoHeaderSize + kIcoEntrySize * images.size());
  // Reserved word 0, type 1 for an icon, then the image count.
  Put16(head, 0);
  Put16(head, 1);
  Put16(head, static_cast<std::uint32_t>(images.size()));
  // The first image starts right after the header and entries, each later one where the previous
  // ended; IcoFileSize has already bounded the total, so these sums stay within 32 bits.
  std::uint32_t offset = static_cast<std::uint32_t>(kIcoHeaderSize + kIcoEntrySize * images.size());
  for (const IconImage& image : images) {
    // Width and height keep only their low byte, so 256 becomes 0, which the format reads as 256.
    head.push_back(static_cast<std::uint8_t>(image.width));
    head.push_back(static_cast<std::uint8_t>(image.height));
    head.push_back(ColourCount(image.ColourDepth()));
    head.push_back(0);
    Put16(head, image.planes);
    Put16(head, image.bitCount);
    Put32(head, static_cast<std::uint32_t>(image.data.size()));
    Put32(head, offset);
    offset += static_cast<std::uint32_t>(image.data.size());
  }
  if (!write(head)) return false;
  static constexpr std::uint8_t kZero[4] = {};
  for (const IconImage& image : images) {
    // PNG data, and anything too short to hold the size field, go out exactly as they are.
    if (image.png || image.data.size() < kBitmapImageSizeField + 4) {
      if (!write(image.data)) return false;
      continue;
    }
    // Three writes instead of one patched copy: bytes 0-19, four zero bytes in place of bytes
    // 20-23, then the rest, so the resource's own bytes are never touched.
    if (!write(image.data.first(kBitmapImageSizeField)) || !write(Bytes(kZero, 4)) ||
        !write(image.data.subspan(kBitmapImageSizeField + 4)))
      return false;
  }
  return true;
}

}  // namespace corvel::icons
