// The client's settings file "CLIENT.INI" in the client's start folder: the admin writes it
// ("CLIENT.INI erzeugen"), the client reads it at start-up.
#pragma once
#include <optional>
#include <string>

namespace quorvel {

constexpr const char* kClientSettingsFile = "CLIENT.INI";
// Its keys, all in section "SET".
constexpr const char* kClientSettingsSection = "SET";
constexpr const char* kClientSharedDirKey = "PATH";  // the shared folder of the messages
constexpr const char* kClientCloseKey = "CCLOSE";    // "1": the user may end the client
constexpr const char* kClientSoundKey = "CSOUND";    // "1": a new message plays the sound

// A switch as these files hold it: "1" on, "0" off; any other value leaves the switch as it
// was (no value).
inline std::optional<bool> SwitchValue(const std::string& Text) {
  if (Text == "0") return false;
  if (Text == "1") return true;
  return std::nullopt;
}
inline const char* SwitchText(bool On) { return On ? "1" : "0"; }

}  // namespace quorvel
