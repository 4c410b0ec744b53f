// The Autostart page's readings and writes: the keys of its registry
// sources, in their views, and the two startup folders.
#pragma once
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/autostart.h"
#include "win/registry.h"

namespace corvel {

// A registry source's key, opened for what is done with it: reading
// (listing, details, the duplicate test), removing a value, or adding one
// (the key is created when missing); nothing when it cannot be opened.
enum class KeyAccess { Read, Remove, Add };
std::optional<RegistryKey> OpenSourceKey(const AutostartSource& source, KeyAccess access, LSTATUS* status = nullptr);

// The entries of one startup folder: the files matching "*.*" that are no
// folder and neither hidden nor system, shown by their shell display name
// ("x" for "x.lnk") and keeping their real name; sorted by the shown name
// without regard to case. The folder is read afresh.
std::vector<AutostartEntry> StartupFolderEntries(AutostartPlace place, const std::wstring& folder);

// What an entry starts, as stored: a Run value's text (nothing when it is
// gone or cannot be read), or a startup file's full path.
std::wstring AutostartCommand(const AutostartSource& source);

// Whether this Windows keeps the on/off state of entries (8 and later).
bool KeepsStartupState();
// The state Windows keeps for an entry; on where it keeps none (or the value
// cannot be read).
StartupState ReadEntryState(const AutostartSource& entry);
// Writes the entry's state value in Windows' form, creating its key when
// missing. Nothing is written for a place without states.
LSTATUS WriteEntryState(const AutostartSource& entry, const StartupState& state);
// Removes the entry's state value; success also when there is none.
LSTATUS RemoveEntryState(const AutostartSource& entry);
// Whether the entry is still at its source: its value in its key, its file
// in its folder.
bool SourceHolds(const AutostartSource& entry);

// Winlogon's Shell and Userinit where they differ from Windows' defaults.
std::vector<AutostartEntry> ChangedWinlogonValues();

// The program file an entry starts, where it can be named: the full path
// in a value's command (expanded), a shortcut's target, or the startup file
// itself; empty when the entry names none.
std::wstring EntryProgram(const AutostartSource& entry);

// Now in FILETIME ticks (UTC).
std::uint64_t FileTimeNow();

// Environment variables replaced, as Windows does for a REG_EXPAND_SZ value.
std::wstring ExpandedText(const std::wstring& text);

}  // namespace corvel
