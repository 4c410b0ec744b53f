/*
 * Holds the window-free rules behind the process page, fed with snapshots and readings by the
 * Windows side. Process identity rests on id, name and creation time: a creation time of 0 means
 * unknown and is never compared, so a reused id is told apart only where both times are known. The
 * rest turns data into text: device paths into drive paths, version fields and readings into
 * detail lines in either language, and a name into a percent-encoded search URL. The filter's
 * verdict and name matching for ending processes are plain string tests.
 */
#include "tools/processes.h"

#include <cstdio>

#include "base/number.h"
#include "base/path.h"
#include "base/text.h"

namespace corvel {

bool IsSuspectName(std::wstring_view name) {
  // Case-sensitive: "keylogger.exe" is flagged, "KeyLogger.exe" is not.
  return name.find(L"keylog") != std::wstring_view::npos || name.find(L"keelog") != std::wstring_view::npos;
}

std::wstring SuspectText(const std::vector<std::wstring>& names) {
  std::wstring text;
  for (const std::wstring& name : names)
    if (IsSuspectName(name)) text += L" " + name;
  return text;
}

// Only the first entry with the listed id decides. Example: listed {"a.exe", 42, created 5}
// against {"A.EXE", 42, 5} gives true, against {"a.exe", 42, 9} gives false, and a created value
// of 0 on either side skips the time test.
bool IsStillRunning(const ProcessEntry& listed, const std::vector<ProcessEntry>& now) {
  for (const ProcessEntry& e : now)
    if (e.id == listed.id)
      return SameTextAscii(e.exeFile, listed.exeFile) &&
             (e.created == 0 || listed.created == 0 || e.created == listed.created);
  return false;
}

// Stops at the first entry with the parent id, skipping one equal to the child's own id. A parent
// created after the child counts as none, because that id now belongs to another process.
std::optional<ProcessEntry> ParentOf(const ProcessEntry& child, const std::vector<ProcessEntry>& snapshot) {
  for (const ProcessEntry& e : snapshot)
    if (e.id == child.parentId && e.id != child.id)
      return (e.created == 0 || child.created == 0 || e.created <= child.created) ? std::optional(e) : std::nullopt;
  return std::nullopt;
}

std::wstring MegabyteText(std::uint64_t bytes, wchar_t decimalSeparator) {
  // Divides by 1024 squared, then formats with one decimal. Example: 2,621,440 bytes give "2.5
  // MB", or "2,5 MB" with a comma separator.
  return FormatFloat(L"0.0", static_cast<double>(bytes) / 1048576.0, decimalSeparator) + L" MB";
}

std::vector<std::wstring> ProcessFactLines(const ProcessFacts& facts, std::wstring_view started,
                                           wchar_t decimalSeparator, Language language) {
  // Yes shows the value through show, Denied gives the access-denied text, and Unknown falls
  // through to the not-available text.
  auto text = [&](const auto& reading, auto show) -> std::wstring {
    switch (reading.how) {
      case Readable::Yes: return show(reading.value);
      case Readable::Denied: return language.Pick(L"Zugriff verweigert", L"Access denied");
      case Readable::Unknown: break;
    }
    return language.Pick(L"nicht verf\u00fcgbar", L"not available");
  };
  auto plain = [](const std::wstring& value) { return value; };
  auto size = [&](std::uint64_t bytes) { return MegabyteText(bytes, decimalSeparator); };
  // Without a parent name, the parent is shown as ended with its id, e.g. "ended (4321)".
  const std::wstring parent =
      (facts.parentName ? *facts.parentName : std::wstring(language.Pick(L"beendet", L"ended"))) + L" (" +
      std::to_wstring(facts.parentId) + L")";
  return {
      language.Pick(L"Prozess-ID: ", L"Process ID: ") + std::to_wstring(facts.id),
      language.Pick(L"\u00dcbergeordneter Prozess: ", L"Parent: ") + parent,
      language.Pick(L"Befehlszeile: ", L"Command line: ") + text(facts.commandLine, plain),
      language.Pick(L"Benutzer: ", L"User: ") + text(facts.user, plain),
      language.Pick(L"Gestartet: ", L"Started: ") +
          text(facts.started, [&](std::uint64_t) { return std::wstring(started); }),
      language.Pick(L"Arbeitssatz: ", L"Working set: ") + text(facts.workingSet, size),
      language.Pick(L"Private Bytes: ", L"Private bytes: ") + text(facts.privateBytes, size),
      L"Threads: " + text(facts.threads, [](unsigned long n) { return std::to_wstring(n); }),
  };
}

// Example: drive C on \Device\HarddiskVolume3 turns \Device\HarddiskVolume3\Windows\x.exe into
// C:\Windows\x.exe. The tail is cut from devicePath, so it keeps its original letter case.
std::wstring DevicePathToDrivePath(std::wstring_view devicePath, const std::vector<DosDrive>& drives) {
  const std::wstring path = AsciiLower(devicePath);
  for (const DosDrive& drive : drives) {
    // An empty device name would be a prefix of every path, so it is skipped.
    if (drive.device.empty()) continue;
    const std::wstring device = AsciiLower(drive.device);
    if (path.compare(0, device.size(), device) == 0)
      return std::wstring(1, drive.letter) + L":" + std::wstring(devicePath.substr(device.size()));
  }
  return {};
}

std::wstring WithoutNtPrefix(std::wstring_view path) {
  return std::wstring(path.substr(0, 4) == L"\\??\\" ? path.substr(4) : path);
}

bool IsProcessOf(std::wstring_view exeFile, std::wstring_view name) {
  const std::wstring wanted = AsciiUpper(name);
  // Example: the bare entry "Notepad.exe" matches the name "NOTEPAD.EXE" through the whole-entry
  // comparison.
  return AsciiUpper(FileNamePart(exeFile)) == wanted || AsciiUpper(exeFile) == wanted;
}

bool KeptByFilter(std::wstring_view productName, std::wstring_view subject, std::wstring_view entry) {
  // The product-name test is case-sensitive, the subject test is not, and entry must equal
  // "System" exactly.
  return productName.find(L"Microsoft") == std::wstring_view::npos &&
         AsciiLower(subject).find(L"system32") == std::wstring::npos && entry != L"System";
}

// ReadVersionFields pairs index i here with the i-th field, so the order must stay in step with
// its fields array.
const wchar_t* const kVersionKeys[8] = {L"ProductName",     L"InternalName",   L"ProductVersion",
                                        L"CompanyName",     L"FileDescription", L"LegalCopyright",
                                        L"LegalTradeMarks", L"OriginalFilename"};

std::vector<std::wstring> VersionBlockLines(const VersionFields& f) {
  // The leading and trailing " " lines set the block apart from the lines around it in the memo.
  return {L" ",
          L"Productname:        " + f.productName,
          L"Internal Name:       " + f.internalName,
          L"Productversion:     " + f.productVersion,
          L"Companyname:     " + f.companyName,
          L"Description:           " + f.fileDescription,
          L"Copyright:             " + f.legalCopyright,
          L"Trademark:            " + f.legalTrademarks,
          L"Original Filename:  " + f.originalFilename,
          L" "};
}

std::wstring WebSearchUrl(std::wstring_view term, bool international) {
  std::wstring query;
  // Each byte of the narrowed text is kept when unreserved and otherwise written as %XX in
  // upper-case hex. Example: "a b&c" becomes "a%20b%26c".
  for (const unsigned char byte : Narrow(term)) {
    const bool plain = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
                       byte == '-' || byte == '.' || byte == '_' || byte == '~';
    if (plain) {
      query += static_cast<wchar_t>(byte);
    } else {
      // Four wide characters hold '%', two hex digits and the terminator.
      wchar_t escaped[4];
      std::swprintf(escaped, 4, L"%%%02X", byte);
      query += escaped;
    }
  }
  return international ? L"http://www.google.com/search?hl=en&q=" + query
                       : L"http://www.google.de/search?q=" + query;
}

}  // namespace corvel
