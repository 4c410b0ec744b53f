// The layout at 150 % scaling: this program runs with the prefix at 144 DPI
// (run-wine-dpi.sh). Every rectangle and font of a layout table comes out
// 1.5 times its design, the main window's tabs and pages with it, and no
// caption of any window is cut.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "app/about_window.h"
#include "calc/calc_window.h"
#include "cleaner/cloptions_window.h"
#include "fileinfo/file_info_window.h"
#include "icons/icons_window.h"
#include "doubles/recording_help.h"
#include "doubles/recording_shell.h"
#include "tools/small_tools_window.h"
#include "win/dpi.h"
#include "win/form.h"
#include "win/support/captions.h"
#include "win/support/cleaner_rig.h"
#include "win/support/main_window_fixture.h"

namespace corvel {
namespace {

constexpr UINT kDpi = 144;

// Returns the control's place in its parent's client coordinates as left, top, width, height,
// which is the same form as a ControlSpec rectangle. GetWindowRect gives screen coordinates, and
// MapWindowPoints from the screen (nullptr) treats the RECT as two POINTs and moves both corners
// into the parent. The width and height then go into right and bottom, so the result compares
// directly with ScaleLayout's output.
RECT PlaceOf(HWND control) {
  RECT r;
  GetWindowRect(control, &r);
  MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
  return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

// Prints the left, top, width, height form that PlaceOf returns, e.g. "24,60 135x21", for failure
// messages.
std::string Text(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right) + "x" +
         std::to_string(r.bottom);
}

// Reads the pixel height of the font that WM_GETFONT reports; a negative lfHeight is a character
// height. If the window has no font, GetObjectW fails, the zeroed LOGFONT stays as it is, and the
// result is 0.
int FontHeight(HWND window) {
  LOGFONTW lf{};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)), sizeof lf, &lf);
  return lf.lfHeight;
}

// Puts each entry on its own indented line, so a list of cut captions reads clearly in a failure
// message.
std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += "\n  " + line;
  return out;
}

// Every expected number below assumes 144 DPI, so this must hold before any other result here
// means anything.
TEST(Dpi, TheProgramRunsAt144) {
  ASSERT_EQ(SystemDpi(), kDpi) << "run-wine-dpi.sh sets the prefix's LogPixels for this program";
}

TEST(Dpi, AFormBuiltAt144IsOneAndAHalfTimesItsDesign) {
  // One control of each kind at design (96 DPI) size. TooNarrow's long caption is deliberately
  // given too little width, so it is the one cut the caption check must find.
  const ControlSpec table[] = {
      {Kind::Caption, L"Label1", L"Product Name:", {16, 40, 90, 14}},
      {Kind::Value, L"Value1", L"Microsoft", {110, 40, 300, 14}, kBold},
      {Kind::Button, L"Button1", L"Properties", {16, 60, 75, 25}},
      {Kind::Edit, L"Edit1", L"", {16, 90, 121, 21}},
      {Kind::CheckBox, L"Check1", L"Anonymous", {16, 116, 120, 17}},
      {Kind::ListBox, L"List1", nullptr, {150, 60, 200, 80}},
      {Kind::ListView, L"View1", nullptr, {16, 150, 300, 80}},
      {Kind::Progress, L"Bar1", nullptr, {16, 240, 128, 16}},
      {Kind::StatusYes, L"Image1", nullptr, {160, 240, 16, 16}},
      {Kind::Icon, L"Icon1", nullptr, {200, 240, 32, 32}},
      {Kind::Caption, L"TooNarrow", L"Free Pagefile Memory:", {250, 240, 60, 14}},
  };
  ScriptedDialogs dialogs;
  // Builds the 400 x 300 window first, then places the table's controls in it.
  class Table : public Form {
   public:
    Table(Dialogs& d, std::span<const ControlSpec> table) : Form(d, L"TDpiForm") {
      CreateForm(L"DPI", 400, 300, nullptr);
      AddControls(table);
    }
  } form(dialogs, table);
  EXPECT_EQ(form.Dpi(), kDpi);
  RECT client;
  GetClientRect(form.hwnd(), &client);
  // The client area is 400 x 300 times 1.5, which gives 600 x 450.
  EXPECT_EQ(client.right, 600);
  EXPECT_EQ(client.bottom, 450);
  // Every control must sit exactly at ScaleLayout of its design rectangle.
  for (const ControlSpec& s : table) {
    const RECT want = ScaleLayout(s.rect, kDpi), got = PlaceOf(form.Ctl(s.name));
    EXPECT_TRUE(EqualRect(&want, &got)) << Narrow(s.name) << ": " << Text(got) << " instead of " << Text(want);
  }
  // One hand-worked case pins ScaleLayout itself: 16, 40, 90 x 14 times 1.5 gives 24, 60, 135 x
  // 21.
  const RECT label = PlaceOf(form.Ctl(L"Label1")), wantLabel{24, 60, 135, 21};
  EXPECT_TRUE(EqualRect(&label, &wantLabel)) << "16, 40, 90 x 14 at 96 DPI";
  // -11 times 1.5 is -16.5, which comes out as -17. The bold value font gets the same height.
  EXPECT_EQ(FontHeight(form.Ctl(L"Label1")), -17) << "Arial -11 at 96 DPI";
  EXPECT_EQ(FontHeight(form.Ctl(L"Value1")), -17);
  ListView view(form.Ctl(L"View1"));
  const ListView::Column columns[] = {{L"User", 120}};
  view.SetColumns(columns);
  // The column width is scaled too: 120 at design becomes 180.
  EXPECT_EQ(view.ColumnWidth(0), 180);
  ICONINFO icon{};
  // GetIconInfo hands back bitmaps that the caller owns, hence the two DeleteObject calls below.
  ASSERT_TRUE(GetIconInfo(reinterpret_cast<HICON>(SendMessageW(form.Ctl(L"Icon1"), STM_GETICON, 0, 0)), &icon));
  BITMAP bm{};
  GetObjectW(icon.hbmColor, sizeof bm, &bm);
  EXPECT_EQ(bm.bmWidth, 48) << "the program icon drawn from its 48-pixel picture";
  DeleteObject(icon.hbmColor);
  DeleteObject(icon.hbmMask);
  // The caption check below finds what is cut, and only that.
  const std::vector<std::string> cut = testing::CutCaptions(form.hwnd());
  // Exactly one cut caption is expected, and the rfind at position 0 is a starts-with test for the
  // TooNarrow entry.
  ASSERT_EQ(cut.size(), 1u) << Joined(cut);
  EXPECT_EQ(cut[0].rfind("TooNarrow ", 0), 0u) << cut[0];
}

