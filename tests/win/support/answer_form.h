// Answers a modal form of the program once it shows: a timer finds the
// visible window of the class and runs the answer on its form (which clicks
// OK or Cancel, say).
#pragma once
#include <windows.h>

#include <functional>
#include <string>

#include "win/form.h"

namespace corvel {

class AnswerForm {
 public:
  static void When(const wchar_t* className, std::function<void(Form&)> answer) {
    className_ = className;
    answer_ = std::move(answer);
    SetTimer(nullptr, 0, 20, &Tick);
  }
  // The form's button, clicked once the answer returned to the modal loop.
  static void Press(Form& form, const wchar_t* button) { PostMessageW(form.Ctl(button), BM_CLICK, 0, 0); }

 private:
  static void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD) {
    HWND window = FindWindowW(className_.c_str(), nullptr);
    if (!window || !IsWindowVisible(window)) return;
    KillTimer(nullptr, id);
    // Taken out first: the answer may wait for another form with When.
    const auto answer = std::move(answer_);
    if (auto* form = dynamic_cast<Form*>(Window::FromHwnd(window))) answer(*form);
  }
  static inline std::wstring className_;
  static inline std::function<void(Form&)> answer_;
};

}  // namespace corvel
