/*
 * Pure rules of the Autostart page, working only on strings, byte vectors and AutostartSource and
 * StartupState values. It names where an entry lives and lists the registry sources to read. It
 * maps an entry to the StartupApproved value that holds its on/off state and converts that value's
 * bytes both ways. It builds list, detail and message texts in German or English, recognises
 * changed Winlogon values, and pulls a program path out of a command or builds a new Run command.
 * None of it opens a key or a file: the page reads and writes the registry and passes the results
 * in here.
 */
#include "tools/autostart.h"

#include "base/path.h"
#include "base/text.h"

namespace corvel {

bool InRegistry(AutostartPlace place) {
  // Only the two registry places count; both startup folders hold files, so callers use this to
  // choose between a value and a file, and between a key path and a file path.
  return place == AutostartPlace::MachineKey || place == AutostartPlace::UserKey;
}

std::wstring RootName(AutostartPlace place) {
  switch (place) {
    case AutostartPlace::MachineKey: return L"HKEY_LOCAL_MACHINE";
    case AutostartPlace::UserKey: return L"HKEY_CURRENT_USER";
    // Folder places, and any other value, give an empty root, so a caller must check InRegistry
    // first.
    default: return {};
  }
}

std::wstring ShownKeyPath(const AutostartSource& source) {
  constexpr std::wstring_view kSoftware = L"Software\\";
  // Only a key read through the 32-bit view whose path starts with "Software\" (ASCII case
  // ignored) is rewritten; the prefix keeps its stored case and WOW6432Node follows it, so kRunKey
  // in the Programs32 view shows as kRunKey32, while native keys come back unchanged.
  if (source.view != RegistryView::Programs32 || !SameTextAscii(Copy(source.where, 1, kSoftware.size()), kSoftware))
    return source.where;
  return source.where.substr(0, kSoftware.size()) + L"WOW6432Node\\" + source.where.substr(kSoftware.size());
}

std::wstring SourceText(const AutostartSource& source) {
  // Example: the user's Run key gives "HKEY_CURRENT_USER\Software\...\Run"; a folder entry gives
  // the folder joined with the file's real name, the name it is deleted by.
  return InRegistry(source.place) ? RootName(source.place) + L"\\" + ShownKeyPath(source)
                                  : JoinPath(source.where, source.name);
}

std::vector<AutostartSource> RunKeySources() {
  // FillAutostartList lists these first and AutostartValueExists checks all three for a duplicate
  // name; names stay empty here and the page sets each value's name on a copy.
  return {{AutostartPlace::MachineKey, kRunKey, RegistryView::Native, {}},
          {AutostartPlace::MachineKey, kRunKey, RegistryView::Programs32, {}},
          {AutostartPlace::UserKey, kRunKey, RegistryView::Native, {}}};
}

std::vector<AutostartSource> FurtherKeySources() {
  // None of these is kRunKey, so StateSource gives them nothing and the switch stays disabled for
  // their entries.
  return {{AutostartPlace::UserKey, kRunOnceKey, RegistryView::Native, {}},
          {AutostartPlace::MachineKey, kRunOnceKey, RegistryView::Native, {}},
          {AutostartPlace::MachineKey, kRunOnceKey, RegistryView::Programs32, {}},
          {AutostartPlace::UserKey, kPolicyRunKey, RegistryView::Native, {}},
          {AutostartPlace::MachineKey, kPolicyRunKey, RegistryView::Native, {}}};
}

std::optional<AutostartSource> StateSource(const AutostartSource& entry) {
  const std::wstring approved = kStartupApprovedKey;
  switch (entry.place) {
    case AutostartPlace::MachineKey:
    case AutostartPlace::UserKey:
      // RunOnce, policy Run and Winlogon keys have no StartupApproved value, so only the plain Run
      // key qualifies.
      if (entry.where != kRunKey) return std::nullopt;
      // The state value always lives in the native view; only the subkey name marks the 32-bit Run
      // key, e.g. a machine entry from the Programs32 view maps to StartupApproved\Run32 under the
      // machine root.
      return AutostartSource{entry.place, approved + (entry.view == RegistryView::Programs32 ? L"\\Run32" : L"\\Run"),
                             RegistryView::Native, entry.name};
    // Folder entries map to a registry place: the common folder's state lies under the machine
    // root, the user folder's under the user root, both named by the file's real name.
    case AutostartPlace::CommonStartupFolder:
      return AutostartSource{AutostartPlace::MachineKey, approved + L"\\StartupFolder", RegistryView::Native,
                             entry.name};
    case AutostartPlace::UserStartupFolder:
      return AutostartSource{AutostartPlace::UserKey, approved + L"\\StartupFolder", RegistryView::Native, entry.name};
  }
  // Reached only by a place value outside the four enumerators.
  return std::nullopt;
}

StartupState ReadStartupState(const std::optional<std::vector<unsigned char>>& bytes) {
  // No value, an empty one, or a first byte other than 3 or 7 gives the default state: enabled,
  // with no time.
  if (!bytes || bytes->empty() || ((*bytes)[0] != 3 && (*bytes)[0] != 7)) return {};
  StartupState state{false, 0};
  // Shorter off values keep time 0. The loop walks from the last byte back to the eighth from
  // last, shifting each below the earlier ones, so the last byte ends up most significant: with
  // twelve bytes, bytes 11 down to 4 form the time little-endian.
  if (bytes->size() >= 12)
    for (std::size_t i = bytes->size(); i-- > bytes->size() - 8;)
      state.disabledSince = state.disabledSince << 8 | (*bytes)[i];
  return state;
}

std::vector<unsigned char> StartupStateBytes(const StartupState& state) {
  // Always twelve bytes; an on state leaves bytes 1 to 11 zero.
  std::vector<unsigned char> bytes(12, 0);
  if (state.enabled) {
    bytes[0] = 2;
    return bytes;
  }
  bytes[0] = 3;
  // Byte 4 gets the lowest eight bits and byte 11 the highest, the order ReadStartupState reads
  // back, so writing and then reading an off state returns the same time.
  for (int i = 0; i < 8; ++i) bytes[4 + i] = static_cast<unsigned char>(state.disabledSince >> (8 * i));
  return bytes;
}

std::wstring ListText(const AutostartEntry& entry, Language language) {
  // The Winlogon check comes first, so a Winlogon entry shows the changed mark even if its state
  // says disabled.
  if (IsWinlogonValue(entry.source)) return entry.shown + language.Pick(L" (ge\u00e4ndert!)", L" (changed!)");
  if (!entry.state.enabled) return entry.shown + language.Pick(L" (deaktiviert)", L" (disabled)");
  return entry.shown;
}

std::wstring StateLine(const StartupState& state, std::wstring_view since, Language language) {
  if (state.enabled) return language.Pick(L"Status: aktiviert", L"State: enabled");
  std::wstring line = language.Pick(L"Status: deaktiviert", L"State: disabled");
  // An empty since text drops the time entirely, as for an off value shorter than twelve bytes.
  if (!since.empty()) line += language.Pick(L" seit ", L" since ") + std::wstring(since);
  return line;
}

std::wstring SwitchCaption(const StartupState& state, Language language) {
  // The caption names the action, the opposite of the current state; with no entry chosen, the
  // default state gives Disable.
  return state.enabled ? language.Pick(L"Deaktivieren", L"Disable") : language.Pick(L"Aktivieren", L"Enable");
}

std::wstring SwitchUnavailableHint(Language language) {
  return language.Pick(L"Erst Windows 8 und neuer merken sich, ob ein Autostart-Eintrag ein- oder ausgeschaltet ist",
                       L"Only Windows 8 and later keep whether an autostart entry is switched on or off");
}

bool IsWinlogonValue(const AutostartSource& source) {
  // Only values of the machine's Winlogon key count, whatever their name; the user's root never
  // does.
  return source.place == AutostartPlace::MachineKey && source.where == kWinlogonKey;
}

std::wstring WinlogonDefault(std::wstring_view name, std::wstring_view systemFolder) {
  if (SameTextAscii(name, L"Shell")) return L"explorer.exe";
  return JoinPath(systemFolder, L"userinit.exe") + L",";
}

bool WinlogonChanged(std::wstring_view name, std::wstring_view data, std::wstring_view systemFolder) {
  // Blanks around the data are ignored and an empty value counts as the default, so a missing or
  // blank value is never reported as changed.
  const std::wstring value = Trim(data);
  const std::wstring standard = WinlogonDefault(name, systemFolder);
  if (value.empty() || SameTextAscii(value, standard)) return false;
  // Userinit works the same without its closing comma.
  return !(standard.ends_with(L",") && SameTextAscii(value, standard.substr(0, standard.size() - 1)));
}

std::wstring WinlogonWarningLine(std::wstring_view defaultValue, Language language) {
  return language.Pick(L"Warnung: Windows' Vorgabe ist ", L"Warning: Windows' default is ") +
         std::wstring(defaultValue);
}

std::wstring WinlogonNotRemovedText(std::wstring_view name, Language language) {
  const std::wstring n(name);
  return language.German()
             ? L"Corvel entfernt den Winlogon-Wert " + n +
                   L" nicht: Windows braucht ihn f\u00fcr die Anmeldung. "
                   L"Setzen Sie ihn auf Windows' Vorgabe zur\u00fcck."
             : L"Corvel does not remove Winlogon's " + n +
                   L" value: Windows needs it to log on. Set it back to Windows' default instead.";
}

std::wstring CommandToExePath(std::wstring_view command) {
  // Quotes are removed everywhere, not only around the path, and lower-casing before the search
  // lets ".EXE" match; e.g. rundll32.exe shell32.dll,X gives rundll32.exe.
  const std::wstring text = AsciiLower(RemoveAll(command, L"\""));
  const std::size_t exe = text.find(L".exe");
  return exe == std::wstring::npos ? std::wstring() : text.substr(0, exe + 4);
}

std::wstring ProgramFileOf(std::wstring_view command) {
  const std::wstring text = Trim(command);
  std::wstring program;
  // A quoted command takes everything up to the next quote, or the rest of the text when none
  // follows, keeping its case; an unquoted one goes through CommandToExePath and comes back
  // lower-cased.
  if (text.starts_with(L"\"")) {
    const std::size_t close = text.find(L'"', 1);
    program = text.substr(1, close == std::wstring::npos ? std::wstring::npos : close - 1);
  } else {
    program = CommandToExePath(text);
  }
  const bool onDrive = program.size() >= 3 && program[1] == L':' && program[2] == L'\\';
  return onDrive || program.starts_with(L"\\\\") ? program : std::wstring();
}

std::wstring FileNotFoundText(Language language) { return language.Pick(L"Datei nicht gefunden", L"File not found"); }

std::wstring TypedParameters(std::wstring_view name, std::wstring_view typed) {
  // Example: name app.exe with typed APP.EXE /min gives /min; typed /min, where the preset was
  // overwritten, also gives /min because the name does not prefix it.
  if (typed.size() >= name.size() && SameTextAscii(typed.substr(0, name.size()), name))
    return Trim(typed.substr(name.size()));
  return Trim(typed);
}

std::wstring RunCommand(std::wstring_view program, std::wstring_view parameters) {
  std::wstring command = L"\"" + std::wstring(program) + L"\"";
  // Without parameters there is no trailing blank: just the program in quotes.
  if (!parameters.empty()) command += L" " + std::wstring(parameters);
  return command;
}

std::vector<std::wstring> RegistryDetailLines(std::wstring_view root, std::wstring_view key, std::wstring_view command) {
  // The leading blank line separates these lines from the version lines the page puts before them.
  return {L" ", L"Registry Entry:", L"Root:  " + std::wstring(root), L"Key:   " + std::wstring(key),
          L"Value: " + std::wstring(command)};
}

std::vector<std::wstring> CommonFolderDetailLines(std::wstring_view path) {
  return {L" ", L"Autostart folder:", std::wstring(path)};
}

std::vector<std::wstring> UserFolderDetailLines(std::wstring_view folder, std::wstring_view name) {
  return {L" ", L"Autostart folder:", std::wstring(folder), L"Command: " + std::wstring(name)};
}

std::wstring RemoveQuestion(std::wstring_view name, std::wstring_view source, Language language) {
  const std::wstring n(name), s(source);
  // The German text puts the verb last, so each language is built whole instead of through Pick.
  return language.German() ? n + L" aus " + s + L" entfernen?" : L"Remove " + n + L" from " + s + L"?";
}

std::wstring RemovedText(std::wstring_view name, Language language) {
  return std::wstring(name) + language.Pick(L" entfernt.", L" removed.");
}

// One caption per AutostartTarget enumerator, in the same order, so a target's value indexes its
// caption.
const wchar_t* const kAutostartTargetCaptions[4] = {L"Registry>All UsReers", L"Regitry>Current User",
                                                    L"Autostart Folder1 (All Users)",
                                                    L"Autostart Folder2 (Current User)"};

}  // namespace corvel
