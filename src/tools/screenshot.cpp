/*
 * Holds the screenshot tool's portable rules. RubberBand turns presses and drags into the
 * rectangles the overlay must invert, erasing the old one before drawing the new, and reduces its
 * corners to a capture rectangle. ClipboardInfoText picks the viewer's description. BmpFileBytes
 * puts the 54 bytes of file and info headers in front of the 24-bit rows.
 */
#include "tools/screenshot.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "base/text.h"

namespace corvel {

std::vector<Corners> RubberBand::Press(int x, int y) {
  std::vector<Corners> draw;
  // A rectangle left from an earlier drag is returned so that inverting it again erases it before
  // the new start.
  if (drawn_) draw.push_back(corners_);
  drawn_ = false;
  pressed_ = true;
  corners_ = {x, y, x, y};
  return draw;
}

std::vector<Corners> RubberBand::Drag(int x, int y) {
  std::vector<Corners> draw;
  if (!pressed_) return draw;
  // The old corners come first, then the new ones. After a press at (10,10), a drag to (50,40)
  // returns {10,10,50,40} alone. A further drag to (60,45) returns {10,10,50,40} and then
  // {10,10,60,45}.
  if (drawn_) draw.push_back(corners_);
  corners_.x2 = x;
  corners_.y2 = y;
  draw.push_back(corners_);
  drawn_ = true;
  return draw;
}

ShotRect RubberBand::Shot() const {
  const Corners& c = corners_;
  // Corners (50,40) to (10,10) give left 10, top 10, width 40 and height 30. A press with no drag
  // gives width and height 0.
  return {std::min(c.x1, c.x2), std::min(c.y1, c.y2), std::abs(c.x2 - c.x1), std::abs(c.y2 - c.y1)};
}

std::wstring ClipboardInfoText(const ClipboardFacts& facts) {
  const std::wstring prefix = L"Clipboard data format: ";
  if (facts.bitmap)
    return prefix + L"BITMAP\r\nImage Size: " + IntToStr(facts.width) + L" X " + IntToStr(facts.height);
  if (facts.text) return prefix + L"TEXT";
  if (facts.picture) return prefix + L"PICTURE";
  if (facts.component) return prefix + L"Persitent OBJECT";
  return prefix + L"none";
}

namespace {

// Little endian, low byte first, as every BMP header field is stored.
void Put16(std::string& out, std::uint16_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>(v >> 8);
}
void Put32(std::string& out, std::uint32_t v) {
  Put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
  Put16(out, static_cast<std::uint16_t>(v >> 16));
}

constexpr std::uint32_t kFileHeader = 14, kInfoHeader = 40;

}  // namespace

std::string BmpFileBytes(int width, int height, std::string_view rows) {
  const auto size = static_cast<std::uint32_t>(rows.size());
  std::string out;
  out.reserve(kFileHeader + kInfoHeader + size);
  out += "BM";
  // For width 2 and height 2, each row is padded to 8 bytes, so 16 in all, and the file size is
  // 70.
  Put32(out, kFileHeader + kInfoHeader + size);
  Put32(out, 0);  // reserved
  Put32(out, kFileHeader + kInfoHeader);
  Put32(out, kInfoHeader);
  Put32(out, static_cast<std::uint32_t>(width));
  Put32(out, static_cast<std::uint32_t>(height));  // positive: rows bottom up
  Put16(out, 1);                                    // planes
  Put16(out, 24);                                   // bits per pixel
  Put32(out, 0);                                    // BI_RGB
  Put32(out, size);
  Put32(out, 3780);  // 96 DPI in pixels per metre
  Put32(out, 3780);
  Put32(out, 0);
  Put32(out, 0);
  out.append(rows);
  return out;
}

}  // namespace corvel
