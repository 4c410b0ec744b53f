// TFormLock: one file inspected and acted on (delete, attributes, date,
// rename, file-type registration, ending its programs); the main window
// hands it the language and shows it modally. TFormRename: its small name
// and extension dialog, made by it and owned by it.
#pragma once
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "base/messages.h"
#include "fileinfo/file_info.h"
#include "win/help.h"
#include "win/two_language_form.h"

namespace corvel {

class TFormRename : public Form {
 public:
  explicit TFormRename(Dialogs& dialogs) : Form(dialogs, L"TFormRename") {}
  void Create(HWND owner);
  // Modal with the fields preset; true for OK, and then the fields as typed.
  bool Ask(RenameFields& fields);

 protected:
  void FormShow() override;
};

class TFormLock : public TwoLanguageForm {
 public:
  static constexpr unsigned kHelpContext = 250;

  TFormLock(Dialogs& dialogs, ApplicationHelp& help, const MessageTable& messages);
  // Creates the window, registered as a drop target, and then its rename dialog.
  void Create(HWND owner);
  TFormRename& Rename() { return rename_; }
  std::wstring Hint(const std::wstring& component) const { return controls().Hint(component); }

  // Operations of the design.
  void ShowFileInfo(const std::wstring& path);
  void ClearFileInfo();
  // The program the shell opens the file with; its error dialogs for the
  // codes that have one (and then nothing).
  std::wstring FindAssociatedApp(const std::wstring& path);

  // Handlers of the design.
  void FilesDropped(const std::vector<std::wstring>& paths);
  void ToolButton1Click();   // open a file (also Image1)
  void ToolButton2Click();   // end the associated programs
  void SpeedButton3Click();  // delete (ToolButton3)
  void ToolButton4Click();   // set the attributes
  void ToolButton7Click();   // set the file date
  void ToolButton8Click();   // rename
  void ToolButton9Click();   // register the file type
  void SpeedButton1Click();  // choose the application
  bool PreviewKeyDown(WPARAM vk) override;  // FormKeyDown: F1, Enter in Edit1
  // Enter in Edit1: shows the file typed there.
  void ShowTypedFile();
  // The file the window shows, whose file info the fields hold.
  const std::wstring& ShownFile() const { return shown_; }

 protected:
  void FormShow() override;

 private:
  bool IndicatorShown(const wchar_t* image) const;
  void ShowIndicator(const wchar_t* image, const wchar_t* label, bool shown);
  void Box(const Bilingual& text, unsigned icon, const std::wstring& tail = {});
  // Clears the display and shows that file.
  void ShowFile(const std::wstring& path);
  // The file a tool button acts on: the one shown (empty when none). When
  // Edit1 holds another path, that is shown instead and the click ends
  // there (nothing).
  std::optional<std::wstring> FileToActOn();
  // Ends every process of the program after a question that names it and
  // says how many; false when it still runs (the error box) or the user
  // said No.
  bool EndProgram(const std::wstring& name);
  // ToolButton2's work: each running program shown, asked for; true when one ended.
  bool EndShownPrograms();
  // A program holds the file open: the in-use mark, not explained by the
  // read-only attribute (which counts as in use too).
  bool HeldByAProgram(const std::wstring& path) const;
  // The four attribute boxes as the file's attributes are now.
  void ShowAttributes(const std::wstring& path);
  void ShowDefaultPicture();

  ApplicationHelp& help_;
  const MessageTable& messages_;
  TFormRename rename_;
  std::wstring shown_;  // the file shown; empty when none
};

}  // namespace corvel
