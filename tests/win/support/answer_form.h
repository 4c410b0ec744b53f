// Answers modal forms of the program as they show: a timer finds the visible
// window of the class next in line and runs its answer on its form (which
// clicks OK or Cancel, say). Answers are taken in the order given.
#pragma once
#include <windows.h>

#include <deque>
#include <functional>
#include <string>
#include <utility>

#include "win/form.h"

namespace corvel {

class AnswerForm {
 public:
  static void When(const wchar_t* className, std::function<void(Form&)> answer) {
    pending_.push_back({className, std::move(answer)});
    if (!timer_) timer_ = SetTimer(nullptr, 0, 20, &Tick);
  }
  // The form's button, clicked once the answer returned to the modal loop.
  static void Press(Form& form, const wchar_t* button) { PostMessageW(form.Ctl(button), BM_CLICK, 0, 0); }
  // Whether every answer was given.
  static bool Done() { return pending_.empty(); }

 private:
  struct Answer {
    std::wstring className;
    std::function<void(Form&)> answer;
  };
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    if (pending_.empty()) return;
    HWND window = FindWindowW(pending_.front().className.c_str(), nullptr);
    if (!window || !IsWindowVisible(window)) return;
    const Answer next = std::move(pending_.front());
    pending_.pop_front();
    if (pending_.empty()) {
      KillTimer(nullptr, timer_);
      timer_ = 0;
    }
    if (auto* form = dynamic_cast<Form*>(Window::FromHwnd(window))) next.answer(*form);
  }
  static inline std::deque<Answer> pending_;
  static inline UINT_PTR timer_ = 0;
};

}  // namespace corvel
