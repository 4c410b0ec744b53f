// The report's two forms: aligned CR LF text with a byte-order mark, and an
// HTML page whose every value stays text whatever it holds.
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "app/report.h"
#include "base/text.h"

namespace corvel {
namespace {

Report Sample(const std::wstring& hostile = L"plain") {
  Report r;
  r.head = {L"1.0.0.1", L"13.12.2026 15:21:24", L"PC01", false};
  r.sections.push_back({L"Bios",
                        {{L"BIOS Information", L"", true},
                         {L"Manufacturer:", L"Maker " + hostile},
                         {L"SMBIOS Major Version:", L"2"},
                         {L"Serial Number:", kNeedsAdministrator}},
                        {}});
  r.sections.push_back({L"Process",
                        {},
                        {{L"Processes", {L"Name", L"Id", L"Path"}, {{hostile, L"4711", L"C:\\x\\" + hostile + L".exe"}}}}});
  return r;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0, end;
  while ((end = text.find("\r\n", start)) != std::string::npos) {
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  EXPECT_EQ(start, text.size()) << "the text ends with a line end";
  return lines;
}

// Well-formed UTF-8 without surrogates or overlong forms.
bool ValidUtf8(const std::string& s) {
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = s[i];
    int n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (n < 0 || i + n >= s.size() + (n == 0)) return false;
    std::uint32_t cp = n == 0 ? c : c & (0x3F >> n);
    for (int k = 1; k <= n; ++k) {
      const unsigned char d = s[i + k];
      if ((d & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (d & 0x3F);
    }
    if ((cp >= 0xD800 && cp <= 0xDFFF) || (n == 1 && cp < 0x80) || (n == 2 && cp < 0x800)) return false;
    i += n + 1;
  }
  return true;
}

TEST(ReportText, HeadedAlignedCrLfWithByteOrderMark) {
  const std::string text = ReportText(Sample());
  ASSERT_EQ(text.substr(0, 3), "\xEF\xBB\xBF");
  EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1) << "no lone line feed";
  const std::vector<std::string> lines = Lines(text.substr(3));
  auto at = [&](const std::string& start) {
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (lines[i].rfind(start, 0) == 0) return i;
    ADD_FAILURE() << "no line " << start;
    return std::size_t{0};
  };
  EXPECT_EQ(lines[0], "Corvel report");
  EXPECT_EQ(lines[1], "=============");
  const std::size_t bios = at("Bios");
  EXPECT_EQ(lines[bios + 1], "----");
  EXPECT_EQ(lines[at("[BIOS Information]")], "[BIOS Information]");
  // Values of a section start in one column, after the longest caption.
  const std::string manufacturer = lines[at("Manufacturer:")];
  const std::string major = lines[at("SMBIOS Major Version:")];
  EXPECT_EQ(manufacturer.find("Maker"), major.find('2'));
  EXPECT_EQ(major, "SMBIOS Major Version: 2");
  EXPECT_NE(lines[at("Serial Number:")].find("(not readable without administrator rights)"), std::string::npos);
  EXPECT_NE(lines[at("Administrator rights:")].find("no"), std::string::npos);
  // A table: header, rule, rows in the header's columns.
  const std::size_t header = at("Name");
  EXPECT_EQ(lines[header + 1].substr(0, 5), "-----");
  EXPECT_EQ(lines[header + 2].find("4711"), lines[header].find("Id"));
}

TEST(ReportText, AValueOfSeveralLinesContinuesUnderItsColumn) {
  Report r;
  r.sections.push_back({L"Autostart", {{L"Command:", L"first\r\nsecond\nthird"}}, {}});
  const std::vector<std::string> lines = Lines(ReportText(r).substr(3));
  const auto first = std::find(lines.begin(), lines.end(), "Command: first");
  ASSERT_NE(first, lines.end());
  EXPECT_EQ(first[1], "         second");
  EXPECT_EQ(first[2], "         third");
}

const std::wstring kHostile[] = {
    L"<script>alert(1)</script>",
    L"\"><img src=x onerror=alert(1)>",
    L"' onmouseover='x",
    L"a & b &amp; &#60;",
    L"</td></tr></table><iframe src=\"http://evil\">",
    std::wstring(L"nul\0 bell\x07 esc\x1b del\x7f c1\x85", 28),
    std::wstring(L"lone ") + wchar_t(0xD800) + L" low " + wchar_t(0xDC00) + L" end" + wchar_t(0xD83D),
    L"<!-- comment --><![CDATA[x]]>",
    L"line\r\nbreak<br>",
};

TEST(ReportHtml, HostileTextsStayText) {
  const std::set<std::string> written = {"!DOCTYPE", "html", "head", "meta", "title", "style", "body", "h1", "h2",
                                         "table", "tr", "th", "td", "caption", "p", "ul", "li", "a", "br"};
  for (const std::wstring& hostile : kHostile) {
    Report r = Sample(hostile);
    r.head.computer = hostile;
    r.sections[0].title = hostile;
    const std::string html = ReportHtml(r);
    ASSERT_TRUE(ValidUtf8(html)) << Narrow(hostile);
    // Parse it back: every tag is one the report writes, with no attribute
    // but the ones it writes.
    const std::regex tag("<(/?)([!A-Za-z][A-Za-z0-9-]*)([^<>]*)>");
    std::string rest = html;
    for (std::sregex_iterator it(html.begin(), html.end(), tag), end; it != end; ++it) {
      EXPECT_TRUE(written.count((*it)[2])) << "element " << (*it)[2] << " from " << Narrow(hostile);
      const std::string attributes = (*it)[3];
      const std::regex allowed(R"(^(\s+(lang|charset|class|href|id)="[a-z0-9#-]*"|\s+html)*\s*$)");
      EXPECT_TRUE(std::regex_match(attributes, allowed)) << attributes << " from " << Narrow(hostile);
    }
    // Every "<" and ">" belongs to a tag; every "&" starts an entity.
    const std::string text = std::regex_replace(html, tag, "");
    EXPECT_EQ(text.find('<'), std::string::npos) << Narrow(hostile);
    EXPECT_EQ(text.find('>'), std::string::npos) << Narrow(hostile);
    EXPECT_TRUE(std::regex_match(std::regex_replace(text, std::regex("&(amp|lt|gt|quot|#39);"), ""),
                                 std::regex("[^&]*")))
        << Narrow(hostile);
    EXPECT_EQ(html.find("<script"), std::string::npos);
  }
}

TEST(ReportHtml, SelfContainedWithContentsAndATablePerSection) {
  const std::string html = ReportHtml(Sample());
  for (const char* absent : {"<script", "<link", "<img", "src=", "http:", "https:", "url("})
    EXPECT_EQ(html.find(absent), std::string::npos) << absent;
  EXPECT_NE(html.find("<meta charset=\"utf-8\">"), std::string::npos);
  EXPECT_NE(html.find("<li><a href=\"#s1\">Bios</a></li>"), std::string::npos);
  EXPECT_NE(html.find("<h2 id=\"s2\">Process</h2>"), std::string::npos);
  EXPECT_NE(html.find("<td class=\"c\">SMBIOS Major Version</td><td class=\"v\">2</td>"), std::string::npos);
  EXPECT_NE(html.find("<th>Name</th><th>Id</th><th>Path</th>"), std::string::npos);
}

TEST(ReportEscaping, ControlsAndLoneSurrogatesBecomeVisible) {
  EXPECT_EQ(EscapeHtml(std::wstring(L"a\0b", 3)), L"a\u2400b");
  EXPECT_EQ(EscapeHtml(L"\x1b\x7f"), L"\u241b\u2421");
  EXPECT_EQ(EscapeHtml(std::wstring(1, wchar_t(0xDC00))), L"\uFFFD");
  EXPECT_EQ(EscapeHtml(std::wstring{wchar_t(0xD83D), wchar_t(0xDE00)}), (std::wstring{wchar_t(0xD83D), wchar_t(0xDE00)}));
  EXPECT_EQ(PrintableLine(L"a\tb\rc"), L"a b\u240dc");
}

}  // namespace
}  // namespace corvel
