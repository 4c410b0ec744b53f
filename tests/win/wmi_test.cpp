// The COM adapter against Wine's own WMI, and WmiQuery over it compared with
// what Wine's wmic prints for the same property.
#include <gtest/gtest.h>

#include <windows.h>
#include <objbase.h>
#include <wbemidl.h>
#include <wrl/client.h>

#include <vector>

#include "base/text.h"
#include "doubles/table_wmi.h"
#include "info/wmi_query.h"
#include "info/wmi_win.h"
#include "win/support/wmic.h"

namespace corvel {
namespace {

using testing::WmicLast;

// Every test body runs between SetUp and TearDown, so COM is initialised as a single-threaded
// apartment on the test thread for all adapter calls, and uninitialised afterwards.
class RealWmi : public ::testing::Test {
 protected:
  // A fatal assertion in SetUp skips the test body, so no test queries WMI without COM.
  void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))); }
  void TearDown() override { CoUninitialize(); }

  Win32Wmi wmi;
  RecordingWmiOutputs outputs;
};

// Returns nullptr when the instance has no such property, so tests can tell a missing property
// apart from a present value that is null.
const WmiValue* Find(const WmiInstance& i, const wchar_t* name) {
  const auto it = i.find(name);
  return it == i.end() ? nullptr : &it->second;
}

TEST_F(RealWmi, OperatingSystemAnswersItsArchitecture) {
  WmiAnswer a = wmi.SelectAll(L"Win32_OperatingSystem");
  // The failure is optional wide text; value_or(L"") streams an empty message when there is none.
  EXPECT_FALSE(a.failure) << Narrow(a.failure.value_or(L""));
  ASSERT_EQ(a.instances.size(), 1u);
  const WmiValue* arch = Find(a.instances[0], L"OSArchitecture");
  ASSERT_TRUE(arch);
  EXPECT_EQ(arch->type, WmiType::String);
  // The test expects the host to report a 64-bit system.
  EXPECT_EQ(arch->text, L"64-bit");
  // The answer holds only class properties, so a name such as __CLASS must be absent.
  EXPECT_FALSE(Find(a.instances[0], L"__CLASS")) << "system properties are not part of the answer";
}

TEST_F(RealWmi, ValuesKeepTheirWmiTypes) {
  WmiAnswer a = wmi.SelectAll(L"Win32_Processor");
  ASSERT_FALSE(a.instances.empty()) << Narrow(a.failure.value_or(L""));
  const WmiInstance& cpu = a.instances.back();
  ASSERT_TRUE(Find(cpu, L"MaxClockSpeed"));
  EXPECT_EQ(Find(cpu, L"MaxClockSpeed")->type, WmiType::UInt32);
  EXPECT_GT(Find(cpu, L"MaxClockSpeed")->integer, 0);
  ASSERT_TRUE(Find(cpu, L"Name"));
  EXPECT_EQ(Find(cpu, L"Name")->type, WmiType::String);
  EXPECT_FALSE(Find(cpu, L"Name")->text.empty());
  WmiAnswer os = wmi.SelectAll(L"Win32_OperatingSystem");
  ASSERT_EQ(os.instances.size(), 1u);
  ASSERT_TRUE(Find(os.instances[0], L"TotalVisibleMemorySize"));
  EXPECT_EQ(Find(os.instances[0], L"TotalVisibleMemorySize")->type, WmiType::UInt64);
  ASSERT_TRUE(Find(os.instances[0], L"LastBootUpTime"));
  const WmiValue& boot = *Find(os.instances[0], L"LastBootUpTime");
  EXPECT_EQ(boot.type, WmiType::DateTime);
  // CIM datetime text is 25 characters: 14 digits for date and time, a dot, 6 digits of
  // microseconds, a sign and a 3-digit offset, so the dot sits at index 14.
  EXPECT_EQ(boot.text.size(), 25u) << Narrow(boot.text);
  EXPECT_EQ(boot.text.substr(14, 1), L".");
}

