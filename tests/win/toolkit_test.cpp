// The window toolkit: the one handler guard, modal showing, key preview, the
// run-time message dialogs' German buttons, the control views, the event
// bindings, tool bars, the handle owners and the layout at another DPI.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <dlgs.h>
#include <shlobj.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <utility>

#include "base/errors.h"
#include "base/text.h"
#include "doubles/scripted_dialogs.h"
#include "support/drop.h"
#include "support/window_pixels.h"
#include "support/temp_folder.h"
#include "win/dialogs_win.h"
#include "win/form.h"
#include "win/pictures.h"

namespace corvel {
namespace {

class TestForm : public Form {
 public:
  explicit TestForm(Dialogs& d) : Form(d, L"TTestForm") {
    CreateForm(L"Test", 200, 100, nullptr);
    const ControlSpec table[] = {
        {Kind::Button, L"Button1", L"Go", {10, 10, 80, 25}},
        {Kind::Edit, L"Edit1", L"", {10, 50, 80, 21}},
    };
    AddControls(table);
  }
  bool PreviewKeyDown(WPARAM vk) override {
    previewed.push_back(vk);
    return vk == VK_F1;
  }
  std::vector<WPARAM> previewed;
};

// BM_CLICK makes the button report a click to its parent before SendMessageW returns, so a bound
// handler has already run when the next line checks its effects.
void Click(HWND button) { SendMessageW(button, BM_CLICK, 0, 0); }

// Each case throws a different kind of value from a click handler. The form catches it and shows
// one error box with caption Corvel, an error icon and OK. A text without a final stop gets one
// ("...Wert" becomes "...Wert."), while a text ending in "!" keeps it. A thrown int, of no known
// error type, gives "Unbekannter Fehler.".
TEST(HandlerGuard, EscapingErrorsBecomeTheStandardErrorBoxAndTheProgramGoesOn) {
  const struct { std::function<void()> raise; const wchar_t* shown; } cases[] = {
      {[] { throw ConvertError(L"'x' ist kein gültiger ganzzahliger Wert"); },
       L"'x' ist kein gültiger ganzzahliger Wert."},
      {[] { throw InOutError(5); }, L"E/A-Fehler 5."},
      {[] { throw std::runtime_error("Zugriff verweigert!"); }, L"Zugriff verweigert!"},
      {[] { throw 42; }, L"Unbekannter Fehler."},
  };
  // ScriptedDialogs collects the calls made to it, so the test reads what would have been shown;
  // Last() is the newest entry.
  ScriptedDialogs dialogs;
  TestForm form(dialogs);
  int calls = 0;
  for (const auto& c : cases) {
    // Button1 is bound again in every round, and the new handler replaces the old one: with
    // handlers piling up, the four clicks would count 1+2+3+4 = 10 calls instead of the 4 checked
    // below.
    form.OnClick(L"Button1", [&] { ++calls; c.raise(); });
    Click(form.Ctl(L"Button1"));
    // ASSERT, not EXPECT, so Last() is never read from an empty record.
    ASSERT_FALSE(dialogs.calls.empty());
    EXPECT_EQ(dialogs.Last().kind, DialogKind::MsgBox);
    EXPECT_EQ(dialogs.Last().text, c.shown);
    EXPECT_EQ(dialogs.Last().caption, L"Corvel");
    EXPECT_EQ(dialogs.Last().flags, mb::kIconError | mb::kOk);
  }
  EXPECT_EQ(calls, 4);
  // The window still exists after four escaping errors: the handler guard swallowed each of them.
  EXPECT_TRUE(IsWindow(form.hwnd()));
}

TEST(Form, ShowModalDisablesTheOwnerUntilEndModal) {
  ScriptedDialogs dialogs;
  TestForm owner(dialogs);
  class Tool : public Form {
   public:
    explicit Tool(Dialogs& d, HWND owner) : Form(d, L"TToolForm") { CreateForm(L"Tool", 100, 50, owner); }
    void FormShow() override { ++shown; }
    int shown = 0;
  } tool(dialogs, owner.hwnd());
  // The timer callback is a captureless lambda converted to TIMERPROC, so it can reach the test's
  // objects only through statics like these.
  static Tool* current;
  static HWND ownerHwnd;
  static bool ownerDisabledWhileModal;
  current = &tool;
  ownerHwnd = owner.hwnd();
  // Reset on each run, since a static keeps its value from an earlier run of the test.
  ownerDisabledWhileModal = false;
  // With no window and id 0, SetTimer makes a fresh thread timer whose id the callback receives.
  // The callback kills it first, so it fires once, from inside the modal loop ShowModal runs.
  SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    ownerDisabledWhileModal = !IsWindowEnabled(ownerHwnd);
    current->EndModal(IDOK);
  });
  // ShowModal answers the code passed to EndModal.
  EXPECT_EQ(tool.ShowModal(), IDOK);
  EXPECT_TRUE(ownerDisabledWhileModal);
  // Afterwards the owner is enabled again and the tool window is hidden, not destroyed.
  EXPECT_TRUE(IsWindowEnabled(owner.hwnd()));
  EXPECT_FALSE(IsWindowVisible(tool.hwnd()));
  EXPECT_EQ(tool.shown, 1);
  // Shown again, the same window comes back (tool windows are never re-created).
  HWND before = tool.hwnd();
  // This time the modal loop is ended by closing the window. The form answers IDCANCEL and keeps
  // its handle, as the next checks show, and FormShow runs once per showing: 2 after two calls.
  SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    PostMessageW(current->hwnd(), WM_CLOSE, 0, 0);
  });
  EXPECT_EQ(tool.ShowModal(), IDCANCEL);
  EXPECT_EQ(tool.hwnd(), before);
  EXPECT_EQ(tool.shown, 2);
}

// Keys posted to the edit go through the queue that app::ProcessMessages drains. Only with
// keyPreview set does the form's PreviewKeyDown see them, in the order pressed.
TEST(Form, KeyPreviewSeesKeysOfAnyControlFirst) {
  ScriptedDialogs dialogs;
  TestForm form(dialogs);
  form.Show();
  auto press = [&](WPARAM vk) {
    // An lParam of 1 is a repeat count of one. The message is posted, not sent, so it travels the
    // message loop rather than going straight to the edit's window procedure.
    PostMessageW(form.Ctl(L"Edit1"), WM_KEYDOWN, vk, 1);
    app::ProcessMessages();
  };
  press(VK_F1);
  EXPECT_TRUE(form.previewed.empty()) << "key preview is off by default";
  form.keyPreview = true;
  press(VK_F1);
  press('A');
  // F1 is recorded although PreviewKeyDown returns true for it, and 'A' follows; the first F1,
  // pressed before keyPreview was set, is absent.
  EXPECT_EQ(form.previewed, (std::vector<WPARAM>{VK_F1, 'A'}));
}

// AddPage registers a table without making its controls. Binding a control of such a page stores
// the handler, and Ctl on one of its names builds the page and then applies what waited.
TEST(Form, BindingAPagesControlWaitsUntilThePageIsBuilt) {
  ScriptedDialogs dialogs;
  TestForm form(dialogs);
  const ControlSpec table[] = {{Kind::Button, L"PageButton", L"Page", {10, 10, 80, 25}}};
  Page& page = form.AddPage(L"TabSheetTest", RGB(200, 200, 200), RECT{0, 0, 200, 100}, table);
  int clicks = 0;
  form.OnClick(L"PageButton", [&] { ++clicks; });
  EXPECT_FALSE(page.Built()) << "binding alone builds nothing";
  Click(form.Ctl(L"PageButton"));  // asking for the control builds the page and binds
  EXPECT_TRUE(page.Built());
  EXPECT_EQ(clicks, 1);
  // On a built page the new handler replaces the old one: 1 + 10 gives 11, and 12 would mean both
  // ran.
  form.OnClick(L"PageButton", [&] { clicks += 10; });  // a built page binds at once
  Click(form.Ctl(L"PageButton"));
  EXPECT_EQ(clicks, 11);
  // An unknown name fails at binding time, not at the first click.
  EXPECT_THROW(form.OnClick(L"NoSuchControl", [] {}), Error);
}

