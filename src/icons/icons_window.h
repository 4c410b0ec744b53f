// TFormIcons: the icon extractor. The main window hands it the language and
// a suggested source (the Display page's icon location) and shows it
// modally; it writes the source's icon groups as .ico files into the
// source's folder and lists, previews and deletes the .ico files there.
#pragma once
#include <windows.h>
#include <commctrl.h>

#include <string>

#include "base/shell.h"
#include "win/help.h"
#include "win/two_language_form.h"

namespace corvel {

class TFormIcons : public TwoLanguageForm {
 public:
  static constexpr unsigned kHelpContext = 180;

  TFormIcons(Dialogs& dialogs, ShellOps& ops, ApplicationHelp& help);
  void Create(HWND owner);

  std::wstring suggestedSource;  // set by the main window before each showing
  std::wstring Hint(const std::wstring& component) const { return controls().Hint(component); }

  // Handlers of the design.
  void BitBtn3Click();            // choose the source
  void BitBtn1Click();            // extract
  void FileListBoxDblClick();     // preview (bound to a click)
  void BitBtn2Click();            // delete the selected icon
  void BitBtn6Click();            // refresh
  void BitBtn4Click();            // open the folder in the explorer
  bool PreviewKeyDown(WPARAM vk) override;  // FormKeyDown: F1

 protected:
  void FormShow() override;

 private:
  // The list of EditDir's .ico files again, and the count label.
  void Refill();
  void ClearPreview();
  void SetProgress(int position);
  void DrawFileItem(const DRAWITEMSTRUCT& item);
  // The selected entry's path in EditDir; the list-index error without one.
  std::wstring SelectedPath() const;

  ShellOps& ops_;
  ApplicationHelp& help_;
  HIMAGELIST shellImages_ = nullptr;  // the shell's small pictures, not ours to destroy
};

}  // namespace corvel
