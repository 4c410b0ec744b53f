// The small tools' dialogs: the command prompt (TFormDos), the user list
// (TFormUListe), the program starter (TFormApp) and the alarm time
// (TFormAlarm). Each is created once; its fields hold the last answer.
#pragma once
#include <windows.h>

#include <string>

#include "base/shell.h"
#include "tools/small_tools.h"
#include "win/form.h"
#include "win/help.h"

namespace corvel {

class TFormDos : public Form {
 public:
  TFormDos(Dialogs& dialogs, ShellOps& ops) : Form(dialogs, L"TFormDos"), ops_(ops) {}
  void Create(HWND owner);
  // Modal; true for OK. OK takes both texts trimmed, Cancel empties them.
  bool Ask() { return ShowModal() == IDOK; }
  std::wstring dosFolder, dosParams;

  void BitBtn1Click();
  void BitBtn2Click();
  void BitBtn3Click();
  void Image1Click();

 protected:
  void FormShow() override { CentreOnOwner(); }

 private:
  ShellOps& ops_;
};

// The local accounts in a report list; the user's own "Logged in".
class TFormUListe : public Form {
 public:
  TFormUListe(Dialogs& dialogs, AccountPager& accounts) : Form(dialogs, L"TFormUListe"), accounts_(accounts) {}
  void Create(HWND owner);
  void Button1Click();  // refresh

 protected:
  void FormShow() override;
  LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  static LRESULT CALLBACK ListProc(HWND list, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR self);
  void FormResize();
  AccountPager& accounts_;
};

class TFormApp : public Form {
 public:
  TFormApp(Dialogs& dialogs, ApplicationHelp& help) : Form(dialogs, L"TFormApp"), help_(help) {}
  void Create(HWND owner);
  // Modal; true unless Cancel. The edits keep their texts between showings.
  bool Ask() { return ShowModal() != IDCANCEL; }
  std::wstring appFile, appParams;

  void BitBtn1Click();  // OK
  void BitBtn2Click();  // Cancel
  void BitBtnOpenClick();
  void BitBtnParamClick();

 protected:
  void FormShow() override;
  bool PreviewKeyDown(WPARAM vk) override;  // F1: help context 200

 private:
  ApplicationHelp& help_;
};

// "Set alarm": a time picker preset to now.
class TFormAlarm : public Form {
 public:
  explicit TFormAlarm(Dialogs& dialogs) : Form(dialogs, L"TFormAlarm") {}
  void Create(HWND owner);
  // Modal; on OK the picked time (local) and true.
  bool Ask(SYSTEMTIME& alarmTime);

 protected:
  void FormShow() override;
};

}  // namespace corvel
