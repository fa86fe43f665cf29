// Tokenizer and parser of stored form layout texts.
#include <cctype>
#include <cstdlib>

#include "classes/layout_reader.h"
#include "rtl/sysutils.h"

namespace qv {
namespace {

// Turns stored form layout text into a tree of objects, properties and typed values by recursive
// descent. The methods share one cursor and one line count and move forward through the text: Peek
// and PeekKeyword skip blanks and look, while Ident, Expect and the value methods consume. Names
// are not checked against any class here, and values keep the kind they were written in for the
// layout reader to convert. The first syntax error ends the parse with an EReadError that carries
// the current line.
class Parser {
 public:
  explicit Parser(const std::string& text) : s_(text) {}

  TLayoutObject ParseRoot() {
    SkipBlanks();
    TLayoutObject obj = ParseObject();
    SkipBlanks();
    if (pos_ < s_.size()) Error("Dateiende erwartet");
    return obj;
  }

 private:
  [[noreturn]] void Error(const std::string& what) {
    throw EReadError(Format(SParseError, {what, line_}));
  }

  // Line breaks are counted here, which gives errors and the Line of objects and values their
  // numbers.
  void SkipBlanks() {
    while (pos_ < s_.size()) {
      char c = s_[pos_];
      if (c == '\n') {
        ++line_;
        ++pos_;
      } else if (c == ' ' || c == '\t' || c == '\r') {
        ++pos_;
      } else {
        break;
      }
    }
  }

  bool AtEnd() {
    SkipBlanks();
    return pos_ >= s_.size();
  }

  // Leaves pos_ on the character it returns, so a caller may step over it with ++pos_. At the end
  // of the text it gives a zero, which makes Expect fail with its usual message.
  char Peek() {
    SkipBlanks();
    return pos_ < s_.size() ? s_[pos_] : '\0';
  }

  void Expect(char c) {
    if (Peek() != c) Error(Format(SCharExpected, {std::string(1, c)}));
    ++pos_;
  }

  // The cast matters: isalpha and isalnum are undefined for negative values, which bytes above 127
  // give where char is signed.
  static bool IsIdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
  static bool IsIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

  std::string Ident() {
    SkipBlanks();
    if (pos_ >= s_.size() || !IsIdentStart(s_[pos_])) Error(SIdentifierExpected);
    size_t start = pos_;
    while (pos_ < s_.size() && IsIdentChar(s_[pos_])) ++pos_;
    return s_.substr(start, pos_ - start);
  }

  // Name or dotted name: Font.Height, Items.Strings
  std::string QualifiedIdent() {
    std::string name = Ident();
    while (pos_ < s_.size() && s_[pos_] == '.') {
      ++pos_;
      name += "." + Ident();
    }
    return name;
  }

  bool PeekKeyword(const char* kw) {
    SkipBlanks();
    size_t n = std::char_traits<char>::length(kw);
    if (pos_ + n > s_.size()) return false;
    if (!SameText(s_.substr(pos_, n), kw)) return false;
    // The match counts only when the word ends there, so a property called EndColor is not taken
    // for "end".
    return pos_ + n == s_.size() || !IsIdentChar(s_[pos_ + n]);
  }

  TLayoutObject ParseObject() {
    TLayoutObject obj;
    obj.Line = line_;
    if (!(PeekKeyword("object") || PeekKeyword("inherited") || PeekKeyword("inline")))
      Error(Format(SCharExpected, {"object"}));
    // Consumes the keyword without recording which it was, so "inherited" and "inline" give the
    // same result as "object".
    Ident();
    std::string first = Ident();
    // The colon tells the two forms apart: "object Button1: TButton" has a name and a class,
    // "object TButton" a class alone.
    if (Peek() == ':') {
      ++pos_;
      obj.Name = first;
      obj.ClassName = Ident();
    } else {
      obj.ClassName = first;
    }
    if (Peek() == '[') {  // creation order index: ignored
      ++pos_;
      while (pos_ < s_.size() && s_[pos_] != ']') ++pos_;
      Expect(']');
    }
    for (;;) {
      if (AtEnd()) Error(Format(SCharExpected, {"end"}));
      if (PeekKeyword("end")) {
        Ident();
        break;
      }
      if (PeekKeyword("object") || PeekKeyword("inherited") || PeekKeyword("inline")) {
        obj.Children.push_back(ParseObject());
        continue;
      }
      obj.Properties.push_back(ParseProperty());
    }
    return obj;
  }