TEST_F(MainWindow, TabsAndPagesScaleWithTheMainWindow) {
  Start();
  RECT client;
  GetClientRect(main->hwnd(), &client);
  // 421 times 1.5 is 631.5, which becomes 632, so the half pixel is rounded up.
  EXPECT_EQ(client.right, 1050) << "700 x 421 at 96 DPI";
  EXPECT_EQ(client.bottom, 632);
  HWND tabs = main->Ctl(L"PageControl1");
  const RECT tabPlace = PlaceOf(tabs), all{0, 0, 1050, 632};
  // The tab control fills the whole client area.
  EXPECT_TRUE(EqualRect(&tabPlace, &all));
  EXPECT_EQ(FontHeight(tabs), -17);
  RECT firstTab{};
  TabCtrl_GetItemRect(tabs, 0, &firstTab);
  RECT lastTab{};
  // The first and last tabs share one top edge, so there is no second row, and the last tab ends
  // inside the window.
  TabCtrl_GetItemRect(tabs, TFormSysInfo::kPageCount - 1, &lastTab);
  EXPECT_EQ(firstTab.top, lastTab.top) << "all thirteen captions on one row";
  EXPECT_LE(lastTab.right, client.right);
  // The display area is in the tab control's coordinates. These equal the main window's, because
  // the tab control sits at 0, 0, and the pages are children of the main window.
  const RECT area = TabControl(tabs).DisplayArea();
  for (int i = 0; i < TFormSysInfo::kPageCount; ++i) {
    // Each page is selected before it is looked up by class and sheet caption, then checked to
    // fill the display area exactly.
    SelectPage(i);
    HWND page = FindWindowExW(main->hwnd(), nullptr, L"CorvelPage", TFormSysInfo::kPages[i].sheet);
    ASSERT_NE(page, nullptr) << i;
    const RECT place = PlaceOf(page), want{area.left, area.top, area.right - area.left, area.bottom - area.top};
    EXPECT_TRUE(EqualRect(&place, &want)) << Narrow(TFormSysInfo::kPages[i].sheet) << ": " << Text(place);
  }
  // LabelCPU is 130, 16, 260 x 14 at design, which scales to 195, 24, 390 x 21.
  const RECT cpu = PlaceOf(main->Ctl(L"LabelCPU")), wantCpu{195, 24, 390, 21};
  EXPECT_TRUE(EqualRect(&cpu, &wantCpu)) << Text(cpu);
  const RECT yes = PlaceOf(main->Ctl(L"Image64bit1")), wantYes{195, 239, 24, 24};
  EXPECT_TRUE(EqualRect(&yes, &wantYes)) << "status pictures drawn at 24 pixels: " << Text(yes);
  Close();
}

// The Control page drawn before its controls are made shows what they show
// at this DPI too.
TEST_F(MainWindow, TheControlPageDrawnFirstLooksAsItsControlsAt144) {
  // StartDrawnFirstAndCompare comes from the MainWindow fixture; the window is closed afterwards
  // like in the other tests.
  StartDrawnFirstAndCompare();
  Close();
}

