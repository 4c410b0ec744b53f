// Rules of the Autostart page that need no window or registry: where an
// entry comes from, the program path inside a command, the command written
// for a new entry, the detail lines and the texts of adding and removing.
// Portable.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/language.h"

namespace corvel {

// The key of both Run sources, and how the machine's key of 32-bit programs
// is shown on 64-bit Windows.
inline constexpr const wchar_t* kRunKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr const wchar_t* kRunKey32 = L"Software\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\Run";
// The further places Windows starts programs from at logon.
inline constexpr const wchar_t* kRunOnceKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce";
inline constexpr const wchar_t* kPolicyRunKey =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer\\Run";
inline constexpr const wchar_t* kWinlogonKey = L"Software\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon";
// Where Windows 8 and later keep whether a Run value or a startup file is
// switched on; its subkeys Run, Run32 and StartupFolder.
inline constexpr const wchar_t* kStartupApprovedKey =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved";

// Where an autostart entry lives: a key under the machine's or the user's
// root, or one of the two startup folders.
enum class AutostartPlace { MachineKey, UserKey, CommonStartupFolder, UserStartupFolder };
enum class RegistryView { Native, Programs32 };  // Programs32: the view of 32-bit programs

// Exactly one entry: the place, the key (as opened, in its view) or the
// folder, and the entry's own name there: the value's name, or the file's
// real name (which the list may show without its extension). Details and
// removal go to this and nowhere else.
struct AutostartSource {
  AutostartPlace place;
  std::wstring where;  // the key's path under its root, or the folder
  RegistryView view = RegistryView::Native;
  std::wstring name;
  bool operator==(const AutostartSource&) const = default;
};
bool InRegistry(AutostartPlace place);
// "HKEY_LOCAL_MACHINE" or "HKEY_CURRENT_USER"; empty for a folder.
std::wstring RootName(AutostartPlace place);
// The key's path as the details show it: a key of the 32-bit view under
// "Software\WOW6432Node".
std::wstring ShownKeyPath(const AutostartSource& source);
// The source in one line, as the removal question names it: the root and
// key path, or the file's path.
std::wstring SourceText(const AutostartSource& source);

// Whether an entry is switched on, as Windows 8 and later keep it; the
// time it was switched off in FILETIME ticks (UTC), 0 while on or unknown.
struct StartupState {
  bool enabled = true;
  std::uint64_t disabledSince = 0;
  bool operator==(const StartupState&) const = default;
};

// One line of the list and where it comes from.
struct AutostartEntry {
  std::wstring shown;  // the value's name, or the file's display name
  AutostartSource source;
  StartupState state{};
};

// The Run keys in list order: the machine's (its own view, then the one of
// 32-bit programs), then the user's. Their names are empty.
std::vector<AutostartSource> RunKeySources();
// The places listed after the startup folders, in list order: RunOnce of the
// user, the machine and the machine's 32-bit view, then the policy Run keys
// of the user and the machine. Their entries can be removed, not switched.
std::vector<AutostartSource> FurtherKeySources();

// Where Windows keeps the state of an entry: StartupApproved\Run under the
// entry's own root for a Run value (Run32 for the machine's 32-bit view),
// StartupApproved\StartupFolder under the machine's root for the common
// folder and the user's for the user's folder; the value is named like the
// entry (a file by its real name). Nothing for every other place.
std::optional<AutostartSource> StateSource(const AutostartSource& entry);
// The state a StartupApproved value holds: a first byte of 3 or 7 is off,
// with the time in the last eight bytes (little-endian); anything else, and
// no value at all, is on.
StartupState ReadStartupState(const std::optional<std::vector<unsigned char>>& bytes);
// The twelve bytes Windows writes: 2 and zeros for on; 3, three zeros and
// the time for off.
std::vector<unsigned char> StartupStateBytes(const StartupState& state);

// The line's text: the name, marked when the entry is switched off or is a
// changed Winlogon value.
std::wstring ListText(const AutostartEntry& entry, Language language);
// "State: enabled", or "State: disabled since " and the time as the user
// writes it (left out when Windows kept none).
std::wstring StateLine(const StartupState& state, std::wstring_view since, Language language);
// The caption of the button that switches the chosen entry.
std::wstring SwitchCaption(const StartupState& state, Language language);
// Why the button is off on systems before Windows 8.
std::wstring SwitchUnavailableHint(Language language);

// Winlogon's Shell and Userinit, the two values listed when they differ from
// Windows' defaults: "explorer.exe" and "<system folder>\userinit.exe,"
// (letter case and blanks around aside; the comma may be missing). A missing
// value is the default.
inline constexpr const wchar_t* kWinlogonValues[2] = {L"Shell", L"Userinit"};
bool IsWinlogonValue(const AutostartSource& source);
std::wstring WinlogonDefault(std::wstring_view name, std::wstring_view systemFolder);
bool WinlogonChanged(std::wstring_view name, std::wstring_view data, std::wstring_view systemFolder);
// The warning line of a changed Winlogon value, naming the default.
std::wstring WinlogonWarningLine(std::wstring_view defaultValue, Language language);
// The message when asked to remove one: Corvel leaves it to the user.
std::wstring WinlogonNotRemovedText(std::wstring_view name, Language language);

// Quotes removed, lower-cased, up to and including the first ".exe"; empty
// without one: "\"C:\\Prog\\A.EXE\" /min" -> "c:\\prog\\a.exe".
std::wstring CommandToExePath(std::wstring_view command);
// The program file a command names with its full path (a drive or a network
// share): the quoted first part, or the path up to ".exe"; empty when the
// command names no such path (a bare name is found by the system's search).
std::wstring ProgramFileOf(std::wstring_view command);
// The details' line for a program file that does not exist.
std::wstring FileNotFoundText(Language language);

// The parameters typed in the box that shows the program's name to type
// after: what follows the name, or the whole text when the name was typed
// over; blanks around them removed.
std::wstring TypedParameters(std::wstring_view name, std::wstring_view typed);
// The command a Run value holds: the program's path in quotes (unquoted,
// "C:\Program Files\x.exe" would start "C:\Program.exe" first), then one
// blank and the parameters, when there are any.
std::wstring RunCommand(std::wstring_view program, std::wstring_view parameters);

// The lines after a Run value's version block: " ", "Registry Entry:",
// "Root:  " root, "Key:   " key, "Value: " command.
std::vector<std::wstring> RegistryDetailLines(std::wstring_view root, std::wstring_view key, std::wstring_view command);
// A file of the common startup folder: " ", "Autostart folder:", its path.
std::vector<std::wstring> CommonFolderDetailLines(std::wstring_view path);
// A file of the user's startup folder: " ", "Autostart folder:", the folder,
// "Command: " name.
std::vector<std::wstring> UserFolderDetailLines(std::wstring_view folder, std::wstring_view name);

// The removal question of a registry value, naming the entry and its key,
// and the confirmation of a deleted value.
std::wstring RemoveQuestion(std::wstring_view name, std::wstring_view source, Language language);
std::wstring RemovedText(std::wstring_view name, Language language);

// The targets of TFormCheckUser, in item order.
enum class AutostartTarget { MachineRun, UserRun, CommonFolder, UserFolder };
extern const wchar_t* const kAutostartTargetCaptions[4];

}  // namespace corvel
