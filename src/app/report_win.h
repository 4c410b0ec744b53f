// Writing the system report to a file, and "corvel.exe /report <file>".
#pragma once
#include <string>

#include "app/report.h"

namespace corvel {

// Writes the report in the form its file's extension names, replacing the
// file only once the new one is complete. Throws InOutError on failure.
void SaveReport(const Report& report, const std::wstring& path);

// Gathers the report with a main window that is never shown and writes it:
// no window, no box, no question, no settings read or written. 0 when the
// file was written, else 1 with the reason on the standard error stream (the
// parent's console where there is one).
int RunReportCommand(const ReportCommand& command);

}  // namespace corvel
