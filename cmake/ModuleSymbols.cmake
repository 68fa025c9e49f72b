# Run by the build (cmake -P): writes a linker script that names, as
# undefined, every program symbol the module files bind to, so that linking
# `qx71` from the folder libraries pulls in exactly the objects the modules
# need besides those the program itself calls.
#   -DNM=<nm> -DOUT=<file.ld> -DMODULES=<file;file>
set(_symbols)
foreach(_module ${MODULES})
  execute_process(COMMAND ${NM} -D --undefined-only ${_module}
                  OUTPUT_VARIABLE _out RESULT_VARIABLE _rc)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "${NM} could not list the symbols of ${_module}")
  endif()
  string(REPLACE "\n" ";" _lines "${_out}")
  foreach(_line ${_lines})
    # "   U name": a strong reference.  Versioned names (name@LIB) belong to
    # the system libraries, weak ones need nobody.
    if(_line MATCHES "^ *U ([^@ ]+)$")
      list(APPEND _symbols ${CMAKE_MATCH_1})
    endif()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES _symbols)
list(SORT _symbols)
set(_text "/* The program services the module files call (made by the build). */\n")
foreach(_s ${_symbols})
  string(APPEND _text "EXTERN(${_s})\n")
endforeach()
# Rewritten only when it changes, so that an unchanged list relinks nothing.
if(EXISTS ${OUT})
  file(READ ${OUT} _old)
  if(_old STREQUAL _text)
    return()
  endif()
endif()
file(WRITE ${OUT} "${_text}")
