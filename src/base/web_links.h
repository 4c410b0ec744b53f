// Every web address Corvel opens. Corvel's own pages (About, news, Online)
// hang off the project's one address; pages of other sites go to the public
// sites that serve them. Portable.
#pragma once
#include <string>

#include "base/language.h"

namespace corvel::web {

// The project's own site.
inline constexpr const wchar_t* kCorvelHost = L"corvel.example";
inline constexpr const wchar_t* kCorvelSite = L"https://corvel.example/";

// A page of Corvel's own site: "de/news" -> "https://corvel.example/de/news".
inline std::wstring CorvelPage(const wchar_t* path) { return std::wstring(kCorvelSite) + path; }
// The product page and the news page of the About box, in the interface language.
inline std::wstring ProductPage(Language language) { return CorvelPage(language.Pick(L"de/", L"en/")); }
inline std::wstring NewsPage(Language language) { return CorvelPage(language.Pick(L"de/news", L"en/news")); }

// Other sites.
inline constexpr const wchar_t* kBiosUpdates = L"https://www.wimsbios.com/";                    // Bios page link
inline constexpr const wchar_t* kDriverUpdates = L"https://www.catalog.update.microsoft.com/";  // Mainboard page link
// The command prompt dialog's picture: the list of DOS commands.
inline constexpr const wchar_t* kDosCommands = L"https://en.wikipedia.org/wiki/List_of_DOS_commands";
// Windows Update before Windows 6: the update site's page, "de" or "en" appended.
inline constexpr const wchar_t* kWindowsUpdatePage = L"https://update.microsoft.com/microsoftupdate/v6/default.aspx?ln=";
// "Get IP info": the address is appended to the geolocation page.
inline constexpr const wchar_t* kGeolocation = L"http://www.ip-adress.com/ip_lokalisieren/";

}  // namespace corvel::web
