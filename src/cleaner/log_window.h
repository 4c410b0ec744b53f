// TFormLog: the cleaner's log, shown modally by the cleaner window, which
// hands it the language and the lines; saved on request.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "win/two_language_form.h"

namespace corvel {

class TFormLog : public TwoLanguageForm {
 public:
  explicit TFormLog(Dialogs& dialogs) : TwoLanguageForm(dialogs, L"TFormLog") {}
  void Create(HWND owner);

  // Memo1's text: the lines, one per line.
  void SetLines(const std::vector<std::wstring>& lines);
  std::vector<std::wstring> Lines() const;

  // Handlers of the design.
  void BtnSaveClick();
  void FormResize();

 protected:
  void FormShow() override;
  LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  // The text starts a little right of the memo's edge and below its top.
  void IndentText();
};

}  // namespace corvel
