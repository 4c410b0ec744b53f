// The real Wmi port: WMI's COM interface, root\cimv2 of the local computer.
// COM must be initialised on the calling thread.
#pragma once
#include <windows.h>
#include <unknwn.h>

#include <functional>
#include <utility>

#include "info/wmi.h"
#include "win/com_security.h"

namespace corvel {

class Win32Wmi : public Wmi {
 public:
  // How the services and the enumerator of each query get their security;
  // tests record or refuse it.
  using BlanketSetter = std::function<HRESULT(IUnknown*)>;
  explicit Win32Wmi(BlanketSetter setBlanket = SetImpersonateBlanket) : setBlanket_(std::move(setBlanket)) {}

  // A new locator, connection and "SELECT * FROM <class>" on every call.
  WmiAnswer SelectAll(const std::wstring& className) override;

 private:
  BlanketSetter setBlanket_;
};

}  // namespace corvel
