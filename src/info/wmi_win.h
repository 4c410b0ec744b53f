// The real Wmi port: WMI's COM interface, root\cimv2 of the local computer.
// COM must be initialised on the calling thread.
#pragma once
#include <windows.h>
#include <unknwn.h>

#include <functional>
#include <utility>

#include "info/wmi.h"

namespace corvel {

// The process's COM security, set once at program start before any COM call
// that marshals: callers identified by default, servers allowed to
// impersonate. S_OK, or RPC_E_TOO_LATE when it was set already.
HRESULT InitializeComSecurity();

// The security of one WMI proxy: the impersonate level, without which
// Windows refuses queries made at the identify level. E_NOINTERFACE means the
// object is no proxy (WMI in-process) and needs none.
HRESULT SetImpersonateBlanket(IUnknown* proxy);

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
