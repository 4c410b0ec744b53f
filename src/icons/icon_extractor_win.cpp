/*
 * Gives the portable icon extractor its Win32 ports. Win32IconModuleLoader maps a program or
 * library with LoadLibraryExW and hands the module to Win32IconModule, which keeps it in a
 * UniqueModule and answers the extractor's questions: the names of its RT_GROUP_ICON resources,
 * then the bytes of one group or of one RT_ICON image by number. Win32IconFiles makes each output
 * file with CREATE_NEW and wraps its handle in Win32IconTarget, which writes bytes in chunks and
 * closes the handle once. ExtractIconGroupsFromFile ties both ports to ExtractIconGroups.
 */
#include "icons/icon_extractor_win.h"

#include <windows.h>

#include <new>

#include "win/handles.h"

namespace corvel::icons {

namespace {

// The loader takes a resource's size from the file's own resource table, so
// a hostile file can claim more bytes than were mapped. Every page of the
// claimed span must be committed and readable.
bool Readable(const void* start, DWORD size) {
  const auto* at = static_cast<const std::uint8_t*>(start);
  const auto end = reinterpret_cast<std::uintptr_t>(at) + size;
  // A size that would carry the end past the top of the address space fails at once instead of
  // wrapping to a small end and cutting the loop short.
  if (end < reinterpret_cast<std::uintptr_t>(at)) return false;
  // Each pass checks one whole region of pages with the same state and protection, then jumps to
  // its end, so a span inside one region costs one query; a size of 0 skips the loop and counts as
  // readable.
  while (reinterpret_cast<std::uintptr_t>(at) < end) {
    MEMORY_BASIC_INFORMATION region;
    if (VirtualQuery(at, &region, sizeof region) == 0 || region.State != MEM_COMMIT) return false;
    // A Protect of 0, or one with the no-access or guard bit, means reading the page would fault
    // or set off the guard.
    if (region.Protect == 0 || (region.Protect & (PAGE_NOACCESS | PAGE_GUARD)) != 0) return false;
    at = static_cast<const std::uint8_t*>(region.BaseAddress) + region.RegionSize;
  }
  return true;
}

class Win32IconModule : public IconModule {
 public:
  explicit Win32IconModule(HMODULE module) : module_(module) {}

  std::vector<ResourceName> GroupNames() override {
    std::vector<ResourceName> names;
    // A module without icon groups fails with ERROR_RESOURCE_TYPE_NOT_FOUND: no names.
    EnumResourceNamesW(module_.get(), RT_GROUP_ICON, &AddName, reinterpret_cast<LONG_PTR>(&names));
    return names;
  }

  ResourceData Group(const ResourceName& name) override {
    // A numeric name goes as an integer resource identifier and a text name as its string, since
    // FindResourceW takes either form.
    return Find(name.numeric ? MAKEINTRESOURCEW(name.id) : name.text.c_str(), RT_GROUP_ICON);
  }

  ResourceData Image(std::uint16_t id) override { return Find(MAKEINTRESOURCEW(id), RT_ICON); }

 private:
  // Called once for each group name; `param` carries the vector from GroupNames. An integer
  // identifier is kept as its low 16 bits, a string name as text.
  static BOOL CALLBACK AddName(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR param) {
    auto& names = *reinterpret_cast<std::vector<ResourceName>*>(param);
    try {
      names.push_back(IS_INTRESOURCE(name) ? ResourceName::Number(LOWORD(reinterpret_cast<ULONG_PTR>(name)))
                                           : ResourceName::Text(name));
    } catch (const std::bad_alloc&) {
      return FALSE;  // stops the enumeration with the names so far
    }
    return TRUE;
  }

  ResourceData Find(LPCWSTR name, LPCWSTR type) {
    HRSRC info = FindResourceW(module_.get(), name, type);
    // No such resource gives the default-constructed ResourceData.
    if (!info) return {};
    // SizeofResource returns 0 both on failure and for an empty resource; clearing the last error
    // first tells the two apart, so an empty resource still goes on as Found with no bytes.
    SetLastError(ERROR_SUCCESS);
    const DWORD size = SizeofResource(module_.get(), info);
    if (size == 0 && GetLastError() != ERROR_SUCCESS) return {ResourceData::Status::Unreadable, {}};
    HGLOBAL loaded = LoadResource(module_.get(), info);
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    // The size comes from the file's own table, so the locked bytes are checked page by page
    // before any of them is handed on.
    if (!bytes || !Readable(bytes, size)) return {ResourceData::Status::Unreadable, {}};
    return {ResourceData::Status::Found, Bytes(static_cast<const std::uint8_t*>(bytes), size)};
  }

  UniqueModule module_;
};

class Win32IconTarget : public IconTarget {
 public:
  explicit Win32IconTarget(HANDLE file) : file_(file) {}
  // Closes the handle if Close was not called first; its error has nowhere to go here.
  ~Win32IconTarget() override {
    std::uint32_t ignored;
    Close(ignored);
  }
  Win32IconTarget(const Win32IconTarget&) = delete;
  Win32IconTarget& operator=(const Win32IconTarget&) = delete;

  bool Write(Bytes bytes, std::uint32_t& error) override {
    while (!bytes.empty()) {
      // Each WriteFile takes at most 2^30 bytes, so the count always fits its DWORD: a 3 GiB span
      // goes out in three calls.
      const DWORD chunk = bytes.size() > (1u << 30) ? (1u << 30) : static_cast<DWORD>(bytes.size());
      DWORD put = 0;
      if (!WriteFile(file_, bytes.data(), chunk, &put, nullptr)) {
        error = GetLastError();
        return false;
      }
      // A short write with no system error is reported with error 0.
      if (put != chunk) {
        error = 0;
        return false;
      }
      bytes = bytes.subspan(put);
    }
    return true;
  }

  bool Close(std::uint32_t& error) override {
    // Close acts once: afterwards the handle is INVALID_HANDLE_VALUE, and later calls return true
    // with `error` left as it was.
    if (file_ == INVALID_HANDLE_VALUE) return true;
    const bool closed = CloseHandle(file_) != 0;
    error = closed ? 0 : GetLastError();
    file_ = INVALID_HANDLE_VALUE;
    return closed;
  }

 private:
  HANDLE file_;
};

}  // namespace

std::unique_ptr<IconModule> Win32IconModuleLoader::Load(const std::wstring& path) {
  HMODULE module = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (!module) return nullptr;
  return std::make_unique<Win32IconModule>(module);
}

bool Win32IconFiles::Exists(const std::wstring& path) {
  // True for any entry at the path, a folder included; false when its attributes cannot be read.
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

IconFiles::Created Win32IconFiles::CreateNew(const std::wstring& path) {
  // Share mode 0 keeps every other opener out while the icon is being written.
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    // Both codes mean the name is already taken; any other failure is reported as Failed with its
    // code.
    if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) return {Created::Status::Exists, error, nullptr};
    return {Created::Status::Failed, error, nullptr};
  }
  return {Created::Status::Created, 0, std::make_unique<Win32IconTarget>(file)};
}

bool Win32IconFiles::Remove(const std::wstring& path) { return DeleteFileW(path.c_str()) != 0; }

ExtractResult ExtractIconGroupsFromFile(const std::wstring& source, const IconProgress& progress,
                                        const std::wstring& folder) {
  Win32IconModuleLoader loader;
  Win32IconFiles files;
  // Binds this system's loader and file ports to the portable ExtractIconGroups.
  return ExtractIconGroups(loader, files, source, progress, folder);
}

}  // namespace corvel::icons
