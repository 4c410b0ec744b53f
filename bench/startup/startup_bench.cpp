// Start-up benchmark: the time from CreateProcessW until a program's main
// window is visible, for Corvel, for a program that only opens a window and
// for one that shows one tab control with the common controls 6, in
// alternating runs so all see the same machine load.
//
//   startup_bench [--runs N] [PROGRAM CAPTION [BASELINE CAPTION]]
//
// Defaults: 7 runs each, X:\corvel.exe "Corvel PRO" against
// X:\minimal_window.exe "Minimal" and X:\tab_window.exe "Tabs". Prints every
// run, the medians and the ratios, and a breakdown that no noise moves: the
// windows (controls included) and DLLs of each program at the moment its
// window became visible, its image's size, and its peak working set once
// started. A figure, not a test: the exit code says only whether it could
// measure.
#include <windows.h>
#include <psapi.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <optional>
#include <string>
#include <vector>

#include "base/path.h"

namespace {

constexpr DWORD kWindowTimeoutMs = 30'000;
constexpr DWORD kExitTimeoutMs = 10'000;
constexpr DWORD kSettleMs = 300;

// What a program had when its window became visible, and its memory after.
struct Breakdown {
  int windows = 0;  // top-level windows and every child, controls included
  std::vector<std::wstring> modules;  // the exe and every DLL, in load order
  unsigned long long imageBytes = 0;
  unsigned long long peakWorkingSet = 0;  // a moment after start
};

struct Program {
  std::wstring path;
  std::wstring caption;
  std::vector<double> times;  // ms of the runs that showed their window
  Breakdown breakdown;        // of the last run
};

std::wstring BaseName(const std::wstring& path) { return corvel::FileNamePart(path); }

std::wstring WindowText(HWND hwnd) {
  wchar_t buffer[512];
  const int n = GetWindowTextW(hwnd, buffer, 512);
  return std::wstring(buffer, n > 0 ? n : 0);
}

std::wstring ClassName(HWND hwnd) {
  wchar_t buffer[256];
  const int n = GetClassNameW(hwnd, buffer, 256);
  return std::wstring(buffer, n > 0 ? n : 0);
}

// What one look at the process's visible top-level windows found.
struct Scan {
  DWORD pid;
  const std::wstring* caption;
  HWND window = nullptr;
  HWND messageBox = nullptr;
};

BOOL CALLBACK ScanWindow(HWND hwnd, LPARAM param) {
  auto* scan = reinterpret_cast<Scan*>(param);
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  if (pid != scan->pid || !IsWindowVisible(hwnd)) return TRUE;
  if (ClassName(hwnd) == L"#32770") scan->messageBox = hwnd;
  else if (scan->caption && WindowText(hwnd) == *scan->caption) scan->window = hwnd;
  return TRUE;
}

Scan Look(DWORD pid, const std::wstring* caption) {
  Scan scan{pid, caption};
  EnumWindows(ScanWindow, reinterpret_cast<LPARAM>(&scan));
  return scan;
}

BOOL CALLBACK CountChild(HWND, LPARAM count) {
  ++*reinterpret_cast<int*>(count);
  return TRUE;
}

struct WindowCount {
  DWORD pid;
  int count = 0;
};

BOOL CALLBACK CountTopLevel(HWND hwnd, LPARAM param) {
  auto* c = reinterpret_cast<WindowCount*>(param);
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  if (pid != c->pid) return TRUE;
  ++c->count;
  EnumChildWindows(hwnd, CountChild, reinterpret_cast<LPARAM>(&c->count));
  return TRUE;
}

std::vector<std::wstring> Modules(DWORD pid) {
  std::vector<std::wstring> names;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, pid);
  if (snapshot == INVALID_HANDLE_VALUE) return names;
  MODULEENTRY32W entry{sizeof entry};
  for (BOOL ok = Module32FirstW(snapshot, &entry); ok; ok = Module32NextW(snapshot, &entry))
    names.emplace_back(entry.szModule);
  CloseHandle(snapshot);
  return names;
}

