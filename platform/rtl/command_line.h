// The program's command line as the class library splits it.
#pragma once
#include <string>

namespace qv {

int ParamCount();
std::string ParamStr(int index);  // 0: the executable's path

}  // namespace qv