TEST_F(RealWmi, NetworkAdaptersComeInWmisOrder) {
  WmiAnswer a = wmi.SelectAll(L"Win32_NetworkAdapter");
  EXPECT_FALSE(a.failure);
  // How many adapters there are depends on the host; the page reads the last one.
  ASSERT_FALSE(a.instances.empty());
  // The service reads through the real adapter and records what it writes into outputs.
  WmiQueryService service(wmi, outputs);
  const WmiValue* last = Find(a.instances.back(), L"AdapterType");
  ASSERT_TRUE(last);
  // Set when any instance carries a non-null AdapterType equal to "Ethernet 802.3".
  bool ethernet = false;
  for (const WmiInstance& i : a.instances) {
    const WmiValue* type = Find(i, L"AdapterType");
    ethernet = ethernet || (type && !type->IsNull() && type->text == L"Ethernet 802.3");
  }
  // Instance 0 lacking NetEnabled is taken as the class lacking it.
  if (ethernet && !Find(a.instances[0], L"NetEnabled")) {
    // Wine's adapter class lacks NetEnabled: the walk fails at the first
    // Ethernet adapter and writes nothing.
    EXPECT_EQ(service.WmiQuery(L"Win32_NetworkAdapter", L"AdapterType"), L"");
    EXPECT_TRUE(outputs.log.empty());
  } else {
    // Otherwise the query answers the last instance's text, or empty when that value is null.
    EXPECT_EQ(service.WmiQuery(L"Win32_NetworkAdapter", L"AdapterType"), last->IsNull() ? L"" : WmiValueText(*last));
  }
  EXPECT_EQ(service.WmiQuery(L"Win32_NetworkAdapter", L"Name"), WmiValueText(*Find(a.instances.back(), L"Name")));
}

TEST_F(RealWmi, AClassWithoutInstancesAndAnUnknownClass) {
  WmiAnswer none = wmi.SelectAll(L"Win32_MotherboardDevice");
  EXPECT_FALSE(none.failure) << Narrow(none.failure.value_or(L""));
  EXPECT_TRUE(none.instances.empty());
  WmiAnswer unknown = wmi.SelectAll(L"Win32_NoSuchClass");
  // Only emptiness is checked, since failure may or may not be set here.
  EXPECT_TRUE(unknown.instances.empty()) << "Wine answers an unknown class with nothing, not always a failure";
  WmiQueryService service(wmi, outputs);
  // An empty class, an unknown class and an unknown property all give an empty string.
  EXPECT_EQ(service.WmiQuery(L"Win32_MotherboardDevice", L"PrimaryBusType"), L"");
  EXPECT_EQ(service.WmiQuery(L"Win32_NoSuchClass", L"Name"), L"");
  EXPECT_EQ(service.WmiQuery(L"Win32_OperatingSystem", L"NoSuchProperty"), L"");
}

