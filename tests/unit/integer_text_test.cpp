// Every integer conversion of the program fails with the one text of the
// run-time: "''<text>'' ist kein gültiger Integer-Wert".
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "base/errors.h"
#include "base/text.h"
#include "cleaner/rule.h"
#include "info/cpu_facts.h"
#include "info/display_facts.h"
#include "info/system_facts.h"

namespace corvel {
namespace {

TEST(IntegerText, EveryIntegerConversionFailsWithTheRunTimesText) {
  struct Case {
    const char* where;
    std::function<void()> convert;
    std::wstring expected;
  };
  const Case cases[] = {
      {"StrToInt", [] { StrToInt(L"12ab"); }, L"''12ab'' ist kein g\u00fcltiger Integer-Wert"},
      {"StrToInt of nothing", [] { StrToInt(L""); }, L"'''' ist kein g\u00fcltiger Integer-Wert"},
      {"CPU load", [] { ParseCpuLoad(L"busy"); }, L"''busy'' ist kein g\u00fcltiger Integer-Wert"},
      {"adapter memory", [] { AdapterRamText(L"4 GB"); }, L"''4 GB'' ist kein g\u00fcltiger Integer-Wert"},
      {"PC type", [] { PcTypeName(std::wstring_view(L"Desktop")); }, L"''Desktop'' ist kein g\u00fcltiger Integer-Wert"},
      {"rule day count", [] { ReadCleanRule(L"C:\\Temp\\*.tmp /dten", 45000); },
       L"''ten'' ist kein g\u00fcltiger Integer-Wert"},
      {"rule day count of eleven characters", [] { ReadCleanRule(L"C:\\Temp\\*.tmp /d12345678901", 45000); },
       L"''12345678901'' ist kein g\u00fcltiger Integer-Wert"},
  };
  for (const Case& c : cases) {
    try {
      c.convert();
      ADD_FAILURE() << c.where << ": no error";
    } catch (const ConvertError& e) {
      EXPECT_EQ(e.text(), c.expected) << c.where;
    }
  }
}

}  // namespace
}  // namespace corvel
