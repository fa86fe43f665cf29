// The admin program's three forms created in process, in a fresh start directory, with
// message boxes recorded instead of shown.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "admin_classes.h"
#include "compose_form.h"
#include "e2e/e2e_support.h"
#include "info_form.h"
#include "settings_form.h"

class AdminFormsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qv::InitializeClassLibrary();
    admin::RegisterAdminClasses();
    start_ = std::make_unique<e2e::TempDir>("admin-start");
    shared_ = std::make_unique<e2e::TempDir>("admin-shared");
    char cwd[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, cwd);
    savedDir_ = cwd;
    SetCurrentDirectoryA(start_->Path().c_str());
    qv::Dialogs().MessageBox = [this](HWND, const std::string& text, const std::string& caption, UINT) {
      messages.push_back(caption + ": " + text);
      return IDOK;
    };
  }

  void TearDown() override {
    // The Info and settings forms go before the compose form they refer to.
    qv::FreeAndNil(admin::Form4);
    qv::FreeAndNil(admin::Form2);
    qv::FreeAndNil(admin::Form1);
    SetCurrentDirectoryA(savedDir_.c_str());
    qv::ResetDialogs();
    shared_.reset();
    start_.reset();
  }

  // Start-up as the program does it: the compose form, then the settings and Info forms.
  void CreateForms() {
    qv::Application->SetTitle("Quorvel - Admin");
    qv::Application->CreateForm(admin::Form1);
    qv::Application->CreateForm(admin::Form2);
    qv::Application->CreateForm(admin::Form4);
  }

  // Points the compose form at the test's shared folder (as "OK" in the settings would).
  void UseSharedFolder() { admin::Form1->SharedDir = shared_->Path(); }

  std::string StartFile(const std::string& name) const { return start_->File(name); }
  std::string SharedFile(const std::string& name) const { return shared_->File(name); }
  const std::string& StartDir() const { return start_->Path(); }
  const std::string& SharedDir() const { return shared_->Path(); }

  static void MouseUp(qv::TWinControl* box, bool rightButton = false) {
    HWND h = box->Handle();
    LPARAM pt = MAKELPARAM(4, 4);
    SendMessageA(h, rightButton ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, rightButton ? MK_RBUTTON : MK_LBUTTON, pt);
    SendMessageA(h, rightButton ? WM_RBUTTONUP : WM_LBUTTONUP, 0, pt);
  }

  // The space bar toggles a box without any mouse-up: the box gets its click notification only.
  static void KeyboardToggle(qv::TWinControl* box) { box->Perform(qv::CN_COMMAND, MAKEWPARAM(0, BN_CLICKED), 0); }

  static void Click(qv::TWinControl* button) { SendMessageA(button->Handle(), BM_CLICK, 0, 0); }

  static std::string Ini(const std::string& file, const char* key) {
    char buf[2048] = {0};
    GetPrivateProfileStringA("SET", key, "<missing>", buf, sizeof buf, file.c_str());
    return buf;
  }

  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    size_t at = 0;
    while (at < text.size()) {
      size_t e = text.find("\r\n", at);
      if (e == std::string::npos) {
        out.push_back(text.substr(at));
        break;
      }
      out.push_back(text.substr(at, e - at));
      at = e + 2;
    }
    return out;
  }

  std::vector<std::string> messages;

 private:
  std::unique_ptr<e2e::TempDir> start_, shared_;
  std::string savedDir_;
};
