// The system report: what the information pages show, the running processes
// and the autostart entries, as one plain text or one self-contained HTML
// page. This is the model and its two forms; gathering it is the window
// side's (report_win.h). Portable.
#pragma once
#include <string>
#include <vector>

namespace corvel {

// One line of a page: a caption and its value as the page shows them. A
// heading row is a bold caption of the page with no value ("Battery").
struct ReportRow {
  std::wstring caption;
  std::wstring value;
  bool heading = false;
};

// A list of the page (the memory modules, the drives, the processes).
struct ReportTable {
  std::wstring title;
  std::vector<std::wstring> columns;
  std::vector<std::vector<std::wstring>> rows;
};

struct ReportSection {
  std::wstring title;  // the page's tab caption
  std::vector<ReportRow> rows;
  std::vector<ReportTable> tables;  // after the rows
};

struct ReportHead {
  std::wstring version;   // Corvel's
  std::wstring dateTime;  // in the user's formats
  std::wstring computer;
  bool administrator = false;
};

struct Report {
  ReportHead head;
  std::vector<ReportSection> sections;
};

// What a value an ordinary user may not read shows instead of a blank.
inline constexpr const wchar_t* kNeedsAdministrator = L"(not readable without administrator rights)";

// UTF-8 with its byte-order mark, CR LF line ends; "caption: value" lines
// aligned per section, sections headed and underlined, tables in columns.
std::string ReportText(const Report& report);
// One UTF-8 HTML page: a contents list, a table per section, its style in
// the page itself, no script and nothing from outside. Every text escaped.
std::string ReportHtml(const Report& report);

// The text as HTML character data or attribute value: markup characters as
// entities, control characters as their visible symbols, unpaired
// surrogates as the replacement character.
std::wstring EscapeHtml(std::wstring_view text);
// The text as one line of the text form: control characters as their
// visible symbols (a tab as a blank), unpaired surrogates replaced.
std::wstring PrintableLine(std::wstring_view text);

}  // namespace corvel
