# Finds the example programs of one Markdown page: every block fenced as
# ```c (a block fenced as ```c fragment, or in any other way, is not one), and
# the HTML comments that follow it directly:
#   <!-- keys: TEXT -->     keys for the memory display (key script format)
#   <!-- expect: TEXT -->   standard output must contain TEXT
#   <!-- screen: TEXT -->   the screen dump written at close must contain TEXT
#   <!-- screen-keys: TEXT --> with these keys the program runs a second time
#                           until the keys run out (exit status 75), and the
#                           screen lines are checked against that dump: the
#                           screen as the user sees it while the program waits
#   <!-- status: N -->      the exit status must be N (default 0)
# Several keys, expect and screen comments may follow one block; keys
# comments are joined by line ends, which key scripts ignore.
#
# px_doc_examples(MD OUTDIR PREFIX RESULT WRITE): sets RESULT to the example
# names (PREFIX_1, PREFIX_2, ...). With WRITE true it also writes, for each
# name N, OUTDIR/N.c, N.keys, N.expect, N.screen, N.screenkeys and N.status
# (a file is
# rewritten only when its contents change, so builds stay incremental).

if(CMAKE_SCRIPT_MODE_FILE)
  cmake_minimum_required(VERSION 3.25)
endif()

function(px_doc_put path text)
  if(EXISTS "${path}")
    file(READ "${path}" old)
    if(old STREQUAL text)
      return()
    endif()
  endif()
  file(WRITE "${path}" "${text}")
endfunction()

function(px_doc_examples md outdir prefix result write)
  file(READ "${md}" content)
  # A leading line end lets a fence on the first line be found like any other.
  set(rest "\n${content}")
  set(names)
  set(n 0)
  while(TRUE)
    string(FIND "${rest}" "\n```c\n" start)
    if(start EQUAL -1)
      break()
    endif()
    math(EXPR from "${start} + 6")
    string(SUBSTRING "${rest}" ${from} -1 rest)
    string(FIND "${rest}" "\n```" stop)
    if(stop EQUAL -1)
      message(FATAL_ERROR "${md}: a ```c block is not closed")
    endif()
    math(EXPR codelen "${stop} + 1")
    string(SUBSTRING "${rest}" 0 ${codelen} code)
    math(EXPR after "${stop} + 4")
    string(SUBSTRING "${rest}" ${after} -1 rest)
    # The rest of the closing fence's line.
    string(FIND "${rest}" "\n" eol)
    if(eol EQUAL -1)
      set(rest "")
    else()
      math(EXPR eol "${eol} + 1")
      string(SUBSTRING "${rest}" ${eol} -1 rest)
    endif()

    set(keys "")
    set(expect "")
    set(screen "")
    set(screenkeys "")
    set(status "0")
    # The comments right after the block (blank lines may stand between).
    while(TRUE)
      string(REGEX MATCH "^[ \t\r\n]*<!--" opening "${rest}")
      if(opening STREQUAL "")
        break()
      endif()
      string(LENGTH "${opening}" olen)
      string(SUBSTRING "${rest}" ${olen} -1 rest)
      string(FIND "${rest}" "-->" close)
      if(close EQUAL -1)
        message(FATAL_ERROR "${md}: an HTML comment is not closed")
      endif()
      string(SUBSTRING "${rest}" 0 ${close} body)
      math(EXPR close "${close} + 3")
      string(SUBSTRING "${rest}" ${close} -1 rest)
      string(STRIP "${body}" body)
      if(body MATCHES "^keys:")
        string(SUBSTRING "${body}" 5 -1 value)
        string(STRIP "${value}" value)
        string(APPEND keys "${value}\n")
      elseif(body MATCHES "^expect:")
        string(SUBSTRING "${body}" 7 -1 value)
        string(STRIP "${value}" value)
        string(APPEND expect "${value}\n")
      elseif(body MATCHES "^screen-keys:")
        string(SUBSTRING "${body}" 12 -1 value)
        string(STRIP "${value}" value)
        string(APPEND screenkeys "${value}\n")
      elseif(body MATCHES "^screen:")
        string(SUBSTRING "${body}" 7 -1 value)
        string(STRIP "${value}" value)
        string(APPEND screen "${value}\n")
      elseif(body MATCHES "^status:")
        string(SUBSTRING "${body}" 7 -1 value)
        string(STRIP "${value}" status)
      else()
        break() # some other comment: the example's comments have ended
      endif()
    endwhile()

    math(EXPR n "${n} + 1")
    set(name "${prefix}_${n}")
    list(APPEND names "${name}")
    if(write)
      px_doc_put("${outdir}/${name}.c" "${code}")
      px_doc_put("${outdir}/${name}.keys" "${keys}")
      px_doc_put("${outdir}/${name}.expect" "${expect}")
      px_doc_put("${outdir}/${name}.screen" "${screen}")
      px_doc_put("${outdir}/${name}.screenkeys" "${screenkeys}")
      px_doc_put("${outdir}/${name}.status" "${status}\n")
    endif()
  endwhile()
  set(${result} "${names}" PARENT_SCOPE)
endfunction()

# Run as a script (cmake -DMD=... -DOUTDIR=... -DPREFIX=... -P): write them.
if(CMAKE_SCRIPT_MODE_FILE AND DEFINED MD)
  file(MAKE_DIRECTORY "${OUTDIR}")
  px_doc_examples("${MD}" "${OUTDIR}" "${PREFIX}" ignored TRUE)
endif()
