#include "restore/restore_point.h"

#include "base/text.h"

namespace corvel {

TesselCommand ReadTesselCommand(const std::vector<std::wstring>& arguments) {
  TesselCommand command;
  if (!arguments.empty()) command.mode = arguments[0];
  if (arguments.size() > 1) command.drive = arguments[1];
  return command;
}

std::wstring RestorePointDescription(const std::wstring& answer) {
  return Trim(answer).empty() ? L"Automatic Restore Point" : answer;
}

void ClearRestorePoints(RestorePort& port) {
  RestorePointRecord start;
  start.eventType = kBeginSystemChange;
  start.pointType = kApplicationInstall;
  start.description = L"Test";
  // Its sequence number is taken also when the call failed.
  const std::int64_t sequence = port.SetRestorePoint(start).sequence;
  RestorePointRecord end;
  end.eventType = kEndSystemChange;
  end.pointType = kCancelledOperation;
  end.sequence = sequence;
  port.SetRestorePoint(end);
  for (std::int64_t n = sequence - 1; n >= 1 && n <= 0xFFFFFFFF; --n)
    if (port.RemoveRestorePoint(static_cast<std::uint32_t>(n)) != 0) break;
}

}  // namespace corvel
