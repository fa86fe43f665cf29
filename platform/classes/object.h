// The root of the component model: TObject with its class information, the registry of
// classes by name, the published-property registry, and TPersistent.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "classes/events.h"

namespace qv {

class TObject;
class TComponent;
class TPersistent;
struct TClassInfo;
struct TLayoutValue;

// Kinds of published properties, as the layout reader and the by-name helpers see them.
enum class TPropKind { Ordinal, Enum, Set, String, Float, Object, Component, Method };

struct TPropInfo {
  std::string Name;
  TPropKind Kind = TPropKind::Ordinal;
  int Order = 0;                                  // declaration order within its class
  const std::vector<std::string>* Names = nullptr;  // enum values / set elements
  bool HasDefault = false;
  int64_t Default = 0;
  int Index = 0;                                   // index specifier, if any
  const std::type_info* MethodSignature = nullptr;  // for Kind == Method

  std::function<int64_t(TObject*)> GetOrd;
  std::function<void(TObject*, int64_t)> SetOrd;
  std::function<std::string(TObject*)> GetStr;
  std::function<void(TObject*, const std::string&)> SetStr;
  std::function<double(TObject*)> GetFloat;
  std::function<void(TObject*, double)> SetFloat;
  std::function<TObject*(TObject*)> GetObj;           // Object and Component kinds
  std::function<void(TObject*, TObject*)> SetObj;     // Component kind
  std::function<TMethod(TObject*)> GetMethod;
  std::function<void(TObject*, const TMethod&)> SetMethod;
};

// A published method of a form class, bindable to an event by name.
struct TPublishedMethod {
  std::string Name;
  std::function<TMethod(TObject*)> Bind;
};

// A published field of a form class: the layout reader stores the created component in it.
struct TPublishedField {
  std::string Name;
  std::function<bool(TObject* owner, TComponent* value)> Set;  // false: wrong class
};

using TComponentFactory = TComponent* (*)(TComponent* owner);

struct TClassInfo {
  std::string Name;
  const TClassInfo* Parent = nullptr;
  TComponentFactory Create = nullptr;  // null for abstract or non-component classes
  std::vector<TPropInfo> Props;
  std::vector<TPublishedMethod> Methods;
  std::vector<TPublishedField> Fields;

  bool InheritsFrom(const TClassInfo* other) const;
  // Searches this class and its ancestors; null if absent.
  const TPropInfo* FindProp(const std::string& name) const;
  const TPublishedMethod* FindMethod(const std::string& name) const;
  const TPublishedField* FindField(const std::string& name) const;
  // All properties, ancestors' first, in declaration order.
  std::vector<const TPropInfo*> AllProps() const;

  TPropInfo& AddProp(TPropInfo p);
};

// Registry of component classes by name, filled at module start-up from the program's
// entry (not by static initialisers), used by the layout reader.
void RegisterComponentClass(const TClassInfo& cls);
void UnRegisterComponentClass(const TClassInfo& cls);
const TClassInfo* FindClass(const std::string& name);  // null if unknown
const TClassInfo& GetClass(const std::string& name);   // raises EClassNotFound

class TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;

  static const TClassInfo& StaticClass();
  virtual const TClassInfo& ClassType() const { return StaticClass(); }
  std::string ClassName() const { return ClassType().Name; }
  bool InheritsFrom(const TClassInfo& cls) const { return ClassType().InheritsFrom(&cls); }

  // Second phase of construction: runs after the most derived constructor, so virtual
  // calls reach the final overrides. Use qv::Create<T>(...) to get both phases.
  virtual void AfterConstruction() {}
  virtual void BeforeDestruction() {}
};

// Constructs and completes an object; the two-phase equivalent of the class library's
// constructors. If AfterConstruction raises, the object is destroyed and the error passed on.
template <class T, class... Args>
T* Create(Args&&... args) {
  T* obj = new T(std::forward<Args>(args)...);
  try {
    obj->AfterConstruction();
  } catch (...) {
    obj->BeforeDestruction();
    delete obj;
    throw;
  }
  return obj;
}

// Frees an object the way the class library does (BeforeDestruction, then delete).
void FreeAndNil(TObject*& obj);
template <class T>
void FreeAndNil(T*& obj) {
  TObject* o = obj;
  obj = nullptr;
  FreeAndNil(o);
}
void Free(TObject* obj);

// Hook through which persistent objects stream data that is not a plain published property
// (string lists, binary data): the layout reader asks the object for a reader by name.
class TFiler {
 public:
  using Reader = std::function<void(const TLayoutValue&)>;
  void DefineProperty(const std::string& name, Reader reader);
  const Reader* Find(const std::string& name) const;

 private:
  std::vector<std::pair<std::string, Reader>> readers_;
};

class TPersistent : public TObject {
 public:
  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override { return StaticClass(); }

  // Copies Source into this object; raises EConvertError "%s kann nicht zu %s zugewiesen
  // werden" when neither side knows how.
  virtual void Assign(TPersistent* Source);
  virtual TPersistent* GetOwner() { return nullptr; }
  virtual void DefineProperties(TFiler& filer) {}

 protected:
  virtual void AssignTo(TPersistent* Dest);
};

// Declares the class-information members of a class. Put it in the public section.
#define QV_CLASS(Name)                                                 \
 public:                                                               \
  static const ::qv::TClassInfo& StaticClass();                        \
  const ::qv::TClassInfo& ClassType() const override { return StaticClass(); }

}  // namespace qv
