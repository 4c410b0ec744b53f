/*
 * Runs the Process tab. A refresh takes a process snapshot, keeps it in listed_ and fills the
 * sorted ListBox1 with one executable name per process, each line carrying its process id as item
 * data. Listed turns a line back into the snapshot entry, including its creation time, so each
 * later action works on the process the user saw and not on a later one that reused the id.
 * Selecting a line writes version and runtime details into Memo1. The filter rebuilds ListBox1
 * through the hidden ListBox2, and ending a process asks first, calls EndListedProcess, waits and
 * refreshes.
 */
#include "tools/process_page_window.h"

#include "base/safe_hands.h"
#include "base/text.h"
#include "tools/processes.h"
#include "tools/processes_win.h"
#include "win/control_wrappers.h"
#include "win/cursor.h"
#include "win/locale.h"
#include "win/system_message.h"

namespace corvel {

namespace {

// The kill handler always waits this long, one second, before it refreshes, whatever the outcome
// of the attempt.
constexpr DWORD kKillWaitMs = 1000;

// Bind and the handlers find these controls by their names. ListBox1 is sorted, so its order
// differs from the snapshot's. ListBox2 stays hidden and only serves HideMicrosoftProcesses as a
// scratch list.
const ControlSpec kProcessPage[] = {
    {Kind::Caption, L"Label67", L"Processes", {16, 12, 220, 14}, kBold},
    {Kind::ListBox, L"ListBox1", nullptr, {16, 30, 230, 300}, kSorted},
    {Kind::Caption, L"Label68", L"Info", {260, 12, 300, 14}, kBold},
    {Kind::Memo, L"Memo1", L"", {260, 30, 424, 300}, kHScroll | kNoBorder},
    {Kind::Button, L"BtnRefresh", L"Refresh", {16, 342, 100, 25}},
    {Kind::Button, L"BitBtn24", L"Hide Micosoft", {124, 342, 110, 25}},
    {Kind::Button, L"BtnKill", L"Kill task", {242, 342, 100, 25}},
    {Kind::Button, L"BitBtn41", L"Google Search", {350, 342, 110, 25}},
    {Kind::GroupBox, L"JvPanel1", L"", {472, 332, 212, 40}},
    {Kind::Radio, L"RadioButton1", L"Google.com", {482, 348, 96, 18}, kGroupStart},
    {Kind::Radio, L"RadioButton2", L"Google.de", {582, 348, 96, 18}},
    {Kind::ListBox, L"ListBox2", nullptr, {0, 0, 10, 10}, kSorted | kHidden},
};

}  // namespace

std::vector<std::wstring> VersionDetailLines(const std::wstring& path) {
  const auto fields = ReadVersionFields(path);
  return fields ? VersionBlockLines(*fields) : std::vector<std::wstring>{};
}

std::span<const ControlSpec> ProcessPage::Layout() const { return kProcessPage; }

void ProcessPage::Bind() {
  // The international site is checked by default; BitBtn41Click reads this radio to choose which
  // URL to build.
  form().SetCtlChecked(L"RadioButton1", true);
  form().OnClick(L"BtnRefresh", [this] { BtnRefreshClick(); });
  form().OnSelect(L"ListBox1", [this] { ListBox1Click(); });
  form().OnClick(L"BitBtn24", [this] { BitBtn24Click(); });
  form().OnClick(L"BtnKill", [this] { BtnKillClick(); });
  form().OnClick(L"BitBtn41", [this] { BitBtn41Click(); });
}

void ProcessPage::BtnRefreshClick() { FillProcessList(); }

void ProcessPage::FillProcessList() {
  ListBox list(Ctl(L"ListBox1"));
  list.Clear();
  // Cleared before the snapshot is taken, so a throwing snapshot cannot leave entries of the
  // previous fill behind for Listed to match.
  listed_.clear();
  SetText(Ctl(L"Memo1"), L"");
  listed_ = TakeProcessSnapshot();  // a failing snapshot leaves the list empty
  std::vector<std::wstring> names;
  for (const ProcessEntry& entry : listed_) {
    // Add returns the sorted position of the new line, and the id is stored there, because line
    // order no longer matches listed_.
    list.SetData(list.Add(entry.exeFile), static_cast<LPARAM>(entry.id));
    names.push_back(entry.exeFile);
  }
  // SuspectText puts a blank before each name, so the warning reads as the message followed by "
  // keylogger.exe". When no name matches, no dialog appears.
  if (const std::wstring suspects = SuspectText(names); !suspects.empty())
    dialogs().MessageDlg(messages_[Msg::SuspectProcess] + suspects, DlgType::Warning, kBtnOk);
}

// Matches on both id and name, so an id whose line shows another name does not borrow that entry's
// creation time.
ProcessEntry ProcessPage::Listed(int index) {
  ListBox list(Ctl(L"ListBox1"));
  const std::wstring name = list.Item(index);
  const auto id = static_cast<long>(list.Data(index));
  for (const ProcessEntry& entry : listed_)
    if (entry.id == id && entry.exeFile == name) return entry;
  // With created left at 0, IsStillRunning and EndListedProcess skip the creation-time comparison
  // for this entry.
  return {name, id};  // no creation time to compare
}

void ProcessPage::ListBox1Click() {
  const int selected = ListBox(Ctl(L"ListBox1")).Selected();
  // Selected is negative when no line is chosen, and Memo1 then keeps its text.
  if (selected >= 0) ShowProcessDetails(Listed(selected));
}

void ProcessPage::ShowProcessDetails(const ProcessEntry& listed) {
  const std::wstring path = ListedProcessPath(listed);
  // With no full path known, the bare executable name is tried as the version source.
  std::vector<std::wstring> lines = VersionDetailLines(path.empty() ? listed.exeFile : path);
  if (lines.empty()) lines.push_back(L"No process info available.");
  // The process a line stands for: two lines of one program differ here.
  const ProcessFacts facts = ReadProcessFacts(listed);
  // The start-time text is always formatted, but ProcessFactLines only uses it when facts.started
  // is Readable::Yes.
  const std::vector<std::wstring> more = ProcessFactLines(facts, LocalDateTimeText(facts.started.value),
                                                          UserDecimalSeparator(), messages_.language());
  lines.insert(lines.end(), more.begin(), more.end());
  // The path line comes last, after the version block and the process facts.
  lines.push_back(path.empty() ? L"No path information" : L"Path: " + path);
  SetText(Ctl(L"Memo1"), JoinLinesCrLf(lines));
}

void ProcessPage::BitBtn24Click() { HideMicrosoftProcesses(); }

// Filters the lines now shown rather than a new listing. Listed recovers each entry,
// NonSystemProcesses judges them all against one snapshot, and the kept entries go into ListBox2
// and are then copied back with their ids. The hourglass covers the whole pass, because each kept
// check may read a file's version resource.
void ProcessPage::HideMicrosoftProcesses() {
  const WaitCursor hourglass;
  ListBox list(Ctl(L"ListBox1")), kept(Ctl(L"ListBox2"));
  kept.Clear();
  std::vector<ProcessEntry> shown;
  for (int i = 0; i < list.Count(); ++i) shown.push_back(Listed(i));
  for (const ProcessEntry& entry : NonSystemProcesses(shown))
    kept.SetData(kept.Add(entry.exeFile), static_cast<LPARAM>(entry.id));
  list.Clear();
  // Name and item data are copied together, so each line keeps the id it had.
  for (int i = 0; i < kept.Count(); ++i) list.SetData(list.Add(kept.Item(i)), kept.Data(i));
  InvalidateRect(list.hwnd(), nullptr, TRUE);
}

// When the selected id is this program's own, the window is asked to close. Otherwise the user
// confirms and EndListedProcess does the work. Gone gets an information box, Failed gets an error
// naming the missing rights on access denied or the system text otherwise, and Ended shows
// nothing.
void ProcessPage::BtnKillClick() {
  ListBox list(Ctl(L"ListBox1"));
  const int selected = list.Selected();
  const std::wstring name = list.Item(selected);  // nothing selected: the list-index error, nothing asked
  const ProcessEntry listed = Listed(selected);
  const Language language = messages_.language();
  const auto id = static_cast<std::uint32_t>(listed.id);
  if (listed.id == static_cast<long>(GetCurrentProcessId())) {
    PostMessageW(form().hwnd(), WM_CLOSE, 0, 0);  // our own program ends the orderly way, unasked
  } else if (AskBeforeActing(dialogs(), kMainBoxCaption, EndProcessQuestion(language, name, id))) {
    const EndResult result = EndListedProcess(listed);
    if (result.outcome == EndOutcome::Gone)
      dialogs().ShowMessageBox(ProcessGoneText(language, name, id), kMainBoxCaption, mb::kIconInformation | mb::kOk);
    else if (result.outcome == EndOutcome::Failed)
      dialogs().MessageDlg(result.error == ERROR_ACCESS_DENIED ? messages_[Msg::TerminateNeedsAdmin]
                                                                 : SystemMessage(result.error),
                           DlgType::Error, kBtnOk);
  }
  // Every branch reaches this wait and refresh, including a refused question and closing our own
  // window.
  Sleep(kKillWaitMs);
  BtnRefreshClick();
}

void ProcessPage::BitBtn41Click() {
  ListBox list(Ctl(L"ListBox1"));
  const int selected = list.Selected();
  if (selected < 0) return;
  // The second argument is true when the international radio is checked, which selects the
  // international search URL.
  ops_.ShellOpen(WebSearchUrl(list.Item(selected), form().CtlChecked(L"RadioButton1")), L"");
}

}  // namespace corvel