// Presses the first button of a message box and says what the box said.
void Dismiss(HWND box) {
  std::wstring text;
  for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    if (ClassName(child) == L"Static" && !WindowText(child).empty()) text = WindowText(child);
  std::wprintf(L"    message box \"%ls\": \"%ls\", pressing its first button\n", WindowText(box).c_str(),
               text.c_str());
  if (HWND button = FindWindowExW(box, nullptr, L"Button", nullptr)) PostMessageW(button, BM_CLICK, 0, 0);
}

double Elapsed(const LARGE_INTEGER& from, const LARGE_INTEGER& frequency) {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return static_cast<double>(now.QuadPart - from.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

// Waits for the process to end, answering message boxes it shows on the way
// out; ends it by force after the timeout.
void WaitForExit(const PROCESS_INFORMATION& pi) {
  const DWORD start = GetTickCount();
  HWND answered = nullptr;
  while (WaitForSingleObject(pi.hProcess, 20) == WAIT_TIMEOUT) {
    if (GetTickCount() - start > kExitTimeoutMs) {
      std::wprintf(L"    did not end within %lu ms, terminated\n", kExitTimeoutMs);
      TerminateProcess(pi.hProcess, 1);
      WaitForSingleObject(pi.hProcess, 5000);
      return;
    }
    const Scan scan = Look(pi.dwProcessId, nullptr);
    if (scan.messageBox && scan.messageBox != answered) {
      answered = scan.messageBox;
      Dismiss(scan.messageBox);
    }
  }
}

// One start: ms until the window is visible, or nothing when it never was.
std::optional<double> RunOnce(Program& program, const LARGE_INTEGER& frequency) {
  std::wstring commandLine = L"\"" + program.path + L"\"";
  std::wstring folder = program.path.substr(0, program.path.size() - BaseName(program.path).size());
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  LARGE_INTEGER t0;
  QueryPerformanceCounter(&t0);
  if (!CreateProcessW(program.path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      folder.empty() ? nullptr : folder.c_str(), &si, &pi)) {
    std::wprintf(L"    cannot start %ls (error %lu)\n", program.path.c_str(), GetLastError());
    return std::nullopt;
  }
  std::optional<double> result;
  HWND answered = nullptr;
  for (;;) {
    const Scan scan = Look(pi.dwProcessId, &program.caption);
    if (scan.window) {
      result = Elapsed(t0, frequency);
      Breakdown& b = program.breakdown;
      WindowCount windows{pi.dwProcessId};
      EnumWindows(CountTopLevel, reinterpret_cast<LPARAM>(&windows));
      b.windows = windows.count;
      b.modules = Modules(pi.dwProcessId);
      // What the program holds once its start is over (tool windows made
      // after the main window included).
      Sleep(500);
      PROCESS_MEMORY_COUNTERS memory{sizeof memory};
      if (GetProcessMemoryInfo(pi.hProcess, &memory, sizeof memory)) b.peakWorkingSet = memory.PeakWorkingSetSize;
      WIN32_FILE_ATTRIBUTE_DATA file;
      if (GetFileAttributesExW(program.path.c_str(), GetFileExInfoStandard, &file))
        b.imageBytes = (static_cast<unsigned long long>(file.nFileSizeHigh) << 32) | file.nFileSizeLow;
      PostMessageW(scan.window, WM_CLOSE, 0, 0);
      break;
    }
    if (scan.messageBox && scan.messageBox != answered) {
      answered = scan.messageBox;
      Dismiss(scan.messageBox);
    }
    DWORD code = 0;
    if (WaitForSingleObject(pi.hProcess, 0) == WAIT_OBJECT_0) {
      GetExitCodeProcess(pi.hProcess, &code);
      std::wprintf(L"    ended (code %lu) without showing \"%ls\"\n", code, program.caption.c_str());
      break;
    }
    if (Elapsed(t0, frequency) > kWindowTimeoutMs) {
      std::wprintf(L"    no window \"%ls\" within %lu ms\n", program.caption.c_str(), kWindowTimeoutMs);
      break;
    }
    Sleep(1);
  }
  WaitForExit(pi);
  // The system is still tidying up after the program (the window server
  // and the display let go of its windows): the next start should not pay
  // for that.
  Sleep(kSettleMs);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return result;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

int Usage() {
  std::fwprintf(stderr, L"usage: startup_bench [--runs N] [PROGRAM CAPTION [BASELINE CAPTION]]\n");
  return 2;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  int runs = 7;
  std::vector<std::wstring> positional;
  for (int i = 1; i < argc; ++i) {
    const std::wstring arg = argv[i];
    if (arg == L"--runs" && i + 1 < argc) {
      runs = _wtoi(argv[++i]);
      if (runs < 1 || runs > 1000) return Usage();
    } else {
      positional.push_back(arg);
    }
  }
  if (positional.size() != 0 && positional.size() != 2 && positional.size() != 4) return Usage();
  Program program{L"X:\\corvel.exe", L"Corvel PRO", {}};
  Program baseline{L"X:\\minimal_window.exe", L"Minimal", {}};
  Program tabs{L"X:\\tab_window.exe", L"Tabs", {}};
  if (positional.size() >= 2) program = {positional[0], positional[1], {}};
  if (positional.size() == 4) baseline = {positional[2], positional[3], {}};

  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  std::wprintf(L"startup: %ls \"%ls\" against %ls \"%ls\" and %ls \"%ls\", %d runs each\n", program.path.c_str(),
               program.caption.c_str(), baseline.path.c_str(), baseline.caption.c_str(), tabs.path.c_str(),
               tabs.caption.c_str(), runs);
  const std::vector<Program*> all = {&program, &baseline, &tabs};
  for (int run = 1; run <= runs; ++run) {
    for (Program* p : all) {
      const auto ms = RunOnce(*p, frequency);
      if (ms) {
        p->times.push_back(*ms);
        std::wprintf(L"  run %d  %-24ls %8.1f ms\n", run, BaseName(p->path).c_str(), *ms);
      } else {
        std::wprintf(L"  run %d  %-24ls   failed\n", run, BaseName(p->path).c_str());
      }
      std::fflush(stdout);
    }
  }
  for (const Program* p : all) {
    if (p->times.empty()) std::wprintf(L"median %ls: no successful run\n", BaseName(p->path).c_str());
    else std::wprintf(L"median %ls: %.1f ms (%zu runs)\n", BaseName(p->path).c_str(), Median(p->times), p->times.size());
  }
  if (program.times.empty() || baseline.times.empty()) {
    std::wprintf(L"ratio corvel/minimal: not measured\n");
    return 1;
  }
  std::wprintf(L"ratio corvel/minimal: %.2f (goal: at most 1.5)\n", Median(program.times) / Median(baseline.times));
  if (!tabs.times.empty())
    std::wprintf(L"ratio corvel/tabs:    %.2f (what is left once the common controls 6 are paid for)\n",
                 Median(program.times) / Median(tabs.times));
  std::wprintf(L"breakdown when the window became visible (last run):\n");
  for (const Program* p : all) {
    const Breakdown& b = p->breakdown;
    std::wprintf(L"  %-20ls %4d windows, %3zu modules, image %8llu bytes, peak working set %6llu KiB\n",
                 BaseName(p->path).c_str(), b.windows, b.modules.size(), b.imageBytes, b.peakWorkingSet / 1024);
  }
  for (const Program* p : all) {
    std::wstring list;
    for (const std::wstring& m : p->breakdown.modules) list += (list.empty() ? L"" : L" ") + m;
    std::wprintf(L"  modules of %ls: %ls\n", BaseName(p->path).c_str(), list.c_str());
  }
  return 0;
}
