// The cleaner's log window in-process: the resize rule, saving (no text, any
// characters), the cancel button.
#include <gtest/gtest.h>

#include <windows.h>

#include "base/codepage.h"
#include "base/text.h"
#include "cleaner/log_window.h"
#include "doubles/scripted_dialogs.h"
#include "support/temp_folder.h"
#include "win/files.h"

namespace corvel {
namespace {

using testing::TempFolder;

class LogWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    window.Create(nullptr);
    window.language = Language::kEnglish;
    window.Show();
    app::ProcessMessages();
  }
  void TearDown() override {
    ShowWindow(window.hwnd(), SW_HIDE);
    app::ProcessMessages();
  }
  RECT Place(const wchar_t* name) {
    RECT r;
    GetWindowRect(window.Ctl(name), &r);
    MapWindowPoints(nullptr, window.hwnd(), reinterpret_cast<POINT*>(&r), 2);
    return r;
  }

  ScriptedDialogs dialogs;
  TFormLog window{dialogs};
  TempFolder folder;
};

TEST_F(LogWindow, ClientAreaAndResizeRuleWithHalvesToEven) {
  RECT client;
  GetClientRect(window.hwnd(), &client);
  EXPECT_EQ(client.right, 684);
  EXPECT_EQ(client.bottom, 514);
  struct Case { int w, h, middle; };
  // The middle is half the outer width, a half going to the even neighbour.
  const Case cases[] = {{700, 560, 350}, {701, 561, 350}, {703, 600, 352}, {900, 700, 450}, {455, 300, 228}};
  for (const Case& c : cases) {
    SetWindowPos(window.hwnd(), nullptr, 0, 0, c.w, c.h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT frame;
    GetWindowRect(window.hwnd(), &frame);
    ASSERT_EQ(frame.right - frame.left, c.w);
    ASSERT_EQ(frame.bottom - frame.top, c.h);
    GetClientRect(window.hwnd(), &client);
    const RECT memo = Place(L"Memo1"), exit = Place(L"BitBtn1"), save = Place(L"BtnSave"), title = Place(L"Label5");
    EXPECT_EQ(memo.top, 35);
    EXPECT_EQ(memo.bottom - memo.top, c.h - 150) << c.w << " x " << c.h;
    EXPECT_EQ(memo.right - memo.left, client.right) << "the memo fills the width";
    EXPECT_EQ(exit.top, c.h - 85);
    EXPECT_EQ(save.top, c.h - 85);
    EXPECT_EQ(exit.left, c.middle + 10) << c.w;
    EXPECT_EQ(save.left, c.middle - 110) << c.w;
    EXPECT_EQ(title.left, c.middle - 50) << c.w;
  }
}

TEST_F(LogWindow, TextIsUnlimitedAndIndented) {
  HWND memo = window.Ctl(L"Memo1");
  EXPECT_GE(static_cast<unsigned long>(SendMessageW(memo, EM_GETLIMITTEXT, 0, 0)), 2147483646ul);
  // Where an edit of the same kind and size starts its text by itself.
  RECT area;
  GetClientRect(memo, &area);
  HWND plain = CreateWindowExW(static_cast<DWORD>(GetWindowLongPtrW(memo, GWL_EXSTYLE)), L"Edit", L"",
                               static_cast<DWORD>(GetWindowLongPtrW(memo, GWL_STYLE)) & ~WS_VISIBLE, 0, 0, 100, 100,
                               window.hwnd(), nullptr, nullptr, nullptr);
  SendMessageW(plain, WM_SETFONT, SendMessageW(memo, WM_GETFONT, 0, 0), FALSE);
  RECT frame;
  GetWindowRect(memo, &frame);
  SetWindowPos(plain, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top, SWP_NOMOVE | SWP_NOZORDER);
  RECT natural;
  SendMessageW(plain, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&natural));
  DestroyWindow(plain);
  for (int showing = 0; showing < 2; ++showing) {  // a second showing indents no further
    window.Show();
    RECT text;
    SendMessageW(memo, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&text));
    EXPECT_EQ(text.left, natural.left + 10);
    EXPECT_EQ(text.top, natural.top + 2);
  }
}

