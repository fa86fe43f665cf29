/*
 * Keeps a module loaded while its use count is above zero. AddUser loads on the step from 0 to 1
 * and RemoveUser frees on the step back to 0; count and module change together under one lock,
 * which readers share.
 */
#include "rtl/system_library.h"

namespace qv {

namespace {
class Lock {
 public:
  Lock(SRWLOCK& L, bool Exclusive) : lock_(L), exclusive_(Exclusive) {
    if (exclusive_)
      AcquireSRWLockExclusive(&lock_);
    else
      AcquireSRWLockShared(&lock_);
  }
  ~Lock() {
    if (exclusive_)
      ReleaseSRWLockExclusive(&lock_);
    else
      ReleaseSRWLockShared(&lock_);
  }
  Lock(const Lock&) = delete;
  Lock& operator=(const Lock&) = delete;

 private:
  SRWLOCK& lock_;
  bool exclusive_;
};
}  // namespace

HMODULE LoadSystemLibraryQuietly(const char* Name) {
  const UINT old = SetErrorMode(SEM_NOOPENFILEERRORBOX);
  HMODULE m = LoadLibraryA(Name);
  SetErrorMode(old);
  return m;
}

void FreeSystemLibrary(HMODULE Module) { FreeLibrary(Module); }

bool TSystemLibrary::AddUser() {
  Lock hold(lock_, true);
  // A failed or unwanted load still counts the user, and later users do not retry it while the
  // count stays above zero.
  if (users_++ == 0 && (!wanted_ || wanted_()) && load_) module_ = load_(name_);
  return module_ != nullptr;
}

void TSystemLibrary::RemoveUser() {
  HMODULE gone = nullptr;
  TFreeProc freeProc = nullptr;
  {
    Lock hold(lock_, true);
    if (users_ == 0 || --users_ > 0) return;
    // Taken out under the lock, so a caller that comes during the freeing finds the module unheld.
    gone = module_;
    module_ = nullptr;
    freeProc = free_;
  }
  if (gone && freeProc) freeProc(gone);
}

int TSystemLibrary::Users() const {
  Lock hold(lock_, false);
  return users_;
}

bool TSystemLibrary::Held() const {
  Lock hold(lock_, false);
  return module_ != nullptr;
}

void* TSystemLibrary::Address(const char* Function) const {
  Lock hold(lock_, false);
  return module_ ? reinterpret_cast<void*>(GetProcAddress(module_, Function)) : nullptr;
}

}  // namespace qv
