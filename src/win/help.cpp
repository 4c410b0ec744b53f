/*
 * Opens a numbered topic of an HTML help file through HtmlHelpW, which it loads at run time from
 * hhctrl.ocx, and turns each failure into an Error with a German or English text naming the file.
 * ApplicationHelp::FileOr falls back to the program folder's help file for a language until a file
 * has been set.
 */
#include "win/help.h"

#include "base/errors.h"
#include "base/messages.h"
#include "base/path.h"
#include "win/folders.h"

namespace corvel {

namespace {

std::wstring MissingText(Language language, const std::wstring& file) {
  const std::wstring name = FileNamePart(file), folder = ParentFolder(file);
  return language.German()
             ? L"Die Hilfedatei \u201e" + name + L"\u201c fehlt im Ordner " + folder +
                   L". Sie geh\u00f6rt zu Corvel: Kopieren Sie sie aus dem Download von Corvel dorthin, neben das Programm."
             : L"The help file \"" + name + L"\" is missing from the folder " + folder +
                   L". It comes with Corvel: copy it from Corvel's download into that folder, beside the program.";
}

std::wstring NotShownText(Language language, const std::wstring& file, unsigned context) {
  const std::wstring name = FileNamePart(file), topic = std::to_wstring(context);
  return language.German()
             ? L"Die Hilfe konnte nicht angezeigt werden (Datei \u201e" + name + L"\u201c, Thema " + topic + L")."
             : L"The help could not be shown (file \"" + name + L"\", topic " + topic + L").";
}

}  // namespace

void ShowHelpContext(HWND owner, const std::wstring& helpFile, unsigned context, Language language) {
  // Checked before the viewer is loaded, so a missing file gets its own message naming the folder
  // instead of the generic one.
  if (GetFileAttributesW(helpFile.c_str()) == INVALID_FILE_ATTRIBUTES) throw Error(MissingText(language, helpFile));
  using HtmlHelpFn = HWND(WINAPI*)(HWND, LPCWSTR, UINT, DWORD_PTR);
  // A function-local static: loaded on the first call only, and if loading fails, hh stays null
  // and every later call throws without trying again.
  static HMODULE hh = LoadLibraryW(L"hhctrl.ocx");  // kept for the program's life
  const auto fn = hh ? reinterpret_cast<HtmlHelpFn>(reinterpret_cast<void*>(GetProcAddress(hh, "HtmlHelpW")))
                     : nullptr;
  constexpr UINT kHelpContext = 0x000F;
  // A missing function and a null window returned by the viewer both count as not shown.
  if (!fn || !fn(owner, helpFile.c_str(), kHelpContext, context)) throw Error(NotShownText(language, helpFile, context));
}

std::wstring ApplicationHelp::FileOr(Language language) const {
  return file_.empty() ? ProgramFolder() + HelpFileName(language) : file_;
}

}  // namespace corvel
