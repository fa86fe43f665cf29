// Published properties read and written by name, for code that meets an object of a class it
// does not know (a control of another library, a column of a foreign tree).
#pragma once
#include <cstdint>
#include <string>

#include "classes/object.h"

namespace qv {

// All harmless when the object or the property is missing.
bool PropertyExists(TObject* Obj, const std::string& Name);
TObject* ObjectPropValue(TObject* Obj, const std::string& Name);  // nil when absent
int64_t OrdPropValue(TObject* Obj, const std::string& Name);      // -1 when absent
std::string StrPropValue(TObject* Obj, const std::string& Name);  // empty when absent
// The event property holds a handler.
bool MethodPropAssigned(TObject* Obj, const std::string& Name);
void AssignOrdProp(TObject* Obj, const std::string& Name, int64_t Value);
// The set property holds the element of that (case-sensitive) name; the 32 low elements only.
bool SetPropContains(TObject* Obj, const std::string& PropName, const std::string& ElementName);
// The element names of a set value, joined by ",".
std::string SetPropText(const TPropInfo& PropInfo, int64_t Value);
void ChangeSetPropElement(TObject* Obj, const std::string& PropName, const std::string& ElementName, bool Include);

}  // namespace qv
