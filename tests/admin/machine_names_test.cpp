// The two name routines that both programs share, over system calls played by the test:
// the user name's buffer of 16 characters, the computer name's size argument of 16, and the
// empty name of a call that fails, as the compose form shows and sends them.
#include <optional>

#include "admin_fixture.h"
#include "machine_names.h"

using admin::Form1;

namespace {

// A name call as the system makes it: the name and its zero go into the buffer when they fit
// into *Size characters (then *Size is the length, with the zero for GetUserNameA, without it
// for GetComputerNameA); otherwise the call fails with *Size the room needed. No name: the
// call fails. Each size argument is recorded.
std::function<int(char*, unsigned long*)> SystemCall(std::optional<std::string> name, bool sizeCountsZero,
                                                     std::vector<unsigned long>& sizes) {
  return [name, sizeCountsZero, &sizes](char* buffer, unsigned long* size) {
    sizes.push_back(*size);
    if (!name) {
      SetLastError(ERROR_ACCESS_DENIED);
      return 0;
    }
    const unsigned long needed = static_cast<unsigned long>(name->size() + 1);
    if (needed > *size) {
      SetLastError(sizeCountsZero ? ERROR_INSUFFICIENT_BUFFER : ERROR_BUFFER_OVERFLOW);
      *size = needed;
      return 0;
    }
    memcpy(buffer, name->c_str(), needed);
    *size = sizeCountsZero ? needed : needed - 1;
    return 1;
  };
}

class NameRoutinesTest : public AdminFormsTest {
 protected:
  void TearDown() override {
    quorvel::ResetNameCalls();
    AdminFormsTest::TearDown();
  }
  std::vector<unsigned long> sizes_;
};

struct NameCase {
  std::optional<std::string> system;
  std::string result;
};

TEST_F(NameRoutinesTest, UserNameFitsInSixteenCharactersWithItsZero) {
  const NameCase cases[] = {
      {"anna", "anna"},
      {std::string(15, 'u'), std::string(15, 'u')},
      {std::string(16, 'u'), ""},  // the zero does not fit
      {std::string(40, 'u'), ""},
      {std::nullopt, ""},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.system ? *c.system : "(failure)");
    sizes_.clear();
    quorvel::NameCalls().QueryUserName = SystemCall(c.system, true, sizes_);
    EXPECT_EQ(quorvel::CurrentUserName(), c.result);
    EXPECT_EQ(sizes_, std::vector<unsigned long>{16});
  }
}

TEST_F(NameRoutinesTest, ComputerNameIsAskedForWithSixteenAndEndsAtItsFirstZero) {
  const NameCase cases[] = {
      {"PC1", "PC1"},
      {std::string(15, 'c'), std::string(15, 'c')},
      {std::string(16, 'c'), ""},
      {std::string("AB\0CD", 5), "AB"},
      {std::nullopt, ""},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.system ? *c.system : "(failure)");
    sizes_.clear();
    quorvel::NameCalls().QueryComputerName = SystemCall(c.system, false, sizes_);
    EXPECT_EQ(quorvel::LocalComputerName(), c.result);
    EXPECT_EQ(sizes_, std::vector<unsigned long>{16});
  }
}

// A name that does not fit is shown and sent as an empty text.
TEST_F(NameRoutinesTest, ComposeFormShowsAndSendsTheNamesAsTheRoutinesGiveThem) {
  quorvel::NameCalls().QueryUserName = SystemCall(std::string(16, 'u'), true, sizes_);
  quorvel::NameCalls().QueryComputerName = SystemCall(std::string(15, 'c'), false, sizes_);
  CreateForms();
  UseSharedFolder();
  EXPECT_EQ(Form1->sLabel1->Caption(), "");
  EXPECT_EQ(Form1->sLabel2->Caption(), std::string(15, 'c'));
  Click(Form1->sBitBtn1);
  EXPECT_TRUE(messages.empty()) << messages.front();
  EXPECT_EQ(Ini(SharedFile("QUORVEL.INI"), "SENDER"), "");
}

}  // namespace