// The run-time's message dialogs carry German button captions in every language.
TEST(Win32Dialogs, MessageDlgButtonsAreGerman) {
  // Static for the captureless timer callback, and cleared because a static outlives a single run.
  static std::vector<std::wstring> captions;
  captions.clear();
  // The callback fires every 100 ms until the message box exists; finding none, it returns without
  // killing the timer, so it tries again.
  SetTimer(nullptr, 0, 100, [](HWND, UINT, UINT_PTR id, DWORD) {
    HWND box = nullptr;
    // Returning FALSE stops the enumeration at the first window with class #32770, whose handle is
    // written through the LPARAM pointer.
    EnumThreadWindows(GetCurrentThreadId(), [](HWND w, LPARAM p) -> BOOL {
      wchar_t cls[16];
      // Sixteen characters are enough for the comparison; a longer class name is cut short and
      // still differs.
      GetClassNameW(w, cls, 16);
      if (std::wstring(cls) != L"#32770") return TRUE;
      *reinterpret_cast<HWND*>(p) = w;
      return FALSE;
    }, reinterpret_cast<LPARAM>(&box));
    if (!box) return;
    KillTimer(nullptr, id);
    wchar_t text[64];
    GetWindowTextW(box, text, 64);
    // The box title comes first, then the captions of the Yes, No and Cancel buttons, in the order
    // the expected vector lists them.
    captions.push_back(text);
    for (int b : {IDYES, IDNO, IDCANCEL}) {
      GetDlgItemTextW(box, b, text, 64);
      captions.push_back(text);
    }
    // Posted, not sent, so the callback returns before the box closes; the click on No makes
    // MessageDlg answer DlgResult::No.
    PostMessageW(GetDlgItem(box, IDNO), BM_CLICK, 0, 0);
  });
  Win32Dialogs dialogs;
  EXPECT_EQ(dialogs.MessageDlg(L"Weiter?", DlgType::Confirmation, kBtnYes | kBtnNo | kBtnCancel), DlgResult::No);
  EXPECT_EQ(captions, (std::vector<std::wstring>{L"Bestätigen", L"&Ja", L"&Nein", L"Abbrechen"}));
}

// A box raised while a tool window is shown modally over the main window is
// the tool window's: the main window is disabled then.
TEST(Win32Dialogs, BoxesBelongToTheWindowInUse) {
  // Two plain STATIC popups stand in for a main window and its tool window. Main is disabled and
  // the tool is active, the state a modal tool window leaves, while SetOwner names main.
  static HWND owner = nullptr;
  owner = nullptr;
  HWND main = CreateWindowExW(0, L"STATIC", L"Main", WS_POPUP | WS_CAPTION | WS_VISIBLE, 20, 20, 300, 200, nullptr,
                              nullptr, GetModuleHandleW(nullptr), nullptr);
  HWND tool = CreateWindowExW(0, L"STATIC", L"Tool", WS_POPUP | WS_CAPTION | WS_VISIBLE, 60, 60, 200, 120, main,
                              nullptr, GetModuleHandleW(nullptr), nullptr);
  EnableWindow(main, FALSE);
  SetActiveWindow(tool);
  SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR id, DWORD) {
    HWND box = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), [](HWND w, LPARAM p) -> BOOL {
      wchar_t cls[16];
      GetClassNameW(w, cls, 16);
      // Unlike the previous test, hidden dialog windows are skipped, so only a visible box counts.
      if (std::wstring(cls) != L"#32770" || !IsWindowVisible(w)) return TRUE;
      *reinterpret_cast<HWND*>(p) = w;
      return FALSE;
    }, reinterpret_cast<LPARAM>(&box));
    if (!box) return;
    KillTimer(nullptr, id);
    owner = GetWindow(box, GW_OWNER);
    // WM_COMMAND with IDOK closes the box as its OK button would.
    PostMessageW(box, WM_COMMAND, IDOK, 0);
  });
  Win32Dialogs dialogs;
  dialogs.SetOwner(main);
  // The test means nothing unless the tool is the active window, so this precondition is asserted.
  ASSERT_EQ(GetActiveWindow(), tool);
  dialogs.ShowMessageBox(L"Fertig.", L"Corvel", MB_OK);
  EXPECT_EQ(owner, tool);
  // Closing the box must not re-enable main while its tool window is still up.
  EXPECT_FALSE(IsWindowEnabled(main)) << "still disabled under its tool window";
  DestroyWindow(tool);
  DestroyWindow(main);
}

// The program dialog lets several files be picked and answers the first of
// them; a single file comes back as it is.
TEST(Win32Dialogs, ProgramDialogAnswersTheFirstOfSeveralFiles) {
  // Two empty files give the dialog something real to pick; the first case types both names
  // quoted, the second a bare name.
  const testing::TempFolder folder;
  testing::WriteBytes(folder / L"a.exe", "");
  testing::WriteBytes(folder / L"b.exe", "");
  struct Case { const wchar_t* typed; const wchar_t* answer; };
  // Static so the captureless timer callback can read the text of the current case.
  static const wchar_t* typed = nullptr;
  for (const Case c : {Case{L"\"a.exe\" \"b.exe\"", L"a.exe"}, Case{L"b.exe", L"b.exe"}}) {
    typed = c.typed;
    SetTimer(nullptr, 0, 100, [](HWND, UINT, UINT_PTR id, DWORD) {
      HWND dialog = nullptr;
      EnumThreadWindows(GetCurrentThreadId(), [](HWND w, LPARAM p) -> BOOL {
        wchar_t cls[16];
        GetClassNameW(w, cls, 16);
        if (std::wstring(cls) != L"#32770" || !IsWindowVisible(w)) return TRUE;
        *reinterpret_cast<HWND*>(p) = w;
        return FALSE;
      }, reinterpret_cast<LPARAM>(&dialog));
      if (!dialog) return;
      KillTimer(nullptr, id);
      // The file name box: a combo box in the Explorer style, an edit before.
      if (!SetDlgItemTextW(dialog, cmb13, typed)) SetDlgItemTextW(dialog, edt1, typed);
      PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    });
    Win32Dialogs dialogs;
    FileDialogOptions options = ProgramFileDialog();
    options.initialDir = folder.Folder();
    std::wstring path;
    // Narrow(c.typed) names the failing case in the message.
    ASSERT_TRUE(dialogs.OpenFile(options, path)) << Narrow(c.typed);
    // The comparison ignores case, so the answered path matches whatever letter case the dialog
    // gives back.
    EXPECT_EQ(_wcsicmp(path.c_str(), (folder / c.answer).c_str()), 0) << Narrow(c.typed) << " gave " << Narrow(path);
  }
}

}  // namespace
}  // namespace corvel

