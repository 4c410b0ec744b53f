// Corvel's help files next to the program: every context the windows open
// lands on its topic, in both languages, through the call the windows make;
// the contents and the index name only pages the file holds; F1 without the
// file says which file is missing.
//
// The files are read as the help viewer reads them, through the system's
// ITStorage. Under Wine the viewer opens its window and asks for the page,
// but draws nothing: the page would need Gecko, which the test prefix has not
// (its mshtml is switched off). So the test sees which page the viewer asks
// for (a handler of its own for the "mk:" addresses the viewer loads) and
// reads that page's title from the file. Windows draws the page and, as the
// file's window type asks (0x2000), puts that title into the title bar.
#include <gtest/gtest.h>

#include <windows.h>
#include <urlmon.h>

#include <cstring>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/messages.h"
#include "base/shell.h"
#include "base/text.h"
#include "calc/calculator.h"
#include "cleaner/cleaner_window.h"
#include "cleaner/cloptions_window.h"
#include "doubles/recording_shell.h"
#include "doubles/scripted_dialogs.h"
#include "fileinfo/file_info_window.h"
#include "icons/icons_window.h"
#include "win/folders.h"
#include "win/form.h"
#include "win/help.h"

// The system's reader of compiled help files (itss.dll), which the SDK of
// MinGW does not declare. Outside the unnamed namespace: a class there with
// no implementation in sight lets the compiler take its calls for unreachable.
struct IITStorage : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE StgCreateDocfile(const WCHAR*, DWORD, DWORD, IStorage**) = 0;
  virtual HRESULT STDMETHODCALLTYPE StgCreateDocfileOnILockBytes(ILockBytes*, DWORD, DWORD, IStorage**) = 0;
  virtual HRESULT STDMETHODCALLTYPE StgIsStorageFile(const WCHAR*) = 0;
  virtual HRESULT STDMETHODCALLTYPE StgIsStorageILockBytes(ILockBytes*) = 0;
  virtual HRESULT STDMETHODCALLTYPE StgOpenStorage(const WCHAR*, IStorage*, DWORD, SNB, DWORD, IStorage**) = 0;
};

namespace corvel {
namespace {

// ---- the files as the system reads them ----

const CLSID kItStorage = {0x5d02926a, 0x212e, 0x11d0, {0x9d, 0xf9, 0x00, 0xa0, 0xc9, 0x22, 0xe6, 0xec}};
const IID kIItStorage = {0x88cc31de, 0x27ab, 0x11d0, {0x9d, 0xf9, 0x00, 0xa0, 0xc9, 0x22, 0xe6, 0xec}};

std::wstring FromCodePage(const std::string& bytes) {
  std::wstring text(bytes.size(), L'\0');
  text.resize(MultiByteToWideChar(1252, 0, bytes.data(), int(bytes.size()), text.data(), int(text.size())));
  return text;
}

class CompiledHelp {
 public:
  explicit CompiledHelp(const std::wstring& path) {
    IITStorage* its = nullptr;
    if (FAILED(CoCreateInstance(kItStorage, nullptr, CLSCTX_INPROC_SERVER, kIItStorage, reinterpret_cast<void**>(&its))))
      return;
    its->StgOpenStorage(path.c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, &storage_);
    its->Release();
  }
  ~CompiledHelp() {
    if (storage_) storage_->Release();
  }
  bool Opened() const { return storage_ != nullptr; }

  // The bytes of one stream of the file ("/main.html", "/#IVB"); nothing when there is none.
  std::optional<std::string> Read(const std::wstring& name) const {
    IStream* stream = nullptr;
    if (!storage_ || FAILED(storage_->OpenStream(name.c_str(), nullptr, STGM_READ, 0, &stream))) return std::nullopt;
    std::string bytes;
    char buffer[8192];
    ULONG read = 0;
    while (SUCCEEDED(stream->Read(buffer, sizeof buffer, &read)) && read > 0) bytes.append(buffer, read);
    stream->Release();
    return bytes;
  }

  // The #SYSTEM record of a code: 0 the contents file, 1 the index, 2 the
  // default topic, 3 the title.
  std::wstring System(unsigned code) const {
    const std::string system = Read(L"/#SYSTEM").value_or("");
    for (std::size_t at = 4; at + 4 <= system.size();) {
      const unsigned kind = static_cast<unsigned char>(system[at]) | static_cast<unsigned char>(system[at + 1]) << 8;
      const std::size_t length =
          static_cast<unsigned char>(system[at + 2]) | static_cast<unsigned char>(system[at + 3]) << 8;
      if (kind == code) return FromCodePage(std::string(system.data() + at + 4, strnlen(system.data() + at + 4, length)));
      at += 4 + length;
    }
    return {};
  }

