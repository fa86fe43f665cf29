/*
 * Implements run-time class information and the lifetime and copy basics of objects. A TClassInfo
 * links to its parent, and lookups by name walk that chain from the derived class upwards. A
 * separate registry maps upper-cased class names to pointers to such infos, so a registered info
 * must outlive its entry. Copying between persistent objects is handed from the target to the
 * source, and ends in an error if neither side overrides its half.
 */
#include "classes/object.h"

#include <algorithm>
#include <map>

#include "classes/publish.h"
#include "rtl/exceptions.h"
#include "rtl/sysutils.h"

namespace qv {

bool TClassInfo::InheritsFrom(const TClassInfo* other) const {
  for (const TClassInfo* c = this; c; c = c->Parent)
    if (c == other) return true;
  return false;
}

// The nearest declaration wins, so a property redeclared in a derived class hides the ancestor's
// entry of that name.
const TPropInfo* TClassInfo::FindProp(const std::string& name) const {
  for (const TClassInfo* c = this; c; c = c->Parent)
    for (const TPropInfo& p : c->Props)
      if (SameText(p.Name, name)) return &p;
  return nullptr;
}

const TPublishedMethod* TClassInfo::FindMethod(const std::string& name) const {
  for (const TClassInfo* c = this; c; c = c->Parent)
    for (const TPublishedMethod& m : c->Methods)
      if (SameText(m.Name, name)) return &m;
  return nullptr;
}

const TPublishedField* TClassInfo::FindField(const std::string& name) const {
  for (const TClassInfo* c = this; c; c = c->Parent)
    for (const TPublishedField& f : c->Fields)
      if (SameText(f.Name, name)) return &f;
  return nullptr;
}

std::vector<const TPropInfo*> TClassInfo::AllProps() const {
  std::vector<const TClassInfo*> chain;
  for (const TClassInfo* c = this; c; c = c->Parent) chain.push_back(c);
  std::vector<const TPropInfo*> out;
  // The chain was collected from derived to root, so walking it backwards puts the ancestors'
  // properties first. A redeclared property appears once for each class that declares it.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    for (const TPropInfo& p : (*it)->Props) out.push_back(&p);
  return out;
}

TPropInfo& TClassInfo::AddProp(TPropInfo p) {
  p.Order = static_cast<int>(Props.size());
  // The returned reference points into the vector, so a later AddProp may invalidate it; finish
  // adjusting one property before adding the next.
  Props.push_back(std::move(p));
  return Props.back();
}

namespace {
std::map<std::string, const TClassInfo*>& ClassRegistry() {
  // Built on first use, so registration does not depend on the initialisation order of other
  // statics.
  static std::map<std::string, const TClassInfo*> registry;
  return registry;
}
}  // namespace

void RegisterComponentClass(const TClassInfo& cls) { ClassRegistry()[UpperCase(cls.Name)] = &cls; }

void UnRegisterComponentClass(const TClassInfo& cls) {
  auto& r = ClassRegistry();
  auto it = r.find(UpperCase(cls.Name));
  // The entry goes only if it still points to this class; a later registration under the same name
  // has replaced it and must stay.
  if (it != r.end() && it->second == &cls) r.erase(it);
}

const TClassInfo* FindClass(const std::string& name) {
  auto& r = ClassRegistry();
  auto it = r.find(UpperCase(name));
  return it == r.end() ? nullptr : it->second;
}

const TClassInfo& GetClass(const std::string& name) {
  if (const TClassInfo* c = FindClass(name)) return *c;
  throw EClassNotFound(Format(SClassNotFound, {name}));
}

const TClassInfo& TObject::StaticClass() {
  static const TClassInfo ci = [] {
    TClassInfo c;
    c.Name = "TObject";
    return c;
  }();
  return ci;
}

void Free(TObject* obj) {
  if (!obj) return;
  // Runs while the object is still complete, so virtual calls reach the most derived overrides,
  // which they no longer do inside the base destructors.
  obj->BeforeDestruction();
  delete obj;
}

void FreeAndNil(TObject*& obj) {
  TObject* o = obj;
  // The caller's variable is cleared first, so code that runs during destruction already sees null
  // there.
  obj = nullptr;
  Free(o);
}

void TFiler::DefineProperty(const std::string& name, Reader reader) {
  readers_.emplace_back(name, std::move(reader));
}

const TFiler::Reader* TFiler::Find(const std::string& name) const {
  for (const auto& r : readers_)
    if (SameText(r.first, name)) return &r.second;
  return nullptr;
}

QV_SIMPLE_CLASS(TPersistent, TObject)

void TPersistent::Assign(TPersistent* Source) {
  if (Source) {
    // The source gets the chance to write itself into this object; its default AssignTo raises the
    // error naming both classes.
    Source->AssignTo(this);
    return;
  }
  throw EConvertError(Format(SAssignError, {"nil", ClassName()}));
}

void TPersistent::AssignTo(TPersistent* Dest) {
  std::string src = ClassName();
  std::string dst = Dest ? Dest->ClassName() : "nil";
  throw EConvertError(Format(SAssignError, {src, dst}));
}

}  // namespace qv
