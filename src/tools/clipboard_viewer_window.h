// TFormViewer: the clipboard in a window of its own, with a popup menu to
// save its bitmap, describe its content and close.
#pragma once
#include <windows.h>

#include "win/handles.h"
#include "win/two_language_form.h"

namespace corvel {

class TFormViewer : public TwoLanguageForm {
 public:
  enum MenuItem : UINT { kSaveImage = 101, kInfo, kClose };
  explicit TFormViewer(Dialogs& dialogs) : TwoLanguageForm(dialogs, L"TFormViewer") {}
  void Create(HWND owner);
  HMENU PopupMenu1() const { return popup_.get(); }

  void Speichern1Click();   // "Save image"
  void Info1Click();        // "Info"
  void Schliessen1Click();  // "Close"

 protected:
  LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  void ShowPopup(LPARAM at);
  UniqueMenu popup_;
};

}  // namespace corvel