  // The page the context map sends a context to; empty when it has none.
  std::wstring Target(unsigned context) const {
    const std::string ivb = Read(L"/#IVB").value_or(""), strings = Read(L"/#STRINGS").value_or("");
    for (std::size_t at = 4; at + 8 <= ivb.size(); at += 8) {
      DWORD id = 0, offset = 0;
      memcpy(&id, ivb.data() + at, 4);
      memcpy(&offset, ivb.data() + at + 4, 4);
      if (id == context && offset < strings.size()) return FromCodePage(strings.c_str() + offset);
    }
    return {};
  }

  // The <title> of a page of the file.
  std::wstring Title(const std::wstring& page) const {
    std::smatch match;
    const std::string text = Read(L"/" + page).value_or("");
    return std::regex_search(text, match, std::regex("<title>([^<]*)</title>")) ? FromCodePage(match[1].str()) : L"";
  }

 private:
  IStorage* storage_ = nullptr;
};

// The pages an HTML sitemap (contents or index) points to.
std::vector<std::wstring> SitemapPages(const std::string& sitemap) {
  std::vector<std::wstring> pages;
  const std::regex local("<param name=\"Local\" value=\"([^\"]*)\">");
  for (auto it = std::sregex_iterator(sitemap.begin(), sitemap.end(), local); it != std::sregex_iterator(); ++it)
    pages.push_back(FromCodePage((*it)[1].str()));
  return pages;
}

// ---- what the program opens ----

struct HelpFile {
  std::wstring name;
  Language language;
  const wchar_t* defaultTopic;
  const wchar_t* title;
};

const std::vector<HelpFile>& Files() {
  static const std::vector<HelpFile> files = {
      {HelpFileName(Language::kGerman), Language::kGerman, L"main.html", L"Corvel-Hilfe"},
      {HelpFileName(Language::kEnglish), Language::kEnglish, L"main.html", L"Corvel Help"},
      {CalcHelpFileName(Language::kGerman), Language::kGerman, L"calculator.html", L"Corvel-Hilfe"},
      {CalcHelpFileName(Language::kEnglish), Language::kEnglish, L"calculator.html", L"Corvel Help"},
  };
  return files;
}

// Every context a window opens, with the title of its topic. After the
// calculator was shown its file is the application's help, so every file
// holds every context.
struct Topic {
  unsigned context;
  const wchar_t* german;
  const wchar_t* english;
};
const Topic kTopics[] = {
    {200, L"Das Hauptfenster von Corvel", L"Corvel's main window"},  // the main window, the program starter
    {static_cast<unsigned>(kCalcHelpContext), L"Rechner", L"Calculator"},
    {TFormIcons::kHelpContext, L"Icon-Extraktor", L"Icon extractor"},
    {TFormCleaner::kHelpContext, L"Der Bereiniger (Scourix)", L"The cleaner (Scourix)"},
    {TFormLock::kHelpContext, L"Dateiinfo", L"File info"},
};
static_assert(TFormClOptions::kHelpContext == TFormCleaner::kHelpContext, "the options open the cleaner's topic");

std::wstring Path(const HelpFile& file) { return ProgramFolder() + file.name; }

class HelpFiles : public ::testing::Test {
 protected:
  void SetUp() override { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
  void TearDown() override { CoUninitialize(); }
};

TEST_F(HelpFiles, EveryContextOfTheProgramLandsOnItsTopic) {
  for (const HelpFile& file : Files()) {
    const CompiledHelp help(Path(file));
    ASSERT_TRUE(help.Opened()) << Narrow(Path(file));
    for (const Topic& topic : kTopics) {
      const std::wstring page = help.Target(topic.context);
      SCOPED_TRACE(Narrow(file.name + L" context " + std::to_wstring(topic.context) + L" -> " + page));
      ASSERT_FALSE(page.empty()) << "the context is mapped";
      EXPECT_EQ(page.find(L'/'), std::wstring::npos) << "a page of the file, not a path of the build";
      EXPECT_TRUE(help.Read(L"/" + page)) << "the file holds the page";
      EXPECT_EQ(help.Title(page), file.language.Pick(topic.german, topic.english));
    }
  }
}

TEST_F(HelpFiles, ContentsIndexAndSearchNameOnlyPagesOfTheFile) {
  for (const HelpFile& file : Files()) {
    SCOPED_TRACE(Narrow(file.name));
    const CompiledHelp help(Path(file));
    ASSERT_TRUE(help.Opened());
    EXPECT_EQ(help.System(2), file.defaultTopic);
    EXPECT_EQ(help.System(3), file.title);
    EXPECT_TRUE(help.Read(L"/" + help.System(2)));
    for (const unsigned sitemap : {0u, 1u}) {
      const std::optional<std::string> text = help.Read(L"/" + help.System(sitemap));
      ASSERT_TRUE(text) << "contents and index are in the file: " << Narrow(help.System(sitemap));
      const std::vector<std::wstring> pages = SitemapPages(*text);
      EXPECT_GT(pages.size(), 30u);
      for (const std::wstring& page : pages) {
        const std::optional<std::string> html = help.Read(L"/" + page);
        ASSERT_TRUE(html) << Narrow(help.System(sitemap)) << " names " << Narrow(page);
        EXPECT_EQ(html->find("<script"), std::string::npos) << Narrow(page);
        EXPECT_EQ(html->find("://"), std::string::npos) << Narrow(page) << " leads out of the help";
      }
    }
    // The contents begin with the file's default topic's group: the main window.
    EXPECT_EQ(SitemapPages(help.Read(L"/" + help.System(0)).value_or("")).front(), L"main.html");
    EXPECT_GT(help.Read(L"/$FIftiMain").value_or("").size(), 1000u) << "full-text search";
    EXPECT_TRUE(help.Read(L"/$WWKeywordLinks/BTree")) << "the index";
  }
}

// ---- the viewer, opened as the windows open it ----

// Records the "mk:" addresses the help viewer loads its pages from, and
// answers that there is no such page (the viewer needs nothing more).
std::vector<std::wstring> g_loaded;

struct RecordingProtocol : IInternetProtocol {
  LONG references = 1;
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (iid == IID_IUnknown || iid == IID_IInternetProtocol || iid == IID_IInternetProtocolRoot) {
      *out = this;
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&references); }
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG left = InterlockedDecrement(&references);
    if (left == 0) delete this;
    return left;
  }
  HRESULT STDMETHODCALLTYPE Start(LPCWSTR url, IInternetProtocolSink*, IInternetBindInfo*, DWORD, HANDLE_PTR) override {
    g_loaded.push_back(url);
    return INET_E_RESOURCE_NOT_FOUND;
  }
  HRESULT STDMETHODCALLTYPE Continue(PROTOCOLDATA*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE Abort(HRESULT, DWORD) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE Terminate(DWORD) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE Suspend() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Resume() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Read(void*, ULONG, ULONG* read) override {
    *read = 0;
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER, DWORD, ULARGE_INTEGER*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE LockRequest(DWORD) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE UnlockRequest() override { return S_OK; }
};

struct RecordingProtocolFactory : IClassFactory {
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    *out = iid == IID_IUnknown || iid == IID_IClassFactory ? this : nullptr;
    return *out ? S_OK : E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
    if (outer) return CLASS_E_NOAGGREGATION;
    auto* protocol = new RecordingProtocol;
    const HRESULT hr = protocol->QueryInterface(iid, out);
    protocol->Release();
    return hr;
  }
  HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
};

const CLSID kRecordingProtocol = {0x6f1c2d3e, 0x4b5a, 0x4c6d, {0x8e, 0x7f, 0x90, 0xa1, 0xb2, 0xc3, 0xd4, 0xe5}};

BOOL CALLBACK CollectHelpWindows(HWND window, LPARAM param) {
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  wchar_t cls[64] = L"";
  GetClassNameW(window, cls, 64);
  if (pid == GetCurrentProcessId() && IsWindowVisible(window) && std::wstring(cls) == L"HH Parent")
    reinterpret_cast<std::vector<HWND>*>(param)->push_back(window);
  return TRUE;
}

std::vector<HWND> HelpWindows() {
  std::vector<HWND> windows;
  EnumWindows(CollectHelpWindows, reinterpret_cast<LPARAM>(&windows));
  return windows;
}

void CloseHelpWindows() {
  using HtmlHelpFn = HWND(WINAPI*)(HWND, LPCWSTR, UINT, DWORD_PTR);
  static const auto fn = reinterpret_cast<HtmlHelpFn>(
      reinterpret_cast<void*>(GetProcAddress(LoadLibraryW(L"hhctrl.ocx"), "HtmlHelpW")));
  constexpr UINT kCloseAll = 0x0012;
  if (fn) fn(nullptr, nullptr, kCloseAll, 0);
  app::ProcessMessages();
}

class HelpViewer : public HelpFiles {
 protected:
  void SetUp() override {
    HelpFiles::SetUp();
    ASSERT_EQ(CoInternetGetSession(0, &session, 0), S_OK);
    ASSERT_EQ(session->RegisterNameSpace(&factory, kRecordingProtocol, L"mk", 0, nullptr, 0), S_OK);
    owner = CreateWindowExW(0, L"STATIC", L"owner", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
  }
  void TearDown() override {
    CloseHelpWindows();
    DestroyWindow(owner);
    session->UnregisterNameSpace(&factory, L"mk");
    session->Release();
    HelpFiles::TearDown();
  }
  // The page the viewer asked for, as "file::/page"; waits for it to ask.
  std::wstring Loaded() {
    for (int i = 0; i < 250 && g_loaded.empty(); ++i) {
      app::ProcessMessages();
      Sleep(20);
    }
    return g_loaded.empty() ? L"" : g_loaded.front();
  }

  IInternetSession* session = nullptr;
  RecordingProtocolFactory factory;
  HWND owner = nullptr;
};

TEST_F(HelpViewer, EachContextShowsItsTopicInBothLanguages) {
  for (const HelpFile& file : Files()) {
    const CompiledHelp compiled(Path(file));
    for (const Topic& topic : kTopics) {
      SCOPED_TRACE(Narrow(file.name + L" context " + std::to_wstring(topic.context)));
      g_loaded.clear();
      ApplicationHelp help;
      help.SetFile(Path(file), file.language);
      ASSERT_NO_THROW(help.Open(owner, help.File(), topic.context));  // what F1 in a window does

      const std::vector<HWND> windows = HelpWindows();
      ASSERT_EQ(windows.size(), 1u) << "the help window is up";
      wchar_t caption[128] = L"";
      GetWindowTextW(windows[0], caption, 128);
      EXPECT_EQ(std::wstring(caption), file.title);  // Windows shows the topic's title here

      const std::wstring loaded = Loaded(), prefix = L"mk:@MSITStore:" + Path(file) + L"::/";
      ASSERT_EQ(loaded.compare(0, prefix.size(), prefix), 0) << Narrow(loaded);
      const std::wstring page = loaded.substr(prefix.size());
      EXPECT_EQ(compiled.Title(page), file.language.Pick(topic.german, topic.english)) << Narrow(page);
      CloseHelpWindows();
    }
  }
}

// ---- F1 without the help file ----

TEST_F(HelpFiles, AMissingFileOrTopicIsReportedInTheWindowsLanguage) {
  const std::wstring folder = ProgramFolder() + L"no-help-here";
  struct Case {
    std::wstring file;
    unsigned context;
    Language language;
    std::vector<std::wstring> says;
  };
  const std::wstring english = ProgramFolder() + HelpFileName(Language::kEnglish);
  const Case cases[] = {
      {folder + L"\\corvele.chm", 200, Language::kEnglish,
       {L"The help file \"corvele.chm\" is missing from the folder " + folder + L".", L"beside the program."}},
      {folder + L"\\ledgixhlp.chm", 120, Language::kGerman,
       {L"Die Hilfedatei \u201eledgixhlp.chm\u201c fehlt im Ordner " + folder + L".", L"neben das Programm."}},
      // A context the file has no page for: the viewer shows nothing.
      {english, 4711, Language::kEnglish, {L"The help could not be shown (file \"corvele.chm\", topic 4711)."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.file));
    try {
      ShowHelpContext(nullptr, c.file, c.context, c.language);
      ADD_FAILURE() << "no message";
    } catch (const Error& e) {
      for (const std::wstring& part : c.says) EXPECT_NE(e.text().find(part), std::wstring::npos) << Narrow(e.text());
    }
    CloseHelpWindows();
  }
}

// F1 in a window whose help file is missing: its handler guard shows the
// text in the standard error box, in the window's language.
TEST_F(HelpFiles, F1InAWindowWithoutTheFileSaysWhichIsMissing) {
  ScriptedDialogs dialogs;
  RecordingShell shell;
  MessageTable messages;
  ShellOps ops{shell, dialogs, messages, 6};
  ApplicationHelp help;
  const std::wstring missing = ProgramFolder() + L"no-help-here\\corveld.chm";
  help.SetFile(missing, Language::kGerman);
  TFormIcons window(dialogs, ops, help);
  window.Create(nullptr);
  window.language = Language::kGerman;
  window.Show();
  app::ProcessMessages();
  dialogs.calls.clear();
  PostMessageW(window.Ctl(L"EditRes"), WM_KEYDOWN, VK_F1, 0);
  app::ProcessMessages();
  ASSERT_EQ(dialogs.Count(DialogKind::MsgBox), 1u);
  EXPECT_NE(dialogs.Last().text.find(L"Die Hilfedatei \u201ecorveld.chm\u201c fehlt"), std::wstring::npos)
      << Narrow(dialogs.Last().text);
  ShowWindow(window.hwnd(), SW_HIDE);
  app::ProcessMessages();
}

}  // namespace
}  // namespace corvel
