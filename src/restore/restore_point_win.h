// Tessel's port on Windows: SRCLIENT.DLL, loaded at start, and the
// SystemRestore class of WMI through WMI's own COM interface (the script
// control the first design used cannot be created by a 64-bit program).
#pragma once
#include <windows.h>
#include <srrestoreptapi.h>

#include <optional>

#include "base/dialogs.h"
#include "restore/restore_point.h"
#include "win/handles.h"

namespace corvel {

// SRCLIENT.DLL and its two functions; the library stays loaded as long as
// this lives.
struct RestoreClient {
  using SetRestorePointFn = BOOL(WINAPI*)(PRESTOREPOINTINFOW, PSTATEMGRSTATUS);
  using RemoveRestorePointFn = DWORD(WINAPI*)(DWORD);
  UniqueModule library;
  SetRestorePointFn setRestorePoint = nullptr;
  RemoveRestorePointFn removeRestorePoint = nullptr;
};

// Loads the library and finds both functions. The first that is missing
// gets its warning (the run-time's warning dialog) and nothing is returned:
// Tessel then ends with exit code 1. The names are parameters for tests.
std::optional<RestoreClient> LoadRestoreClient(Dialogs& dialogs, const wchar_t* library = L"SRCLIENT.DLL",
                                               const char* setName = "SRSetRestorePointW",
                                               const char* removeName = "SRRemoveRestorePoint");

// One in-parameter of a SystemRestore method as WMI gets it: a text as a
// BSTR, a number as a 32-bit integer. `value` is cleared first.
void ArgumentVariant(const RestoreMethodCall::Argument& argument, VARIANT& value);

// COM must be initialised on the calling thread. Every WMI call connects
// afresh; a failure throws Error with the step and the code.
class Win32RestorePort : public RestorePort {
 public:
  explicit Win32RestorePort(RestoreClient client) : client_(std::move(client)) {}
  long CreateRestorePoint(const std::wstring& description, long pointType, long eventType) override;
  long Disable(const std::wstring& drive) override;
  long Enable(const std::wstring& drive) override;
  std::vector<RestorePointInfo> ListRestorePoints() override;
  std::uint32_t RemoveRestorePoint(std::uint32_t sequence) override;
  void Pause(unsigned ms) override { Sleep(ms); }

 private:
  RestoreClient client_;
};

}  // namespace corvel
