// The Network page in-process: the fill with scripted adapters and the real
// identity readings, the FTP start, the address tools and the ping window.
#include <gtest/gtest.h>

#include <windows.h>

#include <deque>
#include <functional>
#include <utility>
#include <vector>

#include <objbase.h>

#include "info/ping_window.h"
#include "doubles/scripted_echo.h"
#include "info/wmi_win.h"
#include "info/network_tools_win.h"
#include "support/main_window_fixture.h"
#include "support/wmic.h"

namespace corvel {
namespace {

WmiInstance Adapter(const wchar_t* type, bool enabled, const wchar_t* product, int errorCode) {
  return {{L"AdapterType", WmiValue::Str(type)},
          {L"NetEnabled", WmiValue::Bool(enabled)},
          {L"ProductName", WmiValue::Str(product)},
          {L"MACAddress", WmiValue::Str(std::wstring(L"00:11:22:33:44:") + (product[0] == L'I' ? L"01" : L"02"))},
          {L"Manufacturer", WmiValue::Str(std::wstring(product) + L" Inc.")},
          {L"ConfigManagerErrorCode", WmiValue::U32(errorCode)}};
}

std::wstring ClipboardText() {
  std::wstring text;
  if (!OpenClipboard(nullptr)) return L"<no clipboard>";
  if (HANDLE h = GetClipboardData(CF_UNICODETEXT)) {
    if (auto* p = static_cast<const wchar_t*>(GlobalLock(h))) {
      text = p;
      GlobalUnlock(h);
    }
  }
  CloseClipboard();
  return text;
}

class NetworkPageTest : public MainWindow {
 protected:
  void StartWithPing() {
    echoPort = &echo;
    Start();
    ping = std::make_unique<TFormPing>(dialogs);
    ping->Create(main->hwnd());
    tools.ping = ping.get();
    main->SetTools(tools);
  }
  std::wstring Text(const wchar_t* control) { return GetText(main->Ctl(control)); }
  void Type(const wchar_t* control, const std::wstring& text) { SetText(main->Ctl(control), text); }

