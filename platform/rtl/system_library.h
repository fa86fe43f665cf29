#pragma once
// A system library held by a use count: the first user loads it (where the system should have
// it at all), the last user gives it back, and its functions are looked up by name while it is
// held. Loading and freeing go through functions that tests replace. Counting is thread-safe;
// the freeing function runs outside the lock after the library is forgotten, so an exception
// from it leaves the library unbound and reaches the caller of RemoveUser.

#include <windows.h>

namespace qv {

// Loads a library without the system's error box when it is missing.
HMODULE LoadSystemLibraryQuietly(const char* Name);
// Gives one reference of a loaded library back.
void FreeSystemLibrary(HMODULE Module);

class TSystemLibrary {
 public:
  using TLoadProc = HMODULE (*)(const char* Name);
  using TFreeProc = void (*)(HMODULE Module);
  using TWantedProc = bool (*)();

  // Wanted is asked when the first user comes: false (e.g. a system too old for the library)
  // leaves it unloaded for all users until the count is back at zero. Null means always.
  constexpr explicit TSystemLibrary(const char* Name, TWantedProc Wanted = nullptr,
                                    TLoadProc Load = &LoadSystemLibraryQuietly, TFreeProc Free = &FreeSystemLibrary)
      : name_(Name), wanted_(Wanted), load_(Load), free_(Free) {}
  TSystemLibrary(const TSystemLibrary&) = delete;
  TSystemLibrary& operator=(const TSystemLibrary&) = delete;

  // One user more; the first loads the library. Returns whether it is held.
  bool AddUser();
  // One user less; the last frees the library. Without users nothing happens.
  void RemoveUser();
  int Users() const;
  bool Held() const;
  // A function's address while the library is held; null when unheld or missing.
  void* Address(const char* Function) const;

  // How the library is loaded (LoadSystemLibraryQuietly) and freed (FreeSystemLibrary).
  TLoadProc& LoadProc() { return load_; }
  TFreeProc& FreeProc() { return free_; }

 private:
  const char* name_;
  TWantedProc wanted_;
  TLoadProc load_;
  TFreeProc free_;
  mutable SRWLOCK lock_ = SRWLOCK_INIT;
  int users_ = 0;
  HMODULE module_ = nullptr;
};

}  // namespace qv
