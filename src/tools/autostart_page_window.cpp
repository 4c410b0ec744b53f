/*
 * Runs the Autostart tab: a control table defines the page, Bind attaches the handlers, and
 * FillAutostartList rebuilds entries_ and the list box together, so a list index is also an index
 * into entries_. Every handler reads the selected index, checks it against entries_, and acts on
 * that entry's AutostartSource alone through the registry and file helpers; most then refill the
 * list. keepsState_, set at construction and changeable afterwards, decides whether on/off states
 * are read, shown and switched. checkUser_ must be set before adding does anything. A refused
 * registry write or delete is thrown as an error naming the value.
 */
#include "tools/autostart_page_window.h"

#include <shlobj.h>

#include <utility>

#include "base/errors.h"
#include "base/path.h"
#include "base/safe_hands.h"
#include "base/text.h"
#include "tools/autostart.h"
#include "tools/autostart_win.h"
#include "tools/check_user_window.h"
#include "tools/process_page_window.h"
#include "tools/processes.h"
#include "win/control_wrappers.h"
#include "win/files.h"
#include "win/folders.h"
#include "win/locale.h"
#include "win/recycle_bin.h"
#include "win/system_message.h"

namespace corvel {

namespace {

// Handlers find controls by these names through form() and Ctl, so renaming an entry here means
// renaming it in Bind and the handlers too.
const ControlSpec kAutostartPage[] = {
    {Kind::Caption, L"Label98", L"Autostart list", {16, 12, 230, 14}, kBold},
    {Kind::ListBox, L"ListBoxAutoS", nullptr, {16, 30, 230, 300}},
    {Kind::Caption, L"Label131", L"Info", {260, 12, 300, 14}, kBold},
    {Kind::Memo, L"MemoAS", L"", {260, 30, 424, 300}, kReadOnly | kHScroll | kNoBorder},
    {Kind::Button, L"BitBtnAdd", L"Add", {16, 342, 88, 25}, 0, L"Add program to autostart"},
    {Kind::Button, L"BitBtn39", L"Remove", {110, 342, 88, 25}, 0, L"Remove entry from autostart"},
    {Kind::Button, L"BitBtnSwitch", L"Disable", {204, 342, 88, 25}},
    {Kind::Button, L"BitBtn40", L"Google Search", {298, 342, 110, 25}},
    {Kind::GroupBox, L"JvPanel2", L"", {472, 332, 212, 40}},
    {Kind::Radio, L"RadioButton3", L"Google.com", {482, 348, 96, 18}, kGroupStart},
    {Kind::Radio, L"RadioButton4", L"Google.de", {582, 348, 96, 18}},
};

// A Run value the registry would not let us write or delete.
Error ValueRefused(const std::wstring& name, LSTATUS status) {
  // The registry status code becomes the system's message text, e.g. ERROR_ACCESS_DENIED gives the
  // access-denied message, after the quoted value name.
  return Error(L"Registry: \"" + name + L"\": " + SystemMessage(static_cast<DWORD>(status)));
}

}  // namespace

// State support is asked once here; SetKeepsStartupState can replace it, and the next fill or
// switch uses the new value.
AutostartPage::AutostartPage(Form& form, const MessageTable& messages, ShellOps& ops, const Language& language)
    : TabPage(form), messages_(messages), ops_(ops), language_(language), keepsState_(KeepsStartupState()) {}

std::span<const ControlSpec> AutostartPage::Layout() const { return kAutostartPage; }

void AutostartPage::Bind() {
  // Google.com is the preset site; BitBtn40Click passes whether this button is checked.
  form().SetCtlChecked(L"RadioButton3", true);
  form().OnSelect(L"ListBoxAutoS", [this] { ListBoxAutoSClick(); });
  form().OnClick(L"BitBtnAdd", [this] { BitBtnAddClick(); });
  form().OnClick(L"BitBtn39", [this] { BitBtn39Click(); });
  form().OnClick(L"BitBtnSwitch", [this] { BitBtnSwitchClick(); });
  form().OnClick(L"BitBtn40", [this] { BitBtn40Click(); });
}

std::wstring AutostartPage::CommonStartup() const { return SpecialFolder(CSIDL_COMMON_STARTUP); }
std::wstring AutostartPage::UserStartup() const { return SpecialFolder(CSIDL_STARTUP); }

void AutostartPage::FillAutostartList() {
  // Clearing memo, list and entries_ together keeps list and entries in step; any selection and
  // its details vanish.
  SetText(Ctl(L"MemoAS"), L"");
  ListBox list(Ctl(L"ListBoxAutoS"));
  list.Clear();
  entries_.clear();
  // Read access is enough to list a key.
  auto addValues = [this](const AutostartSource& where) {
    const auto key = OpenSourceKey(where, KeyAccess::Read);
    if (!key) return;  // a key that cannot be opened adds nothing, silently
    try {
      for (const std::wstring& name : key->ValueNames()) {
        AutostartSource value = where;
        value.name = name;
        entries_.push_back({name, value});
      }
    } catch (const Error&) {
      // A failed listing warns about access rights and moves on to the next source instead of
      // stopping the fill.
      dialogs().ShowMessageBox(messages_[Msg::AccessDeniedAdmin], L"Registry", mb::kIconWarning | mb::kOk);
    }
  };
  for (const AutostartSource& run : RunKeySources()) addValues(run);
  // Folders sit between the Run keys and the further keys, giving the order Run keys, common
  // folder, user folder, RunOnce and policy keys, Winlogon.
  for (const auto& [place, folder] : {std::pair{AutostartPlace::CommonStartupFolder, CommonStartup()},
                                      std::pair{AutostartPlace::UserStartupFolder, UserStartup()}})
    for (AutostartEntry& entry : StartupFolderEntries(place, folder)) entries_.push_back(std::move(entry));
  // States are read at this point, so only Run values and folder files get one; entries added
  // afterwards keep the default enabled state and are never marked disabled.
  if (keepsState_)
    for (AutostartEntry& entry : entries_) entry.state = ReadEntryState(entry.source);
  for (const AutostartSource& further : FurtherKeySources()) addValues(further);
  for (AutostartEntry& entry : ChangedWinlogonValues()) entries_.push_back(std::move(entry));
  // Lines are added in entries_ order, which every index-based handler relies on.
  for (const AutostartEntry& entry : entries_) list.Add(ListText(entry, language_));
  // After a refill nothing is selected, so the switch shows the default caption and is disabled.
  ShowSwitchFor(nullptr);
}

void AutostartPage::ShowSwitchFor(const AutostartEntry* entry) {
  form().SetCtlText(L"BitBtnSwitch", SwitchCaption(entry ? entry->state : StartupState{}, language_));
  // Enabled only when this Windows keeps states and the chosen entry has a StateSource, that is a
  // plain Run value or a startup folder file.
  form().SetCtlEnabled(L"BitBtnSwitch", keepsState_ && entry && StateSource(entry->source));
  // The explaining hint is set only when states are unsupported.
  if (!keepsState_) form().SetCtlHint(L"BitBtnSwitch", SwitchUnavailableHint(language_));
}

void AutostartPage::ListBoxAutoSClick() {
  const int selected = ListBox(Ctl(L"ListBoxAutoS")).Selected();
  // Selected is negative with nothing chosen; the range check also guards against the list and
  // entries_ being out of step.
  if (selected < 0 || selected >= static_cast<int>(entries_.size())) return;
  // An entry with an empty or blank name shows no details and leaves the switch as it was.
  if (Trim(entries_[selected].shown).empty()) return;
  ShowAutostartDetails(entries_[selected]);
  ShowSwitchFor(&entries_[selected]);
}

void AutostartPage::ShowAutostartDetails(const AutostartEntry& entry) {
  const AutostartSource& source = entry.source;
  std::vector<std::wstring> lines;
  auto append = [&](const std::vector<std::wstring>& more) { lines.insert(lines.end(), more.begin(), more.end()); };
  switch (source.place) {
    case AutostartPlace::CommonStartupFolder: {
      const std::wstring path = JoinPath(source.where, source.name);
      append(VersionDetailLines(path));  // nothing for a shortcut
      append(CommonFolderDetailLines(path));
      break;
    }
    // A user folder file gets only the folder and name lines, no version lines.
    case AutostartPlace::UserStartupFolder: append(UserFolderDetailLines(source.where, source.name)); break;
    case AutostartPlace::MachineKey:
    case AutostartPlace::UserKey: {
      // A key or value gone since the list was filled has nothing to tell.
      const auto key = OpenSourceKey(source, KeyAccess::Read);
      // A missing key or value yields no type, which fails both checks below just as a non-text
      // type such as REG_DWORD does.
      const auto type = key ? key->ValueType(source.name.c_str()) : std::nullopt;
      if (type != static_cast<DWORD>(REG_SZ) && type != static_cast<DWORD>(REG_EXPAND_SZ)) {
        SetText(Ctl(L"MemoAS"), L"No registry info available");
        // Returning here also skips the state line and the file check.
        return;
      }
      const std::wstring command = key->Text(source.name.c_str());  // as stored
      // REG_EXPAND_SZ text is expanded before the exe path is cut out, so %SystemRoot%\x.exe
      // points at the real file; the Value line still shows the stored text.
      append(VersionDetailLines(CommandToExePath(*type == REG_EXPAND_SZ ? ExpandedText(command) : command)));
      // ShownKeyPath makes a 32-bit view key appear under WOW6432Node in the Key line.
      append(RegistryDetailLines(RootName(source.place), ShownKeyPath(source), command));
      if (IsWinlogonValue(source))
        lines.push_back(WinlogonWarningLine(WinlogonDefault(source.name, SystemFolder()), language_));
      break;
    }
  }
  // The state line appears only for entries with a StateSource and uses the state read at the last
  // fill.
  if (keepsState_ && StateSource(source))
    lines.push_back(StateLine(entry.state, LocalDateTimeText(entry.state.disabledSince), language_));
  // A leftover of a program that is gone.
  if (const std::wstring program = EntryProgram(source); !program.empty() && !FileExists(program))
    lines.push_back(FileNotFoundText(language_));
  // Lines are joined with CRLF, the line break a Windows edit control shows.
  SetText(Ctl(L"MemoAS"), JoinLinesCrLf(lines));
}

bool AutostartPage::AutostartValueExists(const std::wstring& name) const {
  // All three Run sources are checked, both machine views and the user's, for a value of that name
  // of any type; startup folder files are not.
  for (const AutostartSource& run : RunKeySources())
    if (const auto key = OpenSourceKey(run, KeyAccess::Read); key && key->ValueType(name.c_str())) return true;
  return false;
}

void AutostartPage::BitBtnAddClick() {
  std::wstring file;  // with several files picked, the first
  if (!dialogs().OpenFile(ProgramFileDialog(), file)) return;
  // Example: C:\Tools\app.exe gives app.exe, which becomes the value name, or the file name of a
  // folder copy.
  const std::wstring name = FileNamePart(file);
  // The box is preset with the name so the user types parameters after it; TypedParameters strips
  // the name again.
  std::wstring typed = name;
  // A cancelled box keeps the preset: the program itself, no parameters.
  if (!dialogs().InputQuery(messages_[Msg::ParameterCaption], messages_[Msg::EnterStartParameter], typed)) typed = name;
  // The duplicate test runs after the input box and only against the Run keys.
  if (AutostartValueExists(name)) {
    dialogs().ShowMessageBox(messages_[Msg::EntryExists], L"Autorun", mb::kIconError | mb::kOk);
    return;
  }
  // The list is refilled even when the target choice was cancelled; a thrown registry refusal
  // skips the refill.
  AddAutostartEntry(name, FolderPart(file) + name, TypedParameters(name, typed));
  FillAutostartList();
}

void AutostartPage::AddAutostartEntry(const std::wstring& name, const std::wstring& program,
                                      const std::wstring& parameters) {
  // Without the target dialog, or when it is cancelled, nothing is added and nothing is shown.
  if (!checkUser_) return;
  const auto target = checkUser_->Choose();
  if (!target) return;
  switch (*target) {
    case AutostartTarget::MachineRun:
    case AutostartTarget::UserRun: {
      // A new Run value always goes to the native view of kRunKey, named after the file.
      const AutostartSource run{*target == AutostartTarget::MachineRun ? AutostartPlace::MachineKey
                                                                        : AutostartPlace::UserKey,
                                kRunKey, RegistryView::Native, name};
      LSTATUS status = ERROR_SUCCESS;
      // status receives the open failure, so a key that cannot be opened is reported like a
      // refused write.
      const auto key = OpenSourceKey(run, KeyAccess::Add, &status);
      if (key) status = key->SetText(name.c_str(), RunCommand(program, parameters));
      // Refused (the machine's key without administrator rights): say which
      // value could not be written and change nothing else.
      if (status != ERROR_SUCCESS) throw ValueRefused(name, status);
      return;
    }
    case AutostartTarget::CommonFolder:
    case AutostartTarget::UserFolder:
      CopyToStartupFolder(*target == AutostartTarget::CommonFolder ? CommonStartup() : UserStartup(), name, program,
                          parameters);
      return;
  }
}

void AutostartPage::CopyToStartupFolder(const std::wstring& folder, const std::wstring& name,
                                        const std::wstring& program, const std::wstring& parameters) {
  // A copied file cannot keep parameters: as a command that names no file,
  // they make the copy fail.
  if (!folder.empty() && parameters.empty()) {
    // TRUE makes CopyFileW fail rather than overwrite an existing file of that name.
    if (CopyFileW(program.c_str(), JoinPath(folder, name).c_str(), TRUE)) {
      dialogs().ShowMessageBox(messages_[Msg::AutostartAdded], kMainBoxCaption, mb::kIconInformation | mb::kOk);
      return;
    }
    // Never over a file of the user's that has that name.
    if (const DWORD error = GetLastError(); error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) {
      dialogs().ShowMessageBox(messages_[Msg::EntryExists], L"Autorun", mb::kIconError | mb::kOk);
      return;
    }
  }
  // Reached with no folder, with parameters, or on any other copy error; all get the copy-failed
  // message.
  dialogs().ShowMessageBox(messages_[Msg::AutostartCopyFailed], kMainBoxCaption, mb::kIconError | mb::kOk);
}

void AutostartPage::BitBtn39Click() {
  const int selected = ListBox(Ctl(L"ListBoxAutoS")).Selected();
  if (selected < 0 || selected >= static_cast<int>(entries_.size())) return;
  // A copy, because removal refills entries_ and a reference into it would dangle.
  const AutostartEntry entry = entries_[selected];
  // Registry entries lose a value, folder entries a file.
  if (InRegistry(entry.source.place)) RemoveRunValue(entry);
  else RemoveStartupFile(entry);
}

void AutostartPage::BitBtnSwitchClick() {
  const int selected = ListBox(Ctl(L"ListBoxAutoS")).Selected();
  // Does nothing when states are unsupported or no valid line is chosen.
  if (!keepsState_ || selected < 0 || selected >= static_cast<int>(entries_.size())) return;
  const AutostartEntry entry = entries_[selected];
  // Entries without a StateSource (RunOnce, policy Run, Winlogon) cannot be switched.
  if (!StateSource(entry.source)) return;
  // A state for an entry that is gone would be a leftover of our own making.
  if (!SourceHolds(entry.source)) {
    dialogs().ShowMessageBox(entry.shown + L" not found!", L"Autostart", mb::kIconWarning | mb::kOk);
    // The refill drops the missing entry from the list.
    FillAutostartList();
    return;
  }
  // Switching off keeps the entry; on again writes the form Windows writes.
  const StartupState next = entry.state.enabled ? StartupState{false, FileTimeNow()} : StartupState{true, 0};
  if (const LSTATUS status = WriteEntryState(entry.source, next); status != ERROR_SUCCESS)
    throw ValueRefused(entry.source.name, status);
  FillAutostartList();
  // Reselecting by full source brings back the same entry's details and switch after the refill
  // reset them; nothing is selected if the entry is gone.
  Reselect(entry.source);
}

void AutostartPage::Reselect(const AutostartSource& source) {
  // The first entry equal in place, path, view and name wins.
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].source == source) {
      ListBox(Ctl(L"ListBoxAutoS")).Select(static_cast<int>(i));
      ShowAutostartDetails(entries_[i]);
      ShowSwitchFor(&entries_[i]);
      return;
    }
}

