/*
 * Helpers behind the small tools. They give the user list's status and privilege texts and decide
 * whether the starter treats a name as a program or a document. They also build the DOS box's
 * parameters, choose where Windows Update opens for a system version, and gather all accounts
 * through an AccountPager.
 */
#include "tools/small_tools.h"

#include "base/path.h"
#include "base/text.h"
#include "base/web_links.h"

namespace corvel {

const wchar_t* UserStatus(bool currentUser) { return currentUser ? L"Logged in" : L"Logged off"; }

const wchar_t* PrivilegeName(unsigned long level) {
  switch (level) {
    case 0: return L"Guest";
    case 1: return L"User";
    case 2: return L"Admin";
    default: return L"Unknown";
  }
}

StartAs StarterTarget(const std::wstring& file, bool isFolder, bool isFile) {
  if (isFolder) return StartAs::Document;
  const std::wstring extension = ExtensionPart(file);
  // A name with no extension counts as a document only when isFile is set. So notes with isFile
  // opens as a document, while notepad without it starts as a program.
  if (extension.empty()) return isFile ? StartAs::Document : StartAs::Program;
  for (const wchar_t* program : {L".exe", L".com", L".bat", L".cmd"})
    if (SameTextAscii(extension, program)) return StartAs::Program;
  return StartAs::Document;
}

std::wstring DosParameters(const std::wstring& params) { return L"/K " + params; }

UpdateTarget WindowsUpdateTarget(unsigned windowsMajor, const std::wstring& systemFolder,
                                 const std::wstring& keyboardLayout) {
  // Version 10 and up opens the settings page, and versions 6 to 9 run wuapp.exe from the system
  // folder. Version 5 and below opens the web page with de or en appended; a layout of 00000407
  // gives de.
  if (windowsMajor >= 10) return {L"ms-settings:windowsupdate", L""};
  if (windowsMajor > 5) return {JoinPath(systemFolder, L"wuapp.exe"), L"startmenu"};
  const bool german = keyboardLayout.find(L"407") != std::wstring::npos;
  return {std::wstring(web::kWindowsUpdatePage) + (german ? L"de" : L"en"), L""};
}

std::vector<UserAccount> ListAccounts(AccountPager& pager) {
  std::vector<UserAccount> accounts;
  unsigned long resume = 0;
  // Each page's entries count, also those of the call that ends the list
  // with an error; an error simply ends the list.
  for (;;) {
    const std::size_t before = accounts.size();
    const unsigned long from = resume;
    if (pager.NextPage(resume, accounts) != kMoreData) break;
    // A page that reports more data but neither adds accounts nor moves the resume handle would
    // repeat forever, so it ends the list.
    if (accounts.size() == before && resume == from) break;
  }
  return accounts;
}

std::vector<UserListRow> UserListRows(const std::vector<UserAccount>& accounts, const std::wstring& currentUser,
                                      const SameAccountName& same) {
  std::vector<UserListRow> rows;
  rows.reserve(accounts.size());
  for (const UserAccount& a : accounts)
    rows.push_back({a.name, UserStatus(same(a.name, currentUser)), PrivilegeName(a.privilege), a.comment});
  return rows;
}

}  // namespace corvel
