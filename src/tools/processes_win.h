// The Process page's readings of the running system: process snapshots, the
// paths and bitness of processes, the drive table, ending processes, and
// the version fields of a program file.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "tools/processes.h"

namespace corvel {

// A fresh snapshot, the first entry included, with each process's creation
// time where the system gives it. Throws Error with the system's message
// when the snapshot or its first entry cannot be read.
std::vector<ProcessEntry> TakeProcessSnapshot();

// How many snapshots this program has taken (for the benchmark's figures).
long ProcessSnapshotsTaken();

// The filter's pass: the listed processes that are not the system's own
// (KeptByFilter over the path or, where none is found, the name alone, and
// the product name), in order. One snapshot serves the whole pass.
std::vector<ProcessEntry> NonSystemProcesses(const std::vector<ProcessEntry>& listed);
// The verdict for one listed process; `now` is a snapshot taken since. A
// process that has ended since it was listed is judged by its name.
bool KeptProcess(const ProcessEntry& listed, const std::vector<ProcessEntry>& now);

// The path of a running process as the details and the filter take it: the
// main module's; the image's where this program runs under WOW64; and where
// the process will not be read (a service, for an ordinary user), its image
// name asked with limited rights. Empty when nothing answers.
std::wstring ProcessPath(long processId);

// ProcessPath of a listed process while it still runs as listed (a fresh
// snapshot says so); empty once it has ended or its id serves another.
std::wstring ListedProcessPath(const ProcessEntry& listed);

// The main module's path (GetModuleFileNameExW); empty when the process
// cannot be opened or asked.
std::wstring GetProcessModulePath(long processId);

// True when this program runs under WOW64 and the target does not (or cannot
// be opened). Throws Error when the system cannot answer about a process.
bool IsNative64Process(long processId);

// The image path by the system's answers in their order: the full image
// name, else the device path on a drive letter, else the module path
// without "\??\"; empty when none answers.
std::wstring GetProcessImagePath(long processId);

// The drive letters and their device names, in the order the system lists them.
std::vector<DosDrive> DosDrives();

// Ending the one process the user chose.
enum class EndOutcome { Ended, Gone, Failed };
struct EndResult {
  EndOutcome outcome;
  unsigned long error = 0;  // the system's code when Failed
};
// Ends the listed process only: its id is held open while a fresh snapshot
// confirms that it still belongs to that program (and creation time); Gone
// when it no longer does, and nothing is ended. Throws Error when no
// snapshot can be taken.
EndResult EndListedProcess(const ProcessEntry& listed);

// Ends every process of that executable name (the debug privilege asked for
// first, silently). False when none matched or any of them was not ended.
bool TerminateProcessByName(const std::wstring& name);

// The details of a listed process while it still runs as listed (a fresh
// snapshot says so): its parent, command line, user, start time, memory and
// threads, each read as far as the system lets this program; all unknown
// once the process has ended.
ProcessFacts ReadProcessFacts(const ProcessEntry& listed);

// The version fields of a file's first language block; nothing when the file
// has no readable version resource.
std::optional<VersionFields> ReadVersionFields(const std::wstring& path);

}  // namespace corvel
