// The system side of the small tools: the account list, the user's name,
// ending the Windows session, the recycle bin and the alarm sound.
#pragma once
#include <windows.h>

#include <optional>
#include <string>

#include "tools/small_tools.h"

namespace corvel {

// NetUserEnum level 1 of the local computer, all account kinds; every buffer
// the system returns is freed before the call ends. A system that refuses
// level 1 (Wine) is asked for the names and then each account's details.
class Win32AccountPager : public AccountPager {
 public:
  unsigned long NextPage(unsigned long& resume, std::vector<UserAccount>& out) override;

 private:
  bool namesOnly_ = false;
};

// GetUserNameW with room for 512 characters; throws Error with the system's
// message when it fails.
std::wstring CurrentUserName();

// Account names compared as the system does: whole names, letter case
// ignored (CompareStringOrdinal), so "Tom" is neither "Tommy" nor "Atom".
bool SameAccountNameOnSystem(const std::wstring& a, const std::wstring& b);

// The keyboard layout's eight hex digits ("00000407").
std::wstring KeyboardLayoutName();

// What the small tools do to the system, so that tests never shut down,
// empty a recycle bin or play a sound.
class SystemActions {
 public:
  virtual ~SystemActions() = default;
  // ExitWindowsEx(flags) with the shutdown privilege enabled; true on success.
  virtual bool ShutdownWindows(unsigned flags) = 0;
  // Empties every drive's recycle bin, without the shell's question or
  // progress. Nothing when the bins are empty afterwards (also when they
  // were already), else the system's text; throws Error when the shell's
  // function cannot be found.
  virtual std::optional<std::wstring> EmptyRecycleBin(HWND owner) = 0;
  // The program's alarm wave, looped and asynchronously, until StopSound.
  virtual void PlayAlarm() = 0;
  virtual void StopSound() = 0;
};

class Win32SystemActions : public SystemActions {
 public:
  bool ShutdownWindows(unsigned flags) override;
  std::optional<std::wstring> EmptyRecycleBin(HWND owner) override;
  void PlayAlarm() override;
  void StopSound() override;
};

}  // namespace corvel
