// The system report against what it is built from: the information pages
// filled one after the other (each entered as the user enters it), then the
// whole report, alternately, under Wine's own WMI. Prints the medians, the
// ratio report / pages (goal: at most 1.2) and the WMI queries of each way
// beside the number of distinct classes the report asks for. A figure, not a
// test: the exit code says only whether it could measure.
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <set>
#include <string>
#include <vector>

#include "app/report_win.h"
#include "app/sysinfo_window.h"
#include "app/system_readings.h"
#include "info/wmi_win.h"
#include "win/codepage_win.h"
#include "win/com_security.h"
#include "win/windows_version.h"

using namespace corvel;

namespace {

class CountingWmi : public Wmi {
 public:
  explicit CountingWmi(Wmi& real) : real_(real) {}
  WmiAnswer SelectAll(const std::wstring& className) override {
    ++count;
    classes.insert(className);
    return real_.SelectAll(className);
  }
  void Reset() {
    count = 0;
    classes.clear();
  }
  int count = 0;
  std::set<std::wstring> classes;

 private:
  Wmi& real_;
};

class NoShell : public Shell {
 public:
  std::uintptr_t Execute(const std::wstring&, const std::wstring&, const std::wstring&, int, const std::wstring&) override {
    return 0;
  }
};

double NowMs() {
  static LARGE_INTEGER frequency = [] { LARGE_INTEGER f; QueryPerformanceFrequency(&f); return f; }();
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return 1000.0 * static_cast<double>(t.QuadPart) / static_cast<double>(frequency.QuadPart);
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  int runs = 5;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::wcscmp(argv[i], L"--runs") == 0) runs = std::max(1, _wtoi(argv[i + 1]));
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES | ICC_TAB_CLASSES};
  InitCommonControlsEx(&icc);
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  InitializeComSecurity();
  {
    SilentDialogs dialogs;
    NoShell shell;
    WindowsCodePage codePage;
    Win32Wmi realWmi;
    CountingWmi wmi(realWmi);
    SystemReadings system;
    TFormSysInfo main(system.With(dialogs, shell, codePage, wmi, ReportedWindowsVersion().major));
    main.Create();
    HWND tabs = FindWindowExW(main.hwnd(), nullptr, WC_TABCONTROLW, nullptr);
    // The pages the report holds, entered one after the other.
    auto fillPages = [&] {
      for (int page = TFormSysInfo::kSystem; page <= TFormSysInfo::kMainboard; ++page) {
        TabCtrl_SetCurSel(tabs, page);
        main.RefreshActivePage();
      }
      TabCtrl_SetCurSel(tabs, TFormSysInfo::kControl);
      main.RefreshActivePage();  // stops the load timer the CPU page started
    };
    fillPages();  // once before measuring: every page built, every library loaded
    (void)main.GatherReport();
    std::vector<double> pages, report;
    int pageQueries = 0, reportQueries = 0;
    std::size_t reportClasses = 0;
    for (int r = 0; r < runs; ++r) {
      // Alternating, and each way first in every other round.
      for (int turn = 0; turn < 2; ++turn) {
        wmi.Reset();
        const double start = NowMs();
        if ((turn + r) % 2 == 0) {
          fillPages();
          pages.push_back(NowMs() - start);
          pageQueries = wmi.count;
        } else {
          const Report whole = main.GatherReport();
          report.push_back(NowMs() - start);
          reportQueries = wmi.count;
          reportClasses = wmi.classes.size();
          if (whole.sections.empty()) return 1;
        }
      }
    }
    const double p = Median(pages), w = Median(report);
    std::wprintf(L"pages one after the other: %8.1f ms (median of %d), %d WMI queries\n", p, runs, pageQueries);
    std::wprintf(L"whole report:              %8.1f ms (median of %d), %d WMI queries, %zu distinct classes\n", w,
                 runs, reportQueries, reportClasses);
    std::wprintf(L"ratio report / pages:      %8.2f (goal: at most 1.2)\n", p > 0 ? w / p : 0.0);
  }
  CoUninitialize();
  return 0;
}
