// Catches reads and writes of freed objects. An object of a watched class (Watched<T>) lives
// on pages of its own; when it is freed the pages are kept, with what its destructor left,
// and made inaccessible. The first access afterwards raises an access fault that the watch
// counts and then lets pass (the pages become accessible again), so the code under test
// goes on as it would have. The memory is never given back: fine for a test.
#pragma once
#include <windows.h>

#include <cstddef>
#include <new>
#include <vector>

namespace qv_test {

class FreedMemoryWatch {
 public:
  FreedMemoryWatch() {
    Touches() = 0;
    handler_ = AddVectoredExceptionHandler(1, &OnFault);
  }
  ~FreedMemoryWatch() {
    if (handler_) RemoveVectoredExceptionHandler(handler_);
  }
  FreedMemoryWatch(const FreedMemoryWatch&) = delete;
  FreedMemoryWatch& operator=(const FreedMemoryWatch&) = delete;

  // Accesses of freed watched objects since the watch began.
  static LONG& Touches() {
    static LONG n = 0;
    return n;
  }

  static void* Allocate(std::size_t Size) {
    void* p = VirtualAlloc(nullptr, Size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (!p) throw std::bad_alloc();
    return p;
  }
  static void Release(void* P, std::size_t Size) {
    DWORD old = 0;
    if (VirtualProtect(P, Size, PAGE_NOACCESS, &old)) Freed().push_back(Region{static_cast<char*>(P), Size});
  }

 private:
  struct Region {
    char* Start;
    std::size_t Size;
  };
  static std::vector<Region>& Freed() {
    static std::vector<Region> r;
    return r;
  }
  static LONG CALLBACK OnFault(EXCEPTION_POINTERS* Info) {
    if (!Info || !Info->ExceptionRecord || Info->ExceptionRecord->ExceptionCode != EXCEPTION_ACCESS_VIOLATION ||
        Info->ExceptionRecord->NumberParameters < 2)
      return EXCEPTION_CONTINUE_SEARCH;
    auto* at = reinterpret_cast<char*>(Info->ExceptionRecord->ExceptionInformation[1]);
    auto& freed = Freed();
    for (size_t i = 0; i < freed.size(); ++i) {
      const Region r = freed[i];
      if (at < r.Start || at >= r.Start + r.Size) continue;
      DWORD old = 0;
      VirtualProtect(r.Start, r.Size, PAGE_READWRITE, &old);
      freed.erase(freed.begin() + static_cast<std::ptrdiff_t>(i));
      InterlockedIncrement(&Touches());
      return EXCEPTION_CONTINUE_EXECUTION;
    }
    return EXCEPTION_CONTINUE_SEARCH;
  }
  PVOID handler_ = nullptr;
};

// T whose objects are watched once freed (construct it as T; use it where the code under
// test frees it).
template <class T>
class Watched : public T {
 public:
  using T::T;
  static void* operator new(std::size_t Size) { return FreedMemoryWatch::Allocate(Size); }
  static void operator delete(void* P, std::size_t Size) { FreedMemoryWatch::Release(P, Size); }
};

}  // namespace qv_test
