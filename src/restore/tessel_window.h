// Tessel's windows: TForm1 with one button per action (closing it ends the
// program) and TFormMess, the message shown while an action runs.
#pragma once
#include <string>
#include <vector>

#include "restore/restore_point.h"
#include "win/form.h"
#include "win/privileges.h"

namespace corvel {

class TFormMess : public Form {
 public:
  explicit TFormMess(Dialogs& dialogs) : Form(dialogs, L"TFormMess") {}
  void Create(HWND owner);
  // Label1's text, drawn at once; Show() shows the window.
  void SetMessage(const std::wstring& text);
  std::wstring Message() const { return GetText(Ctl(L"Label1")); }
  void Hide() { ShowWindow(hwnd(), SW_HIDE); }
};

// What Tessel works through, built once in its main; tests hand in their own.
struct TesselSources {
  Dialogs& dialogs;
  RestorePort& restore;
  ProcessPrivileges& privileges;
  unsigned windowsMajor;  // as the system reports it
  std::vector<std::wstring> arguments;  // the command line without the program
  Language language;  // of Tessel's own questions and reports: the system's display language
  std::wstring systemDrive;  // "C:\", the Windows folder's
};

class TForm1 : public Form {
 public:
  TForm1(const TesselSources& sources, TFormMess& message);
  void Create();
  // The show step, then the window on the screen, unless an action the
  // command line started has ended Tessel already.
  void Start();
  // Closing the window ends the program's message loop (Tessel's main sets it).
  bool endsProgram = false;
  // An action or the Quit button has ended Tessel: the window closes.
  bool Ending() const { return ending_; }
  const std::wstring& Mode() const { return mode_; }
  const std::wstring& Drive() const { return drive_; }

  // Handlers of the design. Disable and enable do what their captions say,
  // whatever the command line was.
  void ButtonCreateClick();
  void ButtonDisableClick();
  void ButtonEnableClick();
  void ButtonCleanClick();  // removes every restore point but the most recent, after asking
  void ButtonQuitClick();

 protected:
  void FormShow() override;
  void FormCloseRequested() override;
  LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  // The message boxes: on top of everything, owned by this window.
  void Box(const wchar_t* text, const wchar_t* caption, unsigned icon);
  // The box for a system restore call's result (0: done).
  void Report(long result, const wchar_t* done, const wchar_t* failed);
  // The program's drive, or the one the user enters; false on Cancel.
  bool AskDrive(const wchar_t* title, std::wstring& drive);
  // The command line's clear on Windows before 6: system restore off and on
  // again on the program's drive, after asking; Tessel ends after it.
  void ClearByDisablingAndEnabling();
  // Yes/No, No preselected, over this window.
  bool Ask(const std::wstring& question);

  Dialogs& dialogs_;
  RestorePort& restore_;
  ProcessPrivileges& privileges_;
  unsigned windowsMajor_;
  std::vector<std::wstring> arguments_;
  Language language_;
  std::wstring systemDrive_;
  TFormMess& message_;
  std::wstring mode_, drive_;
  bool ending_ = false;
};

}  // namespace corvel
