// Stored form layouts: a text of the form
//
//   object Form1: TForm1
//     Caption = 'Netzwerknachricht'
//     Font.Height = -11
//     BorderIcons = [biSystemMenu, biMinimize]
//     object sBitBtn1: TBitBtn
//       OnClick = sBitBtn1Click
//     end
//   end
//
// parsed into a tree and applied to a root component: properties in stored order, nested
// sub-objects, string lists, collections, binary data, events bound to the root's published
// methods, component references resolved after reading; then Loaded on the root and on
// each component read.
#pragma once
#include <string>
#include <vector>

#include "classes/layout_value.h"

namespace qv {

class TComponent;
class TObject;

struct TLayoutObject {
  std::string Name;
  std::string ClassName;
  int Line = 0;
  std::vector<TLayoutProperty> Properties;
  std::vector<TLayoutObject> Children;
};

// Parses a layout text; a syntax error raises EReadError "<what> in Zeile <n>".
TLayoutObject ParseLayout(const std::string& text);

// Applies a parsed layout to Root (already constructed), creating the child components.
void ReadLayout(TComponent* Root, const TLayoutObject& layout);

// Finds the RCDATA resource named ResourceName (upper case of the class name, by
// convention) in the executable and reads it into Root. Returns false if there is none.
bool ReadLayoutResource(TComponent* Root, const std::string& ResourceName);
// The text of such a resource; false if there is none.
bool LoadLayoutResource(const std::string& ResourceName, std::string& Text);

// Sets one property (dotted path allowed) of Instance from a layout value; used by the
// reader and by code that sets properties by name. Component references are resolved
// against Root's components; events against Root's published methods.
void SetLayoutProperty(TObject* Instance, const TLayoutProperty& prop, TComponent* Root);

// Maps identifiers used for integer properties (colours, cursors) to their values.
void RegisterIntegerIdent(const std::string& ident, int64_t value);
bool IdentToInt(const std::string& ident, int64_t& value);

}  // namespace qv
