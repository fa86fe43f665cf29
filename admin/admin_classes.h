#pragma once

namespace admin {
// Registers the admin program's form classes, and the decorative label class the Info
// form uses, for their stored layouts.
void RegisterAdminClasses();
}  // namespace admin
