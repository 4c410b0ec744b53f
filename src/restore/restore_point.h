// Tessel's rules: its command line, the restore-point records and the clear
// sequence, over a port to Windows System Restore. Portable.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace corvel {

// What the command line asks for. The mode is the first argument exactly as
// given (compared case-sensitively), the drive the second; both empty
// without arguments.
struct TesselCommand {
  std::wstring mode;
  std::wstring drive;
};
TesselCommand ReadTesselCommand(const std::vector<std::wstring>& arguments);

inline constexpr wchar_t kModeNew[] = L"new";
inline constexpr wchar_t kModeClear[] = L"clear";
inline constexpr wchar_t kDefaultDrive[] = L"c:\\";

// A record for SRSetRestorePointW; the description is cut to its first 128
// characters when it is passed on.
struct RestorePointRecord {
  std::uint32_t eventType = 0;  // 100 begins a system change, 101 ends it
  std::uint32_t pointType = 0;  // 0 an application install, 13 a cancelled operation
  std::int64_t sequence = 0;
  std::wstring description;
};
inline constexpr std::uint32_t kBeginSystemChange = 100, kEndSystemChange = 101;
inline constexpr std::uint32_t kApplicationInstall = 0, kCancelledOperation = 13;
inline constexpr std::size_t kDescriptionLength = 128;

// What SRSetRestorePointW reports: its result code and the sequence number.
struct RestoreStatus {
  std::uint32_t result = 0;
  std::int64_t sequence = 0;
};

// Windows System Restore as Tessel uses it: the SystemRestore class of WMI
// (root\default) and the two functions of SRCLIENT.DLL; and the waits
// between the steps, so tests neither change the system nor wait.
class RestorePort {
 public:
  virtual ~RestorePort() = default;
  // The WMI methods' return values: 0 is success. A WMI failure (not
  // reachable, the call refused) throws Error with the system's message.
  virtual long CreateRestorePoint(const std::wstring& description, long pointType, long eventType) = 0;
  virtual long Disable(const std::wstring& drive) = 0;
  virtual long Enable(const std::wstring& drive) = 0;
  virtual RestoreStatus SetRestorePoint(const RestorePointRecord& record) = 0;
  // 0 (ERROR_SUCCESS) when the restore point was removed.
  virtual std::uint32_t RemoveRestorePoint(std::uint32_t sequence) = 0;
  virtual void Pause(unsigned ms) = 0;
};

// The description a blank answer of the create dialog becomes.
std::wstring RestorePointDescription(const std::wstring& answer);

// Clearing the restore points (Windows 6 and later): a restore point "Test"
// is begun and cancelled, then, from its sequence number less one
// downwards, every restore point is removed until a removal fails. The
// count stops at 1: below it there is no restore point, and the number the
// system takes is unsigned.
void ClearRestorePoints(RestorePort& port);

}  // namespace corvel