namespace corvel {
namespace {

// A hint waits until the mouse first comes to the window (its WM_SETCURSOR,
// which a control passes on to its parent), then becomes a tooltip of its
// control; read or changed before, it is the hint that will show.
TEST(Controls, HintsBecomeTooltipsOfTheirControlsWhenTheMouseComes) {
  ScriptedDialogs dialogs;
  class HintForm : public Form {
   public:
    explicit HintForm(Dialogs& d) : Form(d, L"THintForm") {
      CreateForm(L"Hints", 200, 100, nullptr);
      const ControlSpec table[] = {
          {Kind::Button, L"WithHint", L"A", {10, 10, 80, 25}, 0, L"Select folder"},
          {Kind::Button, L"NoHint", L"B", {10, 50, 80, 25}},
          {Kind::Button, L"Later", L"C", {100, 50, 80, 25}},
      };
      AddControls(table);
    }
    using Form::controls;
  } form(dialogs);
  // No tooltip window exists until the mouse has come.
  EXPECT_EQ(form.controls().Tooltips(), nullptr);
  // The table's hint is readable before any tooltip exists.
  EXPECT_EQ(form.controls().Hint(L"WithHint"), L"Select folder");
  // Changed before the mouse comes: the tooltip made later must show this text, as tipText() below
  // confirms.
  form.controls().SetHint(L"WithHint", L"Ordner w\u00e4hlen");
  EXPECT_EQ(form.controls().Hint(L"NoHint"), L"");

  HWND withHint = form.Ctl(L"WithHint");
  // WM_SETCURSOR with HTCLIENT and WM_MOUSEMOVE imitates the mouse arriving over the button, which
  // passes the message on to the form.
  SendMessageW(withHint, WM_SETCURSOR, reinterpret_cast<WPARAM>(withHint), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  HWND tips = form.controls().Tooltips();
  ASSERT_NE(tips, nullptr);
  // Two tools per hint: the control, and its area in the parent (for a disabled control).
  EXPECT_EQ(SendMessageW(tips, TTM_GETTOOLCOUNT, 0, 0), 2);
  // The control's own tool is keyed by the form's handle together with the button's handle as uId;
  // its text is read into an 80-character buffer.
  auto tipText = [&] {
    wchar_t text[80] = L"";
    TTTOOLINFOW ti{};
    ti.cbSize = sizeof ti;
    ti.hwnd = form.hwnd();
    ti.uId = reinterpret_cast<UINT_PTR>(withHint);
    ti.lpszText = text;
    SendMessageW(tips, TTM_GETTEXTW, 80, reinterpret_cast<LPARAM>(&ti));
    return std::wstring(text);
  };
  EXPECT_EQ(tipText(), L"Ordner w\u00e4hlen");
  // Changed once it is a tooltip: the tooltip shows the new one.
  form.controls().SetHint(L"WithHint", L"Select folder");
  EXPECT_EQ(tipText(), L"Select folder");
  EXPECT_EQ(form.controls().Hint(L"WithHint"), L"Select folder");
  // A hint given later waits for the mouse again.
  form.controls().SetHint(L"Later", L"Second");
  EXPECT_EQ(SendMessageW(tips, TTM_GETTOOLCOUNT, 0, 0), 2);
  // This time the message goes to the form itself, which must also turn waiting hints into tools.
  SendMessageW(form.hwnd(), WM_SETCURSOR, reinterpret_cast<WPARAM>(form.hwnd()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(SendMessageW(tips, TTM_GETTOOLCOUNT, 0, 0), 4);
  EXPECT_EQ(form.controls().Hint(L"Later"), L"Second");

  // Disabled, the button gets no mouse input: the window under the mouse is
  // the form, and there the tooltip still has the hint for the button's
  // area (a changed hint included), so a greyed button still says why.
  wchar_t text[80] = L"";
  // SetCtlHint on the form changes the same hint that controls().SetHint does, and reaches the
  // tool that covers the button's area in the parent.
  form.SetCtlHint(L"WithHint", L"Only on Windows 8");
  EnableWindow(form.Ctl(L"WithHint"), FALSE);
  // Shown without activation so WindowFromPoint can find the form on screen.
  ShowWindow(form.hwnd(), SW_SHOWNOACTIVATE);
  RECT r;
  GetWindowRect(form.Ctl(L"WithHint"), &r);
  const POINT middle{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  // WindowFromPoint passes over disabled child windows, so the point over the greyed button yields
  // the form.
  EXPECT_EQ(WindowFromPoint(middle), form.hwnd());
  TTHITTESTINFOW hit{};
  hit.hwnd = form.hwnd();
  hit.pt = middle;
  // The tooltip hit test takes coordinates in the client area of the tool's window, here the form.
  ScreenToClient(form.hwnd(), &hit.pt);
  hit.ti.cbSize = sizeof hit.ti;
  hit.ti.lpszText = text;
  text[0] = 0;
  // The hit test must find the tool for the button's area in the form and give the changed hint.
  ASSERT_TRUE(SendMessageW(tips, TTM_HITTESTW, 0, reinterpret_cast<LPARAM>(&hit)));
  SendMessageW(tips, TTM_GETTEXTW, 80, reinterpret_cast<LPARAM>(&hit.ti));
  EXPECT_STREQ(text, L"Only on Windows 8");
  // Beside the button there is none.
  hit.pt.y += (r.bottom - r.top) * 2;
  EXPECT_FALSE(SendMessageW(tips, TTM_HITTESTW, 0, reinterpret_cast<LPARAM>(&hit)));
}

}  // namespace
}  // namespace corvel

// ---- control views, bindings, tool bars, DPI changes ----

namespace corvel {
namespace {

// One form with every kind the views and bindings serve.
const ControlSpec kKinds[] = {
    {Kind::ToolBar, L"ToolBar1", nullptr, {0, 0, 300, 30}},
    {Kind::ToolButton, L"ToolButton1", L"Open", {0, 0, 25, 25}, 0, L"Open a file"},
    {Kind::ToolSeparator, L"ToolButton2", nullptr, {0, 0, 8, 0}},
    {Kind::ToolButton, L"ToolButton3", L"Save", {0, 0, 25, 25}, kDisabled, L"Save the file"},
    {Kind::ListBox, L"Plain", nullptr, {10, 40, 120, 80}},
    {Kind::ListBox, L"Sorted", nullptr, {140, 40, 120, 80}, kSorted},
    {Kind::ComboBox, L"Combo1", nullptr, {10, 130, 120, 21}},
    {Kind::ListView, L"ListView1", nullptr, {140, 130, 250, 90}},
    {Kind::Progress, L"Progress1", nullptr, {10, 160, 120, 16}},
    {Kind::Edit, L"Edit1", L"", {10, 185, 120, 21}},
    {Kind::Caption, L"Label1", L"Caption", {10, 215, 100, 14}},
    {Kind::Value, L"Value1", L"Value", {10, 235, 100, 14}, kBold},
    {Kind::Icon, L"Icon1", nullptr, {270, 40, 32, 32}},
    {Kind::Icon, L"Icon2", nullptr, {310, 40, 32, 32}, 0, nullptr, PictureImage(Picture::DosPrompt)},
};

// Builds every kind in kKinds on one form, and exposes the protected controls() so tests can read
// and set hints.
class KindsForm : public Form {
 public:
  explicit KindsForm(Dialogs& d) : Form(d, L"TKindsForm") {
    CreateForm(L"Kinds", 400, 260, nullptr);
    AddControls(kKinds);
  }
  using Form::controls;
};

// dialogs is declared before form because form keeps a reference to it, and members are
// constructed in declaration order.
class ToolkitForm : public ::testing::Test {
 protected:
  ScriptedDialogs dialogs;
  KindsForm form{dialogs};
};

TEST_F(ToolkitForm, ListBoxesKeepTheirOrderOrSortAndRefuseIndicesOutside) {
  struct Case { const wchar_t* name; std::vector<std::wstring> items; };
  const Case cases[] = {
      {L"Plain", {L"pear", L"Apple", L"fig"}},
      {L"Sorted", {L"Apple", L"fig", L"pear"}},  // letter case aside, as the system sorts
  };
  for (const Case& c : cases) {
    // ListBox is a view over the control's handle: items live in the control, and each case uses a
    // different, still empty, control.
    ListBox list(form.Ctl(c.name));
    for (const wchar_t* item : {L"pear", L"Apple", L"fig"}) list.Add(item);
    EXPECT_EQ(list.Items(), c.items) << Narrow(c.name);
    EXPECT_EQ(list.Count(), 3);
    // No selection reads as -1.
    EXPECT_EQ(list.Selected(), -1);
    list.Select(1);
    EXPECT_EQ(list.Selected(), 1);
    list.SetData(1, 4711);
    EXPECT_EQ(list.Data(1), 4711);
    list.Insert(0, L"zero");  // an insertion goes where it is told, sorted or not
    EXPECT_EQ(list.Item(0), L"zero");
    list.Delete(0);
    // Deleting the inserted item restores exactly the order of the case.
    EXPECT_EQ(list.Items(), c.items);
    // Both -1 and 3 (equal to the count) are outside, and the error text carries the bad index, as
    // in "... (3)".
    for (int bad : {-1, 3}) {
      try {
        list.Item(bad);
        ADD_FAILURE() << "no error for item " << bad;
      } catch (const Error& e) {
        EXPECT_EQ(e.text(), L"Listenindex \u00fcberschreitet das Maximum (" + IntToStr(bad) + L")");
      }
      EXPECT_THROW(list.Delete(bad), Error);
    }
    // Clear empties the control itself, so the count drops to 0.
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
  }
}

TEST_F(ToolkitForm, ComboProgressBarAndListViewViews) {
  Combo combo(form.Ctl(L"Combo1"));
  for (const wchar_t* item : {L"BANK 1", L"BANK 2"}) combo.Add(item);
  combo.Select(1);
  EXPECT_EQ(combo.Count(), 2);
  EXPECT_EQ(combo.Item(1), L"BANK 2");
  EXPECT_EQ(combo.Selected(), 1);
  // Index 2 equals the count of 2 and so is refused.
  EXPECT_THROW(combo.Item(2), Error);
  combo.Clear();
  // Clearing the combo also drops its selection to -1.
  EXPECT_EQ(combo.Selected(), -1);

  ProgressBar bar(form.Ctl(L"Progress1"));
  // With range 0..4 and step 3, one StepIt moves from 0 to 3.
  bar.SetRange(0, 4);
  bar.SetStep(3);
  bar.StepIt();
  EXPECT_EQ(bar.Position(), 3);
  bar.SetPosition(2);
  EXPECT_EQ(bar.Position(), 2);
  EXPECT_EQ(bar.Minimum(), 0);
  EXPECT_EQ(bar.Maximum(), 4);

  ListView view(form.Ctl(L"ListView1"));
  const ListView::Column columns[] = {{L"User", 120}, {L"Status", 80}, {L"Privilege", 60}};
  view.SetColumns(columns);
  // Setting the columns a second time still leaves 3 columns, not 6.
  view.SetColumns(columns);  // replaces, never adds
  ASSERT_EQ(view.ColumnCount(), 3);
  EXPECT_EQ(view.ColumnCaption(1), L"Status");
  EXPECT_EQ(view.ColumnWidth(0), 120);
  view.SetColumnCaption(1, L"Zustand");
  EXPECT_EQ(view.ColumnCaption(1), L"Zustand");
  const std::wstring longText(700, L'x');  // longer than any fixed buffer
  // AddRow answers the index of the new row.
  EXPECT_EQ(view.AddRow({L"Admin", L"Logged in", L"Administrator"}), 0);
  // A row given fewer cells than columns has empty text in the rest, as Cell(1, 1) shows below.
  EXPECT_EQ(view.AddRow({L"Guest"}), 1);
  view.SetCell(1, 2, longText);
  EXPECT_EQ(view.Count(), 2);
  EXPECT_EQ(view.Cell(0, 1), L"Logged in");
  EXPECT_EQ(view.Cell(1, 1), L"");
  EXPECT_EQ(view.Cell(1, 2), longText);
  EXPECT_EQ(view.Selected(), -1);
  view.Select(1);
  EXPECT_EQ(view.Selected(), 1);
  // Select(-1) takes the selection away.
  view.Select(-1);
  EXPECT_EQ(view.Selected(), -1);
  // Row 2 equals the count of 2: both reading and selecting it fail.
  EXPECT_THROW(view.Cell(2, 0), Error);
  EXPECT_THROW(view.Select(2), Error);
  // Deleting row 0 moves Guest up to row 0.
  view.DeleteRow(0);
  EXPECT_EQ(view.Cell(0, 0), L"Guest");
  view.Clear();
  EXPECT_EQ(view.Count(), 0);
}

TEST_F(ToolkitForm, ToolButtonsGoByDesignName) {
  int opened = 0;
  form.OnClick(L"ToolButton1", [&] { ++opened; });
  form.OnClick(L"ToolButton3", [&] { opened += 10; });
  // ToolButton finds a tool button by its design name and answers its bar, as a view, with the
  // button's command id.
  const auto open = form.ToolButton(L"ToolButton1");
  const auto save = form.ToolButton(L"ToolButton3");
  EXPECT_EQ(open.bar.hwnd(), form.Ctl(L"ToolBar1"));
  // The separator counts as a button of the bar.
  EXPECT_EQ(open.bar.ButtonCount(), 3) << "two buttons and a separator";
  EXPECT_EQ(open.bar.ButtonText(open.command), L"Open");
  // Click answers true when the button took the click and ran its bound handler.
  EXPECT_TRUE(open.bar.Click(open.command));
  EXPECT_FALSE(save.bar.ButtonEnabled(save.command)) << "kDisabled in the table";
  EXPECT_FALSE(save.bar.Click(save.command)) << "a disabled button takes no click";
  form.SetCtlEnabled(L"ToolButton3", true);
  EXPECT_TRUE(save.bar.Click(save.command));
  // 1 from Open plus 10 from Save after it was enabled; the click on the disabled button added
  // nothing.
  EXPECT_EQ(opened, 11);
  form.SetCtlVisible(L"ToolButton1", false);
  EXPECT_FALSE(open.bar.ButtonVisible(open.command));
  // Plain is a list box, not a tool button, so the lookup fails.
  EXPECT_THROW(form.ToolButton(L"Plain"), Error);

  // The tooltip asks the bar, the bar asks its window: the hint, also after a language switch.
  auto tip = [&](const wchar_t* name) {
    // Builds the TTN_GETDISPINFOW request a tooltip sends and hands it to the bar, which asks its
    // form for the hint.
    const auto button = form.ToolButton(name);
    HWND tips = reinterpret_cast<HWND>(SendMessageW(button.bar.hwnd(), TB_GETTOOLTIPS, 0, 0));
    NMTTDISPINFOW info{};
    info.hdr = {tips, static_cast<UINT_PTR>(button.command), TTN_GETDISPINFOW};
    info.lpszText = info.szText;  // as the tooltip hands it over
    SendMessageW(button.bar.hwnd(), WM_NOTIFY, button.command, reinterpret_cast<LPARAM>(&info));
    // The answer may point lpszText at other text or fill szText in place, and both are accepted.
    return std::wstring(info.lpszText ? info.lpszText : info.szText);
  };
  EXPECT_EQ(tip(L"ToolButton1"), L"Open a file");
  EXPECT_EQ(form.controls().Hint(L"ToolButton3"), L"Save the file");
  form.controls().SetHint(L"ToolButton3", L"Datei speichern");
  EXPECT_EQ(tip(L"ToolButton3"), L"Datei speichern");
  EXPECT_EQ(form.controls().Hint(L"ToolButton3"), L"Datei speichern");
}

TEST(Form, ToolButtonsOfAPageNotBuiltYetWaitForIt) {
  ScriptedDialogs dialogs;
  TestForm form(dialogs);
  const ControlSpec table[] = {
      {Kind::ToolBar, L"PageBar", nullptr, {0, 0, 200, 30}},
      {Kind::ToolButton, L"PageTool", L"Go", {0, 0, 25, 25}},
  };
  Page& page = form.AddPage(L"TabSheetTools", RGB(200, 200, 200), RECT{0, 0, 200, 100}, table);
  int clicks = 0;
  form.OnClick(L"PageTool", [&] { ++clicks; });
  // Set while the page is unbuilt, the enabled state waits and is applied to the button when the
  // page is made.
  form.SetCtlEnabled(L"PageTool", false);
  EXPECT_FALSE(page.Built());
  // Looking up the tool button builds the page first.
  const auto tool = form.ToolButton(L"PageTool");  // builds the page
  EXPECT_FALSE(tool.bar.ButtonEnabled(tool.command)) << "the waiting state went to the button";
  EXPECT_TRUE(IsWindowEnabled(tool.bar.hwnd())) << "not to its bar";
  form.SetCtlEnabled(L"PageTool", true);
  EXPECT_TRUE(tool.bar.Click(tool.command));
  EXPECT_EQ(clicks, 1);
}

TEST_F(ToolkitForm, ToolPicturesAreMadeForEachDpi) {
  std::vector<UINT> made;
  // The factory is called with the DPI it must draw for: once when set, and again on every DPI
  // change.
  form.SetToolImages(L"ToolBar1", [&](UINT dpi) {
    made.push_back(dpi);
    // Scale(25, 96) is 25 and Scale(25, 192) is 50.
    const int size = Scale(25, dpi);
    return UniqueImageList(ImageList_Create(size, size, ILC_COLOR32, 2, 0));
  });
  HWND bar = form.Ctl(L"ToolBar1");
  auto imageSize = [&] {
    int cx = 0, cy = 0;
    ImageList_GetIconSize(reinterpret_cast<HIMAGELIST>(SendMessageW(bar, TB_GETIMAGELIST, 0, 0)), &cx, &cy);
    return cx;
  };
  EXPECT_EQ(imageSize(), 25);
  RECT suggested{0, 0, 900, 700};
  // WM_DPICHANGED carries the new DPI in both halves of wParam and the suggested window rectangle
  // in lParam.
  SendMessageW(form.hwnd(), WM_DPICHANGED, MAKEWPARAM(192, 192), reinterpret_cast<LPARAM>(&suggested));
  // The factory ran for 96 when it was set and for 192 on the change, and the bar now holds the
  // 50-pixel images.
  EXPECT_EQ(made, (std::vector<UINT>{96, 192}));
  EXPECT_EQ(imageSize(), 50);
}

// ---- the picture set ----

struct Pixels {
  // Filled by PixelsOf with one 32-bit value per pixel, alpha in the top byte, then red, green and
  // blue.
  int width = 0, height = 0;
  // Rows run top-down because PixelsOf asks GetDIBits for a negative height.
  std::vector<std::uint32_t> argb;  // top-down
  int Alpha(std::size_t i) const { return static_cast<int>(argb[i] >> 24); }
  // Red, green and blue summed over the pixels that show, weighted by their alpha.
  std::array<long, 3> Colour() const {
    std::array<long, 3> sum{};
    for (std::uint32_t p : argb)
      for (int c = 0; c < 3; ++c) sum[c] += static_cast<long>((p >> (16 - 8 * c)) & 0xFF) * (p >> 24);
    return sum;
  }
};

// GetIconInfo makes colour and mask bitmaps that the caller must delete, which the two
// UniqueBitmap owners do. A null icon or a failing call gives an empty Pixels.
Pixels PixelsOf(HICON icon) {
  Pixels out;
  ICONINFO info{};
  if (!icon || !GetIconInfo(icon, &info)) return out;
  const UniqueBitmap colour(info.hbmColor), mask(info.hbmMask);
  BITMAP bm{};
  GetObjectW(colour.get(), sizeof bm, &bm);
  out.width = bm.bmWidth;
  out.height = bm.bmHeight;
  BITMAPINFO bi{};
  // 32 bits per pixel with BI_RGB gives one uint32 per pixel; the negative height makes row 0 the
  // top row.
  bi.bmiHeader = {sizeof(BITMAPINFOHEADER), bm.bmWidth, -bm.bmHeight, 1, 32, BI_RGB};
  out.argb.resize(static_cast<std::size_t>(bm.bmWidth) * bm.bmHeight);
  // GetDIBits needs a device context for the conversion; the screen's serves.
  const WindowDc screen(nullptr);
  GetDIBits(screen.get(), colour.get(), 0, bm.bmHeight, out.argb.data(), &bi, DIB_RGB_COLORS);
  return out;
}

TEST(Pictures, EveryPictureLoadsAtTheSizeAskedOnATransparentGround) {
  for (int p = 0; p < kPictureCount; ++p)
    for (UINT dpi : {96u, 144u})
      for (int size96 : {16, 25}) {  // a button's picture, a tool bar's
        // At 96 DPI the sizes are 16 and 25; at 144 they are 24 and 38, since 37.5 rounds away
        // from zero.
        const int px = Scale(size96, dpi);
        const UniqueIcon icon = LoadPicture(static_cast<Picture>(p), px);
        ASSERT_TRUE(icon) << "picture " << p << " at " << px;
        const Pixels pixels = PixelsOf(icon.get());
        EXPECT_EQ(pixels.width, px) << p;
        EXPECT_EQ(pixels.height, px) << p;
        // clear counts fully transparent pixels, drawn any with alpha, and solid fully opaque
        // ones.
        int clear = 0, drawn = 0, solid = 0;
        for (std::size_t i = 0; i < pixels.argb.size(); ++i) {
          clear += pixels.Alpha(i) == 0;
          drawn += pixels.Alpha(i) > 0;
          solid += pixels.Alpha(i) == 255;
        }
        EXPECT_GT(clear, 0) << "picture " << p << " at " << px << ": a ground to see through";
        // More than twice the edge length, for example more than 32 pixels at 16, must be drawn.
        EXPECT_GT(drawn, 2 * px) << "picture " << p << " at " << px << ": something drawn";
        EXPECT_GT(solid, 0) << "picture " << p << " at " << px << ": in full colour";
      }
  // The value one past the last picture loads nothing.
  EXPECT_FALSE(LoadPicture(static_cast<Picture>(kPictureCount), 16)) << "one past the set";
}

// Buttons and tool bars take their pixels from the resource where the size
// was drawn: they must be those the system's icon loading gives.
TEST(Pictures, PixelsReadFromTheResourceAreThoseOfTheLoadedIcon) {
  for (int p = 0; p < kPictureCount; ++p)
    for (int px : {16, 20, 24, 25, 31, 32, 37, 38, 48, 50}) {  // 37: no such size drawn, scaled
      const auto picture = static_cast<Picture>(p);
      // PicturePixels must give exactly the pixels that GetDIBits reads back from the loaded icon,
      // sizes the resource lacks included.
      const std::vector<std::uint32_t> read = PicturePixels(picture, px);
      const Pixels loaded = PixelsOf(LoadPicture(picture, px).get());
      ASSERT_EQ(read.size(), static_cast<std::size_t>(px) * px) << "picture " << p << " at " << px;
      EXPECT_TRUE(read == loaded.argb) << "picture " << p << " at " << px;
    }
  EXPECT_TRUE(PicturePixels(static_cast<Picture>(kPictureCount), 16).empty()) << "one past the set";
}

TEST(Pictures, AGreyedPictureKeepsItsShapeInGrey) {
  const UniqueIcon start = LoadPicture(Picture::WatchStart, 16);
  const UniqueIcon grey = GreyedPicture(start.get());
  const Pixels before = PixelsOf(start.get()), after = PixelsOf(grey.get());
  ASSERT_EQ(after.argb.size(), before.argb.size());
  for (std::size_t i = 0; i < after.argb.size(); ++i) {
    // The grey copy keeps the same pixels clear and the same pixels showing.
    EXPECT_EQ(after.Alpha(i) > 0, before.Alpha(i) > 0) << i;
    const std::uint32_t p = after.argb[i];
    // A pixel that shows has equal red, green and blue bytes.
    if (after.Alpha(i)) EXPECT_TRUE((p & 0xFF) == ((p >> 8) & 0xFF) && (p & 0xFF) == ((p >> 16) & 0xFF)) << i;
  }
}

TEST_F(ToolkitForm, PictureStripsAreMadeAtTheSizeOfEachDpi) {
  // PictureStrip gives a factory that makes one image per listed picture, here 2, at the size of
  // each DPI.
  form.SetToolImages(L"ToolBar1", PictureStrip({Picture::Open, Picture::Save}));
  HWND bar = form.Ctl(L"ToolBar1");
  auto images = [&] { return reinterpret_cast<HIMAGELIST>(SendMessageW(bar, TB_GETIMAGELIST, 0, 0)); };
  auto size = [&] {
    int cx = 0, cy = 0;
    ImageList_GetIconSize(images(), &cx, &cy);
    return std::pair{cx, cy};
  };
  EXPECT_EQ(size(), (std::pair{25, 25}));
  EXPECT_EQ(ImageList_GetImageCount(images()), 2);
  for (UINT dpi : {144u, 120u}) {
    // The suggested rectangle follows the DPI: 600 by 450 at 144, 500 by 375 at 120.
    RECT suggested{0, 0, Scale(400, dpi), Scale(300, dpi)};
    SendMessageW(form.hwnd(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    // 25 becomes 38 at 144 and 31 at 120 (31.25 rounded).
    EXPECT_EQ(size(), (std::pair{Scale(25, dpi), Scale(25, dpi)})) << dpi;
    EXPECT_EQ(ImageList_GetImageCount(images()), 2);
    const UniqueIcon save(ImageList_GetIcon(images(), 1, ILD_NORMAL));
    const auto colour = PixelsOf(save.get()).Colour();
    // Image 1 is Picture::Save; its alpha-weighted blue sum must exceed its red.
    EXPECT_GT(colour[2], colour[0]) << "the second picture, the blue disk, at " << dpi;
  }
}

// One button shows a picture beside its caption, one a picture with an empty caption, and one
// none.
class PictureForm : public Form {
 public:
  explicit PictureForm(Dialogs& d) : Form(d, L"TPictureForm") {
    CreateForm(L"Pictures", 300, 200, nullptr);
    const ControlSpec table[] = {
        {Kind::Button, L"Beside", L"Start", {10, 10, 100, 25}, 0, nullptr, PictureImage(Picture::WatchStart)},
        {Kind::Button, L"Alone", L"", {120, 10, 28, 25}, 0, nullptr, PictureImage(Picture::Browse)},
        {Kind::Button, L"Plain", L"Go", {160, 10, 80, 25}},
    };
    AddControls(table);
  }
};

BUTTON_IMAGELIST ButtonPictures(HWND button) {
  // Zeroed first, so himl stays null for a button without a picture.
  BUTTON_IMAGELIST list{};
  SendMessageW(button, BCM_GETIMAGELIST, 0, reinterpret_cast<LPARAM>(&list));
  return list;
}

// Red minus green over the picture a button shows in state (0 normal, 3 disabled).
long RedOverGreen(HWND button, int state = 0) {
  // state selects the image in the button's list; the icon made from it is owned and freed here.
  const UniqueIcon icon(ImageList_GetIcon(ButtonPictures(button).himl, state, ILD_NORMAL));
  const auto colour = PixelsOf(icon.get()).Colour();
  // Negative for a greener picture, positive for a redder one, and 0 for grey, whose red and green
  // sums are equal.
  return colour[0] - colour[1];
}

TEST(Pictures, ButtonsShowTheirPictureBesideTheCaptionOrAlone) {
  ScriptedDialogs dialogs;
  PictureForm form(dialogs);
  HWND beside = form.Ctl(L"Beside"), alone = form.Ctl(L"Alone");
  for (UINT dpi : {96u, 144u}) {
    // The form starts at 96, so no change is sent for that round.
    if (dpi != form.Dpi()) {
      RECT suggested{0, 0, Scale(320, dpi), Scale(230, dpi)};
      SendMessageW(form.hwnd(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    }
    for (HWND button : {beside, alone}) {
      const BUTTON_IMAGELIST list = ButtonPictures(button);
      ASSERT_NE(list.himl, nullptr);
      int cx = 0, cy = 0;
      ImageList_GetIconSize(list.himl, &cx, &cy);
      // 16 at 96 DPI, 24 at 144.
      EXPECT_EQ(cx, Scale(16, dpi)) << "16 pixels at 96 DPI, scaled";
      EXPECT_EQ(ImageList_GetImageCount(list.himl), 6) << "one per state";
    }
    EXPECT_EQ(ButtonPictures(beside).uAlign, static_cast<UINT>(BUTTON_IMAGELIST_ALIGN_LEFT));
    // The 4-pixel gap scales to 6 at 144.
    EXPECT_EQ(ButtonPictures(beside).margin.right, Scale(4, dpi)) << "room between picture and caption";
    EXPECT_TRUE(GetWindowLongPtrW(beside, GWL_STYLE) & BS_LEFT) << "the caption follows the picture";
    EXPECT_EQ(ButtonPictures(alone).uAlign, static_cast<UINT>(BUTTON_IMAGELIST_ALIGN_CENTER));
    EXPECT_FALSE(GetWindowLongPtrW(alone, GWL_STYLE) & BS_LEFT);
  }
  EXPECT_EQ(ButtonPictures(form.Ctl(L"Plain")).himl, nullptr) << "no picture in the table, none shown";
  EXPECT_LT(RedOverGreen(beside), 0) << "the green start picture";
  // State 3 is the disabled picture, grey, so its red and green sums are equal.
  EXPECT_EQ(RedOverGreen(beside, 3), 0) << "disabled: the same in grey";
  form.SetCtlPicture(L"Beside", Picture::WatchStop);
  EXPECT_EQ(form.CtlPicture(L"Beside"), Picture::WatchStop);
  EXPECT_GT(RedOverGreen(beside), 0) << "the red stop picture";
  EXPECT_EQ(form.CtlPicture(L"Plain"), std::nullopt);
}

// A page drawn before its controls are made shows what they will show,
// settings made meanwhile included; a page with a control that cannot be
// drawn so is built at once.
TEST(Pages, APageDrawnBeforeItsControlsLooksAsThem) {
  ScriptedDialogs dialogs;
  TestForm form(dialogs);
  // Enlarged to hold the 400 by 200 page area.
  SetWindowPos(form.hwnd(), nullptr, 0, 0, 420, 260, SWP_NOMOVE | SWP_NOZORDER);
  const ControlSpec table[] = {
      {Kind::Caption, L"Heading", L"Heading", {8, 4, 200, 14}, kBold},
      {Kind::Value, L"Value", L"4711 MB", {8, 20, 120, 14}},
      {Kind::Link, L"Link", L"www.example.org", {130, 20, 150, 14}},
      {Kind::Button, L"Beside", L"Start", {8, 40, 130, 24}, 0, nullptr, PictureImage(Picture::WatchStart)},
      {Kind::Button, L"Alone", L"", {144, 40, 24, 24}, 0, nullptr, PictureImage(Picture::Clipboard)},
      {Kind::Button, L"Renamed", L"Before", {8, 70, 130, 24}, 0, nullptr, PictureImage(Picture::Calculator)},
      {Kind::Button, L"Greyed", L"Greyed", {144, 70, 130, 24}, kDisabled, nullptr, PictureImage(Picture::Clean)},
      {Kind::Button, L"Hidden", L"Hidden", {8, 100, 130, 24}, kHidden},
      {Kind::Button, L"Hiding", L"Hiding", {144, 100, 130, 24}},
      {Kind::Button, L"Plain", L"Plain", {8, 130, 130, 24}},
  };
  // Every setting below is made before the page is built and must appear in both the painted page
  // and the built one.
  Page& page = form.AddPage(L"TabSheetDrawn", RGB(120, 160, 220), RECT{0, 0, 400, 200}, table);
  form.SetCtlText(L"Renamed", L"After");
  form.SetCtlVisible(L"Hiding", false);
  form.SetCtlEnabled(L"Plain", false);
  form.SetCtlPicture(L"Beside", Picture::WatchStop);
  // BuildPainted draws the page without making controls, as the next two checks show: it is not
  // built and has no child window.
  page.BuildPainted();
  ShowWindow(form.hwnd(), SW_SHOW);
  ShowWindow(page.hwnd(), SW_SHOW);
  UpdateWindow(form.hwnd());
  EXPECT_FALSE(page.Built());
  EXPECT_EQ(GetWindow(page.hwnd(), GW_CHILD), nullptr);
  // ReadBack captures what the page shows; Differing must find no pixel that changes once the real
  // controls are made and redrawn.
  const Shown drawn = ReadBack(page.hwnd());
  page.Build();
  EXPECT_EQ(GetText(form.Ctl(L"Renamed")), L"After") << "what waited is applied";
  // The whole page and its new children are invalidated, erased and painted at once before reading
  // back.
  RedrawWindow(page.hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  const Shown made = ReadBack(page.hwnd());
  EXPECT_EQ(Differing(drawn, made), 0);

  const ControlSpec withEdit[] = {{Kind::Caption, L"EditCaption", L"Name", {8, 4, 80, 14}},
                                  {Kind::Edit, L"EditName", L"", {8, 20, 80, 21}}};
  Page& editPage = form.AddPage(L"TabSheetEdit", RGB(200, 200, 200), RECT{0, 0, 200, 100}, withEdit);
  // A page with an edit cannot be drawn this way, so BuildPainted builds it at once.
  editPage.BuildPainted();
  EXPECT_TRUE(editPage.Built()) << "an edit cannot be drawn: made at once";
}

TEST(Pictures, APictureSetBeforeItsPageIsBuiltShowsWhenItIs) {
  ScriptedDialogs dialogs;
  TestForm form(dialogs);
  const ControlSpec table[] = {
      {Kind::Button, L"PageWatch", L"Start", {10, 10, 100, 25}, 0, nullptr, PictureImage(Picture::WatchStart)}};
  Page& page = form.AddPage(L"TabSheetWatch", RGB(200, 200, 200), RECT{0, 0, 200, 100}, table);
  // Before the build, CtlPicture answers the table's picture, then the one set in its place.
  EXPECT_EQ(form.CtlPicture(L"PageWatch"), Picture::WatchStart) << "the table's";
  form.SetCtlPicture(L"PageWatch", Picture::WatchStop);
  EXPECT_FALSE(page.Built()) << "setting a picture builds nothing";
  EXPECT_EQ(form.CtlPicture(L"PageWatch"), Picture::WatchStop);
  page.Build();
  EXPECT_EQ(form.CtlPicture(L"PageWatch"), Picture::WatchStop);
  // The built button shows the picture set while it waited, the red stop, not the table's green
  // start.
  EXPECT_GT(RedOverGreen(form.Ctl(L"PageWatch")), 0) << "the stop picture, not the table's start";
}

TEST_F(ToolkitForm, ChangeNotifyDoubleClickAndCommandBindings) {
  std::vector<std::wstring> seen;
  // Each handler appends a line to seen, so the final vector checks both which events arrived and
  // their order.
  form.OnChange(L"Edit1", [&] { seen.push_back(L"change " + GetText(form.Ctl(L"Edit1"))); });
  form.OnDoubleClick(L"Plain", [&] { seen.push_back(L"list " + IntToStr(ListBox(form.Ctl(L"Plain")).Selected())); });
  form.OnDoubleClick(L"ListView1", [&] { seen.push_back(L"view"); });
  form.OnNotify(L"ListView1", LVN_ITEMCHANGED, [&](const NMHDR& h) {
    // LVN_ITEMCHANGED carries an NMLISTVIEW that begins with the NMHDR, so the reference can be
    // viewed as the larger struct.
    const auto& change = reinterpret_cast<const NMLISTVIEW&>(h);
    // Only changes that set the selection are recorded; a deselection is skipped.
    if (change.uNewState & LVIS_SELECTED) seen.push_back(L"selected " + IntToStr(change.iItem));
  });
  form.OnCommand(4711, [&] { seen.push_back(L"menu"); });

  SetText(form.Ctl(L"Edit1"), L"abc");  // the edit reports its own change
  ListBox(form.Ctl(L"Plain")).Add(L"only");
  ListBox(form.Ctl(L"Plain")).Select(0);
  // The double click at (5, 5) lands on the only item, already selected, so the handler logs "list
  // 0".
  SendMessageW(form.Ctl(L"Plain"), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
  ListView view(form.Ctl(L"ListView1"));
  const ListView::Column columns[] = {{L"A", 100}};
  view.SetColumns(columns);
  view.AddRow({L"row"});
  view.Select(0);  // the list view notifies the change
  NMITEMACTIVATE dbl{};
  // A list view double click is imitated by sending NM_DBLCLK straight to the form, with the
  // view's control id in both idFrom and wParam.
  dbl.hdr = {view.hwnd(), static_cast<UINT_PTR>(GetDlgCtrlID(view.hwnd())), static_cast<UINT>(NM_DBLCLK)};
  SendMessageW(form.hwnd(), WM_NOTIFY, dbl.hdr.idFrom, reinterpret_cast<LPARAM>(&dbl));
  // WM_COMMAND with lParam 0 and the id in the low word is the form a menu command takes.
  SendMessageW(form.hwnd(), WM_COMMAND, MAKEWPARAM(4711, 0), 0);
  EXPECT_EQ(seen, (std::vector<std::wstring>{L"change abc", L"list 0", L"selected 0", L"view", L"menu"}));
}

TEST_F(ToolkitForm, TimersStartStopAndTickByMessage) {
  constexpr UINT_PTR kTimer = 7;
  int ticks = 0;
  form.OnTimer(kTimer, [&] { ++ticks; });
  EXPECT_FALSE(form.TimerRunning(kTimer));
  // The tick is sent by hand below, so the test never waits the 2500 ms.
  form.StartTimer({kTimer, 2500});
  EXPECT_TRUE(form.TimerRunning(kTimer));
  SendMessageW(form.hwnd(), WM_TIMER, kTimer, 0);
  // A tick for id 8 does not reach the handler of id 7: ticks stays 1.
  SendMessageW(form.hwnd(), WM_TIMER, kTimer + 1, 0);  // another timer's tick is not this one's
  EXPECT_EQ(ticks, 1);
  form.StopTimer(kTimer);
  EXPECT_FALSE(form.TimerRunning(kTimer));
  // KillTimer fails because StopTimer already removed the system timer.
  EXPECT_FALSE(KillTimer(form.hwnd(), kTimer)) << "the system timer is gone too";
  // A tick that fails goes to the error box like any handler.
  form.OnTimer(kTimer, [] { throw Error(L"Tick failed"); });
  SendMessageW(form.hwnd(), WM_TIMER, kTimer, 0);
  // This failing tick is the first dialog call of the test; its text gets a final stop.
  ASSERT_EQ(dialogs.calls.size(), 1u);
  EXPECT_EQ(dialogs.Last().text, L"Tick failed.");
}

TEST_F(ToolkitForm, DroppedFilesArriveAsFullPathsOfAnyLength) {
  std::vector<std::vector<std::wstring>> drops;
  form.OnDropFiles([&](const std::vector<std::wstring>& paths) { drops.push_back(paths); });
  // After OnDropFiles the form carries WS_EX_ACCEPTFILES, so files can be dropped on it.
  EXPECT_TRUE(GetWindowLongPtrW(form.hwnd(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
  // 3 + 300 + 1 + 300 + 4 = 608 characters, far beyond MAX_PATH's 260.
  const std::wstring deep = L"C:\\" + std::wstring(300, L'd') + L"\\" + std::wstring(300, L'e') + L".txt";
  const std::vector<std::vector<std::wstring>> cases = {
      {L"C:\\a.txt"},
      {deep, L"S:\\\u00e4\u00f6\u00fc.bin", L"C:\\x"},  // beyond MAX_PATH, non-ASCII, more than one
  };
  for (const auto& paths : cases)
    SendMessageW(form.hwnd(), WM_DROPFILES, reinterpret_cast<WPARAM>(testing::MakeDrop(paths)), 0);
  // Each drop arrives as one call with every path in full and in order.
  EXPECT_EQ(drops, cases);
}

TEST(Handles, OwnersReleaseAndRestore) {
  const WindowDc screen(nullptr);
  UniqueBitmap bitmap(CreateCompatibleBitmap(screen.get(), 4, 4));
  // A fresh memory DC holds a default bitmap, recorded in before.
  HDC dc = CreateCompatibleDC(screen.get());
  const HGDIOBJ before = GetCurrentObject(dc, OBJ_BITMAP);
  {
    // SelectedObject selects the bitmap and, on leaving the scope, selects back what was there
    // before.
    const SelectedObject selected(dc, bitmap.get());
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BITMAP), bitmap.get());
  }
  EXPECT_EQ(GetCurrentObject(dc, OBJ_BITMAP), before) << "the previous bitmap is selected again";
  // The bitmap is no longer selected, so deleting the DC first leaves UniqueBitmap free to delete
  // it at the end.
  DeleteDC(dc);

  HMENU raw = CreatePopupMenu();
  { const UniqueMenu menu(raw); }
  EXPECT_FALSE(IsMenu(raw));

  // The wstring is built with an explicit length of 3 so the zero in the middle is kept;
  // SysStringLen counts it.
  const UniqueBstr text = MakeBstr(std::wstring(L"a\0b", 3));
  EXPECT_EQ(SysStringLen(text.get()), 3u) << "embedded zeros kept";
}

TEST(Dpi, LayoutTablesScaleFromDesignPixels) {
  // The rectangles are x, y, width and height, each scaled by dpi/96 and rounded. At 144, 16, 40,
  // 90, 14 become 24, 60, 135, 21, and 16.5, 1.5, 10.5, 4.5 become 17, 2, 11, 5. At 120, 421 *
  // 1.25 = 526.25 gives 526.
  const struct { UINT dpi; RECT design, scaled; } cases[] = {
      {96, {16, 40, 90, 14}, {16, 40, 90, 14}},
      {144, {16, 40, 90, 14}, {24, 60, 135, 21}},
      {144, {11, 1, 7, 3}, {17, 2, 11, 5}},  // halves away from zero
      {192, {16, 40, 90, 14}, {32, 80, 180, 28}},
      {120, {700, 421, 25, 25}, {875, 526, 31, 31}},
  };
  for (const auto& c : cases) {
    const RECT r = ScaleLayout(c.design, c.dpi);
    EXPECT_TRUE(EqualRect(&r, &c.scaled)) << c.dpi << ": " << r.left << "," << r.top << "," << r.right << "," << r.bottom;
  }
}

// The rectangle of a control in its parent's client coordinates, as x, y, width, height.
RECT PlaceOf(HWND control) {
  RECT r;
  GetWindowRect(control, &r);
  // Both corners are mapped from the screen to the parent's client area; the RECT is read as two
  // POINTs.
  MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
  // Width and height in right and bottom, the shape of ScaleLayout's result, so the two compare
  // with EqualRect.
  return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

int FontHeight(HWND control) {
  LOGFONTW lf{};
  // The font the control uses; lfHeight is negative for a character height.
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof lf, &lf);
  return lf.lfHeight;
}

TEST_F(ToolkitForm, DpiChangeLaysEveryControlOutAgain) {
  // The loop ends back at the start DPI to show that the layout returns to its first state.
  const UINT start = form.Dpi();  // the prefix's (96 in this program)
  ListView view(form.Ctl(L"ListView1"));
  const ListView::Column columns[] = {{L"A", 100}};
  view.SetColumns(columns);
  for (UINT dpi : {192u, 120u, start}) {
    // Scale(420, 192) is 840 and Scale(420, 120) is 525, offset by (10, 20).
    RECT suggested{10, 20, 10 + Scale(420, dpi), 20 + Scale(300, dpi)};
    SendMessageW(form.hwnd(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    EXPECT_EQ(form.Dpi(), dpi);
    RECT frame;
    GetWindowRect(form.hwnd(), &frame);
    EXPECT_TRUE(EqualRect(&frame, &suggested)) << "the system's suggested rectangle, at " << dpi;
    for (const ControlSpec& s : kKinds) {
      // Tool buttons and separators are placed by their bar and the combo box is also skipped;
      // each other control must sit exactly at its scaled design rectangle.
      if (s.kind == Kind::ToolButton || s.kind == Kind::ToolSeparator || s.kind == Kind::ComboBox) continue;
      const RECT want = ScaleLayout(s.rect, dpi), got = PlaceOf(form.Ctl(s.name));
      EXPECT_TRUE(EqualRect(&want, &got)) << Narrow(s.name) << " at " << dpi;
    }
    // -11 becomes -22 at 192 and -14 at 120 (-13.75 rounded).
    EXPECT_EQ(FontHeight(form.Ctl(L"Label1")), Scale(-11, dpi));
    EXPECT_EQ(FontHeight(form.Ctl(L"Value1")), Scale(-11, dpi));
    EXPECT_EQ(view.ColumnWidth(0), Scale(100, dpi));
    const auto open = form.ToolButton(L"ToolButton1");
    const RECT button = open.bar.ButtonRect(open.command);
    EXPECT_EQ(button.right - button.left, Scale(25, dpi));
    for (const wchar_t* name : {L"Icon1", L"Icon2"}) {
      ICONINFO icon{};
      // STM_GETICON gives the icon the static shows; its bitmaps must be 64 pixels at 192 and 40
      // at 120.
      ASSERT_TRUE(GetIconInfo(reinterpret_cast<HICON>(SendMessageW(form.Ctl(name), STM_GETICON, 0, 0)), &icon));
      BITMAP bm{};
      GetObjectW(icon.hbmColor, sizeof bm, &bm);
      EXPECT_EQ(bm.bmWidth, Scale(32, dpi)) << Narrow(name) << ": loaded at its size, not stretched";
      // GetIconInfo made both bitmaps for the caller, who must delete them.
      DeleteObject(icon.hbmColor);
      DeleteObject(icon.hbmMask);
    }
  }
}

TEST(Dpi, PagesFollowTheirTabControl) {
  ScriptedDialogs dialogs;
  TestForm form(dialogs);
  const std::vector<std::wstring> captions = {L"One", L"Two"};
  // Two tabs, captioned One and Two; both pages are placed in this tab control.
  HWND tabs = form.AddTabControl(L"PageControl1", {0, 0, 200, 100}, captions, {2, 3});
  const ControlSpec table[] = {{Kind::Button, L"PageButton", L"Page", {10, 10, 80, 25}}};
  Page& built = form.AddPage(L"TabSheet1", RGB(200, 200, 200), tabs, table);
  const ControlSpec other[] = {{Kind::Button, L"LaterButton", L"Later", {10, 10, 80, 25}}};
  Page& later = form.AddPage(L"TabSheet2", RGB(200, 200, 200), tabs, other);
  EXPECT_EQ(TabControl(tabs).Count(), 2);
  EXPECT_EQ(TabControl(tabs).Caption(1), L"Two");
  // One page is built before the DPI change, the other after it.
  built.Build();
  RECT suggested{0, 0, 600, 400};
  SendMessageW(form.hwnd(), WM_DPICHANGED, MAKEWPARAM(192, 192), reinterpret_cast<LPARAM>(&suggested));
  // At 192 the tab control's 200 by 100 becomes 400 by 200.
  const RECT tabPlace = PlaceOf(tabs), wantTabs{0, 0, 400, 200};
  EXPECT_TRUE(EqualRect(&tabPlace, &wantTabs));
  later.Build();  // built after the change: at the new DPI
  for (Page* page : {&built, &later}) {
    // PlaceOf gives width and height in right and bottom, so these are compared with the display
    // area's extent; each page must fill the area exactly.
    const RECT area = TabControl(tabs).DisplayArea(), place = PlaceOf(page->hwnd());
    EXPECT_EQ(place.left, area.left);
    EXPECT_EQ(place.top, area.top);
    EXPECT_EQ(place.right, area.right - area.left);
    EXPECT_EQ(place.bottom, area.bottom - area.top);
  }
  // The button of the page built after the change is placed at 192: (10, 10, 80, 25) becomes (20,
  // 20, 160, 50).
  const RECT button = PlaceOf(form.Ctl(L"LaterButton")), wantButton{20, 20, 160, 50};
  EXPECT_TRUE(EqualRect(&button, &wantButton));
}

}  // namespace
}  // namespace corvel
