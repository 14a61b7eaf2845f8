# Checks the key-name table of the testing page against the library's table:
#   cmake -DPAGE=docs/testing.md -DTABLE=device/keys/key_names.cpp -P doc_key_names.cmake
# The library's rows are read from the source ({0x3A00, "HELP_KEY"}), the
# page's from its table rows (| `{HELP_KEY}` | 0x3A00 | ...); both must list
# the same names with the same codes in the same order.

cmake_minimum_required(VERSION 3.25)

file(READ "${TABLE}" source)
string(REGEX MATCHALL "\\{0x[0-9A-Fa-f]+, \"[A-Z0-9_]+\"\\}" rows "${source}")
set(library)
foreach(row IN LISTS rows)
  string(REGEX REPLACE "\\{0x([0-9A-Fa-f]+), \"([A-Z0-9_]+)\"\\}" "\\2=\\1" entry "${row}")
  string(TOUPPER "${entry}" entry)
  list(APPEND library "${entry}")
endforeach()

file(READ "${PAGE}" page)
string(REGEX MATCHALL "\n\\| `\\{[A-Z0-9_]+\\}[^`]*` \\| 0x[0-9A-Fa-f]+ \\|" rows "${page}")
set(documented)
foreach(row IN LISTS rows)
  string(REGEX REPLACE "\n\\| `\\{([A-Z0-9_]+)\\}[^`]*` \\| 0x([0-9A-Fa-f]+) \\|" "\\1=\\2" entry "${row}")
  string(TOUPPER "${entry}" entry)
  list(APPEND documented "${entry}")
endforeach()

list(LENGTH library nlib)
list(LENGTH documented ndoc)
if(nlib LESS 150)
  message(FATAL_ERROR "only ${nlib} rows read from ${TABLE}: has its layout changed?")
endif()
if(NOT library STREQUAL documented)
  foreach(e IN LISTS library)
    list(FIND documented "${e}" at)
    if(at EQUAL -1)
      message(SEND_ERROR "${PAGE} lacks the row ${e}")
    endif()
  endforeach()
  foreach(e IN LISTS documented)
    list(FIND library "${e}" at)
    if(at EQUAL -1)
      message(SEND_ERROR "${PAGE} has the row ${e}, which the library does not")
    endif()
  endforeach()
  message(FATAL_ERROR "the key-name table of ${PAGE} (${ndoc} rows) differs from ${TABLE} (${nlib} rows)")
endif()