  TLayoutProperty ParseProperty() {
    TLayoutProperty p;
    p.Name = QualifiedIdent();
    Expect('=');
    p.Value = ParseValue();
    return p;
  }

  TLayoutValue ParseValue() {
    TLayoutValue v;
    char c = Peek();
    // Taken after Peek has skipped the blanks, so that a value starting on the line after its "="
    // gets its own line number.
    v.Line = line_;
    if (c == '\'' || c == '#') {
      v.kind = TLayoutValue::Kind::String;
      v.Str = StringExpr();
    } else if (c == '-' || c == '+' || c == '$' || std::isdigit(static_cast<unsigned char>(c))) {
      Number(v);
    } else if (c == '[') {
      ++pos_;
      v.kind = TLayoutValue::Kind::Set;
      if (Peek() != ']') {
        for (;;) {
          v.Set.push_back(Ident());
          if (Peek() == ',') {
            ++pos_;
            continue;
          }
          break;
        }
      }
      Expect(']');
    } else if (c == '(') {
      ++pos_;
      v.kind = TLayoutValue::Kind::List;
      // Elements are separated by blanks alone. At the end of the text Peek gives a zero, so the
      // loop is entered and AtEnd reports the missing bracket.
      while (Peek() != ')') {
        if (AtEnd()) Error(Format(SCharExpected, {")"}));
        v.List.push_back(ParseValue());
      }
      ++pos_;
    } else if (c == '{') {
      ++pos_;
      v.kind = TLayoutValue::Kind::Binary;
      std::string hex;
      for (;;) {
        SkipBlanks();
        if (pos_ >= s_.size()) Error(Format(SCharExpected, {"}"}));
        char h = s_[pos_++];
        if (h == '}') break;
        if (!std::isxdigit(static_cast<unsigned char>(h))) Error(SInvalidBinary);
        hex += h;
      }
      // Pairs are formed after all digits are gathered, so blanks may fall anywhere: {0A 1 F}
      // becomes 0A1F and gives the bytes 10 and 31. An odd digit count is an error.
      if (hex.size() % 2) Error(SInvalidBinary);
      v.Binary.reserve(hex.size() / 2);
      for (size_t i = 0; i < hex.size(); i += 2)
        v.Binary.push_back(static_cast<uint8_t>(std::strtoul(hex.substr(i, 2).c_str(), nullptr, 16)));
    } else if (c == '<') {
      ++pos_;
      v.kind = TLayoutValue::Kind::Collection;
      while (Peek() != '>') {
        if (!PeekKeyword("item")) Error(Format(SCharExpected, {"item"}));
        Ident();
        std::vector<TLayoutProperty> item;
        while (!PeekKeyword("end")) {
          if (AtEnd()) Error(Format(SCharExpected, {"end"}));
          item.push_back(ParseProperty());
        }
        Ident();
        v.Items.push_back(std::move(item));
      }
      ++pos_;
    } else if (IsIdentStart(c)) {
      v.kind = TLayoutValue::Kind::Ident;
      v.Str = QualifiedIdent();
    } else {
      Error(SInvalidPropertyValue);
    }
    return v;
  }

  // 'abc'#13#10'def' + 'ghi'
  std::string StringExpr() {
    std::string out;
    for (;;) {
      StringPart(out);
      // Blanks and line breaks may surround the plus sign, so 'abc' + on one line and 'def' on the
      // next give abcdef.
      if (Peek() == '+') {
        ++pos_;
        char c = Peek();
        if (c != '\'' && c != '#') Error(SStringExpected);
        continue;
      }
      break;
    }
    return out;
  }

