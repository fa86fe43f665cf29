#pragma once
// Errors of the portable image decoders. The Windows glue maps the kinds onto the
// class library's exception classes (EInvalidGraphic, EGraphicCompression,
// EReadError, EColorConversionError); the message text is passed on unchanged.
#include <stdexcept>
#include <string>

#include "rtl/consts.h"

namespace qv::skin {

class GraphicError : public std::runtime_error {
public:
  enum class Kind {
    InvalidGraphic,     // broken or unsupported picture data
    GraphicCompression, // the inflater could not be set up or torn down
    ReadError,          // the data ended before a complete read
  };
  GraphicError(Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
  Kind kind() const noexcept { return kind_; }

private:
  Kind kind_;
};

// The class library's text for a short stream read.
inline constexpr const char* kStreamReadErrorText = qv::SReadError;

// A row that the colour converter cannot convert (the Windows glue raises the class
// library's EColorConversionError with the same text).
class ColorConversionError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

} // namespace qv::skin
