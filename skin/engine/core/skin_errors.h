// Errors raised while skin data is read. The skin manager catches them (as std::exception),
// restores the previous skin name and shows what() in an error box.
#pragma once
#include <stdexcept>
#include <string>

namespace qv::skin {

// Base of every error of the skin data layer.
class EacSkinError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A number field that does not convert: "'%s' ist kein gültiger Integerwert".
class EacSkinConvertError : public EacSkinError {
 public:
  using EacSkinError::EacSkinError;
};

// A packed skin whose bytes run out or do not form a container.
class EacSkinStreamError : public EacSkinError {
 public:
  using EacSkinError::EacSkinError;
};

// A zlib failure; keeps zlib's return code.
class EZLibError : public EacSkinError {
 public:
  EZLibError(const std::string& text, int code) : EacSkinError(text), Code(code) {}
  int Code;
};

// A zlib failure while inflating (a packed skin, a zlib reading stream).
class EZDecompressionError : public EZLibError {
 public:
  using EZLibError::EZLibError;
};

}  // namespace qv::skin