// Windows refuses queries made at the identify level: each query's services
// and enumerator get the impersonate level, and a refusal is the query's
// failure, not an answer without instances.
TEST_F(RealWmi, ServicesAndEnumeratorOfEveryQueryGetTheImpersonateLevel) {
  // RPC_E_TOO_LATE is accepted because process security can only be set once, and an earlier call
  // may already have set it.
  const HRESULT security = InitializeComSecurity();  // as at program start
  EXPECT_TRUE(security == S_OK || security == RPC_E_TOO_LATE) << std::hex << security;
  std::vector<std::wstring> secured;
  // The callback sees each proxy the adapter secures, records whether it is the services or the
  // enumerator object, then applies the real blanket and returns its result to the adapter.
  Win32Wmi recording([&](IUnknown* proxy) {
    Microsoft::WRL::ComPtr<IUnknown> kind;
    if (SUCCEEDED(proxy->QueryInterface(IID_IWbemServices, reinterpret_cast<void**>(kind.GetAddressOf()))))
      secured.push_back(L"services");
    else if (SUCCEEDED(proxy->QueryInterface(IID_IEnumWbemClassObject, reinterpret_cast<void**>(kind.ReleaseAndGetAddressOf()))))
      secured.push_back(L"enumerator");
    else
      secured.push_back(L"other");
    const HRESULT hr = SetImpersonateBlanket(proxy);
    // E_NOINTERFACE is allowed for an object that is not a proxy.
    EXPECT_TRUE(SUCCEEDED(hr) || hr == E_NOINTERFACE) << std::hex << hr;
    return hr;
  });
  const WmiAnswer bios = recording.SelectAll(L"Win32_BIOS");
  EXPECT_FALSE(bios.failure) << Narrow(bios.failure.value_or(L""));
  EXPECT_EQ(bios.instances.size(), 1u) << "the adapter still answers with the blankets set";
  // One query secures the services first, then the enumerator, once each.
  EXPECT_EQ(secured, (std::vector<std::wstring>{L"services", L"enumerator"}));

  // The callback returns refusal on its calls-th invocation; failure is the exact text expected,
  // naming the stage and the HRESULT in hex.
  struct Case { HRESULT refusal; const wchar_t* failure; int calls; };
  const Case refusals[] = {{E_ACCESSDENIED, L"WMI: CoSetProxyBlanket (services) 0x80070005", 1},
                           {E_ACCESSDENIED, L"WMI: CoSetProxyBlanket (enumerator) 0x80070005", 2}};
  for (const Case& c : refusals) {
    int calls = 0;
    // With calls 1 the services are refused; with calls 2 the services get the real blanket and
    // the enumerator is refused.
    Win32Wmi refusing([&](IUnknown* proxy) { return ++calls == c.calls ? c.refusal : SetImpersonateBlanket(proxy); });
    const WmiAnswer refused = refusing.SelectAll(L"Win32_BIOS");
    EXPECT_EQ(refused.failure.value_or(L""), c.failure);
    EXPECT_TRUE(refused.instances.empty());
  }
  // An object that is no proxy needs no blanket: the query goes on.
  Win32Wmi inProcess([](IUnknown*) { return E_NOINTERFACE; });
  // Every call returning E_NOINTERFACE still yields the single BIOS instance.
  EXPECT_EQ(inProcess.SelectAll(L"Win32_BIOS").instances.size(), 1u);
}

TEST_F(RealWmi, TextsAreThoseWmicPrints) {
  // Each entry pairs a WMI class with the wmic alias, or path form, that reaches it, and the
  // property compared.
  struct Pair { const wchar_t *cls, *alias, *property; };
  const Pair pairs[] = {
      {L"Win32_OperatingSystem", L"os", L"OSArchitecture"},
      {L"Win32_Processor", L"cpu", L"Name"},
      {L"Win32_Processor", L"cpu", L"MaxClockSpeed"},
      {L"Win32_BIOS", L"bios", L"Manufacturer"},
      {L"Win32_BIOS", L"bios", L"ReleaseDate"},
      {L"Win32_BaseBoard", L"baseboard", L"Product"},
      {L"Win32_VideoController", L"path Win32_VideoController", L"AdapterRAM"},
      {L"Win32_PhysicalMemory", L"memorychip", L"Capacity"},
  };
  WmiQueryService service(wmi, outputs);
  WmiQueryService::Fill fill(service);
  for (const Pair& p : pairs) {
    // An empty result means wmic gave no text, which stops the test at that pair.
    std::optional<std::wstring> peer = WmicLast(p.alias, p.property);
    ASSERT_TRUE(peer) << "wmic " << Narrow(p.alias) << " get " << Narrow(p.property);
    // The service's text must equal wmic's exactly.
    EXPECT_EQ(service.WmiQuery(p.cls, p.property), *peer) << Narrow(p.cls) << "." << Narrow(p.property);
  }
}

}  // namespace
}  // namespace corvel
