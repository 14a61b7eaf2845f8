# Runs one example program of the documentation on the memory display and
# checks what it did:
#   cmake -DPROG=program -DBASE=dir/name -DWORK=scratch-dir -P doc_run.cmake
# BASE.keys is the key script, BASE.status the exit status wanted, BASE.expect
# and BASE.screen hold one text per line that standard output and the screen
# dump must each contain. When BASE.screenkeys is not empty, the program runs
# a second time with those keys until they run out (exit status 75), and the
# screen lines are checked against that run's dump instead. A key script
# token that the display skipped as malformed fails the run too: the
# example's keys would not be the ones shown.

cmake_minimum_required(VERSION 3.25)

# Lines of a file as separate values, without CMake's list splitting on ';'.
function(px_doc_lines path result)
  file(READ "${path}" text)
  set(lines)
  set(count 0)
  while(NOT text STREQUAL "")
    string(FIND "${text}" "\n" nl)
    if(nl EQUAL -1)
      set(line "${text}")
      set(text "")
    else()
      string(SUBSTRING "${text}" 0 ${nl} line)
      math(EXPR nl "${nl} + 1")
      string(SUBSTRING "${text}" ${nl} -1 text)
    endif()
    if(NOT line STREQUAL "")
      math(EXPR count "${count} + 1")
      set(${result}_${count} "${line}" PARENT_SCOPE)
    endif()
  endwhile()
  set(${result}_COUNT ${count} PARENT_SCOPE)
endfunction()

function(px_doc_require what haystack file)
  px_doc_lines("${file}" want)
  if(want_COUNT EQUAL 0)
    return()
  endif()
  foreach(i RANGE 1 ${want_COUNT})
    string(FIND "${haystack}" "${want_${i}}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${what} does not contain \"${want_${i}}\"; it was:\n${haystack}")
    endif()
  endforeach()
endfunction()

file(MAKE_DIRECTORY "${WORK}")
get_filename_component(name "${BASE}" NAME)

# Runs the program with a key script; sets out, dump and rc in the caller.
function(px_doc_run keys want)
  set(screen_file "${WORK}/${name}.screen.txt")
  file(REMOVE "${screen_file}")
  set(ENV{PANELIX_DISPLAY} memory)
  set(ENV{PANELIX_KEYS} "${keys}")
  set(ENV{PANELIX_SCREEN} "${screen_file}")
  execute_process(COMMAND "${PROG}" WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE rc
                  OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
  if(NOT rc STREQUAL want)
    message(FATAL_ERROR "keys ${keys}: exit status ${rc}, wanted ${want}\n"
                        "stdout:\n${out}\nstderr:\n${err}")
  endif()
  string(FIND "${err}" "; skipped" bad)
  if(NOT bad EQUAL -1)
    message(FATAL_ERROR "the key script ${keys} has a malformed token:\n${err}")
  endif()
  set(dump "")
  if(EXISTS "${screen_file}")
    file(READ "${screen_file}" dump)
  endif()
  set(out "${out}" PARENT_SCOPE)
  set(dump "${dump}" PARENT_SCOPE)
endfunction()

file(READ "${BASE}.status" status)
string(STRIP "${status}" status)
px_doc_run("${BASE}.keys" "${status}")
px_doc_require("standard output" "${out}" "${BASE}.expect")
file(READ "${BASE}.screenkeys" screenkeys)
if(NOT screenkeys STREQUAL "")
  px_doc_run("${BASE}.screenkeys" 75)
endif()
px_doc_require("the screen dump" "${dump}" "${BASE}.screen")
