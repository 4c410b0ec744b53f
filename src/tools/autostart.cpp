#include "tools/autostart.h"

#include "base/path.h"
#include "base/text.h"

namespace corvel {

bool InRegistry(AutostartPlace place) {
  return place == AutostartPlace::MachineKey || place == AutostartPlace::UserKey;
}

std::wstring RootName(AutostartPlace place) {
  switch (place) {
    case AutostartPlace::MachineKey: return L"HKEY_LOCAL_MACHINE";
    case AutostartPlace::UserKey: return L"HKEY_CURRENT_USER";
    default: return {};
  }
}

std::wstring ShownKeyPath(const AutostartSource& source) {
  constexpr std::wstring_view kSoftware = L"Software\\";
  if (source.view != RegistryView::Programs32 || !SameTextAscii(Copy(source.where, 1, kSoftware.size()), kSoftware))
    return source.where;
  return source.where.substr(0, kSoftware.size()) + L"WOW6432Node\\" + source.where.substr(kSoftware.size());
}

std::wstring SourceText(const AutostartSource& source) {
  return InRegistry(source.place) ? RootName(source.place) + L"\\" + ShownKeyPath(source)
                                  : JoinPath(source.where, source.name);
}

std::vector<AutostartSource> RunKeySources() {
  return {{AutostartPlace::MachineKey, kRunKey, RegistryView::Native, {}},
          {AutostartPlace::MachineKey, kRunKey, RegistryView::Programs32, {}},
          {AutostartPlace::UserKey, kRunKey, RegistryView::Native, {}}};
}

std::wstring CommandToExePath(std::wstring_view command) {
  const std::wstring text = AsciiLower(RemoveAll(command, L"\""));
  const std::size_t exe = text.find(L".exe");
  return exe == std::wstring::npos ? std::wstring() : text.substr(0, exe + 4);
}

std::wstring TypedParameters(std::wstring_view name, std::wstring_view typed) {
  if (typed.size() >= name.size() && SameTextAscii(typed.substr(0, name.size()), name))
    return Trim(typed.substr(name.size()));
  return Trim(typed);
}

std::wstring RunCommand(std::wstring_view program, std::wstring_view parameters) {
  std::wstring command = L"\"" + std::wstring(program) + L"\"";
  if (!parameters.empty()) command += L" " + std::wstring(parameters);
  return command;
}

std::vector<std::wstring> RegistryDetailLines(std::wstring_view root, std::wstring_view key, std::wstring_view command) {
  return {L" ", L"Registry Entry:", L"Root:  " + std::wstring(root), L"Key:   " + std::wstring(key),
          L"Value: " + std::wstring(command)};
}

std::vector<std::wstring> CommonFolderDetailLines(std::wstring_view path) {
  return {L" ", L"Autostart folder:", std::wstring(path)};
}

std::vector<std::wstring> UserFolderDetailLines(std::wstring_view folder, std::wstring_view name) {
  return {L" ", L"Autostart folder:", std::wstring(folder), L"Command: " + std::wstring(name)};
}

std::wstring RemoveQuestion(std::wstring_view name, std::wstring_view source, Language language) {
  const std::wstring n(name), s(source);
  return language.German() ? n + L" aus " + s + L" entfernen?" : L"Remove " + n + L" from " + s + L"?";
}

std::wstring RemovedText(std::wstring_view name, Language language) {
  return std::wstring(name) + language.Pick(L" entfernt.", L" removed.");
}

const wchar_t* const kAutostartTargetCaptions[4] = {L"Registry>All UsReers", L"Regitry>Current User",
                                                    L"Autostart Folder1 (All Users)",
                                                    L"Autostart Folder2 (Current User)"};

}  // namespace corvel
