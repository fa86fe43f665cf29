// The runtime's helpers in one include, each kind in a file of its own: Format, numbers to
// text and back, whole-number arithmetic, text, file names, the file system, the command
// line, dates and times and the system's errors, with the German error texts (rtl/consts.h)
// and the exception classes they raise. Strings are ANSI (code page 1252) byte strings.
#pragma once
#include "rtl/command_line.h"
#include "rtl/consts.h"
#include "rtl/date_time.h"
#include "rtl/exceptions.h"
#include "rtl/file_names.h"
#include "rtl/file_utils.h"
#include "rtl/format.h"
#include "rtl/integer_math.h"
#include "rtl/number_conversion.h"
#include "rtl/os_errors.h"
#include "rtl/string_utils.h"
