// TFormCleaner: the cleaner Scourix. Its delete button runs a whole cleaning
// pass and shows what it freed; the preview finds the same without deleting;
// further buttons start the disk clean-up and Tessel, open the rule options
// and show the log. The main window hands it the language and shows it
// modally.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/codepage.h"
#include "base/shell.h"
#include "cleaner/cleaner_ops_win.h"
#include "cleaner/engine.h"
#include "win/help.h"
#include "win/privileges.h"
#include "win/two_language_form.h"

namespace corvel {

class TFormClOptions;
class TFormLog;

// Everything the cleaner window works through, built once in main; tests
// hand in their own.
struct CleanerSources {
  Dialogs& dialogs;
  ShellOps& ops;              // Tessel and the disk clean-up, elevated
  ApplicationHelp& help;
  const CodePage& codePage;   // the list file's ANSI
  FileSystem& files;          // what a pass deletes through
  CleanerPlatform& platform;  // recycle bin, Internet cache, history
  CleanerSystem& system;
  ProcessPrivileges& privileges;
  TFormLog& log;
  TFormClOptions& options;
};

class TFormCleaner : public TwoLanguageForm {
 public:
  static constexpr unsigned kHelpContext = 210;

  explicit TFormCleaner(const CleanerSources& sources);
  void Create(HWND owner);

  // True when a cleaning pass reached its own recycle-bin step during the
  // current showing: closing then empties the bin again, as designed. A
  // pass an error ended before that step, and a preview, never allow it.
  bool PassRan() const { return passRan_; }
  bool Running() const { return running_; }
  // The last pass's log (a preview's says what would go, with each file's
  // size and the totals); emptied when a pass starts.
  const std::vector<std::wstring>& Log() const { return log_; }
  const std::wstring& ListFile() const { return listFile_; }
  std::wstring Hint(const std::wstring& component) const { return controls().Hint(component); }

  // Handlers of the design; every click waits while a pass runs.
  void ButtonRunClick();         // delete
  void ToolButtonPreviewClick();  // preview: what the delete would find
  void BitBtn3Click();           // Windows disk clean-up
  void ToolButton7Click();       // options
  void BitBtn1Click();           // clear system restore through Tessel
  void BtnLogClick();            // show the log
  void SpeedButton1Click();      // help
  void BitBtn2Click();           // close
  bool PreviewKeyDown(WPARAM vk) override;  // FormKeyDown

 protected:
  void FormShow() override;
  void FormCloseRequested() override;

 private:
  // One pass through `engine` (the window's own, or a preview's), its steps
  // around the rule list each on a thread of its own while the window is
  // painted. A preview's texts and log say what would go.
  void RunPass(CleanerEngine& engine, CleanerPlatform& platform, bool preview);
  std::vector<std::wstring> ListLines() const;
  void ShowTotals(const CleaningResult& result);
  CleanerView View();
  // The pass's file count on its label, and the window painted.
  void ShowCount();
  // The count shown and the window painted when the last paint is a while ago.
  void PaintWhenDue();
  void Click(const wchar_t* name, void (TFormCleaner::*handler)());

  ShellOps& ops_;
  ApplicationHelp& help_;
  const CodePage& codePage_;
  FileSystem& files_;
  CleanerPlatform& platform_;
  CleanerSystem& system_;
  ProcessPrivileges& privileges_;
  TFormLog& logWindow_;
  TFormClOptions& options_;

  CleanerEngine engine_;
  std::wstring listFile_;
  std::vector<std::wstring> log_;
  bool running_ = false;
  bool passRan_ = false;
  std::int32_t count_ = 0, shownCount_ = 0;  // the pass's file count, and as shown
  std::uint64_t lastPaint_ = 0;
};

}  // namespace corvel
