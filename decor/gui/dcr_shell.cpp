/*
 * Converts a link target with LinkURL and passes it to the replaceable OpenTarget call.
 */
#include "gui/dcr_shell.h"

#include "core/link_target.h"
#include "gui/dcr_system_calls.h"

namespace qv::decor {

bool OpenURL(const std::wstring& target, bool noHttp) {
  const std::wstring url = LinkURL(target, noHttp);
  // Without an OpenTarget call set, the result is false, the same as a failed open.
  return DecorSystem().OpenTarget ? DecorSystem().OpenTarget(url) : false;
}

}  // namespace qv::decor
