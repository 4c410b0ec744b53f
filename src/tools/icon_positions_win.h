// The desktop's list view in Explorer's process and the icon positions file.
#pragma once
#include <windows.h>

#include <string>

#include "tools/icon_positions.h"

namespace corvel {

// The desktop's list view: the first child's first child of the "Progman"
// window when that is a "SysListView32"; otherwise the one under the
// "SHELLDLL_DefView" of a top-level "WorkerW" window, where the desktop
// moves it after a slide-show wallpaper or a desktop switch. Null when none.
HWND FindDesktopListView();

class Win32DesktopIcons : public DesktopIcons {
 public:
  bool Find() override;
  // The list view writes each position and name into a buffer placed in
  // its process. Every message waits a second at most.
  std::optional<std::vector<DesktopIcon>> Icons() override;
  bool Move(int index, IconPoint to) override;

 private:
  HWND view_ = nullptr;
};

// The file at a path set once the data folder is known.
class Win32IconPositionsFile : public IconPositionsStore {
 public:
  void SetPath(std::wstring path) { path_ = std::move(path); }
  bool Exists() override;
  std::optional<std::string> Read() override;
  void Write(const std::string& bytes) override;

 private:
  std::wstring path_;
};

}  // namespace corvel
