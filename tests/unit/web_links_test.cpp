// The web addresses Corvel opens: its own pages under its one address, the
// pages of other sites on the public sites that serve them.
#include <gtest/gtest.h>

#include <string>

#include "base/text.h"
#include "base/web_links.h"
#include "info/network_tools.h"

namespace corvel {
namespace {

std::wstring HostOf(const std::wstring& address) {
  const std::size_t start = address.find(L"://");
  if (start == std::wstring::npos) return {};
  const std::size_t end = address.find(L'/', start + 3);
  return address.substr(start + 3, end == std::wstring::npos ? std::wstring::npos : end - start - 3);
}

TEST(WebLinks, CorvelsOwnPagesHangOffItsOneAddress) {
  EXPECT_EQ(HostOf(web::kCorvelSite), web::kCorvelHost);
  const std::wstring own[] = {web::kCorvelSite,
                              web::ProductPage(Language::kGerman), web::ProductPage(Language::kEnglish),
                              web::NewsPage(Language::kGerman),    web::NewsPage(Language::kEnglish)};
  for (const std::wstring& page : own) {
    EXPECT_EQ(page.rfind(web::kCorvelSite, 0), 0u) << Narrow(page);
    EXPECT_EQ(page.rfind(L"https://", 0), 0u) << Narrow(page);
  }
  EXPECT_NE(web::ProductPage(Language::kGerman), web::ProductPage(Language::kEnglish));
  EXPECT_NE(web::NewsPage(Language::kGerman), web::NewsPage(Language::kEnglish));
  EXPECT_EQ(web::ProductPage(Language(7)), web::ProductPage(Language::kEnglish)) << "every other value is English";
}

TEST(WebLinks, OtherSitesPagesGoToTheSitesThatServeThem) {
  struct Case { const char* what; std::wstring address; std::wstring host; };
  const Case cases[] = {
      {"BIOS updates", web::kBiosUpdates, L"www.wimsbios.com"},
      {"driver updates", web::kDriverUpdates, L"www.catalog.update.microsoft.com"},
      {"IP geolocation", GeolocationAddress(L" 93.184.216.34 ").value_or(L""), L"www.ip-adress.com"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HostOf(c.address), c.host) << c.what;
    EXPECT_EQ(c.address.find(web::kCorvelHost), std::wstring::npos) << c.what << ": not Corvel's own site";
  }
}

}  // namespace
}  // namespace corvel
