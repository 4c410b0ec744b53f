// The clipboard view on the Control page and the clipboard window
// TFormViewer: following every change, Info, saving, its popup menu.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>

#include "support/answer_form.h"
#include "support/main_window_fixture.h"
#include "support/temp_folder.h"
#include "tools/clipboard_viewer_window.h"
#include "win/clipboard.h"
#include "win/clipboard_view.h"
#include "win/pictures.h"

namespace corvel {
namespace {

UniqueBitmap MakeBitmap(int width, int height) {
  // The bitmap is made compatible with the device context held by screen, which is released when
  // this function returns, while the bitmap stays owned by the returned UniqueBitmap.
  const WindowDc screen(nullptr);
  return UniqueBitmap(CreateCompatibleBitmap(screen.get(), width, height));
}

// Leaves the clipboard holding just one item of the given format, with a four-byte movable block
// as its data, so Info has only that format to name.
void PutFormat(UINT format) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  UniqueGlobal data(GlobalAlloc(GMEM_MOVEABLE, 4));
  // The block passes to the clipboard only when SetClipboardData succeeds, so it is released from
  // UniqueGlobal just then; on failure UniqueGlobal still owns it.
  if (SetClipboardData(format, data.get())) data.release();
  CloseClipboard();
}

// Lets the view's messages run until it shows what is asked, two seconds at most.
bool Until(const std::function<bool()>& shown) {
  // Messages are run before each check, so a change that has already arrived is seen at once. 200
  // rounds of 10 ms give the two-second limit.
  for (int i = 0; i < 200; ++i) {
    app::ProcessMessages();
    if (shown()) return true;
    Sleep(10);
  }
  return false;
}

// The callback in beforeShow builds the viewer window owned by the main window and hands it to
// tools.viewer. The main window's clipboard button then opens this same viewer, which the tests
// reach through the viewer member.
class ClipboardViewerTest : public MainWindow {
 protected:
  void SetUp() override {
    MainWindow::SetUp();
    beforeShow = [this] {
      viewer = std::make_unique<TFormViewer>(dialogs);
      viewer->Create(main->hwnd());
      tools.viewer = viewer.get();
    };
  }
  // Reads what the Control page's own clipboard view is showing just now.
  ClipboardShown PageView() { return ShownIn(main->Ctl(L"ClipboardViewer")); }
  std::unique_ptr<TFormViewer> viewer;
};

TEST_F(ClipboardViewerTest, ThePagesViewFollowsEveryChange) {
  SetClipboardText(nullptr, L"first");
  Start();
  wchar_t cls[64] = L"";
  GetClassNameW(main->Ctl(L"ClipboardViewer"), cls, 64);
  EXPECT_STREQ(cls, ClipboardViewClass());
  RECT r;
  GetClientRect(main->Ctl(L"ClipboardViewer"), &r);
  // The view is 400 x 240; the sunken edge takes 2 pixels on each side, giving 396 x 236.
  EXPECT_EQ(r.right, 396) << "400 x 240 less the sunken edge";
  EXPECT_EQ(r.bottom, 236);
  EXPECT_EQ(PageView().text, L"first") << "what the clipboard held at start";

  SetClipboardText(nullptr, L"Tab\there\r\nand a second line");
  // The view only takes in a clipboard change when its messages run, so each change is awaited
  // with Until and not checked at once.
  EXPECT_TRUE(Until([&] { return PageView().text == L"Tab\there\r\nand a second line"; }));
  EXPECT_EQ(PageView().what, ClipboardShown::What::Text);

  SetClipboardBitmap(nullptr, MakeBitmap(640, 480));
  EXPECT_TRUE(Until([&] { return PageView().what == ClipboardShown::What::Bitmap; }));
  EXPECT_EQ(PageView().size.cx, 640);
  EXPECT_EQ(PageView().size.cy, 480);

  Click(main->Ctl(L"SpeedButton2"));  // "Clear Clipboard"
  EXPECT_TRUE(Until([&] { return PageView().what == ClipboardShown::What::Nothing; }));
  // The clear button empties the system clipboard itself, not only the view, and shows no dialog.
  EXPECT_EQ(CountClipboardFormats(), 0);
  EXPECT_TRUE(dialogs.calls.empty());
  Close();
}

TEST_F(ClipboardViewerTest, TheClipboardAndDesktopButtonsShowTheirPictures) {
  Start();
  const std::pair<const wchar_t*, Picture> buttons[] = {
      {L"SpeedButton1", Picture::Clipboard},   {L"SpeedButton2", Picture::ClearClipboard},
      {L"SpeedButton5", Picture::Screenshot},  {L"SpeedButton30", Picture::IconsSave},
      {L"SpeedButton31", Picture::IconsRestore},
  };
  // Each button is named in the failure message, so a mismatch shows which one is wrong.
  for (const auto& [name, picture] : buttons) EXPECT_EQ(main->CtlPicture(name), picture) << Narrow(name);
  Close();
}

TEST_F(ClipboardViewerTest, ShowClipboardOpensTheWindowInTheInterfaceLanguage) {
  displayLanguage = Language::kEnglish;
  SetClipboardText(nullptr, L"shown");
  Start();
  // Starts as German, so the English check passes only if the form callback really ran and read
  // the viewer's language.
  Language handed = Language::kGerman;
  ClipboardShown shown;
  AnswerForm::When(L"TFormViewer", [&](Form& form) {
    handed = static_cast<TFormViewer&>(form).language;
    shown = ShownIn(form.Ctl(L"ClipboardViewer"));
    // The close is posted, not sent, so it runs in the form's own message loop after this callback
    // has returned.
    PostMessageW(form.hwnd(), WM_COMMAND, TFormViewer::kClose, 0);
  });
  Click(main->Ctl(L"SpeedButton1"));
  EXPECT_TRUE(AnswerForm::Done());
  EXPECT_TRUE(handed.English());
  EXPECT_EQ(shown.text, L"shown");
  EXPECT_FALSE(IsWindowVisible(viewer->hwnd()));
  Close();
}

// A viewer window with no owner. Info() clears the recorded calls, runs Info1Click and returns the
// message text, or a marker when no box came up. It also checks that any box is an OK box
// captioned Corvel.
class ViewerWindow : public ::testing::Test {
 protected:
  void SetUp() override { viewer.Create(nullptr); }
  std::wstring Info() {
    dialogs.calls.clear();
    viewer.Info1Click();
    if (dialogs.calls.empty()) return L"(nothing shown)";
    EXPECT_EQ(dialogs.Last().kind, DialogKind::MsgBox);
    EXPECT_EQ(dialogs.Last().caption, L"Corvel");
    EXPECT_EQ(dialogs.Last().flags, mb::kOk);
    return dialogs.Last().text;
  }
  // Declared before viewer because viewer is built with a reference to it, and members are built
  // in declaration order.
  ScriptedDialogs dialogs;
  TFormViewer viewer{dialogs};
  testing::TempFolder folder;
};

TEST_F(ViewerWindow, IsAsDesignedAndItsViewFillsIt) {
  EXPECT_EQ(GetText(viewer.hwnd()), L"Clipboard");
  RECT client;
  GetClientRect(viewer.hwnd(), &client);
  EXPECT_EQ(client.right, 684);
  EXPECT_EQ(client.bottom, 514);
  EXPECT_TRUE(GetWindowLongPtrW(viewer.hwnd(), GWL_STYLE) & WS_THICKFRAME);
  // After a resize to 900 x 700 the view must still match the new client area, so it follows the
  // window's size.
  SetWindowPos(viewer.hwnd(), nullptr, 0, 0, 900, 700, SWP_NOMOVE | SWP_NOZORDER);
  GetClientRect(viewer.hwnd(), &client);
  RECT view;
  GetWindowRect(viewer.Ctl(L"ClipboardViewer"), &view);
  EXPECT_EQ(view.right - view.left, client.right);
  EXPECT_EQ(view.bottom - view.top, client.bottom);
}

TEST_F(ViewerWindow, ThePopupMenu) {
  HMENU menu = viewer.PopupMenu1();
  // Four items: the three commands, found by id below, and one separator, which must sit at
  // position 2.
  ASSERT_EQ(GetMenuItemCount(menu), 4);
  const std::pair<UINT, const wchar_t*> items[] = {
      {TFormViewer::kSaveImage, L"Save image"}, {TFormViewer::kInfo, L"Info"}, {TFormViewer::kClose, L"Close"}};
  for (const auto& [id, text] : items) {
    wchar_t caption[32] = L"";
    GetMenuStringW(menu, id, caption, 32, MF_BYCOMMAND);
    EXPECT_STREQ(caption, text);
  }
  EXPECT_EQ(GetMenuState(menu, 2, MF_BYPOSITION) & MF_SEPARATOR, static_cast<UINT>(MF_SEPARATOR));
  // The items are bound: Info from the menu shows the box.
  EmptyClipboard();
  SetClipboardText(nullptr, L"x");
  // SendMessageW returns only after the command is handled, so the Info box is recorded by the
  // time the next line reads it.
  SendMessageW(viewer.hwnd(), WM_COMMAND, TFormViewer::kInfo, 0);
  EXPECT_EQ(dialogs.Last().text, L"Clipboard data format: TEXT");
}

TEST_F(ViewerWindow, InfoNamesTheFirstFormatThatApplies) {
  SetClipboardBitmap(nullptr, MakeBitmap(800, 600));
  // A bitmap also gets its size reported: 800 x 600 reads "Image Size: 800 X 600".
  EXPECT_EQ(Info(), L"Clipboard data format: BITMAP\r\nImage Size: 800 X 600");
  SetClipboardText(nullptr, L"words");
  EXPECT_EQ(Info(), L"Clipboard data format: TEXT");
  // Each step replaces what the clipboard held, so every Info call sees just the format put there
  // last.
  PutFormat(RegisterClipboardFormatW(L"Corvel Picture"));
  EXPECT_EQ(Info(), L"Clipboard data format: PICTURE");
  PutFormat(RegisterClipboardFormatW(L"Corvel Component"));
  EXPECT_EQ(Info(), L"Clipboard data format: Persitent OBJECT");
  ClearClipboard(nullptr);
  EXPECT_EQ(Info(), L"Clipboard data format: none");
}

TEST_F(ViewerWindow, InfoSaysNothingWhenTheClipboardCannotBeOpened) {
  SetClipboardBitmap(nullptr, MakeBitmap(8, 8));
  // While another window holds the clipboard open, Info1Click cannot open it and shows no box. It
  // is closed again afterwards so that later steps can use it.
  ASSERT_TRUE(OpenClipboard(viewer.Ctl(L"ClipboardViewer")));  // held by another window
  EXPECT_EQ(Info(), L"(nothing shown)");
  CloseClipboard();
}

TEST_F(ViewerWindow, SavingWithoutABitmapSaysSoInTheViewersLanguage) {
  SetClipboardText(nullptr, L"no picture");
  for (Language language : {Language::kEnglish, Language::kGerman}) {
    viewer.language = language;
    viewer.Speichern1Click();
    EXPECT_EQ(dialogs.Last().kind, DialogKind::MessageDlg);
    EXPECT_EQ(dialogs.Last().type, DlgType::Warning);
    EXPECT_EQ(dialogs.Last().flags, kBtnOk);
    EXPECT_EQ(dialogs.Last().text, language.Pick(L"Kein Bitmap Format!", L"No Bitmap format!"));
  }
  // With no bitmap, saving stops at the warning, and no save dialog is ever asked for.
  EXPECT_EQ(dialogs.Count(DialogKind::SaveFile), 0u);
}

TEST_F(ViewerWindow, SavingWritesTheBitmapAsBmp) {
  SetClipboardBitmap(nullptr, MakeBitmap(64, 48));
  const std::wstring file = folder / L"clip.bmp";
  // Becomes the answer to the save dialog, so exactly one recorded call, the dialog itself, is
  // expected.
  dialogs.AnswerText(file);
  viewer.Speichern1Click();
  ASSERT_EQ(dialogs.calls.size(), 1u);
  const FileDialogOptions& options = dialogs.Last().options;
  EXPECT_EQ(options.fileName, L"Screenshot01.bmp");
  EXPECT_EQ(options.initialDir, L"");
  EXPECT_EQ(options.filter, L"BMP|*.bmp");
  EXPECT_EQ(options.defaultExt, L"bmp");
  // The file is read back from disk, so a null handle means nothing readable as a BMP was written.
  UniqueBitmap saved(static_cast<HBITMAP>(LoadImageW(nullptr, file.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE)));
  ASSERT_TRUE(saved);
  BITMAP facts{};
  GetObjectW(saved.get(), sizeof facts, &facts);
  EXPECT_EQ(facts.bmWidth, 64);
  EXPECT_EQ(facts.bmHeight, 48);
}

TEST_F(ViewerWindow, AFailedSaveSaysSoInTheViewersLanguage) {
  SetClipboardBitmap(nullptr, MakeBitmap(4, 4));
  for (Language language : {Language::kEnglish, Language::kGerman}) {
    viewer.language = language;
    // The folder named in this path does not exist, so the write fails and an error box in the
    // viewer's language comes up.
    dialogs.AnswerText(folder / L"no such folder\\clip.bmp");
    viewer.Speichern1Click();
    EXPECT_EQ(dialogs.Last().kind, DialogKind::MessageDlg);
    EXPECT_EQ(dialogs.Last().type, DlgType::Error);
    EXPECT_EQ(dialogs.Last().text,
              language.Pick(L"Fehler beim Speichern der Zwischenablage!", L"Error saving clipboard content!"));
  }
}

}  // namespace
}  // namespace corvel
