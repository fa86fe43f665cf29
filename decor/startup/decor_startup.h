// Start-up and shut-down of the decorative set, called from the admin program's entry after
// the class library's start-up: the hand cursor, the component classes a layout may name,
// the optional functions and the theme library bound by name, the application object with
// its timer pool and previous-instance record, the system information and the global
// resource container. Shut-down runs in the reverse order.
#pragma once

namespace qv::decor {

void RegisterDecorClasses();
void InitDecorComponents();
void DoneDecorComponents();

}  // namespace qv::decor
