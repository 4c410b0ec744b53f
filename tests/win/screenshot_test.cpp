// Screenshots under Xvfb: the overlay driven by messages, the options dialog
// in both languages, and the Control page's screenshot action with its
// waits and paint programs scripted: whole screen to the clipboard, a
// rectangle to the clipboard and to a BMP file, an empty selection that
// changes nothing.
#include <gtest/gtest.h>

#include <windows.h>
#include <shlobj.h>

#include "support/answer_form.h"
#include "support/main_window_fixture.h"
#include "support/temp_folder.h"
#include "base/path.h"
#include "tools/screenshot_window.h"
#include "win/clipboard.h"
#include "win/pictures.h"

namespace corvel {
namespace {

// Posts what the user's mouse and keyboard do on the overlay.
void Press(HWND w, int x, int y) { PostMessageW(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y)); }
void DragTo(HWND w, int x, int y) { PostMessageW(w, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y)); }
void Hover(HWND w, int x, int y) { PostMessageW(w, WM_MOUSEMOVE, 0, MAKELPARAM(x, y)); }
void Key(HWND w, WPARAM key) { PostMessageW(w, WM_KEYDOWN, key, 0); }

class Overlay : public ::testing::Test {
 protected:
  void SetUp() override { overlay.Create(nullptr); }
  // The overlay shown modally with the queued input; its rectangle.
  ShotRect Run() {
    overlay.ShowModal();
    return overlay.Shot();
  }
  HWND Window() const { return overlay.hwnd(); }
  ScriptedDialogs dialogs;
  TFormTransparent overlay{dialogs};
};

TEST_F(Overlay, PressMoveMoveBackAndEscGiveTheRectangle) {
  Press(Window(), 10, 20);
  DragTo(Window(), 300, 200);
  DragTo(Window(), 110, 70);
  Key(Window(), 'A');  // other keys do nothing
  Key(Window(), VK_ESCAPE);
  EXPECT_EQ(Run(), (ShotRect{10, 20, 100, 50}));
}

TEST_F(Overlay, EscWithoutAPressGivesNothing) {
  Hover(Window(), 50, 50);  // the mouse passing by without a button
  Key(Window(), VK_ESCAPE);
  EXPECT_EQ(Run(), (ShotRect{0, 0, 0, 0}));
}

TEST_F(Overlay, AReverseDragIsNormalised) {
  Press(Window(), 110, 70);
  DragTo(Window(), 10, 20);
  Key(Window(), VK_ESCAPE);
  EXPECT_EQ(Run(), (ShotRect{10, 20, 100, 50}));
}

TEST_F(Overlay, ANewPressStartsANewRectangleAndEachShowingStartsAfresh) {
  Press(Window(), 10, 10);
  DragTo(Window(), 90, 90);
  Press(Window(), 200, 100);
  DragTo(Window(), 240, 130);
  Key(Window(), VK_ESCAPE);
  EXPECT_EQ(Run(), (ShotRect{200, 100, 40, 30}));
  // Closed without ESC: no rectangle, not the last one.
  PostMessageW(Window(), WM_CLOSE, 0, 0);
  EXPECT_EQ(Run(), (ShotRect{0, 0, 0, 0}));
}

TEST_F(Overlay, CoversTheScreenNearlyTransparent) {
  Key(Window(), VK_ESCAPE);
  Run();
  RECT frame;
  GetWindowRect(Window(), &frame);
  EXPECT_EQ(frame.left, 0);
  EXPECT_EQ(frame.top, 0);
  EXPECT_EQ(frame.right, GetSystemMetrics(SM_CXSCREEN) - 1);
  EXPECT_EQ(frame.bottom, GetSystemMetrics(SM_CYSCREEN) - 1);
  BYTE alpha = 0;
  DWORD flags = 0;
  ASSERT_TRUE(GetLayeredWindowAttributes(Window(), nullptr, &alpha, &flags));
  EXPECT_EQ(alpha, 15);
  EXPECT_TRUE(flags & LWA_ALPHA);
  EXPECT_TRUE(GetWindowLongPtrW(Window(), GWL_EXSTYLE) & WS_EX_TOPMOST);
}

