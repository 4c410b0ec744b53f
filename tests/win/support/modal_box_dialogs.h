// Scripted dialogs whose message boxes are real: each is a MessageBoxW owned
// by `owner` and pressed by a timer with the scripted button, so what a real
// box does to its owner happens too (disabled while it is up, activated when
// it closes, also while still hidden).
#pragma once
#include <windows.h>

#include <cwchar>
#include <string>
#include <vector>

#include "doubles/scripted_dialogs.h"

namespace corvel {

class ModalBoxDialogs : public ScriptedDialogs {
 public:
  HWND owner = nullptr;
  std::vector<bool> ownerVisible;  // for each box: was its owner on the screen when it came up

  int ShowMessageBox(const std::wstring& text, const std::wstring& caption, unsigned flags) override {
    pressed_ = ScriptedDialogs::ShowMessageBox(text, caption, flags);
    ownerVisible.push_back(IsWindowVisible(owner) != FALSE);
    const UINT_PTR timer = SetTimer(nullptr, 0, 10, &PressButton);
    const int result = MessageBoxW(owner, text.c_str(), caption.c_str(), flags);
    KillTimer(nullptr, timer);
    return result;
  }

 private:
  static inline int pressed_ = 0;

  static BOOL CALLBACK FindBox(HWND window, LPARAM out) {
    wchar_t cls[16] = {};
    GetClassNameW(window, cls, 16);
    if (std::wcscmp(cls, L"#32770") != 0 || !IsWindowVisible(window)) return TRUE;
    *reinterpret_cast<HWND*>(out) = window;
    return FALSE;
  }
  // Runs in the box's own message loop.
  static void CALLBACK PressButton(HWND, UINT, UINT_PTR, DWORD) {
    HWND box = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), &FindBox, reinterpret_cast<LPARAM>(&box));
    if (box) PostMessageW(box, WM_COMMAND, pressed_, 0);
  }
};

}  // namespace corvel
