# Writes interface_stamp.h: the identity of the program interface that the
# module files are built against, a hash of every program header (the
# records and services a module binds to) and of what changes their layout
# (compiler, flags).  The program and each module file carry it; the overlay
# check refuses a module file whose stamp is not the program's.
# Run at configure time and by the build (cmake -P):
#   -DSOURCE=<src folder> -DOUT=<file.h> "-DBUILD_IDENTITY=<compiler, flags>"
file(GLOB_RECURSE _headers RELATIVE ${SOURCE} ${SOURCE}/*.h)
list(FILTER _headers EXCLUDE REGEX "^modules/")
list(SORT _headers)
set(_all "${BUILD_IDENTITY}\n")
foreach(_h ${_headers})
  file(READ ${SOURCE}/${_h} _text)
  string(APPEND _all "--- ${_h}\n${_text}")
endforeach()
string(SHA256 _hash "${_all}")
string(SUBSTRING ${_hash} 0 16 _stamp)
set(_text "// Made by the build (cmake/InterfaceStamp.cmake); do not edit.\n#pragma once\n#include <cstdint>\n\nnamespace services {\n// The identity of the program interface the module files are built against.\ninline constexpr uint64_t kInterfaceStamp = 0x${_stamp}ull;\n}  // namespace services\n")
# Rewritten only when it changes, so that an unchanged interface rebuilds nothing.
if(EXISTS ${OUT})
  file(READ ${OUT} _old)
  if(_old STREQUAL _text)
    return()
  endif()
endif()
file(WRITE ${OUT} "${_text}")
