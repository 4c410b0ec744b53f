#include "restore/restore_point_win.h"

#include <oleauto.h>
#include <wbemidl.h>
#include <wrl/client.h>

#include <cwchar>
#include <new>
#include <utility>
#include <variant>
#include <vector>

#include "base/errors.h"
#include "base/text.h"
#include "win/com_security.h"
#include "win/system_message.h"

namespace corvel {

namespace {

using Microsoft::WRL::ComPtr;

// The step and the code, with the system's text when it has one.
[[noreturn]] void Fail(const std::wstring& step, HRESULT hr) {
  wchar_t code[16];
  std::swprintf(code, 16, L"0x%08lX", static_cast<unsigned long>(hr));
  std::wstring text = L"WMI SystemRestore: " + step + L" " + code;
  const std::wstring system = SystemMessage(static_cast<DWORD>(hr));
  if (!system.starts_with(L"System error ")) text += L": " + system;
  throw Error(text);
}

void Check(const std::wstring& step, HRESULT hr) {
  if (FAILED(hr)) Fail(step, hr);
}

// A connection to root\default with the impersonate level set.
ComPtr<IWbemServices> ConnectDefault() {
  ComPtr<IWbemLocator> locator;
  Check(L"locator", CoCreateInstance(CLSID_WbemLocator, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&locator)));
  ComPtr<IWbemServices> services;
  const UniqueBstr root = MakeBstr(L"root\\default");
  Check(L"ConnectServer", locator->ConnectServer(root.get(), nullptr, nullptr, nullptr, 0, nullptr, nullptr, &services));
  if (const HRESULT hr = SetImpersonateBlanket(services.Get()); FAILED(hr) && hr != E_NOINTERFACE)
    Fail(L"CoSetProxyBlanket", hr);
  return services;
}

// SystemRestore.<method>(arguments) in root\default; its ReturnValue.
long CallSystemRestore(const RestoreMethodCall& call) {
  const ComPtr<IWbemServices> services = ConnectDefault();
  const UniqueBstr className = MakeBstr(L"SystemRestore");
  const UniqueBstr methodName = MakeBstr(call.method.c_str());
  const wchar_t* method = call.method.c_str();
  ComPtr<IWbemClassObject> restoreClass, definition, in, out;
  Check(L"GetObject", services->GetObject(className.get(), 0, nullptr, &restoreClass, nullptr));
  Check(method, restoreClass->GetMethod(method, 0, &definition, nullptr));
  if (definition) Check(method, definition->SpawnInstance(0, &in));
  for (const RestoreMethodCall::Argument& a : call.arguments) {
    if (!in) Fail(call.method, WBEM_E_INVALID_PARAMETER);
    Variant value;
    ArgumentVariant(a, value.v);
    Check(call.method + L" " + a.name, in->Put(a.name.c_str(), 0, &value.v, 0));
  }
  Check(call.method, services->ExecMethod(className.get(), methodName.get(), 0, nullptr, in.Get(), &out, nullptr));
  Variant result;
  if (!out || FAILED(out->Get(L"ReturnValue", 0, &result.v, nullptr, nullptr)) ||
      FAILED(VariantChangeType(&result.v, &result.v, 0, VT_I4)))
    Fail(call.method + L" ReturnValue", WBEM_E_INVALID_METHOD);
  return result.v.lVal;
}

// A property of a listed restore point as text; empty when it has none.
std::wstring TextProperty(IWbemClassObject* object, const wchar_t* name) {
  Variant value;
  if (FAILED(object->Get(name, 0, &value.v, nullptr, nullptr)) || value.v.vt != VT_BSTR || !value.v.bstrVal) return {};
  return std::wstring(value.v.bstrVal, SysStringLen(value.v.bstrVal));
}

}  // namespace

std::optional<RestoreClient> LoadRestoreClient(Dialogs& dialogs, const wchar_t* library, const char* setName,
                                               const char* removeName) {
  auto warn = [&](const std::wstring& text) {
    dialogs.MessageDlg(text, DlgType::Warning, kBtnOk);
    return std::nullopt;
  };
  RestoreClient client;
  client.library.reset(LoadLibraryW(library));
  if (!client.library) return warn(L"System Restore Interface Not Present.");
  client.setRestorePoint = reinterpret_cast<RestoreClient::SetRestorePointFn>(
      reinterpret_cast<void*>(GetProcAddress(client.library.get(), setName)));
  if (!client.setRestorePoint) return warn(L"Did not find " + Widen(setName));
  client.removeRestorePoint = reinterpret_cast<RestoreClient::RemoveRestorePointFn>(
      reinterpret_cast<void*>(GetProcAddress(client.library.get(), removeName)));
  if (!client.removeRestorePoint) return warn(L"Did not find " + Widen(removeName));
  return client;
}

void ArgumentVariant(const RestoreMethodCall::Argument& argument, VARIANT& value) {
  VariantClear(&value);
  if (const auto* text = std::get_if<std::wstring>(&argument.value)) {
    value.vt = VT_BSTR;
    value.bstrVal = SysAllocStringLen(text->data(), static_cast<UINT>(text->size()));
    if (!value.bstrVal) throw std::bad_alloc();
  } else {
    value.vt = VT_I4;
    value.lVal = std::get<std::int32_t>(argument.value);
  }
}

long Win32RestorePort::CreateRestorePoint(const std::wstring& description, long pointType, long eventType) {
  return CallSystemRestore(
      CreateRestorePointCall(description, static_cast<std::int32_t>(pointType), static_cast<std::int32_t>(eventType)));
}

long Win32RestorePort::Disable(const std::wstring& drive) { return CallSystemRestore(DisableCall(drive)); }

long Win32RestorePort::Enable(const std::wstring& drive) { return CallSystemRestore(EnableCall(drive)); }

std::vector<RestorePointInfo> Win32RestorePort::ListRestorePoints() {
  const ComPtr<IWbemServices> services = ConnectDefault();
  const UniqueBstr className = MakeBstr(L"SystemRestore");
  ComPtr<IEnumWbemClassObject> instances;
  Check(L"SystemRestore instances",
        services->CreateInstanceEnum(className.get(), WBEM_FLAG_FORWARD_ONLY | WBEM_FLAG_RETURN_IMMEDIATELY, nullptr,
                                     &instances));
  if (const HRESULT hr = SetImpersonateBlanket(instances.Get()); FAILED(hr) && hr != E_NOINTERFACE)
    Fail(L"CoSetProxyBlanket", hr);
  std::vector<RestorePointInfo> points;
  for (;;) {
    ComPtr<IWbemClassObject> instance;
    ULONG got = 0;
    const HRESULT hr = instances->Next(WBEM_INFINITE, 1, &instance, &got);
    Check(L"SystemRestore instances", hr);
    if (hr != WBEM_S_NO_ERROR || got == 0) break;
    Variant sequence;
    if (FAILED(instance->Get(L"SequenceNumber", 0, &sequence.v, nullptr, nullptr)) ||
        FAILED(VariantChangeType(&sequence.v, &sequence.v, 0, VT_UI4)))
      Fail(L"SequenceNumber", WBEM_E_INVALID_PROPERTY);
    points.push_back({sequence.v.ulVal, TextProperty(instance.Get(), L"Description"), TextProperty(instance.Get(), L"CreationTime")});
  }
  return points;
}

std::uint32_t Win32RestorePort::RemoveRestorePoint(std::uint32_t sequence) {
  return client_.removeRestorePoint(sequence);
}

}  // namespace corvel
