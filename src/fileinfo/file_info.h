// Rules of the file info window that need no window: the size field, what
// is left of a registered open command, the default application's name, the
// attribute boxes, the rename fields and target, the file-type registration
// and the texts of the association errors. Portable.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvel {

// The size field: the figure with one decimal (rounded, the separator given)
// and its unit, " MB" above 1 MiB, " Kb" above 1 KiB, else " Bytes".
struct SizeText {
  std::wstring figure, unit;
};
SizeText FileSizeText(std::uint64_t bytes, wchar_t decimalSeparator);

// A registered open command cut down to its program: everything from the
// first "%" goes, then one double quote at the start, one at the end, and
// the blanks and double quotes left at the end.
std::wstring CutOpenCommand(std::wstring_view command);

// What the default-application field shows for such a cut command: of its
// name (after the last "\" or ":"), the part before the first "." and the
// extension lower-cased and, when longer than four characters with a letter
// fourth, cut after the run of letters from there (iexplore.exe" -nohome
// gives iexplore.exe). Empty for a name without ".".
std::wstring DefaultAppName(std::wstring_view command);

// The Archive, Read only, Hidden and System boxes and the attribute bits.
struct AttributeBoxes {
  bool archive = false, readOnly = false, hidden = false, system = false;
  bool operator==(const AttributeBoxes&) const = default;
};
inline constexpr std::uint32_t kAttributeReadOnly = 0x01, kAttributeHidden = 0x02, kAttributeSystem = 0x04,
                               kAttributeArchive = 0x20, kAttributeNormal = 0x80;
// The bits of the ticked boxes; no box ticked is a file with none of them
// (the normal attribute).
std::uint32_t AttributesFromBoxes(const AttributeBoxes& boxes);
AttributeBoxes BoxesFromAttributes(std::uint32_t attributes);

// The rename dialog's fields for a file name: split at its last "."; a name
// without one is all name.
struct RenameFields {
  std::wstring name, extension;
  bool operator==(const RenameFields&) const = default;
};
RenameFields SplitForRename(std::wstring_view fileName);
// folder + name + "." + extension, with one dot when the extension was typed
// with its own and none when there is no extension, without the dots and
// blanks that would end it. Nothing when the result names no plain file of
// that folder (separators, wildcards, a device name, nothing but dots and
// blanks).
std::optional<std::wstring> RenameTarget(std::wstring_view folder, std::wstring_view name,
                                         std::wstring_view extension);

// The keys made (and their default values set) to register an extension
// (without its dot) with an application, under the classes root, in order.
// The open command quotes the program: unquoted, a path with blanks would
// make the shell try "C:\Program.exe" first.
struct RegistryWrite {
  std::wstring key;
  std::optional<std::wstring> value;  // none: the key is only made
  bool operator==(const RegistryWrite&) const = default;
};
std::vector<RegistryWrite> FileTypeRegistration(std::wstring_view extension, std::wstring_view application);
// Types the system runs itself: registering one with another application
// would open every program (or shortcut) in that application instead.
bool IsProgramExtension(std::wstring_view extension);

// The error text of the shell's association search for a result code (the
// same in both languages); empty for the codes that show nothing.
std::wstring AssociationErrorText(int code, std::wstring_view fileName, std::wstring_view folder);

}  // namespace corvel
