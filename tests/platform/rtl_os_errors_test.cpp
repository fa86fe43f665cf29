// The system's error texts and EOSError.
#include <windows.h>

#include <gtest/gtest.h>

#include "rtl/exceptions.h"
#include "rtl/os_errors.h"

using namespace qv;

namespace {

// Pins the system's error texts, which must come without a closing full stop or line break, and
// the two messages that RaiseLastOSError builds from the thread's last error.
TEST(RtlOSError, MessageAndCode) {
  EXPECT_FALSE(SysErrorMessage(ERROR_FILE_NOT_FOUND).empty());
  const std::string msg = SysErrorMessage(ERROR_ACCESS_DENIED);
  ASSERT_FALSE(msg.empty());
  EXPECT_NE(msg.back(), '.');
  EXPECT_NE(msg.back(), '\n');
  SetLastError(ERROR_ACCESS_DENIED);
  try {
    RaiseLastOSError();
  } catch (const EOSError& e) {
    EXPECT_EQ(e.ErrorCode, static_cast<unsigned long>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(e.Message(), "Systemfehler. Code: 5.\r\n" + msg);
  }
  // Code 0 names no error, so a fixed sentence without a number is expected.
  SetLastError(0);
  try {
    RaiseLastOSError();
  } catch (const EOSError& e) {
    EXPECT_EQ(e.Message(), "Ein Aufruf einer Betriebssystemfunktion ist fehlgeschlagen");
  }
}

}  // namespace