TEST_F(MainWindow, NoCaptionIsCutOnAnyPageInEitherLanguage) {
  Start();
  // Pass 0 checks the starting language; BitBtn36Click runs only before pass 1, which the message
  // reports as English.
  for (int language : {0, 1}) {
    if (language) main->BitBtn36Click();
    // Selecting every page first lets each page fill its contents before the captions are
    // measured.
    for (int i = 0; i < TFormSysInfo::kPageCount; ++i) {
      SelectPage(i);
      dialogs.calls.clear();  // what the fills report is not this test's business
    }
    const std::vector<std::string> cut = testing::CutCaptions(main->hwnd());
    EXPECT_TRUE(cut.empty()) << (language ? "English" : "German") << ":" << Joined(cut);
  }
  Close();
}

TEST(Dpi, NoCaptionIsCutInTheToolWindows) {
  // The doubles and the message table are shared by the tool windows built below and must outlive
  // them.
  ScriptedDialogs dialogs;
  RecordingShell shell;
  RecordingHelp help;
  Latin1CodePage codePage;
  TAboutBox about(dialogs, shell);
  about.Create(nullptr);
  TFormRech calc(dialogs, codePage, help);
  calc.Create(nullptr);
  calc.fixedDecimalSeparator = L',';
  TFormClOptions options(dialogs, codePage, help);
  options.Create(nullptr);
  MessageTable messages;
  TFormLock fileInfo(dialogs, help, messages);
  fileInfo.Create(nullptr);
  ShellOps ops(shell, dialogs, messages, 6);
  TFormIcons icons(dialogs, ops, help);
  icons.Create(nullptr);
  CleanerRig cleaner;
  // Each expected client size is the design size times 1.5 with halves rounded up: 500 x 345 gives
  // 750 x 518, and 261 x 257 gives 392 x 386.
  const struct { TwoLanguageForm* window; SIZE client; } windows[] = {
      {&about, {426, 228}},            // 284 x 152 at 96 DPI
      {&calc, {392, 386}},             // 261 x 257 under its menu bar
      {&options, {600, 477}},          // 400 x 318
      {&fileInfo, {750, 518}},         // 500 x 345
      {&icons, {713, 471}},            // 475 x 314
      {&cleaner.cleaner, {750, 435}},  // 500 x 290
      {&cleaner.log, {1026, 771}},     // 684 x 514
  };
  for (const auto& [window, size] : windows) {
    RECT client;
    GetClientRect(window->hwnd(), &client);
    EXPECT_EQ(client.right, size.cx);
    EXPECT_EQ(client.bottom, size.cy);
    for (Language language : {Language::kGerman, Language::kEnglish}) {
      // The window is shown in each language and its pending messages are processed before the
      // check, so the check measures laid-out captions; it is hidden again afterwards.
      window->language = language;
      window->Show();
      app::ProcessMessages();
      const std::vector<std::string> cut = testing::CutCaptions(window->hwnd());
      wchar_t cls[64] = L"";
      GetClassNameW(window->hwnd(), cls, 64);
      EXPECT_TRUE(cut.empty()) << Narrow(cls) << (language.English() ? " English" : " German") << ":" << Joined(cut);
      ShowWindow(window->hwnd(), SW_HIDE);
    }
  }
  // Put back here, so the switch made during the calculator's show does not reach the tests that
  // follow.
  SystemParametersInfoW(SPI_SETBEEP, TRUE, nullptr, 0);  // the calculator's show switched it off

  // The dialogs of one language: the small tools' and the file info window's
  // rename dialog, their OK and Cancel with pictures beside the captions.
  TFormRename& rename = fileInfo.Rename();
  RECT client;
  GetClientRect(rename.hwnd(), &client);
  // Both sizes are half-pixel results rounded up: 631.5 becomes 632 and 235.5 becomes 236.
  EXPECT_EQ(client.right, 632);  // 421 x 157
  EXPECT_EQ(client.bottom, 236);
  TFormDos dos(dialogs, ops);
  dos.Create(nullptr);
  TFormApp starter(dialogs, help);
  starter.Create(nullptr);
  TFormAlarm alarm(dialogs);
  alarm.Create(nullptr);
  for (Form* window : std::initializer_list<Form*>{&dos, &starter, &alarm, &rename}) {
    // SW_SHOWNA shows each dialog without activating it.
    ShowWindow(window->hwnd(), SW_SHOWNA);
    app::ProcessMessages();
    const std::vector<std::string> cut = testing::CutCaptions(window->hwnd());
    wchar_t cls[64] = L"";
    GetClassNameW(window->hwnd(), cls, 64);
    EXPECT_TRUE(cut.empty()) << Narrow(cls) << ":" << Joined(cut);
    ShowWindow(window->hwnd(), SW_HIDE);
  }
}

}  // namespace
}  // namespace corvel