TEST(SelectDialog, SwitchesItsTextsAndKeepsThem) {
  ScriptedDialogs dialogs;
  TFormSelect select(dialogs);
  select.Create(nullptr);
  const auto text = [&](const wchar_t* name) { return GetText(select.Ctl(name)); };
  EXPECT_EQ(GetText(select.hwnd()), L"Screenshot");
  EXPECT_EQ(text(L"RadioGroup1"), L"Screenshot");
  EXPECT_EQ(text(L"RadioGroup1.Item0"), L"Entire screen");
  EXPECT_EQ(text(L"RadioGroup1.Item1"), L"Selection");
  EXPECT_EQ(text(L"Label1"),
            L"To select an area of the screen hold down  the left mouse button and drag the mouse cursor from the "
            L"upper left corner to the lower right corner of the selection rectangle. When finished press ESC, the "
            L"screenshot will be created.");
  EXPECT_TRUE(IsVisible(select.Ctl(L"SpeedButton1")));
  EXPECT_FALSE(IsVisible(select.Ctl(L"SpeedButton2")));
  EXPECT_EQ(select.CtlPicture(L"SpeedButton1"), Picture::FlagGerman);
  EXPECT_EQ(select.CtlPicture(L"SpeedButton2"), Picture::FlagEnglish);
  EXPECT_EQ(select.Chosen(), TFormSelect::kEntireScreen);

  select.SpeedButton1Click();
  EXPECT_EQ(text(L"RadioGroup1"), L"Screenshot");
  EXPECT_EQ(text(L"RadioGroup1.Item0"), L"Gesamter Bildschirm");
  EXPECT_EQ(text(L"RadioGroup1.Item1"), L"Auswahl");
  EXPECT_EQ(text(L"Label1"),
            L"Um einen Bildschirmbereich auszuw\u00e4hlen, halten Sie die linke Maustaste gedr\u00fcckt und ziehen "
            L"Sie den Cursor von der linken oberen Ecke zur rechten unteren Ecke des Auswahlrechtecks. Wenn Sie "
            L"fertig sind dr\u00fccken Sie ESC, der Screenshot wird erstellt");
  EXPECT_FALSE(IsVisible(select.Ctl(L"SpeedButton1")));
  EXPECT_TRUE(IsVisible(select.Ctl(L"SpeedButton2")));

  // Cancel keeps the choice made for the next showing.
  AnswerForm::When(L"TFormSelect", [](Form& form) {
    Click(form.Ctl(L"RadioGroup1.Item1"));
    AnswerForm::Press(form, L"BitBtn2");
  });
  EXPECT_FALSE(select.Ask());
  EXPECT_EQ(select.Chosen(), TFormSelect::kSelection);
  EXPECT_EQ(text(L"RadioGroup1.Item0"), L"Gesamter Bildschirm");

  select.SpeedButton2Click();
  EXPECT_EQ(text(L"RadioGroup1.Item1"), L"Selection");
  EXPECT_TRUE(IsVisible(select.Ctl(L"SpeedButton1")));
}

TEST(BmpFile, ABitmapReadsBackPixelForPixel) {
  // Three pixels a row: each row is padded to four bytes.
  const COLORREF pixels[2][3] = {{RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)},
                                 {RGB(1, 2, 3), RGB(250, 251, 252), RGB(128, 64, 32)}};
  const WindowDc screen(nullptr);
  UniqueBitmap bitmap(CreateCompatibleBitmap(screen.get(), 3, 2));
  const UniqueDc dc(CreateCompatibleDC(screen.get()));
  {
    const SelectedObject in(dc.get(), bitmap.get());
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) SetPixel(dc.get(), x, y, pixels[y][x]);
  }
  testing::TempFolder folder;
  const std::wstring file = folder / L"pixels.bmp";
  SaveBitmapFile(bitmap.get(), file);
  EXPECT_EQ(ReadWholeFile(file)->size(), 14u + 40u + 2 * 12u);
  UniqueBitmap read(static_cast<HBITMAP>(LoadImageW(nullptr, file.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE)));
  ASSERT_TRUE(read);
  const SelectedObject in(dc.get(), read.get());
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(GetPixel(dc.get(), x, y), pixels[y][x]) << x << "," << y;
}

// The waits and the paint programs of the action, recorded and scripted.
struct ScriptedSteps : ScreenshotSteps {
  std::vector<unsigned> waits;
  std::vector<std::wstring> asked;
  bool paintNet = false, msPaint = false;
  void Wait(unsigned ms) override { waits.push_back(ms); }
  bool ProgramExists(const std::wstring& path) override {
    asked.push_back(path);
    return path.ends_with(L"PaintDotNet.exe") ? paintNet : path.ends_with(L"mspaint.exe") && msPaint;
  }
};

