#pragma once

namespace client {
// Registers the client program's form class for its stored layout.
void RegisterClientClasses();
}  // namespace client
