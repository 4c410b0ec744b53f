// Rules of the small tools of the Control and Misc pages: the user list's
// texts, the command prompt's parameters and where Windows Update is.
// Portable.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace corvel {

// Whether two account names are the same, as the system compares them:
// whole names, letter case ignored.
using SameAccountName = std::function<bool(const std::wstring&, const std::wstring&)>;

// "Logged in" for the current user's own account, else "Logged off".
const wchar_t* UserStatus(bool currentUser);
// 0 "Guest", 1 "User", 2 "Admin", any other "Unknown".
const wchar_t* PrivilegeName(unsigned long level);

// One local account as the system lists it (name, privilege level, comment).
struct UserAccount {
  std::wstring name;
  unsigned long privilege = 0;
  std::wstring comment;
};

// The system's account list, one page per call: appends the page's entries
// and answers the system's status (kMoreData while pages follow). resume is
// the system's position, 0 for the first call.
class AccountPager {
 public:
  virtual ~AccountPager() = default;
  virtual unsigned long NextPage(unsigned long& resume, std::vector<UserAccount>& out) = 0;
};
inline constexpr unsigned long kMoreData = 234;  // ERROR_MORE_DATA
inline constexpr unsigned long kUnknownPrivilege = 3;  // a level no system uses

// Every page, until the system says the list is complete or fails, or a
// page brings neither entries nor a new position (which would never end).

std::vector<UserAccount> ListAccounts(AccountPager& pager);

// A row of the user list: name, status, privilege and comment.
struct UserListRow {
  std::wstring name, status, privilege, comment;
  bool operator==(const UserListRow&) const = default;
};
std::vector<UserListRow> UserListRows(const std::vector<UserAccount>& accounts, const std::wstring& currentUser,
                                      const SameAccountName& same);

// How the program starter opens what it was given: a program through the
// elevation prompt, a document or a folder with the plain "open" verb (the
// shell offers them no other). A program has the extension of one (.exe,
// .com, .bat, .cmd), or no extension and names no existing file or folder
// ("explorer", which the shell looks for).
enum class StartAs { Program, Document };
StartAs StarterTarget(const std::wstring& file, bool isFolder, bool isFile);

// cmd.exe's parameters: "/K " and the user's.
std::wstring DosParameters(const std::wstring& params);

// What "Windows Update" opens: a program with parameters, or an address.
struct UpdateTarget {
  std::wstring file, parameters;
};
// From Windows 6 on the update program of the system folder; Windows 10 and
// later have no such program and get the update page of Settings instead;
// before 6 the update web site in German for a German keyboard layout.
UpdateTarget WindowsUpdateTarget(unsigned windowsMajor, const std::wstring& systemFolder,
                                 const std::wstring& keyboardLayout);

}  // namespace corvel