class ScreenshotTest : public MainWindow {
 protected:
  void SetUp() override {
    MainWindow::SetUp();
    screenshotsPort = &steps;
    beforeShow = [this] {
      select = std::make_unique<TFormSelect>(dialogs);
      select->Create(main->hwnd());
      overlay = std::make_unique<TFormTransparent>(dialogs);
      overlay->Create(main->hwnd());
      tools.select = select.get();
      tools.overlay = overlay.get();
    };
    SetClipboardText(nullptr, L"before");
  }
  void TearDown() override {
    EXPECT_TRUE(AnswerForm::Done()) << "a window that was to be answered never showed";
    MainWindow::TearDown();
  }
  // The options dialog answered with a choice and OK.
  static void Choose(const wchar_t* item) {
    AnswerForm::When(L"TFormSelect", [item](Form& form) {
      Click(form.Ctl(item));
      AnswerForm::Press(form, L"BitBtn1");
    });
  }
  // The overlay answered with a drag from one corner to the other, then ESC.
  static void Drag(int x1, int y1, int x2, int y2) {
    AnswerForm::When(L"TFormTransparent", [=](Form& form) {
      Press(form.hwnd(), x1, y1);
      DragTo(form.hwnd(), x2, y2);
      Key(form.hwnd(), VK_ESCAPE);
    });
  }
  void Shoot() {
    Click(main->Ctl(L"SpeedButton5"));
    app::ProcessMessages();
  }
  static SIZE ClipboardBitmap() { return ClipboardBitmapSize(nullptr).value_or(SIZE{-1, -1}); }
  std::vector<std::wstring> Questions() const {
    std::vector<std::wstring> texts;
    for (const DialogCall& c : dialogs.calls) {
      if (c.kind != DialogKind::MsgBox) continue;
      EXPECT_EQ(c.caption, L"Screenshot");
      EXPECT_EQ(c.flags, mb::kIconQuestion | mb::kYesNo);
      texts.push_back(c.text);
    }
    return texts;
  }

  ScriptedSteps steps;
  std::unique_ptr<TFormSelect> select;
  std::unique_ptr<TFormTransparent> overlay;
  testing::TempFolder folder;
};

