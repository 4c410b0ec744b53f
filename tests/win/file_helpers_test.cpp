// The file helpers against real files in a fresh folder of the test prefix's
// temporary folder.
#include "fileinfo/file_helpers.h"

#include <windows.h>
#include <winioctl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/datetime.h"
#include "base/text.h"
#include "win/handles.h"
#include "win/support/temp_folder.h"

namespace corvel {
namespace {

// Paths handed to the set-up code carry the prefix themselves, so the set-up
// does not lean on the code under test.
std::wstring Prefixed(const std::wstring& path) { return L"\\\\?\\" + path; }

// Each test gets its own new folder under the temporary folder, made by TempFolder with the given
// name prefix.
class FileHelpers : public ::testing::Test {
 protected:
  // Joins without the extended prefix, so the code under test receives plain paths and must deal
  // with them itself.
  std::wstring Path(const std::wstring& name) const { return folder_ + L"\\" + name; }

  // Uses EXPECT rather than ASSERT because gtest's ASSERT macros cannot be used in a function that
  // returns a value. CREATE_NEW fails if the name already exists, so each name can be made only
  // once per test. The data is the requested number of 'x' bytes.
  std::wstring MakeFile(const std::wstring& name, std::size_t bytes = 0) const {
    const std::wstring path = Path(name);
    UniqueHandle file(CreateFileW(Prefixed(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    EXPECT_TRUE(file.IsValid()) << "cannot create the test file";
    const std::vector<char> data(bytes, 'x');
    DWORD written = 0;
    if (bytes) EXPECT_TRUE(WriteFile(file.Get(), data.data(), static_cast<DWORD>(bytes), &written, nullptr));
    return path;
  }

  std::wstring MakeFolder(const std::wstring& name) const {
    const std::wstring path = Path(name);
    EXPECT_TRUE(CreateDirectoryW(Prefixed(path).c_str(), nullptr));
    return path;
  }

  // This member must stay declared before folder_, whose initializer reads it; members are
  // initialized in declaration order.
  testing::TempFolder temp_{L"corvel-file-helpers-"};
  std::wstring folder_ = temp_.Folder();
};

enum class Which { Written, Accessed };

// Sets one of the file's times to a local wall-clock time. The inverse of
// the helpers' FileTimeToLocalFileTime, so the round trip is exact.
void SetLocalTime(const std::wstring& path, Which which, int y, int m, int d, int h, int mi, int s) {
  // Goes from SYSTEMTIME to local FILETIME, then to UTC, which is what SetFileTime stores.
  SYSTEMTIME st{};
  st.wYear = static_cast<WORD>(y);
  st.wMonth = static_cast<WORD>(m);
  st.wDay = static_cast<WORD>(d);
  st.wHour = static_cast<WORD>(h);
  st.wMinute = static_cast<WORD>(mi);
  st.wSecond = static_cast<WORD>(s);
  FILETIME local, utc;
  ASSERT_TRUE(SystemTimeToFileTime(&st, &local));
  ASSERT_TRUE(LocalFileTimeToFileTime(&local, &utc));
  // FILE_FLAG_BACKUP_SEMANTICS lets this open folders as well as files; FILE_WRITE_ATTRIBUTES is
  // enough to change times.
  UniqueHandle file(CreateFileW(Prefixed(path).c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  ASSERT_TRUE(file.IsValid());
  // SetFileTime's arguments are creation, access and write, and a nullptr leaves that time
  // untouched, so only the chosen time changes.
  ASSERT_TRUE(SetFileTime(file.Get(), nullptr, which == Which::Accessed ? &utc : nullptr,
                          which == Which::Written ? &utc : nullptr));
}

TEST_F(FileHelpers, FileSizeOfReadsTheDirectoryEntry) {
  MakeFile(L"empty.txt");
  MakeFile(L"one.txt", 1);
  MakeFile(L"some.dat", 4099);
  MakeFolder(L"sub");
  // The wildcard cases resolve to some.dat, the only .dat file. A folder, a failed match, a
  // missing folder and an empty path all give 0.
  struct Case { std::wstring path; std::uint64_t size; const char* what; } const cases[] = {
      {Path(L"empty.txt"), 0, "empty file"},
      {Path(L"one.txt"), 1, "one byte"},
      {Path(L"some.dat"), 4099, "a few pages"},
      {Path(L"*.dat"), 4099, "wildcard"},
      {Path(L"s?me.*"), 4099, "question mark"},
      {Path(L"*.none"), 0, "wildcard without a match"},
      {Path(L"missing.txt"), 0, "missing file"},
      {Path(L"nofolder\\one.txt"), 0, "missing folder"},
      {Path(L"sub"), 0, "a folder"},
      {L"", 0, "empty path"},
  };
  for (const auto& c : cases) EXPECT_EQ(FileSizeOf(c.path), c.size) << c.what;
}

TEST_F(FileHelpers, FileSizeOfTakesTheHigh32Bits) {
  const std::wstring path = Path(L"big.bin");
  {
    // Created through a plain path, because this short path needs no prefix.
    UniqueHandle file(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(file.IsValid());
    DWORD ignored = 0;
    // Sparse, so the test costs no disk space where the file system allows it.
    DeviceIoControl(file.Get(), FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &ignored, nullptr);
    LARGE_INTEGER end;
    end.QuadPart = 5'000'000'000LL;
    ASSERT_TRUE(SetFilePointerEx(file.Get(), end, nullptr, FILE_BEGIN));
    ASSERT_TRUE(SetEndOfFile(file.Get()));
  }
  // 5,000,000,000 is above 2^32 (4,294,967,296), so the high half is 1 and the low half
  // 705,032,704. A result that dropped the high 32 bits would read 705032704.
  EXPECT_EQ(FileSizeOf(path), 5'000'000'000ull);
}

struct DateCase {
  int y, m, d, h, mi, s;
  double expected;
  const char* what;
};

std::vector<DateCase> DateCases() {
  // A date value is the day from EncodeDate plus the fraction of a day from EncodeTime.
  const auto at = [](int y, int m, int d, int h, int mi, int s) { return EncodeDate(y, m, d) + EncodeTime(h, mi, s, 0); };
  // Expected values move in two-second steps, so odd seconds drop by one, e.g. 37 becomes 36.
  // Within 1980 to 2107 this is the DOS form's range; outside it the expectations keep the same
  // steps.
  return {
      {2023, 5, 17, 10, 15, 37, at(2023, 5, 17, 10, 15, 36), "odd second rounded down"},
      {2023, 5, 17, 10, 15, 36, at(2023, 5, 17, 10, 15, 36), "even second kept"},
      {2024, 2, 29, 23, 59, 59, at(2024, 2, 29, 23, 59, 58), "leap day, last second"},
      {1980, 1, 1, 0, 0, 0, at(1980, 1, 1, 0, 0, 0), "first DOS second"},
      {2107, 12, 31, 23, 59, 59, at(2107, 12, 31, 23, 59, 58), "last DOS second"},
      // Beyond the DOS form's years: the file's own date, in its steps.
      {1979, 12, 31, 23, 59, 59, at(1979, 12, 31, 23, 59, 58), "before 1980"},
      {1950, 6, 7, 8, 9, 11, at(1950, 6, 7, 8, 9, 10), "before 1970"},
      {2108, 1, 1, 0, 0, 0, at(2108, 1, 1, 0, 0, 0), "after 2107"},
      {2300, 2, 3, 4, 5, 6, at(2300, 2, 3, 4, 5, 6), "far after"},
  };
}

TEST_F(FileHelpers, FileLastWrittenPassesThroughTheDosForm) {
  const std::wstring path = MakeFile(L"dated.txt", 10);
  for (const auto& c : DateCases()) {
    SetLocalTime(path, Which::Written, c.y, c.m, c.d, c.h, c.mi, c.s);
    // Each case overwrites the same file's write time and reads it back through the helper.
    EXPECT_EQ(FileLastWritten(path), c.expected) << c.what;
  }
}

TEST_F(FileHelpers, FileLastAccessedPassesThroughTheDosForm) {
  const std::wstring path = MakeFile(L"dated.txt", 10);
  for (const auto& c : DateCases()) {
    SetLocalTime(path, Which::Accessed, c.y, c.m, c.d, c.h, c.mi, c.s);
    EXPECT_EQ(FileLastAccessed(path), c.expected) << c.what;
    // The pattern dated.* matches only dated.txt, so it must give the same date.
    EXPECT_EQ(FileLastAccessed(Path(L"dated.*")), c.expected) << c.what << " (wildcard)";
  }
}

// The write date names one file: a pattern matches nothing, even when a file
// it would match exists (the size and the access date do take patterns).
TEST_F(FileHelpers, FileLastWrittenTakesNoWildcards) {
  const std::wstring path = MakeFile(L"dated.txt", 10);
  SetLocalTime(path, Which::Written, 2023, 5, 17, 10, 15, 36);
  // A non-zero date here proves the file is readable, so the zeros below come from the patterns
  // alone.
  ASSERT_NE(FileLastWritten(path), 0.0);
  EXPECT_EQ(FileLastWritten(Prefixed(path)), FileLastWritten(path)) << "the prefix's ? is no wildcard";
  for (const wchar_t* pattern : {L"*.txt", L"dated.*", L"date?.txt", L"?ated.txt"}) {
    EXPECT_EQ(FileLastWritten(Path(pattern)), 0.0) << Narrow(pattern);
    // A non-zero size for the same pattern proves the pattern does match the file.
    EXPECT_NE(FileSizeOf(Path(pattern)), 0u) << Narrow(pattern);
  }
}

TEST_F(FileHelpers, TheTwoDatesAreKeptApart) {
  // Even seconds are used, so no rounding hides a mix-up between the two times.
  const std::wstring path = MakeFile(L"both.txt");
  SetLocalTime(path, Which::Written, 2001, 2, 3, 4, 5, 6);
  SetLocalTime(path, Which::Accessed, 2011, 12, 13, 14, 15, 16);
  EXPECT_EQ(FileLastWritten(path), EncodeDate(2001, 2, 3) + EncodeTime(4, 5, 6, 0));
  EXPECT_EQ(FileLastAccessed(path), EncodeDate(2011, 12, 13) + EncodeTime(14, 15, 16, 0));
}

TEST_F(FileHelpers, MissingFilesAndFolders) {
  MakeFolder(L"sub");
  struct Case { std::wstring path; bool folder; const char* what; } const cases[] = {
      {Path(L"missing.txt"), false, "missing file"},
      {Path(L"nofolder\\missing.txt"), false, "file in a missing folder"},
      {Path(L"*.none"), false, "wildcard without a match"},
      {L"", false, "empty path"},
      {Path(L"sub"), true, "a folder"},
  };
  for (const auto& c : cases) {
    // Each helper's failure value is checked: a size of 0, a date of 0.0, and false for the in-use
    // check.
    EXPECT_EQ(FileSizeOf(c.path), 0u) << c.what;
    EXPECT_EQ(FileLastWritten(c.path), 0.0) << c.what;
    EXPECT_FALSE(FileInUse(c.path)) << c.what;
    // The access date asks for any matching entry, a folder's too.
    if (c.folder) EXPECT_NE(FileLastAccessed(c.path), 0.0) << c.what;
    else EXPECT_EQ(FileLastAccessed(c.path), 0.0) << c.what;
  }
}

TEST_F(FileHelpers, FileInUse) {
  const std::wstring closed = MakeFile(L"closed.txt", 3);
  const std::wstring exclusive = MakeFile(L"exclusive.txt", 3);
  const std::wstring shared = MakeFile(L"shared.txt", 3);
  // The read-only attribute is set on the path the helper will see, not a prefixed one.
  const std::wstring readOnly = MakeFile(L"readonly.txt", 3);
  ASSERT_TRUE(SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_READONLY));
  // These handles stay open until the test ends, so the files are held throughout the checks
  // below.
  UniqueHandle holdExclusive(CreateFileW(exclusive.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
  ASSERT_TRUE(holdExclusive.IsValid());
  UniqueHandle holdShared(CreateFileW(shared.c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0,
                                      nullptr));
  ASSERT_TRUE(holdShared.IsValid());

  struct Case { std::wstring path; bool inUse; const char* what; } const cases[] = {
      {closed, false, "ordinary closed file"},
      {exclusive, true, "held open without sharing"},
      {shared, true, "held open with full sharing (the check wants it alone)"},
      {readOnly, true, "read-only attribute"},
      {Path(L"missing.txt"), false, "missing file"},
      {folder_, false, "a folder"},
  };
  for (const auto& c : cases) EXPECT_EQ(FileInUse(c.path), c.inUse) << c.what;
  // The check closes its own handle: a second look gives the same answer.
  EXPECT_FALSE(FileInUse(closed));
}

TEST_F(FileHelpers, FileInUseIsFalseAgainOnceTheHolderCloses) {
  const std::wstring path = MakeFile(L"held.txt", 3);
  {
    UniqueHandle hold(CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(hold.IsValid());
    EXPECT_TRUE(FileInUse(path));
  }
  EXPECT_FALSE(FileInUse(path));
}

TEST_F(FileHelpers, PathsLongerThanMaxPath) {
  std::wstring folder = folder_;
  // Folders are nested until the path is longer than MAX_PATH plus 40. Each level is created
  // through the prefix, because a plain path that long cannot be used for set-up.
  while (folder.size() < MAX_PATH + 40) {
    folder += L"\\a-rather-long-folder-name-for-the-test";
    ASSERT_TRUE(CreateDirectoryW(Prefixed(folder).c_str(), nullptr));
  }
  const std::wstring path = folder + L"\\long.txt";
  {
    UniqueHandle file(CreateFileW(Prefixed(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
    ASSERT_TRUE(file.IsValid());
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(file.Get(), "12345", 5, &written, nullptr));
  }
  // The odd second 11 reads back as 10, while the even 10 of the access time stays; both are
  // checked below.
  SetLocalTime(path, Which::Written, 2020, 6, 7, 8, 9, 11);
  SetLocalTime(path, Which::Accessed, 2021, 6, 7, 8, 9, 10);
  ASSERT_GT(path.size(), static_cast<std::size_t>(MAX_PATH));
  EXPECT_EQ(FileSizeOf(path), 5u);
  // A wildcard in a long folder must match too.
  EXPECT_EQ(FileSizeOf(folder + L"\\*.txt"), 5u);
  EXPECT_EQ(FileLastWritten(path), EncodeDate(2020, 6, 7) + EncodeTime(8, 9, 10, 0));
  EXPECT_EQ(FileLastAccessed(path), EncodeDate(2021, 6, 7) + EncodeTime(8, 9, 10, 0));
  EXPECT_FALSE(FileInUse(path));
  // The file is held exclusively through the prefixed form, while the helper gets the plain long
  // path.
  UniqueHandle hold(CreateFileW(Prefixed(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
  ASSERT_TRUE(hold.IsValid());
  EXPECT_TRUE(FileInUse(path));
}

TEST(ExtendedLengthPath, OnlyLongPathsGetThePrefix) {
  const std::wstring longName(300, L'n');
  // longName alone exceeds MAX_PATH (260), so any path holding it must get the prefix. Short paths
  // stay as written, unless a name ends in a dot or blank and the path has no dot-dot or slash.
  // Wildcard patterns and relative paths are never prefixed.
  struct Case { std::wstring in, out; const char* what; } const cases[] = {
      {L"C:\\short\\file.txt", L"C:\\short\\file.txt", "short path unchanged"},
      {L"C:\\short\\..\\file.txt", L"C:\\short\\..\\file.txt", "short path keeps its dots"},
      {L"C:\\x\\" + longName, L"\\\\?\\C:\\x\\" + longName, "long drive path"},
      {L"C:/x/" + longName, L"\\\\?\\C:\\x\\" + longName, "forward slashes made canonical"},
      {L"C:\\x\\y\\..\\" + longName, L"\\\\?\\C:\\x\\" + longName, "dot-dot resolved"},
      {L"C:\\x\\.\\" + longName, L"\\\\?\\C:\\x\\" + longName, "dot resolved"},
      {L"\\\\server\\share\\" + longName, L"\\\\?\\UNC\\server\\share\\" + longName, "long UNC path"},
      {L"\\\\?\\C:\\x\\" + longName, L"\\\\?\\C:\\x\\" + longName, "already prefixed"},
      // A name ending in a dot or blank is kept as written.
      {L"C:\\x\\odd.", L"\\\\?\\C:\\x\\odd.", "name ending in a dot"},
      {L"C:\\x \\odd.txt", L"\\\\?\\C:\\x \\odd.txt", "folder ending in a blank"},
      {L"\\\\server\\share\\odd ", L"\\\\?\\UNC\\server\\share\\odd ", "UNC name ending in a blank"},
      {L"C:\\x\\" + longName + L".", L"\\\\?\\C:\\x\\" + longName + L".", "long path, name ending in a dot"},
      {L"C:\\x\\..\\odd.", L"C:\\x\\..\\odd.", "with dot-dot: the classic rules"},
      {L"C:/x/odd.", L"C:/x/odd.", "with slashes: the classic rules"},
      {L"C:\\x\\*.", L"C:\\x\\*.", "wildcard pattern"},
      {L"odd.", L"odd.", "relative"},
  };
  for (const auto& c : cases) EXPECT_EQ(ExtendedLengthPath(c.in), c.out) << c.what;
}

}  // namespace
}  // namespace corvel
