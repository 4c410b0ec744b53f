// The Autostart page: what Windows starts at logon from the Run keys, the
// two startup folders, RunOnce and the policy Run keys, and Winlogon values
// changed from Windows' defaults; details, adding, removing, switching off and
// on as Windows does, and a web search. Each line keeps its source, and every
// action goes to that source alone.
#pragma once
#include <string>
#include <vector>

#include "base/messages.h"
#include "base/shell.h"
#include "tools/autostart.h"
#include "win/tab_page.h"

namespace corvel {

class TFormCheckUser;

class AutostartPage : public TabPage {
 public:
  AutostartPage(Form& form, const MessageTable& messages, ShellOps& ops, const Language& language);
  std::span<const ControlSpec> Layout() const override;
  void Bind() override;
  // The dialog that asks where a new entry goes (created with the tool windows).
  void SetCheckUserWindow(TFormCheckUser* window) { checkUser_ = window; }

  void FillAutostartList();  // also on every entry to the page
  void ListBoxAutoSClick();  // ShowAutostartDetails of the selected entry
  void BitBtnAddClick();     // "Add"
  void BitBtn39Click();      // "Remove"
  void BitBtnSwitchClick();  // "Disable" / "Enable"
  void BitBtn40Click();      // "Google Search"
  bool AutostartValueExists(const std::wstring& name) const;
  // The lines of the last fill, each with its source.
  const std::vector<AutostartEntry>& Entries() const { return entries_; }
  // Whether this Windows keeps entries' on/off states (8 and later; asked
  // of the system at start).
  void SetKeepsStartupState(bool keeps) { keepsState_ = keeps; }

 private:
  void ShowAutostartDetails(const AutostartEntry& entry);
  // The switch button for the chosen entry (null: none chosen).
  void ShowSwitchFor(const AutostartEntry* entry);
  void Reselect(const AutostartSource& source);
  void AddAutostartEntry(const std::wstring& name, const std::wstring& program, const std::wstring& parameters);
  void CopyToStartupFolder(const std::wstring& folder, const std::wstring& name, const std::wstring& program,
                           const std::wstring& parameters);
  void RemoveRunValue(const AutostartEntry& entry);
  void RemoveStartupFile(const AutostartEntry& entry);
  std::wstring CommonStartup() const;
  std::wstring UserStartup() const;

  const MessageTable& messages_;
  ShellOps& ops_;
  const Language& language_;  // the main window's, read when a message is shown
  TFormCheckUser* checkUser_ = nullptr;
  bool keepsState_;
  std::vector<AutostartEntry> entries_;  // the lines of ListBoxAutoS, in order
};

}  // namespace corvel
