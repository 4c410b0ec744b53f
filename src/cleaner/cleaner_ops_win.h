// The cleaner's operations on the system: the steps around the rule list,
// the running-process test, the version reader and delete-at-restart.
#pragma once
#include <windows.h>
#include <urlhist.h>
#include <wrl/client.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cleaner/engine.h"
#include "win/windows_version.h"

namespace corvel {

// Major * 65536 + minor of the file's version resource; 0 without one.
std::uint32_t GetFileVersionMS(const std::wstring& path);
// True when a running process's executable, or its file-name part, equals
// `name` without regard to case.
bool IsProcessRunning(const std::wstring& name);
// Asks for the file to be deleted at the next restart; true when asked.
bool ScheduleDeleteOnReboot(const std::wstring& path);

class Win32CleanerPlatform : public CleanerPlatform {
 public:
  // Creates the URL-history object; COM must be initialised on this thread.
  explicit Win32CleanerPlatform(HWND owner = nullptr);
  RecycleBinInfo QueryRecycleBin() override;
  void ClearInternetCache() override;
  void ClearUrlHistory() override;
  void EmptyRecycleBin() override;

 private:
  HWND owner_;
  Microsoft::WRL::ComPtr<IUrlHistoryStg2> history_;
};

// What the cleaner window asks of the system besides its file system and
// the steps around the rule list; tests derive to script a part of it.
class CleanerSystem {
 public:
  virtual ~CleanerSystem() = default;
  // The built-in rule lines of this system; asks for the restart deletes.
  virtual std::vector<std::wstring> BuiltInRules(bool updateBackups, bool prefetch);
  // The user's rule list in the common application-data folder.
  virtual std::wstring ListFile();
  // The local date and time as a date-time serial: the age tests' today.
  virtual double Now();
  virtual WindowsVersion Version() { return ReportedWindowsVersion(); }
  // The bytes free to this user on the drive of the process's current
  // folder; nothing when they cannot be read.
  virtual std::optional<std::uint64_t> FreeBytesOfCurrentDrive();
  virtual bool IsProcessRunning(const std::wstring& name) { return corvel::IsProcessRunning(name); }
  virtual void Sleep(unsigned ms) { ::Sleep(ms); }
  virtual std::uint64_t TickMs() { return GetTickCount64(); }
  virtual void ClearClipboard(HWND owner);
};

}  // namespace corvel
