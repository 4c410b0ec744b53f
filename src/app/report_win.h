// Writing the system report to a file, and "corvel.exe /report <file>".
#pragma once
#include <string>

#include "app/report.h"
#include "base/dialogs.h"

namespace corvel {

// Dialogs for a run no one watches: nothing is shown, every box is answered
// as Escape would answer it.
class SilentDialogs : public Dialogs {
 public:
  int ShowMessageBox(const std::wstring& text, const std::wstring& caption, unsigned flags) override;
  DlgResult MessageDlg(const std::wstring& text, DlgType type, unsigned buttons) override;
  bool InputQuery(const std::wstring&, const std::wstring&, std::wstring&) override { return false; }
  bool OpenFile(const FileDialogOptions&, std::wstring&) override { return false; }
  bool SaveFile(const FileDialogOptions&, std::wstring&) override { return false; }
  bool SelectFolder(const std::wstring&, std::wstring&) override { return false; }
};

// Writes the report in the form its file's extension names, replacing the
// file only once the new one is complete. Throws InOutError on failure.
void SaveReport(const Report& report, const std::wstring& path);

// Gathers the report with a main window that is never shown and writes it:
// no window, no box, no question, no settings read or written. 0 when the
// file was written, else 1 with the reason on the standard error stream (the
// parent's console where there is one).
int RunReportCommand(const ReportCommand& command);

}  // namespace corvel
