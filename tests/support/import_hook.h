// Test seams on the system: one imported function of the test executable replaced for the
// life of an object, and on top of it a watch on GDI deletions that records every object
// deleted while it is still selected into a device context.
#pragma once
#include <windows.h>

#include <cstring>
#include <mutex>
#include <vector>

namespace qv_test {

// Points the executable's import entry of Module!Function at Replacement until destroyed.
// Calls made by the test executable's own code (the libraries under test are linked into
// it) go through that entry; calls from system libraries do not.
class TImportHook {
 public:
  TImportHook(const char* Module, const char* Function, void* Replacement) {
    auto* base = reinterpret_cast<BYTE*>(GetModuleHandleW(nullptr));
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (!dir.VirtualAddress) return;
    for (auto* imp = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress); imp->Name; ++imp) {
      if (lstrcmpiA(reinterpret_cast<const char*>(base + imp->Name), Module) != 0) continue;
      const DWORD names = imp->OriginalFirstThunk ? imp->OriginalFirstThunk : imp->FirstThunk;
      auto* name = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + names);
      auto* slot = reinterpret_cast<IMAGE_THUNK_DATA*>(base + imp->FirstThunk);
      for (; name->u1.AddressOfData; ++name, ++slot) {
        if (IMAGE_SNAP_BY_ORDINAL(name->u1.Ordinal)) continue;
        const auto* byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + name->u1.AddressOfData);
        if (std::strcmp(reinterpret_cast<const char*>(byName->Name), Function) != 0) continue;
        slot_ = reinterpret_cast<void**>(&slot->u1.Function);
        original_ = *slot_;
        Write(Replacement);
        return;
      }
    }
  }
  ~TImportHook() {
    if (slot_) Write(original_);
  }
  TImportHook(const TImportHook&) = delete;
  TImportHook& operator=(const TImportHook&) = delete;

  bool Installed() const { return slot_ != nullptr; }
  // The function the entry pointed at before.
  template <typename F>
  F Original() const {
    return reinterpret_cast<F>(original_);
  }

 private:
  void Write(void* Value) {
    DWORD old = 0;
    VirtualProtect(slot_, sizeof(void*), PAGE_READWRITE, &old);
    *slot_ = Value;
    VirtualProtect(slot_, sizeof(void*), old, &old);
  }
  void** slot_ = nullptr;
  void* original_ = nullptr;
};

// Records every GDI object that the code under test deletes while a device context still
// holds it. Windows refuses such a deletion (the object leaks); Wine defers it until the
// object is deselected. Either way the object still exists once DeleteObject returns, which
// is what the watch looks at. Stock objects are never deleted and are not recorded.
class TGdiDeleteWatch {
 public:
  TGdiDeleteWatch() : hook_("gdi32.dll", "DeleteObject", reinterpret_cast<void*>(&Deleted)) {
    Current() = this;
  }
  ~TGdiDeleteWatch() {
    std::lock_guard<std::mutex> lock(Lock());
    Current() = nullptr;
  }
  bool Installed() const { return hook_.Installed(); }
  // The objects deleted while selected, in order; their object types beside them.
  std::vector<HGDIOBJ> StillSelected;
  std::vector<DWORD> Types;
  int Deletions = 0;

 private:
  static TGdiDeleteWatch*& Current() {
    static TGdiDeleteWatch* current = nullptr;
    return current;
  }
  static bool IsStock(HGDIOBJ Obj) {
    for (int i = WHITE_BRUSH; i <= DC_PEN; ++i)
      if (GetStockObject(i) == Obj) return true;
    return false;
  }
  static std::mutex& Lock() {
    static std::mutex lock;
    return lock;
  }
  static BOOL WINAPI Deleted(HGDIOBJ Obj) {
    std::lock_guard<std::mutex> lock(Lock());
    TGdiDeleteWatch* w = Current();
    const DWORD type = Obj ? GetObjectType(Obj) : 0;
    // The system's own function (this file's calls go through the replaced entry, too).
    static const auto real =
        reinterpret_cast<BOOL(WINAPI*)(HGDIOBJ)>(GetProcAddress(GetModuleHandleA("gdi32.dll"), "DeleteObject"));
    const BOOL ok = real(Obj);
    if (w && type && !IsStock(Obj)) {
      ++w->Deletions;
      if (GetObjectType(Obj) != 0) {
        w->StillSelected.push_back(Obj);
        w->Types.push_back(type);
      }
    }
    return ok;
  }
  TImportHook hook_;
};

}  // namespace qv_test
