// Enabling privileges of the program's own process token.
#pragma once
#include <string>

namespace corvel {

// Enables a privilege. True when the token cannot be opened (not reported)
// or the adjustment left no error; false when the token does not hold the
// privilege.
bool EnablePrivilege(const std::wstring& name);

// Switches a privilege on or off and returns true; throws Error with the
// system's message when anything on the way fails or the token does not
// hold the privilege. Outside the NT family it does nothing.
bool SetPrivilegeOrRaise(const std::wstring& name, bool on);

// Whether the program runs with an administrator's rights: an elevated token
// where the system splits them (user account control), else membership of
// the Administrators group.
bool RunsAsAdministrator();

// The privileges of the program's own token as windows enable them; tests
// derive to stand in for a token that lacks one.
class ProcessPrivileges {
 public:
  virtual ~ProcessPrivileges() = default;
  virtual bool Enable(const std::wstring& name) { return EnablePrivilege(name); }
  virtual void SetOrRaise(const std::wstring& name, bool on) { SetPrivilegeOrRaise(name, on); }
};

}  // namespace corvel
