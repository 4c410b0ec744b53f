// The screenshot's rubber band and the clipboard viewer's Info text.
#include <gtest/gtest.h>

#include "tools/screenshot.h"

namespace corvel {
namespace {

using Draws = std::vector<Corners>;

// Press and Drag return the rectangles to draw, in order. Drawing a rectangle a second time erases
// it, so each Drag lists the old corners before the new ones, and each Press lists only the
// rectangle still on screen.
TEST(RubberBand, EachStepErasesWhatItDrewBefore) {
  RubberBand band;
  EXPECT_EQ(band.Press(10, 20), Draws{});
  EXPECT_EQ(band.Drag(50, 60), (Draws{{10, 20, 50, 60}}));
  EXPECT_EQ(band.Drag(70, 40), (Draws{{10, 20, 50, 60}, {10, 20, 70, 40}}));
  // A new press erases the old rectangle and starts afresh.
  EXPECT_EQ(band.Press(5, 5), (Draws{{10, 20, 70, 40}}));
  // A second press right after the first has nothing left to erase, because the first press
  // already removed the last rectangle.
  EXPECT_EQ(band.Press(6, 6), Draws{}) << "nothing was drawn since";
  EXPECT_EQ(band.Drag(0, 0), (Draws{{6, 6, 0, 0}})) << "a corner at 0 is drawn and erased like any other";
  EXPECT_EQ(band.Drag(8, 9), (Draws{{6, 6, 0, 0}, {6, 6, 8, 9}}));
}

// Shot turns the pressed corner and the dragged corner into left, top, width and height. From
// 110,70 to 10,20 gives left 10, top 20, width 100 and height 50, the same as dragging the other
// way.
TEST(RubberBand, TheShotIsNormalisedFromAnyDirection) {
  struct Case {
    int x1, y1, x2, y2;
    ShotRect shot;
  };
  const Case cases[] = {
      {10, 20, 110, 70, {10, 20, 100, 50}},  // upper left to lower right
      {110, 70, 10, 20, {10, 20, 100, 50}},  // lower right to upper left
      {110, 20, 10, 70, {10, 20, 100, 50}},  // upper right to lower left
      {10, 70, 110, 20, {10, 20, 100, 50}},  // lower left to upper right
      {0, 0, 1, 1, {0, 0, 1, 1}},
  };
  for (const Case& c : cases) {
    RubberBand band;
    band.Press(c.x1, c.y1);
    band.Drag(c.x2, c.y2);
    EXPECT_EQ(band.Shot(), c.shot) << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
    EXPECT_FALSE(band.Shot().Empty());
  }
}

// Shot is empty whenever its width or height is zero. A drag with no press before it draws nothing
// and leaves the shot at all zeros.
TEST(RubberBand, NoPressNoDragOrAFlatRectangleIsEmpty) {
  RubberBand none;
  EXPECT_EQ(none.Drag(50, 50), Draws{}) << "a drag that did not start on the overlay";
  EXPECT_EQ(none.Shot(), (ShotRect{0, 0, 0, 0}));
  EXPECT_TRUE(none.Shot().Empty());

  RubberBand pressed;
  pressed.Press(30, 40);
  EXPECT_EQ(pressed.Shot(), (ShotRect{30, 40, 0, 0}));
  EXPECT_TRUE(pressed.Shot().Empty());

  RubberBand line;
  line.Press(30, 40);
  line.Drag(90, 40);
  EXPECT_EQ(line.Shot(), (ShotRect{30, 40, 60, 0}));
  EXPECT_TRUE(line.Shot().Empty());

  RubberBand back;
  back.Press(30, 40);
  back.Drag(90, 90);
  // Only the last drag counts for the shot, so returning to the pressed corner makes it flat
  // again.
  back.Drag(30, 40);
  EXPECT_TRUE(back.Shot().Empty()) << "dragged back to where it started";
}

// ClipboardInfoText reports just one format, checked in the order bitmap, text, picture,
// component. Only the bitmap text adds the image size, on a second line after CR LF.
TEST(ClipboardInfo, TheFirstFormatThatApplies) {
  struct Case {
    ClipboardFacts facts;
    const wchar_t* text;
  };
  const Case cases[] = {
      {{.bitmap = true, .width = 800, .height = 600, .text = true},
       L"Clipboard data format: BITMAP\r\nImage Size: 800 X 600"},
      {{.text = true, .picture = true}, L"Clipboard data format: TEXT"},
      {{.picture = true, .component = true}, L"Clipboard data format: PICTURE"},
      {{.component = true}, L"Clipboard data format: Persitent OBJECT"},
      {{}, L"Clipboard data format: none"},
  };
  for (const Case& c : cases) EXPECT_EQ(ClipboardInfoText(c.facts), c.text);
}

}  // namespace
}  // namespace corvel
