// Replaces one function the test program imports from a system DLL, for the
// life of the object: a test can stand in for a system that answers
// differently (a display scaled for programs without DPI awareness, say)
// while the code under test calls the real function as always.
#pragma once
#include <windows.h>

namespace corvel::testing {

class ImportPatch {
 public:
  // Throws std::runtime_error when the program does not import the function.
  ImportPatch(const char* dll, const char* function, void* replacement);
  ~ImportPatch();
  ImportPatch(const ImportPatch&) = delete;
  ImportPatch& operator=(const ImportPatch&) = delete;
  void* Original() const { return original_; }

 private:
  void** slot_ = nullptr;
  void* original_ = nullptr;
};

}  // namespace corvel::testing
