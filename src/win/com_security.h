// COM security shared by both programs' WMI calls.
#pragma once
#include <windows.h>
#include <unknwn.h>

namespace corvel {

// The process's COM security, set once at program start before any COM call
// that marshals: callers identified by default, servers allowed to
// impersonate. S_OK, or RPC_E_TOO_LATE when it was set already.
HRESULT InitializeComSecurity();

// The security of one WMI proxy: the impersonate level, without which
// Windows refuses calls made at the identify level. E_NOINTERFACE means the
// object is no proxy (WMI in-process) and needs none.
HRESULT SetImpersonateBlanket(IUnknown* proxy);

}  // namespace corvel
