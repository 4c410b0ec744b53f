// The program's token as a test wants it: lacking the privilege it names.
#pragma once
#include <string>
#include <vector>

#include "base/errors.h"
#include "win/privileges.h"

namespace corvel {

// A token that lacks what the test names.
class ScriptedPrivileges : public ProcessPrivileges {
 public:
  bool Enable(const std::wstring& name) override {
    calls.push_back(L"Enable " + name);
    return name != lacking;
  }
  void SetOrRaise(const std::wstring& name, bool on) override {
    calls.push_back(L"SetOrRaise " + name + (on ? L" on" : L" off"));
    if (name == lacking) throw Error(L"Nicht alle Berechtigungen oder Gruppen wurden dem Aufrufer zugewiesen");
  }
  std::wstring lacking;
  std::vector<std::wstring> calls;
};

}  // namespace corvel
