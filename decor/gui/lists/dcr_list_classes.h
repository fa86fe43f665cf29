// The registration of the list classes, so that layouts can make them.
#pragma once
namespace qv::decor {

void RegisterListClasses();

}  // namespace qv::decor
