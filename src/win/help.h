// Opening the HTML help files next to the program.
#pragma once
#include <windows.h>

#include <string>
#include <utility>

#include "base/language.h"

namespace corvel {

// Opens a help context of an HTML help file. When the file is not there (a
// user who copied only the program) or the help viewer shows nothing, it
// throws Error with a text in `language` that names the file: the window's
// handler guard shows it, instead of F1 doing nothing.
void ShowHelpContext(HWND owner, const std::wstring& helpFile, unsigned context, Language language);

// The application's help file: the main window chooses it by its language,
// the calculator replaces it when it is shown, and the windows whose F1 opens
// the application's help read it. One per program, handed to those windows.
class ApplicationHelp {
 public:
  virtual ~ApplicationHelp() = default;
  const std::wstring& File() const { return file_; }
  // The file and its language, in which a failure to open it is reported.
  void SetFile(std::wstring file, Language language = Language::kGerman) {
    file_ = std::move(file);
    language_ = language;
  }
  // The file, or before the main window has chosen one, the program's help
  // file of that language.
  std::wstring FileOr(Language language) const;
  // Opens a context of a help file; ShowHelpContext unless a test listens.
  virtual void Open(HWND owner, const std::wstring& helpFile, unsigned context) {
    ShowHelpContext(owner, helpFile, context, language_);
  }

 private:
  std::wstring file_;
  Language language_;
};

}  // namespace corvel
