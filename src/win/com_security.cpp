/*
 * Wraps two COM security calls: one sets the process's defaults (default authentication level,
 * impersonation, no capabilities), the other gives one proxy Windows authentication checked on
 * every call, with impersonation.
 */
#include "win/com_security.h"

#include <objbase.h>

namespace corvel {

HRESULT InitializeComSecurity() {
  return CoInitializeSecurity(nullptr, -1, nullptr, nullptr, RPC_C_AUTHN_LEVEL_DEFAULT, RPC_C_IMP_LEVEL_IMPERSONATE,
                              nullptr, EOAC_NONE, nullptr);
}

HRESULT SetImpersonateBlanket(IUnknown* proxy) {
  return CoSetProxyBlanket(proxy, RPC_C_AUTHN_WINNT, RPC_C_AUTHZ_NONE, nullptr, RPC_C_AUTHN_LEVEL_CALL,
                           RPC_C_IMP_LEVEL_IMPERSONATE, nullptr, EOAC_NONE);
}

}  // namespace corvel
