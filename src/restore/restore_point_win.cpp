#include "restore/restore_point_win.h"

#include <oleauto.h>
#include <wbemidl.h>
#include <wrl/client.h>

#include <algorithm>
#include <cwchar>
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

struct Argument {
  const wchar_t* name;
  std::variant<std::wstring, long> value;
};

// SystemRestore.<method>(arguments) in root\default; its ReturnValue.
long CallSystemRestore(const wchar_t* method, const std::vector<Argument>& arguments) {
  ComPtr<IWbemLocator> locator;
  Check(L"locator", CoCreateInstance(CLSID_WbemLocator, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&locator)));
  ComPtr<IWbemServices> services;
  const UniqueBstr root = MakeBstr(L"root\\default");
  Check(L"ConnectServer", locator->ConnectServer(root.get(), nullptr, nullptr, nullptr, 0, nullptr, nullptr, &services));
  if (const HRESULT hr = SetImpersonateBlanket(services.Get()); FAILED(hr) && hr != E_NOINTERFACE)
    Fail(L"CoSetProxyBlanket", hr);
  const UniqueBstr className = MakeBstr(L"SystemRestore");
  const UniqueBstr methodName = MakeBstr(method);
  ComPtr<IWbemClassObject> restoreClass, definition, in, out;
  Check(L"GetObject", services->GetObject(className.get(), 0, nullptr, &restoreClass, nullptr));
  Check(method, restoreClass->GetMethod(method, 0, &definition, nullptr));
  if (definition) Check(method, definition->SpawnInstance(0, &in));
  for (const Argument& a : arguments) {
    if (!in) Fail(method, WBEM_E_INVALID_PARAMETER);
    Variant value;
    if (const auto* text = std::get_if<std::wstring>(&a.value)) {
      value.v.vt = VT_BSTR;
      value.v.bstrVal = SysAllocStringLen(text->data(), static_cast<UINT>(text->size()));
    } else {
      value.v.vt = VT_I4;
      value.v.lVal = std::get<long>(a.value);
    }
    Check(method + std::wstring(L" ") + a.name, in->Put(a.name, 0, &value.v, 0));
  }
  Check(method, services->ExecMethod(className.get(), methodName.get(), 0, nullptr, in.Get(), &out, nullptr));
  Variant result;
  if (!out || FAILED(out->Get(L"ReturnValue", 0, &result.v, nullptr, nullptr)) ||
      FAILED(VariantChangeType(&result.v, &result.v, 0, VT_I4)))
    Fail(method + std::wstring(L" ReturnValue"), WBEM_E_INVALID_METHOD);
  return result.v.lVal;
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

long Win32RestorePort::CreateRestorePoint(const std::wstring& description, long pointType, long eventType) {
  return CallSystemRestore(L"CreateRestorePoint",
                           {{L"Description", description}, {L"RestorePointType", pointType}, {L"EventType", eventType}});
}

long Win32RestorePort::Disable(const std::wstring& drive) { return CallSystemRestore(L"Disable", {{L"Drive", drive}}); }

long Win32RestorePort::Enable(const std::wstring& drive) { return CallSystemRestore(L"Enable", {{L"Drive", drive}}); }

RestoreStatus Win32RestorePort::SetRestorePoint(const RestorePointRecord& record) {
  RESTOREPOINTINFOW info{};
  info.dwEventType = record.eventType;
  info.dwRestorePtType = record.pointType;
  info.llSequenceNumber = record.sequence;
  const std::size_t length = std::min(record.description.size(), kDescriptionLength);
  std::copy_n(record.description.begin(), length, info.szDescription);
  STATEMGRSTATUS status{};
  client_.setRestorePoint(&info, &status);
  return {static_cast<std::uint32_t>(status.nStatus), status.llSequenceNumber};
}

std::uint32_t Win32RestorePort::RemoveRestorePoint(std::uint32_t sequence) {
  return client_.removeRestorePoint(sequence);
}

}  // namespace corvel
