// Corvel's picture set: small pictograms drawn by scripts/make-assets.py and
// stored as icon resources of several sizes, so a picture is sharp at 100,
// 125, 150 and 200 % scaling. The script reads the names below in this
// order: icon resource IDP_FIRST (res/resource.h) + the value holds each.
#pragma once
#include <windows.h>

#include <cstdint>
#include <vector>

#include "win/controls.h"
#include "win/handles.h"

namespace corvel {

enum class Picture : int {
  // general
  Open, Folder, Refresh, Delete, Save, Help, Quit, New, Options, Info, Ok, Cancel, Edit, Add, Browse,
  // cleaner window tool bar
  Clean, Preview, DiskCleanup, RestoreClear, Log,
  // file info tool bar
  Terminate, Attributes, FileDate, Rename, RegisterType,
  // screenshots, clipboard, desktop icons
  FlagGerman, FlagEnglish, Clipboard, ClearClipboard, Screenshot, IconsSave, IconsRestore,
  // misc page
  AlarmSet, AlarmOff, WatchStart, WatchStop, WatchReset,
  // Control page: the system shortcuts
  ControlPanel, DirectX, Services, Users, Software, Firewall, Display, Security, Sound, Mouse, DateTime, Keyboard,
  Internet, Hardware, SystemInfo, Printers, Connections, Workstation, Lan, Regedit, SystemRestore,
  // Control and Misc page tools
  DosPrompt, UserList, Calculator, FileInfo, ShutDown, Reboot, ExtractIcons, RestorePoint, RestoreOnOff,
  WindowsUpdate, RecycleBin, Run,
  // calculator
  Power,
};
inline constexpr int kPictureCount = static_cast<int>(Picture::Power) + 1;

// The picture at exactly px pixels (the drawn size nearest to it, scaled);
// null when the program has no such resource.
UniqueIcon LoadPicture(Picture picture, int px);

// The picture's 32-bit pixels at px, top-down, with their alpha: read from
// the resource where that size was drawn (no icon object made), else as
// LoadPicture scales it; empty when there is no such picture.
std::vector<std::uint32_t> PicturePixels(Picture picture, int px);

// A copy of a 32-bit picture in grey, fainter: how a disabled control shows it.
UniqueIcon GreyedPicture(HICON picture);

// A button's pictures at px: one per button state, the disabled one greyed
// (what BCM_SETIMAGELIST takes); null when the program has no such picture.
UniqueImageList ButtonPictures(Picture picture, int px);

// A 32-bit top-down bitmap of width x height (0x00RRGGBB with alpha) and its
// pixels; null when it cannot be made.
UniqueBitmap PixelSection(int width, int height, std::uint32_t*& bits);

// A tool bar's pictures for Form::SetToolImages: size96 pixels at 96 DPI,
// scaled to the DPI asked. A ToolButton row's `image` is the index into
// `pictures`.
ImageListMaker PictureStrip(std::vector<Picture> pictures, int size96 = 25);

// The picture of a Kind::Button or Kind::Icon row: its `image` field.
constexpr int PictureImage(Picture picture) { return static_cast<int>(picture); }

}  // namespace corvel
