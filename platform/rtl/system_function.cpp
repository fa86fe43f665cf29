/*
 * Binds a library function by name on first use and remembers the outcome, even a failure, until
 * Release. Address takes the exclusive lock only while nothing has been tried yet; later calls
 * read the atomics alone.
 */
#include "rtl/system_function.h"

namespace qv {

namespace {
class ExclusiveLock {
 public:
  explicit ExclusiveLock(SRWLOCK& Lock) : lock_(Lock) { AcquireSRWLockExclusive(&lock_); }
  ~ExclusiveLock() { ReleaseSRWLockExclusive(&lock_); }
  ExclusiveLock(const ExclusiveLock&) = delete;
  ExclusiveLock& operator=(const ExclusiveLock&) = delete;

 private:
  SRWLOCK& lock_;
};
}  // namespace

void* TSystemFunctionBinding::Address() const {
  if (tried_.load(std::memory_order_acquire)) return address_.load(std::memory_order_relaxed);
  ExclusiveLock hold(lock_);
  // Tested again under the lock, as another thread may have bound it while this one waited.
  if (!tried_.load(std::memory_order_relaxed)) {
    module_ = LoadLibraryA(library_);
    void* found = module_ ? reinterpret_cast<void*>(GetProcAddress(module_, name_)) : nullptr;
    address_.store(found, std::memory_order_relaxed);
    // Stored last with release order, so a reader that sees tried_ true also sees the address.
    tried_.store(true, std::memory_order_release);
  }
  return address_.load(std::memory_order_relaxed);
}

bool TSystemFunctionBinding::Held() const {
  ExclusiveLock hold(lock_);
  return module_ != nullptr;
}

void TSystemFunctionBinding::Release() {
  ExclusiveLock hold(lock_);
  address_.store(nullptr, std::memory_order_relaxed);
  tried_.store(false, std::memory_order_release);
  if (module_) FreeLibrary(module_);
  module_ = nullptr;
}

}  // namespace qv
