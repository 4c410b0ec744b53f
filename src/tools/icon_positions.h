// The desktop icon positions: the file iconpos.csv (one "x;y" line per icon,
// by list-view index), saving, restoring, and the check at every activation
// of the main window. Portable: the desktop and the file are ports.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/codepage.h"
#include "base/dialogs.h"
#include "base/messages.h"

namespace corvel {

struct IconPoint {
  int x = 0, y = 0;
  bool operator==(const IconPoint&) const = default;
};

// "x;y" with signed decimal integers.
std::wstring IconLine(IconPoint point);
// The file's bytes: every line followed by CR LF, in the ANSI code page.
std::string IconPositionsBytes(const std::vector<std::wstring>& lines, const CodePage& codePage);
// The file's lines as a string list loads them (CR LF, LF or CR; a byte-order
// mark honoured).
std::vector<std::wstring> IconPositionsLines(const std::string& bytes, const CodePage& codePage);
// x is the text before the first ";", y the text up to a second ";" or the
// end; what follows a second ";" is ignored. A line without ";" or with a
// field that is no integer throws IntegerConvertError.
IconPoint ParseIconLine(const std::wstring& line);
// The position as LVM_SETITEMPOSITION takes it: x in the low, y in the high
// 16 bits.
std::uint32_t PackIconPosition(IconPoint point);

// The desktop's list view, in whatever process owns it.
class DesktopIcons {
 public:
  virtual ~DesktopIcons() = default;
  // Looks for the list view; false when there is none (another shell,
  // Explorer not running). The other calls act on the one found last.
  virtual bool Find() = 0;
  // Every item's position, by index; throws Error with the system's message
  // when the owning process cannot be read.
  virtual std::vector<IconPoint> Positions() = 0;
  // An index the list view does not have changes nothing.
  virtual void Move(int index, IconPoint to) = 0;
};

// The icon positions file.
class IconPositionsStore {
 public:
  virtual ~IconPositionsStore() = default;
  virtual bool Exists() = 0;
  // Throws InOutError when the file exists but cannot be read.
  virtual std::optional<std::string> Read() = 0;
  // Replaces the file only once the new contents are written: a failed
  // write keeps the saved positions. Throws InOutError on failure.
  virtual void Write(const std::string& bytes) = 0;
};

class IconPositions {
 public:
  IconPositions(DesktopIcons& desktop, IconPositionsStore& store, Dialogs& dialogs, const MessageTable& messages,
                const CodePage& codePage)
      : desktop_(desktop), store_(store), dialogs_(dialogs), messages_(messages), codePage_(codePage) {}

  // "Save desktop icons": the current positions into the file.
  void SaveIconPositions() { Save(true); }
  // "Restore desktop  icons": the file's positions onto the desktop. A line
  // that is no position stops with the conversion error; the icons before
  // it have moved.
  void RestoreIconPositions() { Restore(false); }
  // At every activation: when the positions differ from the file's, ask
  // whether to restore them; then the file takes the current positions.
  void CheckIconPositionsOnActivate();

 private:
  void Save(bool write);
  void Restore(bool check);

  DesktopIcons& desktop_;
  IconPositionsStore& store_;
  Dialogs& dialogs_;
  const MessageTable& messages_;
  const CodePage& codePage_;
  std::vector<std::wstring> current_;  // the lines of the last reading of the desktop
};

}  // namespace corvel
