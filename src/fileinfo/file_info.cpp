#include "fileinfo/file_info.h"

#include "base/number.h"
#include "base/path.h"
#include "base/text.h"

namespace corvel {

namespace {

bool IsLowerLetter(wchar_t c) { return c >= L'a' && c <= L'z'; }

// The extension of the default application's name as shown: lower-cased and
// cut after the letters that follow its first three characters, so the
// switches of a command line that came with it go.
std::wstring CleanedExtension(std::wstring extension) {
  extension = AsciiLower(extension);
  if (extension.size() <= 4 || !IsLowerLetter(extension[3])) return extension;
  std::size_t end = 3;
  while (end < extension.size() && IsLowerLetter(extension[end])) ++end;
  return extension.substr(0, end);
}

}  // namespace

SizeText FileSizeText(std::uint64_t bytes, wchar_t decimalSeparator) {
  double size = static_cast<double>(bytes);
  std::wstring unit = L" Bytes";
  if (size > 1048576) {
    size /= 1048576;
    unit = L" MB";
  } else if (size > 1024) {
    size /= 1024;
    unit = L" Kb";
  }
  return {FormatFloat(L"0.0", size, decimalSeparator), unit};
}

std::wstring CutOpenCommand(std::wstring_view command) {
  std::wstring r(command.substr(0, command.find(L'%')));
  if (!r.empty() && r.front() == L'"') r.erase(0, 1);
  if (!r.empty() && r.back() == L'"') r.pop_back();
  while (!r.empty() && (r.back() == L' ' || r.back() == L'"')) r.pop_back();
  return r;
}

std::wstring DefaultAppName(std::wstring_view command) {
  // The name ends a path at "\" or ":" only: a "/" here starts a switch.
  const std::size_t slash = command.find_last_of(L"\\:");
  const std::wstring_view name = slash == std::wstring_view::npos ? command : command.substr(slash + 1);
  const std::size_t firstDot = name.find(L'.');
  if (firstDot == std::wstring_view::npos) return {};
  return std::wstring(name.substr(0, firstDot)) + CleanedExtension(std::wstring(name.substr(name.rfind(L'.'))));
}

std::uint32_t AttributesFromBoxes(const AttributeBoxes& b) {
  const std::uint32_t bits = (b.archive ? kAttributeArchive : 0) | (b.readOnly ? kAttributeReadOnly : 0) |
                             (b.hidden ? kAttributeHidden : 0) | (b.system ? kAttributeSystem : 0);
  return bits != 0 ? bits : kAttributeNormal;
}

AttributeBoxes BoxesFromAttributes(std::uint32_t a) {
  return {(a & kAttributeArchive) != 0, (a & kAttributeReadOnly) != 0, (a & kAttributeHidden) != 0,
          (a & kAttributeSystem) != 0};
}

RenameFields SplitForRename(std::wstring_view fileName) {
  const std::size_t dot = fileName.rfind(L'.');
  if (dot == std::wstring_view::npos) return {std::wstring(fileName), {}};
  return {std::wstring(fileName.substr(0, dot)), std::wstring(fileName.substr(dot + 1))};
}

std::optional<std::wstring> RenameTarget(std::wstring_view folder, std::wstring_view name,
                                         std::wstring_view extension) {
  if (!extension.empty() && extension.front() == L'.') extension.remove_prefix(1);
  std::wstring fileName(name);
  if (!extension.empty()) fileName += L"." + std::wstring(extension);
  // The system would drop trailing dots and blanks; they go here, so the new
  // name is the one the file gets and not one only the extended form reaches.
  fileName.erase(fileName.find_last_not_of(L". ") + 1);
  if (!IsPlainFileName(fileName)) return std::nullopt;
  return std::wstring(folder) + fileName;
}

std::vector<RegistryWrite> FileTypeRegistration(std::wstring_view extension, std::wstring_view application) {
  const std::wstring e(extension), app(application), type = e + L"file";
  return {{L"." + e, type},
          {type, std::nullopt},
          {type + L"\\DefaultIcon", app + L",0"},
          {type + L"\\shell\\open\\command", L"\"" + app + L"\" \"%1\""}};
}

bool IsProgramExtension(std::wstring_view extension) {
  for (const wchar_t* program : {L"exe", L"com", L"bat", L"cmd", L"pif", L"scr", L"lnk"})
    if (SameTextAscii(extension, program)) return true;
  return false;
}

std::wstring AssociationErrorText(int code, std::wstring_view fileName, std::wstring_view folder) {
  switch (code) {
    case 2: return L"Could not find \"" + std::wstring(fileName) + L"\" .";
    case 3: return L"Path \"" + std::wstring(folder) + L"\" could not be found.";
    case 11: return L"The executable is no valid Win32-application.";
    case 31: return L"No application associated for this file type.";
    default: return {};
  }
}

}  // namespace corvel
