#pragma once
// An allocator that leaves the elements a vector grows by (resize) unset instead of zeroing
// them (elements given a value are set as usual): for buffers written over whole right after
// they are sized, such as a file read in one piece or a stream inflated to its known size.
// Portable (no windows.h).
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace qv {

template <class T>
struct UnsetAllocator : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = UnsetAllocator<U>;
  };
  UnsetAllocator() = default;
  template <class U>
  UnsetAllocator(const UnsetAllocator<U>&) noexcept {}
  template <class U>
  void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};

}  // namespace qv