TEST_F(ScreenshotTest, TheEntireScreenGoesToTheClipboard) {
  Start();
  Choose(L"RadioGroup1.Item0");
  Shoot();
  const SIZE shot = ClipboardBitmap();
  EXPECT_EQ(shot.cx, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(shot.cy, GetSystemMetrics(SM_CYSCREEN));
  EXPECT_EQ(steps.waits, (std::vector<unsigned>{200, 400}));
  EXPECT_TRUE(dialogs.calls.empty()) << "a whole screen is not offered for saving";
  EXPECT_TRUE(IsWindowVisible(main->hwnd()));
  Close();
}

TEST_F(ScreenshotTest, ARectangleGoesToTheClipboardAndToABmpFileAndToMsPaint) {
  steps.msPaint = true;
  const std::wstring file = folder / L"shot.bmp";
  dialogs.AnswerBox(mb::kIdYes).AnswerText(file).AnswerBox(mb::kIdYes);
  Start();
  Choose(L"RadioGroup1.Item1");
  Drag(30, 40, 130, 90);
  Shoot();
  EXPECT_TRUE(IsWindowVisible(main->hwnd()));
  const SIZE clip = ClipboardBitmap();
  EXPECT_EQ(clip.cx, 100);
  EXPECT_EQ(clip.cy, 50);
  EXPECT_EQ(steps.waits, (std::vector<unsigned>{400, 400, 400}));
  const std::vector<std::wstring> questions = {L"Screenshot in Datei speichern?", L"\u00d6ffnen mit MS Paint?"};
  EXPECT_EQ(Questions(), questions);

  ASSERT_EQ(dialogs.Count(DialogKind::SaveFile), 1u);
  const FileDialogOptions& options = dialogs.calls[1].options;
  EXPECT_EQ(options.fileName, L"Screenshot01.bmp");
  EXPECT_EQ(options.filter, L"BMP|*.bmp");
  EXPECT_EQ(options.defaultExt, L"bmp");
  // The user's Pictures folder, which no cleaning run empties; never the
  // temporary folder.
  wchar_t pictures[MAX_PATH] = L"";
  ASSERT_EQ(SHGetFolderPathW(nullptr, CSIDL_MYPICTURES, nullptr, SHGFP_TYPE_CURRENT, pictures), S_OK);
  EXPECT_EQ(options.initialDir, pictures);
  wchar_t temp[MAX_PATH + 1] = L"";
  GetTempPathW(MAX_PATH + 1, temp);
  EXPECT_NE(WithoutTrailingBackslash(options.initialDir), WithoutTrailingBackslash(temp));

  // The system's own reader takes the file at the rectangle's size.
  UniqueBitmap saved(static_cast<HBITMAP>(LoadImageW(nullptr, file.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE)));
  ASSERT_TRUE(saved);
  BITMAP facts{};
  GetObjectW(saved.get(), sizeof facts, &facts);
  EXPECT_EQ(facts.bmWidth, 100);
  EXPECT_EQ(facts.bmHeight, 50);

  ASSERT_EQ(shell.calls.size(), 1u);
  EXPECT_EQ(shell.calls[0].verb, L"open");
  EXPECT_TRUE(shell.calls[0].file.ends_with(L"\\system32\\mspaint.exe"));
  EXPECT_EQ(shell.calls[0].parameters, L"\"" + file + L"\"");
  EXPECT_EQ(GetText(select->Ctl(L"RadioGroup1.Item1")), L"Auswahl") << "German as the interface";
  Close();
}

TEST_F(ScreenshotTest, PaintNetComesFirstAndNoStartsNothing) {
  steps.paintNet = steps.msPaint = true;
  dialogs.AnswerBox(mb::kIdYes).AnswerText(folder / L"a.bmp").AnswerBox(mb::kIdNo);
  displayLanguage = Language::kEnglish;
  Start();
  Choose(L"RadioGroup1.Item1");
  Drag(120, 90, 20, 10);  // from the lower right to the upper left
  Shoot();
  const std::vector<std::wstring> questions = {L"Save screenshot to file?", L"Open in Paint.NET?"};
  EXPECT_EQ(Questions(), questions);
  EXPECT_TRUE(steps.asked.at(0).ends_with(L"\\Paint.NET\\PaintDotNet.exe"));
  EXPECT_TRUE(shell.calls.empty());
  EXPECT_EQ(ClipboardBitmap().cx, 100);
  EXPECT_EQ(ClipboardBitmap().cy, 80);
  Close();
}

TEST_F(ScreenshotTest, NotSavingOffersNoPaintProgram) {
  steps.msPaint = true;
  dialogs.AnswerBox(mb::kIdNo);
  Start();
  Choose(L"RadioGroup1.Item1");
  Drag(0, 0, 10, 10);
  Shoot();
  EXPECT_EQ(Questions(), std::vector<std::wstring>{L"Screenshot in Datei speichern?"});
  EXPECT_EQ(dialogs.Count(DialogKind::SaveFile), 0u);
  EXPECT_EQ(ClipboardBitmap().cx, 10);
  Close();
}

TEST_F(ScreenshotTest, AnEmptySelectionCapturesNothingAndChangesNothing) {
  Start();
  Choose(L"RadioGroup1.Item1");
  AnswerForm::When(L"TFormTransparent", [](Form& form) {
    Press(form.hwnd(), 50, 60);
    DragTo(form.hwnd(), 90, 60);  // no height
    Key(form.hwnd(), VK_ESCAPE);
  });
  Shoot();
  EXPECT_TRUE(IsWindowVisible(main->hwnd()));
  EXPECT_EQ(ClipboardText(nullptr), L"before");
  EXPECT_TRUE(dialogs.calls.empty());
  EXPECT_TRUE(steps.waits.empty());
  Close();
}

TEST_F(ScreenshotTest, CancelDoesNothing) {
  Start();
  AnswerForm::When(L"TFormSelect", [](Form& form) { AnswerForm::Press(form, L"BitBtn2"); });
  Shoot();
  EXPECT_TRUE(IsWindowVisible(main->hwnd()));
  EXPECT_EQ(ClipboardText(nullptr), L"before");
  EXPECT_TRUE(steps.waits.empty());
  Close();
}

TEST_F(ScreenshotTest, AFailedSaveIsReportedAndTheMainWindowComesBack) {
  dialogs.AnswerBox(mb::kIdYes).AnswerText(folder / L"missing\\shot.bmp");
  Start();
  Choose(L"RadioGroup1.Item1");
  Drag(10, 10, 20, 20);
  Shoot();
  EXPECT_TRUE(IsWindowVisible(main->hwnd()));
  ASSERT_FALSE(dialogs.calls.empty());
  EXPECT_EQ(dialogs.Last().flags, mb::kIconError | mb::kOk);
  EXPECT_EQ(dialogs.Last().caption, L"Corvel");
  EXPECT_EQ(ClipboardBitmap().cx, 10) << "the clipboard has it all the same";
  Close();
}

TEST_F(ScreenshotTest, WithEnglishTheDialogKeepsTheLanguageItWasSwitchedTo) {
  displayLanguage = Language::kEnglish;
  Start();
  select->SpeedButton1Click();  // German, by its own button
  AnswerForm::When(L"TFormSelect", [](Form& form) { AnswerForm::Press(form, L"BitBtn2"); });
  Shoot();
  EXPECT_EQ(GetText(select->Ctl(L"RadioGroup1.Item0")), L"Gesamter Bildschirm");
  Close();
}

TEST_F(ScreenshotTest, ClearClipboardEmptiesIt) {
  Start();
  Click(main->Ctl(L"SpeedButton2"));
  EXPECT_FALSE(ClipboardText(nullptr).has_value());
  EXPECT_EQ(CountClipboardFormats(), 0);
  EXPECT_TRUE(dialogs.calls.empty());
  Close();
}

}  // namespace
}  // namespace corvel