  ScriptedEcho echo;
  std::unique_ptr<TFormPing> ping;
};

TEST_F(NetworkPageTest, DesignTextsBeforeTheFirstFill) {
  Start();
  EXPECT_EQ(Text(L"Label34"), L"IP Address:");
  EXPECT_EQ(Text(L"Label35"), L"Local Computername:");
  EXPECT_EQ(Text(L"Label36"), L"Local Workgroup:");
  EXPECT_EQ(Text(L"Label37"), L"Local Username:");
  EXPECT_EQ(Text(L"Label38"), L"Online:");
  EXPECT_EQ(Text(L"Label133"), L"Network adapter");
  EXPECT_EQ(Text(L"LabelTrans"), L"Type:");
  EXPECT_EQ(Text(L"Label134"), L"MACAddress:");
  EXPECT_EQ(Text(L"Label135"), L"Manufacturer:");
  EXPECT_EQ(Text(L"Label136"), L"Status:");
  EXPECT_EQ(Text(L"LabelAdapter"), L"-");
  for (const wchar_t* v : {L"LabelTransmit", L"LabelRecieve", L"LabelATypt"}) EXPECT_EQ(Text(v), L"_") << Narrow(v);
  EXPECT_EQ(Text(L"Label127"), L"Anonymous");
  EXPECT_EQ(Text(L"SpeedButton34"), L"Connect");
  EXPECT_EQ(Text(L"SpeedButton35"), L"Get IP  ");
  EXPECT_EQ(Text(L"SpeedButton36"), L"Open IP");
  EXPECT_EQ(Text(L"SpeedButton40"), L"Get IP info");
  EXPECT_EQ(Text(L"ButtonPing"), L"Ping");
  EXPECT_EQ(Text(L"EditUrl"), L"www.example.com");
  for (const wchar_t* image : {L"ImageOnline", L"ImageOffline", L"ImageNetY", L"ImageNetN"})
    EXPECT_FALSE(Visible(image)) << Narrow(image);
  Close();
}

TEST_F(NetworkPageTest, FillWritesTheLastEnabledEthernetAdapterAndTheRealIdentity) {
  wmi.classes[L"Win32_NetworkAdapter"].instances = {Adapter(L"Ethernet 802.3", true, L"Intel One", 0),
                                                     Adapter(L"Wireless", true, L"Wifi", 0),
                                                     Adapter(L"Ethernet 802.3", true, L"Realtek Two", 0),
                                                     Adapter(L"Ethernet 802.3", false, L"Disabled", 0)};
  Start();
  SelectPage(TFormSysInfo::kNetwork);
  EXPECT_TRUE(dialogs.calls.empty()) << Narrow(dialogs.calls.empty() ? L"" : dialogs.Last().text);
  EXPECT_EQ(Text(L"LabelAdapter"), L"Realtek Two");
  EXPECT_EQ(Text(L"LabelTransmit"), L"Ethernet 802.3");
  EXPECT_EQ(Text(L"LabelRecieve"), L"00:11:22:33:44:02");
  EXPECT_EQ(Text(L"LabelATypt"), L"Realtek Two Inc.");
  EXPECT_TRUE(Visible(L"ImageNetY"));
  EXPECT_FALSE(Visible(L"ImageNetN"));
  // The identity comes from the system Wine gives.
  EXPECT_FALSE(Text(L"LabelCName").empty());
  EXPECT_EQ(Text(L"LabelCName"), LocalComputerName());
  EXPECT_LE(Text(L"LabelCName").size(), 15u);
  EXPECT_FALSE(Text(L"LabelUser").empty());
  EXPECT_EQ(Text(L"LabelUser"), LocalUserName());
  EXPECT_EQ(Text(L"LabelWorkgroup"), LocalWorkgroup());
  EXPECT_EQ(Text(L"LabelIP"), LocalAddress());
  EXPECT_NE(Visible(L"ImageOnline"), Visible(L"ImageOffline")) << "exactly one online image";
  Close();
}

TEST_F(NetworkPageTest, AnErrorCodeShowsTheErrorImageAndNoAdapterKeepsTheTexts) {
  wmi.classes[L"Win32_NetworkAdapter"].instances = {Adapter(L"Ethernet 802.3", true, L"Intel One", 22)};
  Start();
  SelectPage(TFormSysInfo::kNetwork);
  EXPECT_EQ(Text(L"LabelAdapter"), L"Intel One");
  EXPECT_FALSE(Visible(L"ImageNetY"));
  EXPECT_TRUE(Visible(L"ImageNetN"));
  // Nothing qualifies on the next fill: the fields keep what they show.
  wmi.classes[L"Win32_NetworkAdapter"].instances = {Adapter(L"Wireless", true, L"Wifi", 0)};
  SelectPage(TFormSysInfo::kControl);
  SelectPage(TFormSysInfo::kNetwork);
  EXPECT_EQ(Text(L"LabelAdapter"), L"Intel One");
  EXPECT_TRUE(Visible(L"ImageNetN"));
  Close();
}

TEST_F(NetworkPageTest, ConnectStartsExplorerOrTheFtpProgram) {
  Start();
  Type(L"EditServer", L" ftp://ftp.example.org ");
  Type(L"EditUser", L"anna");
  Type(L"EditPassword", L"se@cret:/");
  Click(main->Ctl(L"SpeedButton34"));
  ASSERT_EQ(shell.calls.size(), 1u);
  EXPECT_EQ(shell.calls[0], (ShellCall{L"open", L"explorer.exe", L"/e, ftp://anna:se%40cret%3A%2F@ftp.example.org", 1}));
  // The label toggles the anonymous box; an FTP program gets the server only.
  ClickLink(main->Ctl(L"Label127"));
  EXPECT_TRUE(IsChecked(main->Ctl(L"CheckBox1")));
  Type(L"EditFtpClient", L"C:\\Tools\\ftp.exe");
  Click(main->Ctl(L"SpeedButton34"));
  ASSERT_EQ(shell.calls.size(), 2u);
  EXPECT_EQ(shell.calls[1], (ShellCall{L"open", L"C:\\Tools\\ftp.exe", L"ftp://ftp.example.org", 1}));
  ClickLink(main->Ctl(L"Label127"));
  EXPECT_FALSE(IsChecked(main->Ctl(L"CheckBox1")));
  // No server: nothing starts, nothing is said.
  Type(L"EditServer", L"  ");
  Click(main->Ctl(L"SpeedButton34"));
  EXPECT_EQ(shell.calls.size(), 2u);
  EXPECT_TRUE(dialogs.calls.empty());
  Close();
}

TEST_F(NetworkPageTest, BrowseSetsTheFtpProgram) {
  Start();
  Type(L"EditFtpClient", L"old.exe");
  dialogs.AnswerCancel();
  Click(main->Ctl(L"BitBtn42"));
  EXPECT_EQ(Text(L"EditFtpClient"), L"old.exe");
  dialogs.AnswerText(L"C:\\Tools\\ftp.exe");
  Click(main->Ctl(L"BitBtn42"));
  EXPECT_EQ(Text(L"EditFtpClient"), L"C:\\Tools\\ftp.exe");
  ASSERT_EQ(dialogs.Count(DialogKind::OpenFile), 2u);
  EXPECT_EQ(dialogs.Last().options.filter, L"EXE/Scripts|*.exe;*.bat;*.cmd;*.vbs|All|*.*");
  EXPECT_EQ(dialogs.Last().options.defaultExt, L"exe");
  Close();
}

TEST_F(NetworkPageTest, OpenIpWithoutAnAddressSaysInvalidIpInTheInterfaceLanguage) {
  Start();
  Type(L"LabelWebIP", L"  ");
  Click(main->Ctl(L"SpeedButton36"));
  ASSERT_EQ(dialogs.calls.size(), 1u);
  EXPECT_EQ(dialogs.Last().kind, DialogKind::MessageDlg);
  EXPECT_EQ(dialogs.Last().text, L"Ungültige IP!");
  EXPECT_EQ(dialogs.Last().type, DlgType::Information);
  EXPECT_EQ(dialogs.Last().flags, static_cast<unsigned>(kBtnOk));
  Click(main->Ctl(L"SpeedButton42"));  // "English"
  Click(main->Ctl(L"SpeedButton36"));
  ASSERT_EQ(dialogs.calls.size(), 2u);
  EXPECT_EQ(dialogs.Last().text, L"Invalid IP!");
  EXPECT_TRUE(shell.calls.empty());
  Close();
}

TEST_F(NetworkPageTest, OpenIpOpensTheAddressAsTypedAndCopiesIt) {
  Start();
  Type(L"LabelWebIP", L"93.184.216.34 ");
  Click(main->Ctl(L"SpeedButton36"));
  EXPECT_TRUE(dialogs.calls.empty());
  ASSERT_EQ(shell.calls.size(), 1u);
  EXPECT_EQ(shell.calls[0], (ShellCall{L"open", L"http://93.184.216.34 ", L"", 5}));
  EXPECT_EQ(ClipboardText(), L"93.184.216.34 ");
  Close();
}

TEST_F(NetworkPageTest, GetIpInfoWithoutAnAddressDoesNothing) {
  Start();
  Type(L"LabelWebIP", L" \t");
  Click(main->Ctl(L"SpeedButton40"));
  EXPECT_TRUE(shell.calls.empty());
  EXPECT_TRUE(dialogs.calls.empty());
  Type(L"LabelWebIP", L" 10.0.0.1 ");
  Click(main->Ctl(L"SpeedButton40"));
  ASSERT_EQ(shell.calls.size(), 1u);
  EXPECT_EQ(shell.calls[0], (ShellCall{L"open", L"http://www.ip-adress.com/ip_lokalisieren/10.0.0.1", L"", 5}));
  Close();
}

TEST_F(NetworkPageTest, GetIpResolvesAndAFailedLookUpEmptiesTheField) {
  Start();
  Type(L"EditUrl", L"127.0.0.1");
  Click(main->Ctl(L"SpeedButton35"));
  EXPECT_EQ(Text(L"LabelWebIP"), L"127.0.0.1");
  Type(L"EditUrl", L"localhost");
  Type(L"LabelWebIP", L"");
  Click(main->Ctl(L"SpeedButton35"));
  EXPECT_EQ(Text(L"LabelWebIP"), L"127.0.0.1");
  Type(L"EditUrl", L"no such host");  // blanks never resolve, without asking a name server
  Click(main->Ctl(L"SpeedButton35"));
  EXPECT_EQ(Text(L"LabelWebIP"), L"");
  EXPECT_TRUE(dialogs.calls.empty());
  Close();
}

TEST_F(NetworkPageTest, PingListsFourNumberedRepliesAndABlankUrlPingsThePreviousHost) {
  StartWithPing();
  Type(L"EditUrl", L" www.example.com ");
  echo.outcomes = {{EchoStatus::Reply, L"93.184.216.34", 1024, 55, 23},
                   {EchoStatus::Reply, L"93.184.216.34", 1024, 55, 0},
                   {EchoStatus::TimedOut},
                   {EchoStatus::Unreachable, L"10.0.0.254"}};
  Click(main->Ctl(L"ButtonPing"));
  EXPECT_TRUE(IsWindowVisible(ping->hwnd()));
  EXPECT_EQ(ping->Lines(), (std::vector<std::wstring>{
                               L"1024 bytes from 93.184.216.34: icmp_seq=3489 ttl=55 time=23 ms",
                               L"1024 bytes from 93.184.216.34: icmp_seq=3490 ttl=55 time< 10 ms",
                               L"Request timed out: icmp_seq=3491",
                               L"Destination unreachable from 10.0.0.254: icmp_seq=3492",
                           }));
  Type(L"EditUrl", L"   ");
  Click(main->Ctl(L"ButtonPing"));
  ASSERT_EQ(echo.calls.size(), 8u);
  for (const std::wstring& h : echo.Hosts()) EXPECT_EQ(h, L"www.example.com");
  // The window was emptied when shown again; the numbers go on.
  EXPECT_EQ(ping->Lines(), (std::vector<std::wstring>{L"Request timed out: icmp_seq=3493", L"Request timed out: icmp_seq=3494",
                                                      L"Request timed out: icmp_seq=3495",
                                                      L"Request timed out: icmp_seq=3496"}));
  EXPECT_TRUE(dialogs.calls.empty());
  Close();
}

TEST_F(NetworkPageTest, AClickOnPingWhileTheRequestsRunIsIgnored) {
  StartWithPing();
  Type(L"EditUrl", L"127.0.0.1");
  // The click waits in the queue and runs when messages are processed after the first request.
  echo.during = [this] { PostMessageW(main->Ctl(L"ButtonPing"), BM_CLICK, 0, 0); };
  Click(main->Ctl(L"ButtonPing"));
  app::ProcessMessages();
  EXPECT_EQ(echo.calls.size(), 4u);
  EXPECT_EQ(ping->Lines().size(), 4u);
  EXPECT_EQ(main->Pinger().NextSequence(), 3493);
  Close();
}

// Closing the window while the requests run ends the run: the remaining
// requests would keep an invisible program alive for their time-outs.
TEST_F(NetworkPageTest, CloseDuringAPingEndsTheRemainingRequests) {
  StartWithPing();
  Type(L"EditUrl", L"127.0.0.1");
  echo.during = [this] { PostMessageW(main->hwnd(), WM_CLOSE, 0, 0); };
  Click(main->Ctl(L"ButtonPing"));
  EXPECT_EQ(main->hwnd(), nullptr) << "closed while the requests ran";
  EXPECT_EQ(echo.calls.size(), 1u) << "no request after the close";
  EXPECT_TRUE(dialogs.calls.empty());
  app::ProcessMessages();
  MSG m;
  PeekMessageW(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
}

TEST_F(NetworkPageTest, PingWindowDesign) {
  StartWithPing();
  wchar_t cls[64] = {};
  GetClassNameW(ping->hwnd(), cls, 64);
  EXPECT_STREQ(cls, L"TFormPing");
  EXPECT_EQ(GetText(ping->hwnd()), L"Ping");
  RECT client;
  GetClientRect(ping->hwnd(), &client);
  EXPECT_EQ(client.right, 408);
  EXPECT_EQ(client.bottom, 181);
  const LONG style = GetWindowLongW(ping->hwnd(), GWL_STYLE);
  EXPECT_FALSE(style & WS_THICKFRAME) << "fixed dialog border";
  EXPECT_FALSE(style & WS_MAXIMIZEBOX);
  EXPECT_EQ(GetText(ping->Ctl(L"BitBtn1")), L"Close");
  EXPECT_EQ(GetWindow(ping->hwnd(), GW_OWNER), main->hwnd());
  // Moved away from the main window, it comes back to its centre when shown.
  RECT m;
  GetWindowRect(main->hwnd(), &m);
  SetWindowPos(ping->hwnd(), nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  ping->Show();
  RECT p;
  GetWindowRect(ping->hwnd(), &p);
  EXPECT_NEAR((p.left + p.right) / 2, (m.left + m.right) / 2, 1);
  EXPECT_NEAR((p.top + p.bottom) / 2, (m.top + m.bottom) / 2, 1);
  EXPECT_FALSE(ping->InModal()) << "shown modeless";
  EXPECT_TRUE(IsWindowEnabled(main->hwnd()));
  ping->AddLine(L"x");
  Click(ping->Ctl(L"BitBtn1"));
  app::ProcessMessages();
  EXPECT_FALSE(IsWindowVisible(ping->hwnd()));
  EXPECT_EQ(ping->Lines().size(), 1u) << "the list stays until the next showing";
  Close();
}

// Over Wine's real WMI the fill shows no error box, and the computer name
// is the one Wine's wmic gives for the computer system.
TEST_F(NetworkPageTest, RealWmiFillAgreesWithWmic) {
  ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
  {
    Win32Wmi real;
    wmiPort = &real;
    Start();
    SelectPage(TFormSysInfo::kNetwork);
    EXPECT_TRUE(dialogs.calls.empty()) << "no error box";
    const std::optional<std::wstring> peer = testing::WmicLast(L"computersystem", L"Name");
    ASSERT_TRUE(peer.has_value()) << "wmic computersystem get Name gave nothing";
    EXPECT_EQ(Text(L"LabelCName"), *peer);
    Close();
    main.reset();
  }
  CoUninitialize();
}

// The system's ICMP client against this computer. Wine needs ICMP sockets
// from the host for it; where the host does not allow them the test says so.
TEST(SystemEcho, PingsTheLoopbackAddress) {
  SystemEchoClient client;
  const EchoOutcome o = client.Echo(L"127.0.0.1", kPingDataSize, kPingTimeoutMs);
  if (o.status != EchoStatus::Reply)
    GTEST_SKIP() << "no echo reply from 127.0.0.1 here: " << Narrow(PingOutcomeLine(o, L"127.0.0.1", 0));
  EXPECT_EQ(o.address, L"127.0.0.1");
  EXPECT_EQ(o.bytes, static_cast<int>(kPingDataSize));
  EXPECT_GT(o.ttl, 0);
}

TEST(SystemEcho, AnUnknownHostIsReportedAsSuch) {
  SystemEchoClient client;
  EXPECT_EQ(client.Echo(L"no such host", kPingDataSize, kPingTimeoutMs).status, EchoStatus::UnknownHost);
}

}  // namespace
}  // namespace corvel
