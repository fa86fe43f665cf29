# Writes a stored form layout with its binary includes resolved: a property written as
#   Name = {@include 'relative/path'}
# gets the file's bytes as hexadecimal binary data, so the layout always carries the
# current bytes of the file (for example the packed skin).
# Usage: cmake -DIN=<source layout> -DOUT=<generated layout> -P embed_layout.cmake
file(READ "${IN}" content)
get_filename_component(base "${IN}" DIRECTORY)
set(pattern "{@include '([^']+)'}")
while(content MATCHES "${pattern}")
  set(whole "${CMAKE_MATCH_0}")
  set(path "${base}/${CMAKE_MATCH_1}")
  if(NOT EXISTS "${path}")
    message(FATAL_ERROR "embed_layout: ${path} does not exist")
  endif()
  file(READ "${path}" hex HEX)
  string(TOUPPER "${hex}" hex)
  string(REGEX REPLACE "([0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F])" "\\1\n        " hex "${hex}")
  string(FIND "${content}" "${whole}" at)
  string(LENGTH "${whole}" len)
  string(SUBSTRING "${content}" 0 ${at} head)
  math(EXPR rest "${at} + ${len}")
  string(SUBSTRING "${content}" ${rest} -1 tail)
  set(content "${head}{\n        ${hex}}${tail}")
endwhile()
file(WRITE "${OUT}.tmp" "${content}")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.tmp")
