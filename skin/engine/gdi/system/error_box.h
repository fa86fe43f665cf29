// The skin engine's error box: a modal message with one OK button.
#pragma once
#include <string>

namespace qv::skin {

// Shown through the class library's dialog seam, owned by the application's window.
void ShowErrorMessage(const std::string& Text);

}  // namespace qv::skin