void AutostartPage::RemoveRunValue(const AutostartEntry& entry) {
  const AutostartSource& source = entry.source;
  // Checked before the question, so a Winlogon value is never asked about or deleted.
  if (IsWinlogonValue(source)) {
    dialogs().ShowMessageBox(WinlogonNotRemovedText(source.name, language_), L"Autostart", mb::kIconWarning | mb::kOk);
    return;
  }
  // The question names the entry and its full key; declining leaves everything as it was.
  if (!AskBeforeActing(dialogs(), L"Autostart", RemoveQuestion(entry.shown, SourceText(source), language_))) return;
  LSTATUS status = ERROR_SUCCESS;
  // An open failure lands in status too, so a missing key counts as gone just like a missing
  // value.
  const auto key = OpenSourceKey(source, KeyAccess::Remove, &status);
  if (key) status = key->DeleteValue(source.name.c_str());
  // A key or value gone meanwhile is not there to remove; anything else is
  // a refusal, named.
  const bool gone = status == ERROR_FILE_NOT_FOUND;
  if (status != ERROR_SUCCESS && !gone) throw ValueRefused(source.name, status);
  if (gone) dialogs().ShowMessageBox(entry.shown + L" not found!", L"Registry", mb::kIconWarning | mb::kOk);
  else RemoveEntryState(source);  // Windows would leave it behind
  // The refill comes before the confirmation, so the list no longer shows the value when the
  // message appears.
  FillAutostartList();
  if (!gone) dialogs().ShowMessageBox(RemovedText(entry.shown, language_), L"Registry", mb::kIconInformation | mb::kOk);
}

