// One value of a stored form layout, as the layout reader parsed it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace qv {

struct TLayoutProperty;

struct TLayoutValue {
  enum class Kind {
    Integer,     // 12, -11, $FF
    Float,       // 1.5
    String,      // 'text' (with #nnn character codes joined in)
    Ident,       // clBtnFace, True, bsSingle, sBitBtn1Click
    Set,         // [biSystemMenu, biMinimize]
    List,        // ( 'a' 'b' ) : string lists and other value lists
    Binary,      // { 0A1B2C }
    Collection,  // < item ... end item ... end >
  };
  Kind kind = Kind::Integer;
  int Line = 0;
  int64_t Int = 0;
  double Float = 0;
  std::string Str;                     // String and Ident
  std::vector<std::string> Set;        // Set elements
  std::vector<TLayoutValue> List;      // List elements
  std::vector<uint8_t> Binary;         // Binary bytes
  std::vector<std::vector<TLayoutProperty>> Items;  // Collection items
};

struct TLayoutProperty {
  std::string Name;  // may be dotted: Font.Height, Items.Strings
  TLayoutValue Value;
};

}  // namespace qv
