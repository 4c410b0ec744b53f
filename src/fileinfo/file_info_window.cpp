/*
 * Builds the file info window and the rename dialog it owns, and runs the window's tool buttons on
 * one shown file. A file comes from a drop, the open dialog or Enter in the path field; ShowFile
 * clears the fields, records the path in shown_ and fills the rest through ShowFileInfo. Every
 * action first asks FileToActOn, which acts only while the path field still holds shown_ and
 * otherwise shows the typed file instead. The visibility of the status images is state too: the
 * running and in-use indicators decide which programs EndShownPrograms may end and whether
 * HeldByAProgram refuses a change. Create has to run before the window is shown, since it makes
 * the controls and the rename dialog.
 */
#include "fileinfo/file_info_window.h"

#include "base/errors.h"
#include "base/safe_hands.h"
#include "base/path.h"
#include "base/text.h"
#include "fileinfo/file_helpers.h"
#include "fileinfo/file_info_win.h"
#include "tools/processes_win.h"
#include "win/dpi.h"
#include "win/files.h"
#include "win/locale.h"
#include "win/pictures.h"
#include "win/placement.h"
#include "win/recycle_bin.h"
#include "win/system_message.h"

namespace corvel {

namespace {

// Client area of the window; the toolbar spans its whole width.
constexpr int kClientWidth = 500, kClientHeight = 345;
constexpr RECT kToolButton{0, 0, 27, 27};
constexpr DWORD kEndWaitMs = 200;  // for a program to go or a change to show
constexpr COLORREF kGrey = RGB(0xC0, 0xC0, 0xC0);

// Tool buttons left to right, each with its picture of kToolPictures (25 x 25).
const Picture kToolPictures[] = {
    Picture::New,      Picture::Open,   Picture::Terminate,    Picture::Delete, Picture::Attributes,
    Picture::FileDate, Picture::Rename, Picture::RegisterType, Picture::Quit,
};
// The last number of each tool button is its index into kToolPictures, so ToolButton6 shows New
// and ToolButton5 shows Quit. Status images and their labels start hidden until ShowIndicator
// shows them.
const ControlSpec kControls[] = {
    {Kind::ToolBar, L"ToolBar1", nullptr, {0, 0, kClientWidth, 31}},
    {Kind::ToolButton, L"ToolButton6", L"", kToolButton, 0, L"New", 0},
    {Kind::ToolButton, L"ToolButton1", L"", kToolButton, 0, L"Open file", 1},
    {Kind::ToolButton, L"ToolButton2", L"", kToolButton, 0, L"Terminate associated application", 2},
    {Kind::ToolButton, L"ToolButton3", L"", kToolButton, 0, L"Delete file", 3},
    {Kind::ToolButton, L"ToolButton4", L"", kToolButton, 0, L"Set file attributes", 4},
    {Kind::ToolButton, L"ToolButton7", L"", kToolButton, 0, L"Set new file date", 5},
    {Kind::ToolButton, L"ToolButton8", L"", kToolButton, 0, L"Rename file", 6},
    {Kind::ToolButton, L"ToolButton9", L"", kToolButton, 0, L"Register file type with associated application", 7},
    {Kind::ToolButton, L"ToolButton5", L"", kToolButton, 0, L"Quit", 8},
    {Kind::GroupBox, L"GroupBox1", L"", {6, 33, 488, 64}},
    {Kind::Image, L"Image1", nullptr, {16, 54, 24, 24}, kHand, L"Open file"},
    {Kind::Caption, L"Label1", L"Drag  and drop  file here to get  file infos", {50, 46, 436, 14}},
    {Kind::Edit, L"Edit1", L"", {50, 64, 344, 21}},
    {Kind::StatusYes, L"ImageJa3", nullptr, {402, 66, 16, 16}, kHidden},
    {Kind::Caption, L"Label5", L"In Use", {422, 67, 66, 14}, kHidden},
    {Kind::Caption, L"EditLApp.EditLabel", L"Associated  application", {12, 108, 300, 14}},
    {Kind::StatusYes, L"ImageJa1", nullptr, {360, 107, 16, 16}, kHidden},
    {Kind::Caption, L"Label2", L"Is running", {380, 108, 100, 14}, kHidden},
    {Kind::Edit, L"EditLApp", L"", {12, 124, 440, 21}, kReadOnly},
    {Kind::Button, L"SpeedButton1", L"", {456, 123, 28, 23}, 0, L"Open file", PictureImage(Picture::Open)},
    {Kind::Caption, L"EditDefApp.EditLabel", L"Default application for current extension:", {12, 154, 288, 14}},
    {Kind::Value, L"LabelExt", L".", {302, 154, 54, 14}},
    {Kind::StatusYes, L"ImageJa2", nullptr, {360, 153, 16, 16}, kHidden},
    {Kind::Caption, L"Label3", L"Is running", {380, 154, 100, 14}, kHidden},
    {Kind::Edit, L"EditDefApp", L"", {12, 170, 440, 21}, kReadOnly},
    {Kind::Caption, L"EditGr.EditLabel", L"File size", {12, 204, 120, 14}},
    {Kind::Edit, L"EditGr", L"", {12, 220, 86, 21}, kReadOnly | kRight},
    {Kind::Caption, L"LabelBytes", L"Kb", {102, 223, 40, 14}},
    {Kind::Caption, L"EditDate1.EditLabel", L"File date", {150, 204, 160, 14}},
    {Kind::Edit, L"EditDate1", L"", {150, 220, 160, 21}, kReadOnly},
    {Kind::Caption, L"EditDate2.EditLabel", L"Last access date", {322, 204, 166, 14}},
    {Kind::Edit, L"EditDate2", L"", {322, 220, 166, 21}, kReadOnly},
    {Kind::Caption, L"Label4", L"File Attributes", {12, 262, 300, 14}, kBold},
    {Kind::CheckBox, L"CheckBox2", L"Archive", {12, 282, 110, 17}},
    {Kind::CheckBox, L"CheckBox3", L"Read only", {130, 282, 130, 17}},
    {Kind::CheckBox, L"CheckBox4", L"Hidden", {268, 282, 100, 17}},
    {Kind::CheckBox, L"CheckBox5", L"System", {376, 282, 100, 17}},
};

// The caption, the "Is running" and "In Use" labels, System and the size
// unit read the same in both languages.
const LanguageText kTexts[] = {
    {L"Label1", TextOf::Caption, L"Datei per Drag and Drop hierher ziehen, um Dateiinfos zu erhalten",
     L"Drag and drop file here to get file infos"},
    {L"Label4", TextOf::Caption, L"Dateieigenschaften", L"File Attributes"},
    {L"EditLApp.EditLabel", TextOf::Caption, L"Verbundene Anwendung", L"Associated  application"},
    {L"EditDefApp.EditLabel", TextOf::Caption, L"Standardanwendung f\u00fcr die aktuelle Erweiterung:",
     L"Default application for current extension:"},
    {L"EditGr.EditLabel", TextOf::Caption, L"Dateigr\u00f6\u00dfe", L"File size"},
    {L"EditDate1.EditLabel", TextOf::Caption, L"Dateidatum", L"File date"},
    {L"EditDate2.EditLabel", TextOf::Caption, L"Datum des letzten Zugriffs", L"Last access date"},
    {L"CheckBox2", TextOf::Caption, L"Archiv", L"Archive"},
    {L"CheckBox3", TextOf::Caption, L"Schreibgesch\u00fctzt", L"Read only"},
    {L"CheckBox4", TextOf::Caption, L"Versteckt", L"Hidden"},
    {L"ToolButton1", TextOf::Hint, L"Datei \u00f6fen", L"Open file"},
    {L"ToolButton2", TextOf::Hint, L"Verbunden Anwendung beenden", L"Terminate associated application"},
    {L"ToolButton3", TextOf::Hint, L"Datei l\u00f6schen", L"Delete file"},
    {L"ToolButton4", TextOf::Hint, L"Dateieigenschaften setzen", L"Set file attributes"},
    {L"ToolButton5", TextOf::Hint, L"Beenden", L"Quit"},
    {L"ToolButton6", TextOf::Hint, L"Neu", L"New"},
    {L"ToolButton7", TextOf::Hint, L"Neues Dateidatum setzen", L"Set new file date"},
    {L"ToolButton8", TextOf::Hint, L"Datei umbenennen", L"Rename file"},
    {L"ToolButton9", TextOf::Hint, L"Registriere Dateityp mit verbundener Anwendung",
     L"Register file type with associated application"},
    {L"SpeedButton1", TextOf::Hint, L"Datei \u00f6ffnen", L"Open file"},
    {L"Image1", TextOf::Hint, L"Datei \u00f6ffnen", L"Open file"},
};

// The window's messages (German, English).
constexpr Bilingual kDeleteFailed{L"Konnte Datei nicht l\u00f6schen ", L"Could not delete file "};
constexpr Bilingual kDeleted{L"Datei gel\u00f6scht.", L"File deleted."};
constexpr Bilingual kTerminateFailed{L"Beenden des Prozesses fehlgeschlagen ", L"Failed to terminate process "};
constexpr Bilingual kAttributesRefused{
    L"Kann Dateiattribute nicht \u00e4ndern! Datei in Benutzung oder schreibgesch\u00fctzt.",
    L"Cannot edit file attributes! File in use or read only"};
constexpr Bilingual kDateRefused{
    L"Dateidatum kann nicht ge\u00e4ndert werden! Datei in Benutzung oder schreibgesch\u00fctzt.",
    L"Cannot edit file date! File in use or read only."};
constexpr Bilingual kDateCaption{L"Neues Dateidatum", L"New file date"};
constexpr Bilingual kDatePrompt{L"Datum/Zeit eingeben", L"Enter Date/Time"};
constexpr Bilingual kRenameRefused{L"Kann Datei nicht umbenennen! Datei in Benutzung oder schreibgesch\u00fctzt.",
                                   L"Cannot rename file! File in use or read only!"};
constexpr Bilingual kRenamed{L"Datei umbenannt.", L"File renamed."};
// Follows the target's full path in the overwrite question and is followed by what becomes of the
// replaced file.
constexpr Bilingual kOverwrite{L" existiert bereits! Datei \u00fcberschreiben?", L" already exists! Overwrite file?"};
// What becomes of the file replaced, said with the question.
constexpr Bilingual kReplacedToBin{L" Die vorhandene Datei kommt in den Papierkorb.",
                                   L" The existing file goes to the Recycle Bin."};
constexpr Bilingual kReplacedForGood{
    L" Die vorhandene Datei wird endg\u00fcltig gel\u00f6scht; das l\u00e4sst sich nicht r\u00fcckg\u00e4ngig machen.",
    L" The existing file is deleted for good; this cannot be undone."};
// Starts with a line break because it follows the system's error text after a failed move.
constexpr Bilingual kReplacedInBin{L"\nDie vorhandene Datei liegt im Papierkorb.",
                                   L"\nThe existing file is in the Recycle Bin."};
constexpr Bilingual kNoApplication{L"Keine Anwendung angegeben!", L"No application specified!"};
// Shown when SetFileDateTime answers NotHeld; Failed gets kDateRefused with the system's text
// instead.
constexpr Bilingual kDateNotHeld{L"Dieses Datum kann die Datei nicht tragen; sie beh\u00e4lt ihr Datum.",
                                 L"The file cannot carry this date; it keeps its own."};
// Extensionless files and programs (whose registration every program or
// shortcut would go through) are not registered.
constexpr Bilingual kTypeRefused{L"Dieser Dateityp kann nicht registriert werden!",
                                 L"This file type cannot be registered!"};

// Layout of the rename dialog: name and extension fields, then the OK and cancel buttons.
const ControlSpec kRename[] = {
    {Kind::Caption, L"Edit1.EditLabel", L"Name", {16, 12, 200, 14}},
    {Kind::Edit, L"Edit1", L"", {16, 28, 389, 21}},
    {Kind::Caption, L"Edit2.EditLabel", L"Extension", {16, 60, 200, 14}},
    {Kind::Edit, L"Edit2", L"", {16, 76, 160, 21}},
    {Kind::Button, L"BitBtn1", L"OK", {222, 118, 80, 25}, 0, nullptr, PictureImage(Picture::Ok)},
    {Kind::Button, L"BitBtn2", L"Abbrechen", {310, 118, 95, 25}, 0, nullptr, PictureImage(Picture::Cancel)},
};

// Same order as the fields of AttributeBoxes (archive, read only, hidden, system), so ShowFileInfo
// and ShowAttributes can index both in step.
const wchar_t* const kAttributeBoxes[] = {L"CheckBox2", L"CheckBox3", L"CheckBox4", L"CheckBox5"};

}  // namespace

// ---- TFormRename ----

void TFormRename::Create(HWND owner) {
  // Client size 421 by 157, owned by the window passed in.
  CreateForm(L"File", 421, 157, owner);
  AddControls(kRename);
  OnClick(L"BitBtn1", [this] { EndModal(IDOK); });
  OnClick(L"BitBtn2", [this] { EndModal(IDCANCEL); });
  // The commands IDOK and IDCANCEL end the dialog with the same result as the two buttons.
  OnCommand(IDOK, [this] { EndModal(IDOK); });
  OnCommand(IDCANCEL, [this] { EndModal(IDCANCEL); });
}

// Centred on the top owner of the chain, not only on its direct owner.
void TFormRename::FormShow() { CentreOn(hwnd(), GetAncestor(hwnd(), GA_ROOTOWNER)); }

// fields is input and output: its name and extension fill the edits, and only OK overwrites it
// with what was typed; on cancel it stays unchanged and false comes back.
bool TFormRename::Ask(RenameFields& fields) {
  SetCtlText(L"Edit1", fields.name);
  SetCtlText(L"Edit2", fields.extension);
  if (ShowModal() != IDOK) return false;
  fields = {CtlText(L"Edit1"), CtlText(L"Edit2")};
  return true;
}

// ---- TFormLock ----

TFormLock::TFormLock(Dialogs& dialogs, ApplicationHelp& help, const MessageTable& messages)
    : TwoLanguageForm(dialogs, L"TFormLock"), help_(help), messages_(messages), rename_(dialogs) {}

void TFormLock::Create(HWND owner) {
  CreateForm(L"File info", kClientWidth, kClientHeight, owner, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
             kGrey);
  AddControls(kControls);
  // The strip follows kToolPictures, which the tool buttons index.
  SetToolImages(L"ToolBar1", PictureStrip({std::begin(kToolPictures), std::end(kToolPictures)}));
  // Keys reach PreviewKeyDown before the focused control, which lets Enter in the path field be
  // caught.
  keyPreview = true;
  OnDropFiles([this](const std::vector<std::wstring>& paths) { FilesDropped(paths); });
  OnClick(L"ToolButton6", [this] { ClearFileInfo(); });
  OnClick(L"ToolButton1", [this] { ToolButton1Click(); });
  OnClick(L"Image1", [this] { ToolButton1Click(); });
  OnClick(L"ToolButton2", [this] { ToolButton2Click(); });
  // The delete button runs SpeedButton3Click.
  OnClick(L"ToolButton3", [this] { SpeedButton3Click(); });
  OnClick(L"ToolButton4", [this] { ToolButton4Click(); });
  OnClick(L"ToolButton7", [this] { ToolButton7Click(); });
  OnClick(L"ToolButton8", [this] { ToolButton8Click(); });
  OnClick(L"ToolButton9", [this] { ToolButton9Click(); });
  OnClick(L"ToolButton5", [this] { EndModal(IDCANCEL); });
  OnClick(L"SpeedButton1", [this] { SpeedButton1Click(); });
  OnCommand(IDCANCEL, [this] { EndModal(IDCANCEL); });
  ShowDefaultPicture();
  // The rename dialog is made once, owned by this window, and reused by every rename.
  rename_.Create(hwnd());
}

void TFormLock::FormShow() {
  // Every showing applies the current language and empties the fields, so a reopened window starts
  // with no file.
  ApplyLanguage(kTexts);
  ClearFileInfo();
}

bool TFormLock::PreviewKeyDown(WPARAM vk) {
  // Enter in the path field shows the typed file and is consumed; other keys in that field go
  // through.
  if (vk == VK_RETURN && GetFocus() == Ctl(L"Edit1")) {
    ShowTypedFile();
    return true;
  }
  // Anything but F1 is left to the control; F1 opens the help file at this window's context.
  if (vk != VK_F1) return false;
  help_.Open(hwnd(), help_.File(), kHelpContext);
  return true;
}

void TFormLock::Box(const Bilingual& text, unsigned icon, const std::wstring& tail) {
  // The message in the current language, with tail appended unchanged.
  dialogs().ShowMessageBox(text.In(language) + tail, kMainBoxCaption, mb::kOk | icon);
}

// The image's visibility is the only record of what the indicator found.
bool TFormLock::IndicatorShown(const wchar_t* image) const { return IsVisible(Ctl(image)); }

void TFormLock::ShowIndicator(const wchar_t* image, const wchar_t* label, bool shown) {
  SetCtlVisible(image, shown);
  SetCtlVisible(label, shown);
}

void TFormLock::ShowDefaultPicture() { SetCtlIcon(L"Image1", LoadPicture(Picture::FileInfo, Scale(24, Dpi()))); }

// shown_ is emptied too, so the empty path field and shown_ agree and actions receive an empty
// path.
void TFormLock::ClearFileInfo() {
  shown_.clear();
  ShowIndicator(L"ImageJa1", L"Label2", false);
  ShowIndicator(L"ImageJa2", L"Label3", false);
  ShowIndicator(L"ImageJa3", L"Label5", false);
  for (const wchar_t* edit : {L"Edit1", L"EditLApp", L"EditDefApp", L"EditGr", L"EditDate1", L"EditDate2", L"LabelExt"})
    SetCtlText(edit, L"");
  for (const wchar_t* box : kAttributeBoxes) SetCtlChecked(box, false);
  ShowDefaultPicture();
}

std::wstring TFormLock::FindAssociatedApp(const std::wstring& path) {
  // A blank path is not searched at all.
  if (Trim(path).empty()) return {};
  const ExecutableSearch search = FindExecutableFor(path);
  // A result code of 0 becomes an exception rather than a message.
  if (search.code == 0) throw Error(L"Zu wenig Arbeitsspeicher");
  const std::wstring error = AssociationErrorText(search.code, FileNamePart(path), FolderPart(path));
  // Codes that have a text (2, 3, 11, 31) show an error and give an empty application; other codes
  // return what the search wrote.
  if (!error.empty()) {
    dialogs().MessageDlg(error, DlgType::Error, kBtnOk);
    return {};
  }
  return search.executable;
}

void TFormLock::ShowFileInfo(const std::wstring& path) {
  // Without an icon from the shell, the default picture stays.
  UniqueIcon icon = AssociatedIcon(path);
  if (icon) SetCtlIcon(L"Image1", std::move(icon));
  else ShowDefaultPicture();
  // Only shown here, never hidden; ShowFile has hidden it before the call.
  if (FileInUse(path)) ShowIndicator(L"ImageJa3", L"Label5", true);

  // The extension keeps its leading dot for LabelExt; the registry lookup gets it without the dot,
  // and a name without an extension passes an empty one.
  const std::wstring extension = ExtensionPart(FileNamePart(path));
  const std::wstring app = FindAssociatedApp(path);
  SetCtlText(L"LabelExt", extension);
  SetCtlText(L"EditLApp", app);
  const std::wstring command = DefaultAppFromRegistry(extension.empty() ? extension : extension.substr(1));
  SetCtlText(L"EditDefApp", DefaultAppName(command));
  // The associated application is matched by its file name; the default application's field
  // already holds a name without a folder.
  if (IsExeRunning(FileNamePart(app))) ShowIndicator(L"ImageJa1", L"Label2", true);
  if (IsExeRunning(CtlText(L"EditDefApp"))) ShowIndicator(L"ImageJa2", L"Label3", true);

  // For 1536 bytes: above 1024, so the figure is 1.5 with the user's separator and the unit is Kb.
  const SizeText size = FileSizeText(FileSizeOf(path), UserDecimalSeparator());
  SetCtlText(L"EditGr", size.figure);
  SetCtlText(L"LabelBytes", size.unit);
  SetCtlText(L"EditDate1", DateTimeText(FileLastWritten(path)));
  SetCtlText(L"EditDate2", DateTimeText(FileLastAccessed(path)));

  // Only ticked here, never cleared; a file that cannot be asked ticks nothing.
  const DWORD attributes = GetFileAttributesW(ExtendedLengthPath(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return;
  const AttributeBoxes boxes = BoxesFromAttributes(attributes);
  // Same order as kAttributeBoxes, so index i names one attribute in both.
  const bool ticked[] = {boxes.archive, boxes.readOnly, boxes.hidden, boxes.system};
  for (int i = 0; i < 4; ++i)
    if (ticked[i]) SetCtlChecked(kAttributeBoxes[i], true);
}

void TFormLock::ShowFile(const std::wstring& path) {
  // Clearing first removes indicators and ticks left by the previous file, since ShowFileInfo only
  // sets them.
  ClearFileInfo();
  SetCtlText(L"Edit1", path);
  // From here shown_ matches the path field, which lets the tool buttons act.
  shown_ = path;
  ShowFileInfo(path);
}

void TFormLock::FilesDropped(const std::vector<std::wstring>& paths) {
  // Only the first of several dropped files is shown.
  if (!paths.empty()) ShowFile(paths.front());
}

void TFormLock::ToolButton1Click() {
  std::wstring path;
  // A picked path is lower-cased before it is shown; a cancelled dialog changes nothing.
  if (dialogs().OpenFile({}, path)) ShowFile(AsciiLower(path));
}

void TFormLock::ShowTypedFile() {
  // A name may end in a blank: the text is trimmed only when it names no file as it stands.
  const std::wstring typed = CtlText(L"Edit1"), trimmed = Trim(typed);
  // Blank text clears the window.
  if (trimmed.empty()) return ClearFileInfo();
  const bool asTyped = FileExists(ExtendedLengthPath(typed));
  // Example: with "a.txt " typed and only a.txt on disk, a.txt is shown; if "a.txt " exists, it is
  // shown as typed; if neither exists, the typed text is shown as is.
  ShowFile(asTyped || !FileExists(ExtendedLengthPath(trimmed)) ? typed : trimmed);
}

std::optional<std::wstring> TFormLock::FileToActOn() {
  // An edited field is shown first, and the action then needs another click on the file now
  // displayed.
  if (CtlText(L"Edit1") == shown_) return shown_;
  ShowTypedFile();
  return std::nullopt;
}

void TFormLock::SpeedButton1Click() {
  std::wstring path;
  if (!dialogs().OpenFile({}, path)) return;
  // A program picked by hand replaces the associated application, and the terminate and register
  // buttons then use it.
  SetCtlText(L"EditLApp", path);
  // The process list names programs by their file names.
  ShowIndicator(L"ImageJa1", L"Label2", IsExeRunning(FileNamePart(path)));
}

bool TFormLock::EndProgram(const std::wstring& name) {
  // Counted again because the program may have ended since its indicator was set.
  const std::size_t count = CountProcessesOf(name);
  if (count == 0) return true;  // ended meanwhile
  if (!AskBeforeActing(dialogs(), kMainBoxCaption, EndProgramQuestion(language, name, count))) return false;
  TerminateProcessByName(name);
  // A short wait lets the processes go before the recount; any still running count as a failure.
  Sleep(kEndWaitMs);
  if (!IsExeRunning(name)) return true;
  dialogs().ShowMessageBox(kTerminateFailed.In(language) + name, kMainBoxCaption, mb::kOk | mb::kIconError);
  return false;
}

bool TFormLock::EndShownPrograms() {
  const std::wstring app = FileNamePart(CtlText(L"EditLApp")), defaultApp = FileNamePart(CtlText(L"EditDefApp"));
  // Only programs whose running indicator is visible are offered for ending.
  const bool appShown = IndicatorShown(L"ImageJa1");
  // A declined question or a failed end leaves the indicator shown.
  const bool appEnded = appShown && EndProgram(app);
  if (appEnded) ShowIndicator(L"ImageJa1", L"Label2", false);
  // Mostly both are one program: the answer given for it stands.
  const bool defaultEnded = IndicatorShown(L"ImageJa2") &&
                            (appShown && SameTextAscii(app, defaultApp) ? appEnded : EndProgram(defaultApp));
  if (defaultEnded) ShowIndicator(L"ImageJa2", L"Label3", false);
  // True when either program ended, which lets a delete retry.
  return appEnded || defaultEnded;
}

void TFormLock::ToolButton2Click() {
  const auto file = FileToActOn();
  if (!file) return;
  EndShownPrograms();
  // After ending, whether the file is still in use is checked again.
  ShowIndicator(L"ImageJa3", L"Label5", FileInUse(*file));
}

void TFormLock::SpeedButton3Click() {
  const auto file = FileToActOn();
  // An empty path, as after New, gives nothing to delete.
  if (!file || file->empty()) return;
  RemovalResult result = DeleteFileAsked(dialogs(), language, kMainBoxCaption, *file);
  // Kept means the deletion was declined, so no message follows.
  if (result.how == Removal::Kept) return;
  // Ending the program that holds the file open helps; for a file that is
  // read only, not ours or gone it cannot.
  if (!result.Removed() && IndicatorShown(L"ImageJa1") && HeldAgainstDelete(*file) && EndShownPrograms()) {
    // The wait lets the ended program release the file; the retry recycles when the file can go to
    // the Recycle Bin and deletes for good otherwise.
    Sleep(kEndWaitMs);
    result = CanRecycle(*file) ? RecycleFile(*file) : DeleteFileForGood(*file);
  }
  if (!result.Removed()) {
    // The message gives the path and the removal's own error text.
    dialogs().MessageDlg(kDeleteFailed.In(language) + *file + L"\n" + result.error, DlgType::Error, kBtnOk);
    return;
  }
  Box(kDeleted, mb::kIconInformation);
  ClearFileInfo();
}

bool TFormLock::HeldByAProgram(const std::wstring& path) const {
  const DWORD attributes = GetFileAttributesW(ExtendedLengthPath(path).c_str());
  // Refused only while the in-use indicator is shown and the file is not read only, or its
  // attributes cannot be read; a read-only file in use is left to the call that follows.
  return IndicatorShown(L"ImageJa3") &&
         (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_READONLY));
}

void TFormLock::ShowAttributes(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(ExtendedLengthPath(path).c_str());
  // Unreadable attributes clear all four boxes; unlike ShowFileInfo, each box is set both ways.
  const AttributeBoxes boxes = BoxesFromAttributes(attributes == INVALID_FILE_ATTRIBUTES ? 0 : attributes);
  const bool ticked[] = {boxes.archive, boxes.readOnly, boxes.hidden, boxes.system};
  for (int i = 0; i < 4; ++i) SetCtlChecked(kAttributeBoxes[i], ticked[i]);
}

void TFormLock::ToolButton4Click() {
  const auto file = FileToActOn();
  // A missing file is left without a message.
  if (!file || !FileExists(ExtendedLengthPath(*file))) return;
  if (HeldByAProgram(*file)) return Box(kAttributesRefused, mb::kIconError);
  // The boxes as ticked become the new attributes; none ticked gives the normal attribute.
  const AttributeBoxes boxes{CtlChecked(L"CheckBox2"), CtlChecked(L"CheckBox3"), CtlChecked(L"CheckBox4"),
                             CtlChecked(L"CheckBox5")};
  if (!SetFileAttributesW(ExtendedLengthPath(*file).c_str(), AttributesFromBoxes(boxes))) {
    // The error is read before ShowAttributes, whose own calls could overwrite it.
    const DWORD error = GetLastError();
    ShowAttributes(*file);  // the boxes show the file as it stayed
    return Box(kAttributesRefused, mb::kIconError, L"\n" + SystemMessage(error));
  }
  // A short wait lets the change show before the fields are read again.
  Sleep(kEndWaitMs);
  ShowFileInfo(*file);
}

void TFormLock::ToolButton7Click() {
  const auto file = FileToActOn();
  if (!file || !FileExists(ExtendedLengthPath(*file))) return;
  if (HeldByAProgram(*file)) return Box(kDateRefused, mb::kIconError);
  // The question is prefilled with the current local date-time in the displayed format.
  std::wstring answer = DateTimeText(LocalNow());
  // Cancelled, the file keeps its date.
  if (!dialogs().InputQuery(kDateCaption.In(language), kDatePrompt.In(language), answer)) return;
  // The answer is parsed with the user's date-time format.
  const DateChange change = SetFileDateTime(*file, StrToDateTime(answer, UserDateTimeFormat()));
  if (change.how == DateChange::NotHeld) return Box(kDateNotHeld, mb::kIconError);
  if (change.how == DateChange::Failed) return Box(kDateRefused, mb::kIconError, L"\n" + SystemMessage(change.error));
  // Pending messages are handled and a short wait passes before the date is read back.
  app::ProcessMessages();
  Sleep(kEndWaitMs);
  ShowFileInfo(*file);
}

void TFormLock::ToolButton8Click() {
  const auto file = FileToActOn();
  if (!file) return;
  if (HeldByAProgram(*file)) return Box(kRenameRefused, mb::kIconError);
  const std::wstring path = *file;
  // A file that is gone by now is left without a message.
  if (!FileExists(ExtendedLengthPath(path))) return;
  // Example: report.final.pdf gives the name report.final and the extension pdf.
  RenameFields fields = SplitForRename(FileNamePart(path));
  if (!rename_.Ask(fields)) return;
  const auto target = RenameTarget(FolderPart(path), fields.name, fields.extension);
  // A name the folder cannot hold is refused without a system text.
  if (!target) return Box(kRenameRefused, mb::kIconWarning);
  // The moves use the extended-length forms; the plain paths go to messages, SameFile, recycling
  // and ShowFile.
  const std::wstring from = ExtendedLengthPath(path), to = ExtendedLengthPath(*target);
  auto renamed = [&] {
    Box(kRenamed, mb::kIconInformation);
    ShowFile(*target);
  };
  auto refused = [&](DWORD error) { Box(kRenameRefused, mb::kIconWarning, L"\n" + SystemMessage(error)); };
  if (SameFile(path, *target)) {
    // The file itself is never overwritten: an unchanged name stays, a new
    // letter case (or another spelling of the same file) is a plain rename.
    if (*target == path) return;
    // A change of letter case goes through RenameSameFile, whose failure leaves the system's last
    // error for the message.
    if (RenameSameFile(path, *target)) return renamed();
    return refused(GetLastError());
  }
  // A plain move never replaces an existing file, so a failure may mean the target exists.
  if (MoveFileW(from.c_str(), to.c_str())) return renamed();
  // The error is kept before FileExists can change it.
  const DWORD error = GetLastError();
  // With no file at the target, the failure had another cause and is reported.
  if (!FileExists(to)) return refused(error);
  // Whether the target can go to the Recycle Bin decides both the wording of the question and how
  // the target is replaced.
  const bool toBin = CanRecycle(*target);
  const std::wstring question =
      *target + kOverwrite.In(language) + (toBin ? kReplacedToBin : kReplacedForGood).In(language);
  // Anything but Yes leaves both files as they are.
  if (dialogs().ShowMessageBox(question, kMainBoxCaption, mb::kIconQuestion | mb::kYesNo) != mb::kIdYes) return;
  if (toBin) {
    // The file replaced goes to the Recycle Bin first. One that is read only
    // or held by a program stays as it is (the shell would ask about it on
    // its own), as a replace would leave it.
    const DWORD attributes = GetFileAttributesW(to.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
      return refused(ERROR_ACCESS_DENIED);
    // A target another program holds open is reported as a sharing violation without trying.
    if (HeldAgainstDelete(*target)) return refused(ERROR_SHARING_VIOLATION);
    const RemovalResult recycled = RecycleFile(*target);
    if (recycled.how == Removal::Kept) return;  // declined in the shell's own question
    // Any outcome other than recycled stops the rename, with the removal's text when it has one.
    if (recycled.how != Removal::Recycled)
      return Box(kRenameRefused, mb::kIconWarning, recycled.error.empty() ? L"" : L"\n" + recycled.error);
    // With the target in the bin, a plain move is enough.
    if (MoveFileW(from.c_str(), to.c_str())) return renamed();
    const DWORD error = GetLastError();
    return Box(kRenameRefused, mb::kIconWarning, L"\n" + SystemMessage(error) + kReplacedInBin.In(language));
  }
  // No Recycle Bin: one step, and a replace that fails leaves the old target as it was.
  if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING)) return renamed();
  // A failed one-step replace is reported with the system's text.
  refused(GetLastError());
}

void TFormLock::ToolButton9Click() {
  // Like the other actions, registration waits until the field shows the displayed file.
  if (!FileToActOn()) return;
  const std::wstring app = CtlText(L"EditLApp");
  std::wstring extension = CtlText(L"LabelExt");
  // LabelExt holds the extension with its dot, which FileTypeRegistration adds itself.
  if (!extension.empty()) extension.erase(0, 1);
  if (Trim(app).empty()) return Box(kNoApplication, mb::kIconWarning);
  if (extension.empty() || IsProgramExtension(extension)) return Box(kTypeRefused, mb::kIconWarning);
  // An Error from a key that cannot be written leaves this handler, and the keys written before it
  // stay.
  RegisterFileType(extension, app);
}

}  // namespace corvel