void AutostartPage::RemoveStartupFile(const AutostartEntry& entry) {
  // The question names the file and says whether it goes to the Recycle Bin.
  const std::wstring path = JoinPath(entry.source.where, entry.source.name);
  // Kept means the user declined, which changes nothing and skips the refill.
  const RemovalResult removal = DeleteFileAsked(dialogs(), language_, L"Autostart", path);
  if (removal.how == Removal::Kept) return;
  if (removal.how == Removal::Failed) {
    // A system reason, when given, goes on its own line after the path.
    const std::wstring reason = removal.error.empty() ? L"" : L"\r\n" + removal.error;
    dialogs().MessageDlg(messages_[Msg::DeleteFileFailed] + path + reason, DlgType::Warning, kBtnOk);
  } else {
    // The StartupApproved value is removed only when the file went, so a failed delete keeps its
    // state.
    RemoveEntryState(entry.source);
  }
  // Refilled after a failure too, so the list reflects what is on disk.
  FillAutostartList();
}

void AutostartPage::BitBtn40Click() {
  const int selected = ListBox(Ctl(L"ListBoxAutoS")).Selected();
  // The same range check as the other handlers, as the search uses the entry's name.
  if (selected < 0 || selected >= static_cast<int>(entries_.size())) return;
  // The entry's name, without the list's marks.
  ops_.ShellOpen(WebSearchUrl(entries_[selected].shown, form().CtlChecked(L"RadioButton3")), L"");
}

}  // namespace corvel
