// Rules of the Autostart page that need no window or registry: where an
// entry comes from, the program path inside a command, the command written
// for a new entry, the detail lines and the texts of adding and removing.
// Portable.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "base/language.h"

namespace corvel {

// The key of both Run sources, and how the machine's key of 32-bit programs
// is shown on 64-bit Windows.
inline constexpr const wchar_t* kRunKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr const wchar_t* kRunKey32 = L"Software\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\Run";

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

// One line of the list and where it comes from.
struct AutostartEntry {
  std::wstring shown;  // the value's name, or the file's display name
  AutostartSource source;
};

// The Run keys in list order: the machine's (its own view, then the one of
// 32-bit programs), then the user's. Their names are empty.
std::vector<AutostartSource> RunKeySources();

// Quotes removed, lower-cased, up to and including the first ".exe"; empty
// without one: "\"C:\\Prog\\A.EXE\" /min" -> "c:\\prog\\a.exe".
std::wstring CommandToExePath(std::wstring_view command);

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
