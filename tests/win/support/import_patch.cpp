#include "win/support/import_patch.h"

#include <cstring>
#include <stdexcept>
#include <string>

namespace corvel::testing {

namespace {

void Write(void** slot, void* value) {
  DWORD old = 0;
  if (!VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &old)) throw std::runtime_error("VirtualProtect failed");
  *slot = value;
  VirtualProtect(slot, sizeof *slot, old, &old);
}

// The import address table slot of dll!function in the program's own image.
void** FindSlot(const char* dll, const char* function) {
  auto* base = reinterpret_cast<BYTE*>(GetModuleHandleW(nullptr));
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  if (!dir.VirtualAddress) return nullptr;
  HMODULE module = GetModuleHandleA(dll);
  void* address = module ? reinterpret_cast<void*>(GetProcAddress(module, function)) : nullptr;
  for (auto* d = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress); d->Name; ++d) {
    if (_stricmp(reinterpret_cast<const char*>(base + d->Name), dll) != 0) continue;
    auto* slots = reinterpret_cast<void**>(base + d->FirstThunk);
    const auto* names =
        d->OriginalFirstThunk ? reinterpret_cast<const IMAGE_THUNK_DATA*>(base + d->OriginalFirstThunk) : nullptr;
    for (std::size_t i = 0; slots[i]; ++i) {
      const bool byName = names && !IMAGE_SNAP_BY_ORDINAL(names[i].u1.Ordinal) &&
                          std::strcmp(reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names[i].u1.AddressOfData)->Name,
                                      function) == 0;
      if (byName || (address && slots[i] == address)) return &slots[i];
    }
  }
  return nullptr;
}

}  // namespace

ImportPatch::ImportPatch(const char* dll, const char* function, void* replacement) {
  slot_ = FindSlot(dll, function);
  if (!slot_) throw std::runtime_error(std::string("the program does not import ") + dll + "!" + function);
  original_ = *slot_;
  Write(slot_, replacement);
}

ImportPatch::~ImportPatch() { Write(slot_, original_); }

}  // namespace corvel::testing
