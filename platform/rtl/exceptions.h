// Exceptions of the class library: a message text and a class, caught by
// TApplication::HandleException at every window-procedure entry.
#pragma once
#include <stdexcept>
#include <string>

namespace qv {

// Base of the library's exceptions. Catch by reference: a copy into an Exception loses the derived
// class and with it the ClassName override.
class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : message_(std::move(message)) {}
  // The pointer leads into message_, so it is valid only while the exception object lives.
  const char* what() const noexcept override { return message_.c_str(); }
  const std::string& Message() const { return message_; }
  virtual const char* ClassName() const { return "Exception"; }

 private:
  std::string message_;
};

// Defines a class that takes over the constructors of Base and returns its own name as text from
// ClassName. It adds no fields.
#define QV_EXCEPTION(Name, Base)                                  \
  class Name : public Base {                                      \
   public:                                                        \
    using Base::Base;                                             \
    const char* ClassName() const override { return #Name; }      \
  };

// A base must be listed before the classes built on it. Catching EStreamError also catches
// EReadError and EFOpenError, so handlers for the narrower classes have to come first.
QV_EXCEPTION(EAbort, Exception)            // silent: HandleException shows nothing
QV_EXCEPTION(EConvertError, Exception)
QV_EXCEPTION(EListError, Exception)
QV_EXCEPTION(EStringListError, EListError)
QV_EXCEPTION(EStreamError, Exception)
QV_EXCEPTION(EReadError, EStreamError)
QV_EXCEPTION(EWriteError, EStreamError)
QV_EXCEPTION(EFilerError, EStreamError)
QV_EXCEPTION(EClassNotFound, EFilerError)
QV_EXCEPTION(EFOpenError, EStreamError)
QV_EXCEPTION(EFCreateError, EStreamError)
QV_EXCEPTION(EResNotFound, Exception)
QV_EXCEPTION(EIniFileException, Exception)
QV_EXCEPTION(EInvalidOperation, Exception)
QV_EXCEPTION(EInvalidGraphic, Exception)
QV_EXCEPTION(EInvalidGraphicOperation, Exception)
QV_EXCEPTION(EOutOfResources, Exception)
QV_EXCEPTION(EComponentError, Exception)
QV_EXCEPTION(EThread, Exception)
QV_EXCEPTION(EMenuError, Exception)

#undef QV_EXCEPTION

// A failed system call, with the system's error code.
class EOSError : public Exception {
 public:
  // The code is stored beside the message and not written into it; 0 stands when the caller passes
  // none.
  explicit EOSError(std::string message, unsigned long code = 0)
      : Exception(std::move(message)), ErrorCode(code) {}
  const char* ClassName() const override { return "EOSError"; }
  unsigned long ErrorCode;
};

}  // namespace qv
