// The Network page's tool rules: FTP addresses, address texts, ping lines and
// the ping client's host and sequence numbers.
#include "info/network_tools.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/text.h"
#include "doubles/scripted_echo.h"

namespace corvel {
namespace {

struct FtpCase {
  const char* what;
  FtpInputs in;
  std::optional<FtpLaunch> expected;
};

TEST(FtpLaunch, ParameterRules) {
  const FtpCase cases[] = {
      {"ftp scheme, user, password, Explorer",
       {L"ftp://ftp.example.org", L"anna", L"secret", L"", false},
       FtpLaunch{L"explorer.exe", L"/e, ftp://anna:secret@ftp.example.org"}},
      {"another scheme is replaced as well",
       {L"sftp://files.example.org/pub", L"anna", L"secret", L"", false},
       FtpLaunch{L"explorer.exe", L"/e, ftp://anna:secret@files.example.org/pub"}},
      {"only the first \"://\" goes",
       {L"http://a.example://b", L"u", L"p", L"", false},
       FtpLaunch{L"explorer.exe", L"/e, ftp://u:p@a.example://b"}},
      {"no scheme",
       {L"ftp.example.org", L"anna", L"secret", L"", false},
       FtpLaunch{L"explorer.exe", L"/e, ftp://anna:secret@ftp.example.org"}},
      {"anonymous with an FTP program: the server only",
       {L"ftp://ftp.example.org", L"anna", L"secret", L"C:\\Tools\\ftp.exe", true},
       FtpLaunch{L"C:\\Tools\\ftp.exe", L"ftp://ftp.example.org"}},
      {"anonymous through Explorer",
       {L"ftp.example.org", L"", L"", L"", true},
       FtpLaunch{L"explorer.exe", L"/e, ftp://ftp.example.org"}},
      {"named login with an FTP program: no \"/e, \"",
       {L"ftp.example.org", L"anna", L"secret", L"C:\\Tools\\ftp.exe", false},
       FtpLaunch{L"C:\\Tools\\ftp.exe", L"ftp://anna:secret@ftp.example.org"}},
      {"every field is trimmed, a blank program means Explorer",
       {L"  ftp://ftp.example.org \t", L" anna ", L" secret ", L"   ", false},
       FtpLaunch{L"explorer.exe", L"/e, ftp://anna:secret@ftp.example.org"}},
      {"empty user and password still form the login part",
       {L"ftp.example.org", L"", L"", L"", false},
       FtpLaunch{L"explorer.exe", L"/e, ftp://:@ftp.example.org"}},
      {"a password with @, : and / cannot move the server",
       {L"ftp.example.org", L"anna", L"p@ss:w/rd", L"", false},
       FtpLaunch{L"explorer.exe", L"/e, ftp://anna:p%40ss%3Aw%2Frd@ftp.example.org"}},
      {"a user name with @ and a blank",
       {L"ftp.example.org", L"anna maria@home", L"x", L"", false},
       FtpLaunch{L"explorer.exe", L"/e, ftp://anna%20maria%40home:x@ftp.example.org"}},
      {"plain names with dots, dashes, underscores and tildes stay as typed",
       {L"ftp.example.org", L"max.muster-mann_2~", L"Abc-123.x_y~", L"", false},
       FtpLaunch{L"explorer.exe", L"/e, ftp://max.muster-mann_2~:Abc-123.x_y~@ftp.example.org"}},
      {"anonymous ignores a user name that would need encoding",
       {L"ftp.example.org", L"a@b", L"c:d", L"", true},
       FtpLaunch{L"explorer.exe", L"/e, ftp://ftp.example.org"}},
      {"empty server: nothing", {L"", L"anna", L"secret", L"", false}, std::nullopt},
      {"blank server: nothing", {L"  \t ", L"anna", L"secret", L"", false}, std::nullopt},
      {"a scheme and no server: nothing", {L"ftp://", L"anna", L"secret", L"", false}, std::nullopt},
  };
  for (const FtpCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<FtpLaunch> got = BuildFtpLaunch(c.in);
    ASSERT_EQ(got.has_value(), c.expected.has_value());
    if (got) {
      EXPECT_EQ(Narrow(got->program), Narrow(c.expected->program));
      EXPECT_EQ(Narrow(got->parameters), Narrow(c.expected->parameters));
    }
  }
}

TEST(FtpLaunch, PercentEncoding) {
  const std::pair<std::wstring, std::wstring> cases[] = {
      {L"", L""},
      {L"anna", L"anna"},
      {L"%", L"%25"},
      {L"50%off", L"50%25off"},
      {L"a+b=c&d", L"a%2Bb%3Dc%26d"},
      {L"?#[]", L"%3F%23%5B%5D"},
      {L"J\u00FCrgen", L"J%C3%BCrgen"},
      {L"\u20AC", L"%E2%82%AC"},
      {L"\U0001F600", L"%F0%9F%98%80"},  // a surrogate pair is one character
      {L"\\", L"%5C"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(Narrow(PercentEncodeUserInfo(in)), Narrow(out)) << Narrow(in);
}

TEST(NetworkAddresses, DottedInNetworkOrder) {
  const unsigned char a[4] = {192, 168, 0, 1}, b[4] = {0, 0, 0, 0}, c[4] = {255, 255, 255, 255};
  EXPECT_EQ(DottedAddress(a), L"192.168.0.1");
  EXPECT_EQ(DottedAddress(b), L"0.0.0.0");
  EXPECT_EQ(DottedAddress(c), L"255.255.255.255");
}

TEST(NetworkAddresses, GeolocationPageTakesTheTrimmedAddress) {
  EXPECT_EQ(GeolocationAddress(L" 93.184.216.34 "), L"http://www.ip-adress.com/ip_lokalisieren/93.184.216.34");
  EXPECT_EQ(GeolocationAddress(L"10.0.0.1"), L"http://www.ip-adress.com/ip_lokalisieren/10.0.0.1");
  EXPECT_EQ(GeolocationAddress(L""), std::nullopt);
  EXPECT_EQ(GeolocationAddress(L" \t "), std::nullopt);
}

TEST(PingLines, ReplyFormat) {
  struct Case {
    int bytes;
    const wchar_t* from;
    int seq, ttl, ms;
    const wchar_t* line;
  } cases[] = {
      {1024, L"127.0.0.1", 3489, 128, 0, L"1024 bytes from 127.0.0.1: icmp_seq=3489 ttl=128 time< 10 ms"},
      {1024, L"93.184.216.34", 3490, 55, 23, L"1024 bytes from 93.184.216.34: icmp_seq=3490 ttl=55 time=23 ms"},
      {64, L"10.0.0.1", 3491, 1, 1, L"64 bytes from 10.0.0.1: icmp_seq=3491 ttl=1 time=1 ms"},
      {0, L"", 0, 0, 5000, L"0 bytes from : icmp_seq=0 ttl=0 time=5000 ms"},
  };
  for (const Case& c : cases) EXPECT_EQ(PingReplyLine(c.bytes, c.from, c.seq, c.ttl, c.ms), c.line);
}

TEST(PingLines, OtherOutcomes) {
  EchoOutcome reply{EchoStatus::Reply, L"127.0.0.1", 1024, 64, 0, 0};
  EXPECT_EQ(PingOutcomeLine(reply, L"localhost", 3489), L"1024 bytes from 127.0.0.1: icmp_seq=3489 ttl=64 time< 10 ms");
  EXPECT_EQ(PingOutcomeLine({EchoStatus::TimedOut}, L"h", 3500), L"Request timed out: icmp_seq=3500");
  EXPECT_EQ(PingOutcomeLine({EchoStatus::Unreachable, L"10.0.0.254"}, L"h", 3501),
            L"Destination unreachable from 10.0.0.254: icmp_seq=3501");
  EXPECT_EQ(PingOutcomeLine({EchoStatus::Unreachable}, L"h", 3502), L"Destination unreachable: icmp_seq=3502");
  EXPECT_EQ(PingOutcomeLine({EchoStatus::UnknownHost}, L"nohost.invalid", 3503),
            L"Unknown host nohost.invalid: icmp_seq=3503");
  EXPECT_EQ(PingOutcomeLine({EchoStatus::UnknownHost}, L"", 3504), L"No host to ping: icmp_seq=3504");
  EchoOutcome failed{EchoStatus::Failed};
  failed.code = 11050;
  EXPECT_EQ(PingOutcomeLine(failed, L"h", 3505), L"Ping failed (error 11050): icmp_seq=3505");
}

TEST(PingClient, NumbersRequestsFrom3489AcrossRunsWhateverTheOutcome) {
  PingSession session;
  ScriptedEcho echo;
  session.SetHost(L" www.example.com ");
  echo.outcomes = {{EchoStatus::Reply, L"93.184.216.34", 1024, 55, 23}, {EchoStatus::TimedOut}};
  EXPECT_EQ(session.Request(echo), L"1024 bytes from 93.184.216.34: icmp_seq=3489 ttl=55 time=23 ms");
  EXPECT_EQ(session.Request(echo), L"Request timed out: icmp_seq=3490");
  session.SetHost(L"127.0.0.1");
  echo.outcomes = {{EchoStatus::Reply, L"127.0.0.1", 1024, 128, 0}};
  EXPECT_EQ(session.Request(echo), L"1024 bytes from 127.0.0.1: icmp_seq=3491 ttl=128 time< 10 ms");
  EXPECT_EQ(session.NextSequence(), 3492);
  ASSERT_EQ(echo.calls.size(), 3u);
  EXPECT_EQ(echo.calls[0].host, L"www.example.com");
  EXPECT_EQ(echo.calls[2].host, L"127.0.0.1");
  for (const auto& c : echo.calls) {
    EXPECT_EQ(c.size, 1024u);
    EXPECT_EQ(c.timeout, 5000u);
  }
}

TEST(PingClient, BlankTextKeepsThePreviousHost) {
  PingSession session;
  session.SetHost(L"first.example");
  session.SetHost(L"   ");
  session.SetHost(L"");
  EXPECT_EQ(session.Host(), L"first.example");
  session.SetHost(L"\tsecond.example ");
  EXPECT_EQ(session.Host(), L"second.example");
}

TEST(PingClient, WithoutAnyHostNothingIsSentButTheNumberIsTaken) {
  PingSession session;
  ScriptedEcho echo;
  session.SetHost(L" ");
  EXPECT_EQ(session.Request(echo), L"No host to ping: icmp_seq=3489");
  EXPECT_TRUE(echo.calls.empty());
  EXPECT_EQ(session.NextSequence(), 3490);
}

}  // namespace
}  // namespace corvel
