#pragma once
// One function of a system library, bound by name on first use: the library is loaded (one
// reference, held until Release) and the name looked up once; a library or a function that is
// not there gives a null pointer, which callers test before calling. Binding is thread-safe;
// Release is the owner's shut-down step and must not race with calls of the function.

#include <windows.h>

#include <atomic>

namespace qv {

class TSystemFunctionBinding {
 public:
  constexpr TSystemFunctionBinding(const char* Library, const char* Name) : library_(Library), name_(Name) {}
  TSystemFunctionBinding(const TSystemFunctionBinding&) = delete;
  TSystemFunctionBinding& operator=(const TSystemFunctionBinding&) = delete;

  // The function's address, bound on the first call (null when missing). A missing library or
  // function is not asked again until Release.
  void* Address() const;
  // Whether the library is held (bound and found).
  bool Held() const;
  // Forgets the address and gives the library's reference back; the next call binds again.
  void Release();

 private:
  const char* library_;
  const char* name_;
  mutable SRWLOCK lock_ = SRWLOCK_INIT;
  mutable std::atomic<bool> tried_{false};
  mutable std::atomic<void*> address_{nullptr};
  mutable HMODULE module_ = nullptr;
};

// The typed form: Fn is the function's pointer type, e.g. BOOL(WINAPI*)(HWND, BYTE).
template <class Fn>
class TSystemFunction : public TSystemFunctionBinding {
 public:
  using TSystemFunctionBinding::TSystemFunctionBinding;
  Fn Get() const { return reinterpret_cast<Fn>(Address()); }
  bool Exists() const { return Address() != nullptr; }
};

}  // namespace qv
