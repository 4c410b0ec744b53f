// The system side of screenshots: capturing the screen, BMP files, the paint
// programs, and what the clipboard holds for the viewer's Info.
#pragma once
#include <windows.h>

#include <string>

#include "tools/screenshot.h"
#include "win/handles.h"

namespace corvel {

// The screenshot action's waits and its look for the paint programs, so
// tests neither wait nor depend on what is installed.
class ScreenshotSteps {
 public:
  virtual ~ScreenshotSteps() = default;
  virtual void Wait(unsigned ms);
  virtual bool ProgramExists(const std::wstring& path);
};

struct PaintPrograms {
  std::wstring paintNet;  // Program Files + "\Paint.NET\PaintDotNet.exe"
  std::wstring msPaint;   // the Windows folder + "\system32\mspaint.exe"
};
PaintPrograms PaintProgramPaths();

// Where the save dialog starts: the user's Pictures folder, which no
// cleaning run empties (the temporary folder would lose the picture).
std::wstring ScreenshotFolder();

// A new bitmap of width x height holding that part of the screen from (left,
// top); throws Error with the system's message when it cannot be made.
UniqueBitmap CaptureScreenRect(int left, int top, int height, int width);
// The primary screen onto the clipboard as a bitmap.
void CaptureWholeScreen(HWND owner);

// The bitmap as a 24-bit BMP file, replacing the file only once written;
// throws Error or InOutError on failure.
void SaveBitmapFile(HBITMAP bitmap, const std::wstring& path);

// What the clipboard holds, as the viewer's Info tells it; throws Error with
// the system's message when the clipboard cannot be opened.
ClipboardFacts ReadClipboardFacts(HWND owner);
// The registered formats Info names: a picture and a persistent component.
UINT PictureClipboardFormat();
UINT ComponentClipboardFormat();

}  // namespace corvel