  void StringPart(std::string& out) {
    SkipBlanks();
    // Tells an empty literal '', which is a valid part, from no literal at all.
    bool any = false;
    while (pos_ < s_.size()) {
      char c = s_[pos_];
      if (c == '\'') {
        ++pos_;
        for (;;) {
          if (pos_ >= s_.size() || s_[pos_] == '\n') Error(SInvalidString);
          if (s_[pos_] == '\'') {
            // A doubled quote stands for one: 'it''s' gives it's.
            if (pos_ + 1 < s_.size() && s_[pos_ + 1] == '\'') {
              out += '\'';
              pos_ += 2;
              continue;
            }
            ++pos_;
            break;
          }
          out += s_[pos_++];
        }
        any = true;
      } else if (c == '#') {
        ++pos_;
        size_t start = pos_;
        while (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_]))) ++pos_;
        if (start == pos_) Error(SNumberExpected);
        long code = std::strtol(s_.substr(start, pos_ - start).c_str(), nullptr, 10);
        // Each code makes one byte. strtol saturates on a long run of digits, so an overlong
        // number also lands above 255 and is refused.
        if (code < 0 || code > 255) Error(SInvalidString);
        out += static_cast<char>(code);
        any = true;
      } else {
        break;
      }
    }
    if (!any) Error(SStringExpected);
  }

  // Expects a sign, "$" or digit at pos_, as ParseValue has checked: the first character is read
  // without a bounds test.
  void Number(TLayoutValue& v) {
    SkipBlanks();
    size_t start = pos_;
    if (s_[pos_] == '-' || s_[pos_] == '+') ++pos_;
    if (pos_ < s_.size() && s_[pos_] == '$') {
      ++pos_;
      size_t hs = pos_;
      while (pos_ < s_.size() && std::isxdigit(static_cast<unsigned char>(s_[pos_]))) ++pos_;
      // Sixteen digits fill 64 bits; with more, strtoull could saturate.
      if (hs == pos_ || pos_ - hs > 16) Error(SNumberExpected);
      uint64_t u = std::strtoull(s_.substr(hs, pos_ - hs).c_str(), nullptr, 16);
      v.kind = TLayoutValue::Kind::Integer;
      // $FFFFFFFF-style 32-bit constants stay positive; a leading minus negates.
      v.Int = static_cast<int64_t>(u);
      if (s_[start] == '-') v.Int = -v.Int;
      return;
    }
    size_t ds = pos_;
    while (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_]))) ++pos_;
    if (ds == pos_) Error(SNumberExpected);
    bool isFloat = false;
    // The point belongs to the number only if a digit follows. "2" stays an Integer, "2.5" is a
    // Float, and "1e3" becomes one through its exponent.
    if (pos_ < s_.size() && s_[pos_] == '.' && pos_ + 1 < s_.size() &&
        std::isdigit(static_cast<unsigned char>(s_[pos_ + 1]))) {
      isFloat = true;
      ++pos_;
      while (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_]))) ++pos_;
    }
    if (pos_ < s_.size() && (s_[pos_] == 'e' || s_[pos_] == 'E')) {
      isFloat = true;
      ++pos_;
      if (pos_ < s_.size() && (s_[pos_] == '-' || s_[pos_] == '+')) ++pos_;
      while (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_]))) ++pos_;
    }
    std::string text = s_.substr(start, pos_ - start);
    if (isFloat) {
      v.kind = TLayoutValue::Kind::Float;
      v.Float = StrToFloat(text);
    } else {
      v.kind = TLayoutValue::Kind::Integer;
      if (!TryStrToInt64(text, v.Int)) Error(SNumberExpected);
    }
  }

  // A reference, not a copy: the text must outlive the parser, as it does in ParseLayout, where
  // the parser lasts for one expression.
  const std::string& s_;
  size_t pos_ = 0;
  int line_ = 1;
};

}  // namespace

TLayoutObject ParseLayout(const std::string& text) { return Parser(text).ParseRoot(); }

}  // namespace qv
