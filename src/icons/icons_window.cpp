/*
 * Runs the icon extraction window: a source file field, a list of the .ico files in the folder the
 * folder field shows, a preview of the selected icon, and buttons to extract, delete, refresh and
 * open that folder in Explorer. Create builds the controls from kControls and binds each handler;
 * FormShow then fills both fields from suggestedSource and lists the folder. The folder field is
 * the state every other step reads: Refill lists it, SelectedPath prefixes it, and an extraction
 * run moves it to where the icons went. Extraction goes through ExtractIconGroupsFromFile, with
 * the bar advanced between groups.
 */
#include "icons/icons_window.h"

#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "base/errors.h"
#include "base/path.h"
#include "base/scope_guard.h"
#include "base/text.h"
#include "icons/icon_extractor_win.h"
#include "icons/icon_list.h"
#include "win/control_wrappers.h"
#include "win/dpi.h"
#include "win/files.h"
#include "win/folders.h"
#include "win/handles.h"
#include "win/pictures.h"
#include "win/placement.h"
#include "win/recycle_bin.h"
#include "win/system_message.h"

namespace corvel {

namespace {

constexpr int kClientWidth = 475, kClientHeight = 314;
constexpr COLORREF kGrey = RGB(0xB6, 0xB6, 0xB6);
constexpr int kItemHeight = 18;  // at 96 DPI: a small shell picture and room around it

// Handlers and kTexts find controls by the names given here.
const ControlSpec kControls[] = {
    {Kind::Caption, L"EditRes.EditLabel", L"Source file", {12, 10, 300, 14}},
    {Kind::Edit, L"EditRes", L"", {12, 26, 414, 21}},
    {Kind::Button, L"BitBtn3", L"", {434, 22, 28, 28}, 0, L"Select host file (EXE/DLL)", PictureImage(Picture::Open)},
    {Kind::Caption, L"Label1", L"0 icon(s) in folder", {44, 58, 209, 14}},
    {Kind::Button, L"BitBtn6", L"", {12, 74, 26, 26}, 0, L"Refresh icon list", PictureImage(Picture::Refresh)},
    {Kind::ListBox, L"FileListBox", nullptr, {44, 74, 209, 138}, kOwnerDraw | kSorted},
    {Kind::GroupBox, L"ScrollBox1", L"", {260, 68, 168, 144}},
    {Kind::Image, L"Image1", nullptr, {264, 80, 160, 128}},
    {Kind::Button, L"BitBtn4", L"", {434, 74, 28, 28}, 0, L"Open icon folder in explorer",
     PictureImage(Picture::Folder)},
    {Kind::Progress, L"ProgressBar1", nullptr, {44, 220, 384, 16}},
    {Kind::Edit, L"EditDir", L"", {44, 244, 384, 21}, kReadOnly | kCentered, L"Current folder"},
    {Kind::Button, L"BitBtn1", L"Extrahiere Icons", {44, 278, 124, 26}, 0, nullptr,
     PictureImage(Picture::ExtractIcons)},
    {Kind::Button, L"BitBtn2", L"Delete icon", {176, 278, 116, 26}, 0, nullptr, PictureImage(Picture::Delete)},
    {Kind::Button, L"BitBtn5", L"Quit", {340, 278, 88, 26}, 0, nullptr, PictureImage(Picture::Quit)},
};

// German and English caption and hint texts, applied by ApplyLanguage when the window shows.
const LanguageText kTexts[] = {
    {L"EditRes.EditLabel", TextOf::Caption, L"Quelldatei", L"Sorce file"},
    {L"BitBtn1", TextOf::Caption, L"Extrahiere Icons", L"Extract Icons"},
    {L"BitBtn2", TextOf::Caption, L"L\u00f6sche Icon", L"Delete icon"},
    {L"BitBtn5", TextOf::Caption, L"Beenden", L"Quit"},
    {L"BitBtn3", TextOf::Hint, L"Quelldatei ausw\u00e4hlen(EXE/DLL)", L"Select host file (EXE/DLL)"},
    {L"BitBtn4", TextOf::Hint, L"Iconordner im Explorer \u00f6ffnen", L"Open icon folder in explorer"},
};

constexpr Bilingual kFileError{L"Dateifehler!", L"File error!"};
constexpr Bilingual kFullPathPlease{
    L"Bitte geben Sie die Quelldatei mit vollst\u00e4ndigem Pfad an (zum Beispiel C:\\Programme\\Werkzeug.exe).",
    L"Please give the source file with its full path (for example C:\\Programs\\tool.exe)."};
constexpr Bilingual kNoFolderOfYourOwn{
    L"Die Icons werden nie in den Windows- oder einen Programme-Ordner geschrieben, und Ihr Dokumente-Ordner ist "
    L"nicht zu finden.",
    L"Icons are never written into the Windows folder or a Program Files folder, and your Documents folder "
    L"cannot be found."};
constexpr Bilingual kExplorerError{L"Fehler beim Ausf\u00fchren von Explorer.exe", L"Error running Explorer.exe"};

// The system's text for a failed write, as its message box shows it:
// without the blanks, control characters and full stops at its end.
std::wstring WriteErrorText(DWORD code) {
  std::wstring text = SystemMessage(code);
  while (!text.empty() && (text.back() <= L' ' || text.back() == L'.')) text.pop_back();
  return text;
}

// A path as the system names it: full, with long names; as given when it
// cannot be resolved.
std::wstring LongFullPath(const std::wstring& path) {
  std::wstring full(MAX_PATH, L'\0');
  DWORD n = GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  // When the buffer is too short, the first call returns the size it needs, terminator included;
  // the second call into that buffer returns the length without it.
  if (n >= full.size()) {
    full.resize(n);
    n = GetFullPathNameW(path.c_str(), n, full.data(), nullptr);
  }
  // 0 means failure, and a count not below the buffer means the result grew between calls; either
  // way the input comes back as it was given.
  if (!n || n >= full.size()) return path;
  full.resize(n);
  std::wstring longer(MAX_PATH, L'\0');
  n = GetLongPathNameW(full.c_str(), longer.data(), static_cast<DWORD>(longer.size()));
  if (n >= longer.size()) {
    longer.resize(n);
    n = GetLongPathNameW(full.c_str(), longer.data(), n);
  }
  // A path that does not exist or cannot be expanded keeps its full form.
  if (!n || n >= longer.size()) return full;
  longer.resize(n);
  return longer;
}

// The folders the system keeps: the Windows folder and the Program Files
// folders, long and full.
std::vector<std::wstring> SystemKeptFolders() {
  std::vector<std::wstring> folders;
  wchar_t windows[MAX_PATH] = L"";
  const UINT n = GetWindowsDirectoryW(windows, MAX_PATH);
  if (n && n < MAX_PATH) folders.push_back(LongFullPath(windows));
  // Folders this system lacks come back empty and are left out; a folder listed twice does no harm
  // to the prefix test.
  for (const int csidl : {CSIDL_PROGRAM_FILES, CSIDL_PROGRAM_FILESX86, CSIDL_PROGRAM_FILES_COMMON,
                          CSIDL_PROGRAM_FILES_COMMONX86})
    if (const std::wstring folder = SpecialFolder(csidl); !folder.empty()) folders.push_back(LongFullPath(folder));
  return folders;
}

// Makes `folder` and every missing folder above it.
bool MakeFolders(const std::wstring& folder) {
  const int result = SHCreateDirectoryExW(nullptr, folder.c_str(), nullptr);
  // A folder that is already there counts as made.
  return result == ERROR_SUCCESS || result == ERROR_ALREADY_EXISTS || result == ERROR_FILE_EXISTS;
}

}  // namespace

TFormIcons::TFormIcons(Dialogs& dialogs, ShellOps& ops, ApplicationHelp& help)
    : TwoLanguageForm(dialogs, L"TFormIcons"), ops_(ops), help_(help) {}

void TFormIcons::Create(HWND owner) {
  CreateForm(L"Extract icons from file", kClientWidth, kClientHeight, owner,
             WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, kGrey);
  AddControls(kControls);
  // keyPreview lets the form see keys first, so F1 reaches PreviewKeyDown from whichever control
  // has focus.
  keyPreview = true;
  ProgressBar(Ctl(L"ProgressBar1")).SetStep(1);
  OnDrawItem(L"FileListBox", [this](const DRAWITEMSTRUCT& item) { DrawFileItem(item); });
  OnClick(L"BitBtn3", [this] { BitBtn3Click(); });
  OnClick(L"BitBtn1", [this] { BitBtn1Click(); });
  // The preview is loaded on each selection change in the list.
  OnSelect(L"FileListBox", [this] { FileListBoxDblClick(); });
  OnClick(L"BitBtn2", [this] { BitBtn2Click(); });
  OnClick(L"BitBtn6", [this] { BitBtn6Click(); });
  OnClick(L"BitBtn4", [this] { BitBtn4Click(); });
  OnClick(L"BitBtn5", [this] { EndModal(IDCANCEL); });
  // Esc arrives as IDCANCEL and closes the window just as Quit does.
  OnCommand(IDCANCEL, [this] { EndModal(IDCANCEL); });  // Esc
}

void TFormIcons::FormShow() {
  CentreOn(hwnd(), GetAncestor(hwnd(), GA_ROOTOWNER));
  ApplyLanguage(kTexts);
  const icons::IconWindowStart start =
      icons::StartOf(suggestedSource, FileExists(suggestedSource), ProgramFolder());
  SetCtlText(L"EditRes", start.source);
  SetCtlText(L"EditDir", start.folder);
  // A blank folder lists nothing.
  if (!Trim(start.folder).empty()) Refill();
  else ListBox(Ctl(L"FileListBox")).Clear();
  SetCtlText(L"Label1", icons::IconCountText(ListBox(Ctl(L"FileListBox")).Count(), language));
  ClearPreview();
}

bool TFormIcons::PreviewKeyDown(WPARAM vk) {
  if (vk != VK_F1) return false;
  // F1 opens the help file at this window's topic; every other key goes on as usual.
  help_.Open(hwnd(), help_.File(), kHelpContext);
  return true;
}

void TFormIcons::Refill() {
  ListBox list(Ctl(L"FileListBox"));
  // Set before any item is added, scaled for the window's DPI.
  list.SetItemHeight(Scale(kItemHeight, Dpi()));
  list.Clear();
  const std::wstring folder = CtlText(L"EditDir");
  WIN32_FIND_DATAW found;
  const UniqueFind find(FindFirstFileW(JoinPath(folder, L"*.ico").c_str(), &found));
  if (find.get() != INVALID_HANDLE_VALUE) {
    do {
      // "*.ico" also meets names whose short form ends so ("a.icon").
      if (!icons::IsListedIconFile(found.dwFileAttributes) || !SameTextAscii(ExtensionPart(found.cFileName), L".ico"))
        continue;
      SHFILEINFOW info{};
      // The returned image list is kept in shellImages_ for DrawFileItem; a file the shell cannot
      // describe gets data 0.
      const auto images = reinterpret_cast<HIMAGELIST>(SHGetFileInfoW(
          JoinPath(folder, found.cFileName).c_str(), 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
      if (images) shellImages_ = images;
      const int at = list.Add(found.cFileName);
      // A negative index means the list refused the item, and that name gets no data.
      if (at >= 0) list.SetData(at, images ? info.iIcon + 1 : 0);
    } while (FindNextFileW(find.get(), &found));
  }
  // RDW_UPDATENOW paints the list before this call returns.
  RedrawWindow(list.hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  SetCtlText(L"Label1", icons::IconCountText(list.Count(), language));
}

void TFormIcons::DrawFileItem(const DRAWITEMSTRUCT& item) {
  // itemID is -1 when an empty list draws only its focus.
  if (item.itemID == static_cast<UINT>(-1)) return;
  // The shell picture's index + 1 is the item's data (0: none).
  const int icon = static_cast<int>(ListBox(item.hwndItem).Data(static_cast<int>(item.itemID))) - 1;
  DrawPictureItem(item, shellImages_, icon, Dpi());
}

void TFormIcons::ClearPreview() { SetCtlIcon(L"Image1", nullptr); }

void TFormIcons::SetProgress(int position) { ProgressBar(Ctl(L"ProgressBar1")).SetPosition(position); }

std::wstring TFormIcons::SelectedPath() const {
  const ListBox list(Ctl(L"FileListBox"));
  // The folder text and item name are joined as they stand, so the folder text must end in a
  // backslash.
  return CtlText(L"EditDir") + list.Item(list.Selected());
}

void TFormIcons::BitBtn3Click() {
  std::wstring path;
  // Cancelling the dialog leaves every field as it was.
  if (!dialogs().OpenFile({.filter = L"EXE/DLL|*.exe;*.dll|Alle|*.*"}, path)) return;
  SetCtlText(L"EditRes", path);
  // Picking a file lists its own folder, clears the preview and resets the bar.
  SetCtlText(L"EditDir", FolderPart(path));
  ClearPreview();
  Refill();
  SetProgress(0);
}

// A relative name is taken in the folder the field shows, never in
// whatever folder the program stands in. The icons go next to the source,
// or, for a source in a folder the system keeps, into a folder of the
// user's own; the folder field then shows where they went.
void TFormIcons::BitBtn1Click() {
  const std::wstring typed = Trim(CtlText(L"EditRes"));
  // A blank field does nothing and shows no message.
  if (typed.empty()) return;
  const std::optional<std::wstring> absolute = icons::AbsoluteSource(typed, CtlText(L"EditDir"));
  if (!absolute) {
    dialogs().ShowMessageBox(kFullPathPlease.In(language), kMainBoxCaption, mb::kOk | mb::kIconWarning);
    return;
  }
  // A source that does not exist ends the click without a message.
  if (!FileExists(*absolute)) return;
  // Long and full, so the comparison with SystemKeptFolders sees the same spelling on both sides.
  const std::wstring source = LongFullPath(*absolute);
  const std::wstring folder = icons::IconTargetFolder(FolderPart(source), SystemKeptFolders(),
                                                      SpecialFolder(CSIDL_PERSONAL), FileNamePart(source));
  // An empty target (no Documents folder) or one that cannot be made stops the click before
  // anything is written.
  if (folder.empty() || (!DirectoryExists(folder) && !MakeFolders(folder))) {
    dialogs().ShowMessageBox(kNoFolderOfYourOwn.In(language), kMainBoxCaption, mb::kOk | mb::kIconError);
    return;
  }
  ProgressBar bar(Ctl(L"ProgressBar1"));
  // Repaints the bar and lets waiting messages run, so the window keeps responding between groups.
  auto show = [&] {
    UpdateWindow(bar.hwnd());
    app::ProcessMessages();
  };
  // The progress callbacks hold `bar` and `show` by reference and are used only during the call
  // below.
  const icons::IconProgress progress{.setMaximum = [&](int maximum) { bar.SetRange(0, maximum); },
                                     .step =
                                         [&] {
                                           bar.StepIt();
                                           show();
                                         },
                                     .finish =
                                         [&] {
                                           bar.SetPosition(bar.Maximum());
                                           show();
                                           show();
                                         }};
  icons::ExtractResult result;
  {
    // Messages run between the groups: a second click must not start another run inside this one.
    SetCtlEnabled(L"BitBtn1", false);
    // Enables the button again when the block ends, a thrown exception included.
    const ScopeExit enable([this] { SetCtlEnabled(L"BitBtn1", true); });
    result = icons::ExtractIconGroupsFromFile(source, progress, folder);
  }
  // Only the first group with a system error code gets a box of its own; a short write, reported
  // as code 0, is left to the summary message.
  const auto failedWrite = std::find_if(result.groups.begin(), result.groups.end(), [](const icons::GroupOutcome& g) {
    return g.result == icons::GroupResult::WriteFailed && g.error != 0;
  });
  if (failedWrite != result.groups.end())
    dialogs().ShowMessageBox(WriteErrorText(failedWrite->error), L"Error", mb::kOk | mb::kIconError);
  if (const std::wstring message = icons::ExtractMessage(result, language); !message.empty())
    dialogs().ShowMessageBox(message, kMainBoxCaption, mb::kOk | mb::kIconError);
  // Without a run, the folder field and the list stay as they were.
  if (!result.ran()) return;
  // The folder field now names where the icons went, and the list shows them.
  SetCtlText(L"EditDir", result.folder);
  Refill();
  app::ProcessMessages();
  ClearPreview();
}

void TFormIcons::FileListBoxDblClick() {
  try {
    const std::wstring path = SelectedPath();
    if (!FileExists(path)) return;
    const int size = Scale(32, Dpi());
    // Loaded from the file at 32 pixels, scaled for the window's DPI.
    UniqueIcon icon(static_cast<HICON>(LoadImageW(nullptr, path.c_str(), IMAGE_ICON, size, size, LR_LOADFROMFILE)));
    // An empty Error only routes the failed load to the shared file-error box below.
    if (!icon) throw Error(L"");
    SetCtlIcon(L"Image1", std::move(icon));
  } catch (const Error&) {
    dialogs().ShowMessageBox(kFileError.In(language), kMainBoxCaption, mb::kOk | mb::kIconWarning);
  }
}

// The listed file goes only after a question that names it, to the Recycle
// Bin where its drive has one.
void TFormIcons::BitBtn2Click() {
  const std::wstring path = SelectedPath();  // nothing selected: the list-index error
  if (FileExists(path)) {
    const RemovalResult removal = DeleteFileAsked(dialogs(), language, kMainBoxCaption, path);
    // Kept means the user said no, and the list stays as it was.
    if (removal.how == Removal::Kept) return;
    if (removal.how == Removal::Failed)
      dialogs().ShowMessageBox(kFileError.In(language) + (removal.error.empty() ? L"" : L"\n\n" + removal.error),
                               kMainBoxCaption, mb::kOk | mb::kIconError);
  }
  // A file that is already gone still triggers a refresh, which drops its stale entry.
  ClearPreview();
  Refill();
}

void TFormIcons::BitBtn6Click() {
  // A folder field that names no folder leaves the list untouched.
  if (!DirectoryExists(CtlText(L"EditDir"))) return;
  Refill();
  app::ProcessMessages();
  ClearPreview();
  SetProgress(0);
}

void TFormIcons::BitBtn4Click() {
  if (!ops_.ShellOpen(L"explorer.exe", ShellOps::ExplorerParameters(CtlText(L"EditDir"))))
    dialogs().ShowMessageBox(kExplorerError.In(language), kMainBoxCaption, mb::kOk | mb::kIconError);
  // The bar is reset whether or not Explorer started.
  SetProgress(0);
}

}  // namespace corvel
