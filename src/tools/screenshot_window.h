// The screenshot tool's windows: TFormSelect, the options dialog (whole
// screen or a selection, German or English), and TFormTransparent, the
// nearly transparent overlay on which the user drags the rectangle.
#pragma once
#include <windows.h>

#include <vector>

#include "tools/screenshot.h"
#include "win/two_language_form.h"

namespace corvel {

class TFormSelect : public TwoLanguageForm {
 public:
  enum Choice { kEntireScreen, kSelection };
  explicit TFormSelect(Dialogs& dialogs) : TwoLanguageForm(dialogs, L"TFormSelect") {}
  void Create(HWND owner);
  // Modal; true for OK. The language and the choice stay for the next time.
  bool Ask() { return ShowModal() == IDOK; }
  Choice Chosen() const;

  void SpeedButton1Click();  // German
  void SpeedButton2Click();  // English

 protected:
  void FormShow() override { CentreOnOwner(); }

 private:
  void Switch(Language to);
};

class TFormTransparent : public Form {
 public:
  explicit TFormTransparent(Dialogs& dialogs) : Form(dialogs, L"TFormTransparent") {}
  void Create(HWND owner);
  // The rectangle ESC ended the selection with; empty when the overlay was
  // closed any other way.
  const ShotRect& Shot() const { return shot_; }

  void FormMouseDown(int x, int y);
  void FormMouseMove(int x, int y);
  void FormKeyDown(WPARAM key);

 protected:
  void FormShow() override;
  bool PreviewKeyDown(WPARAM key) override;
  LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  // Each drawn with the inverting pen: drawing one again erases it.
  void Invert(const std::vector<Corners>& rectangles);

  RubberBand band_;
  ShotRect shot_;
};

}  // namespace corvel
