// Rules of the screenshot tool and the clipboard viewer: the rectangle the
// user drags on the overlay, the clipboard's description, the BMP file.
// Portable.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace corvel {

// The part of the screen a capture takes, in screen pixels.
struct ShotRect {
  int left = 0, top = 0, width = 0, height = 0;
  bool Empty() const { return width <= 0 || height <= 0; }
  bool operator==(const ShotRect&) const = default;
};

// A rectangle as drawn, from one corner to the opposite one.
struct Corners {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  bool operator==(const Corners&) const = default;
};

// The rectangle dragged on the overlay. It is drawn with an inverting pen,
// so each step names the rectangles to draw: drawing one again erases it.
class RubberBand {
 public:
  // The left button pressed: an earlier rectangle is erased, a new one starts here.
  std::vector<Corners> Press(int x, int y);
  // The mouse moved with the left button held: the rectangle follows it.
  // Ignored before a press on the overlay.
  std::vector<Corners> Drag(int x, int y);
  // From the start to the current corner, whichever way it was dragged; empty
  // before a press and after a press without a drag.
  ShotRect Shot() const;

 private:
  Corners corners_;
  bool pressed_ = false;
  bool drawn_ = false;
};

// What the clipboard holds, as far as the viewer's Info tells.
struct ClipboardFacts {
  bool bitmap = false;
  int width = 0, height = 0;  // of the bitmap
  bool text = false;
  bool picture = false;    // the registered picture format
  bool component = false;  // the registered component format
};

// The Info text: the first format that applies; English in both languages.
std::wstring ClipboardInfoText(const ClipboardFacts& facts);

// A BMP file of 24-bit pixels: rows bottom up, each of width * 3 bytes
// (blue, green, red) padded to four bytes, as GetDIBits gives them.
std::string BmpFileBytes(int width, int height, std::string_view rows);

}  // namespace corvel
