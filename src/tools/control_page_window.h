// The Control page: the "System dialogues" shortcuts, the clipboard view and
// the buttons of the small tools and of the tool windows. The page binds
// its shortcuts; the buttons that open a tool window are bound by whoever
// holds that window (the main window for most).
#pragma once
#include <string>

#include "base/codepage.h"
#include "base/language.h"
#include "base/messages.h"
#include "base/shell.h"
#include "tools/icon_positions.h"
#include "tools/icon_positions_win.h"
#include "tools/screenshot_win.h"
#include "tools/small_tools_win.h"
#include "win/tab_page.h"

namespace corvel {

class TFormDos;
class TFormSelect;
class TFormTransparent;
class TFormUListe;
class TFormViewer;

class ControlPage : public TabPage {
 public:
  // language: the main window's, read when a tool starts.
  ControlPage(Form& form, Shell& shell, ShellOps& ops, const MessageTable& messages, const Language& language,
              const CodePage& codePage, SystemActions& actions, ScreenshotSteps& screenshots, unsigned windowsMajor)
      : TabPage(form),
        shell_(shell),
        ops_(ops),
        messages_(messages),
        language_(language),
        actions_(actions),
        screenshots_(screenshots),
        windowsMajor_(windowsMajor),
        iconPositions_(desktopIcons_, iconFile_, form.dialogs(), messages, codePage) {}
  std::span<const ControlSpec> Layout() const override;
  void Bind() override;
  void SetWindows(TFormDos* dos, TFormUListe* users) { dos_ = dos, users_ = users; }
  void SetClipboardWindows(TFormSelect* select, TFormTransparent* overlay, TFormViewer* viewer) {
    select_ = select, overlay_ = overlay, viewer_ = viewer;
  }
  // Where the icon positions are kept; formed when the main window is shown.
  void SetIconPositionsFile(const std::wstring& path) { iconFile_.SetPath(path); }
  // Run at every activation of the main window.
  void CheckIconPositionsOnActivate() { iconPositions_.CheckIconPositionsOnActivate(); }

  void SpeedButton6Click();   // "DOS Prompt"
  void ButtonUlisteClick();   // "User list"
  void Button1Click();        // "Shut down "
  void ButtonClResetClick();  // "Reboot   "
  void BitBtn2Click();        // "Clear Recycle Bin"
  void BitBtn38Click();       // "Windows Update"
  void BitBtn27Click();       // "Screenshot"
  void SpeedButton1Click();   // "Show Clipboard": the clipboard window in the interface language
  void SpeedButton2Click();   // "Clear Clipboard"
  void BitBtn33Click() { iconPositions_.SaveIconPositions(); }     // "Save desktop icons"
  void BitBtn34Click() { iconPositions_.RestoreIconPositions(); }  // "Restore desktop  icons"

 private:
  // The question, then ExitWindowsEx; its error box when Windows refuses.
  void EndSession(Msg question, unsigned flags, Msg failure);
  // A rectangle capture: saved on request and offered to a paint program.
  void SaveScreenshot(HBITMAP picture, const PaintPrograms& paint);
  bool Ask(Msg question);  // Yes/No, captioned "Screenshot"

  Shell& shell_;
  ShellOps& ops_;
  const MessageTable& messages_;
  const Language& language_;
  SystemActions& actions_;
  ScreenshotSteps& screenshots_;
  unsigned windowsMajor_;
  TFormDos* dos_ = nullptr;
  TFormUListe* users_ = nullptr;
  TFormSelect* select_ = nullptr;
  TFormTransparent* overlay_ = nullptr;
  TFormViewer* viewer_ = nullptr;
  Win32DesktopIcons desktopIcons_;
  Win32IconPositionsFile iconFile_;
  IconPositions iconPositions_;
};

}  // namespace corvel
