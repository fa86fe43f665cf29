#pragma once

namespace admin {
// Registers the admin program's form classes for their stored layouts.
void RegisterAdminClasses();
}  // namespace admin