TEST_F(LogWindow, SavingNothingSaysSoInTheLanguage) {
  for (int language : {0, 1}) {
    window.language = language;
    for (const wchar_t* text : {L"", L"  \r\n  "}) {
      dialogs.calls.clear();
      SetText(window.Ctl(L"Memo1"), text);
      window.BtnSaveClick();
      ASSERT_EQ(dialogs.calls.size(), 1u);
      EXPECT_EQ(dialogs.Last().kind, DialogKind::MessageDlg);
      EXPECT_EQ(dialogs.Last().type, DlgType::Error);
      EXPECT_EQ(dialogs.Last().flags, static_cast<unsigned>(kBtnOk));
      EXPECT_EQ(dialogs.Last().text, language ? L"No text available!" : L"Kein Text vorhanden!");
    }
  }
}

TEST_F(LogWindow, SavedFileHoldsEveryCharacterAndReadsBackEqual) {
  const std::vector<std::wstring> lines = {
      L"Deleted: C:\\Temp\\Gr\u00fc\u00dfe\\\u65e5\u672c\u8a9e.tmp",
      L"Deleted: C:\\Temp\\\u0444\u0430\u0439\u043b \u00e9t\u00e9.log",
      L"Access denied: C:\\Temp\\\U0001F600 smile.tmp",
      L"",
      L"Deleted: C:\\plain.tmp",
  };
  window.SetLines(lines);
  EXPECT_EQ(window.Lines(), lines);
  const std::wstring file = folder / L"log \u00e4.txt";
  dialogs.Answer({0, DlgResult::None, true, file});
  window.BtnSaveClick();
  ASSERT_EQ(dialogs.calls.size(), 1u);
  EXPECT_EQ(dialogs.Last().kind, DialogKind::SaveFile);
  EXPECT_TRUE(dialogs.Last().options.filter.empty());
  EXPECT_TRUE(dialogs.Last().options.defaultExt.empty());
  const auto bytes = ReadWholeFile(file);
  ASSERT_TRUE(bytes);
  EXPECT_TRUE(bytes->starts_with("\xEF\xBB\xBF"));
  Latin1CodePage codePage;
  EXPECT_EQ(SplitLinesCrLf(DecodeTextFile(*bytes, codePage)), lines);
  EXPECT_TRUE(bytes->ends_with("plain.tmp\r\n"));
}

TEST_F(LogWindow, CancelledSaveWritesNothing) {
  window.SetLines({L"Deleted: C:\\x.tmp"});
  dialogs.AnswerCancel();
  window.BtnSaveClick();
  WIN32_FIND_DATAW fd;
  HANDLE h = FindFirstFileW((folder / L"*").c_str(), &fd);
  int entries = 0;
  if (h != INVALID_HANDLE_VALUE) {
    do entries += fd.cFileName[0] != L'.';
    while (FindNextFileW(h, &fd));
    FindClose(h);
  }
  EXPECT_EQ(entries, 0);
}

TEST_F(LogWindow, ExitAndEscEndTheModalShowingWithCancel) {
  for (bool esc : {false, true}) {
    if (esc)
      PostMessageW(window.hwnd(), WM_COMMAND, IDCANCEL, 0);
    else
      PostMessageW(window.hwnd(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(window.Ctl(L"BitBtn1")), BN_CLICKED),
                   reinterpret_cast<LPARAM>(window.Ctl(L"BitBtn1")));
    EXPECT_EQ(window.ShowModal(), IDCANCEL);
    EXPECT_FALSE(IsWindowVisible(window.hwnd()));
  }
}

}  // namespace
}  // namespace corvel
