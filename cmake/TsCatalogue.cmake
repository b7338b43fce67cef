# Writes the C++ table of a Qt Linguist .ts file's messages (EnglishCatalogue() of
# src/text/ui_text.h), so programs without Qt read the same translations as the Qt window.
# Runs as a script of CMake itself, in the native and in the cross build alike:
#   cmake -DTS_FILE=translations/halvane_en.ts -DOUTPUT=catalogue.cpp -P TsCatalogue.cmake
# Every message is <message><source>…</source><translation…>…</translation></message>; a
# translation with a type attribute (unfinished, vanished, obsolete) is written as unfinished.

cmake_minimum_required(VERSION 3.25)

if(NOT TS_FILE OR NOT OUTPUT)
  message(FATAL_ERROR "TsCatalogue.cmake needs TS_FILE and OUTPUT")
endif()

file(READ "${TS_FILE}" ts)

# The text between `open` and `close` from `start` on: `text`, and in `next` the offset after
# `close`, or -1 when there is none.
function(ts_element ts start open close text next)
  string(SUBSTRING "${ts}" ${start} -1 rest)
  string(FIND "${rest}" "${open}" at)
  if(at EQUAL -1)
    set(${next} -1 PARENT_SCOPE)
    return()
  endif()
  string(LENGTH "${open}" open_length)
  math(EXPR begin "${at} + ${open_length}")
  string(SUBSTRING "${rest}" ${begin} -1 rest)
  string(FIND "${rest}" "${close}" end)
  if(end EQUAL -1)
    message(FATAL_ERROR "${TS_FILE}: ${open} without ${close}")
  endif()
  string(SUBSTRING "${rest}" 0 ${end} inner)
  string(LENGTH "${close}" close_length)
  math(EXPR after "${start} + ${begin} + ${end} + ${close_length}")
  set(${text} "${inner}" PARENT_SCOPE)
  set(${next} ${after} PARENT_SCOPE)
endfunction()

# XML's five entities and numeric character references of ASCII (&#10;, &#xa;).
function(ts_unescape text result)
  set(value "${text}")
  foreach(pair "lt;<" "gt;>" "quot;\"" "apos;'")
    string(SUBSTRING "${pair}" 0 1 first)
    string(FIND "${pair}" ";" semicolon)
    math(EXPR name_end "${semicolon} + 1")
    string(SUBSTRING "${pair}" 0 ${name_end} entity)
    string(SUBSTRING "${pair}" ${name_end} -1 character)
    string(REPLACE "&${entity}" "${character}" value "${value}")
  endforeach()
  string(REPLACE "&#10;" "\n" value "${value}")
  string(REPLACE "&#xa;" "\n" value "${value}")
  string(REPLACE "&#xA;" "\n" value "${value}")
  string(REPLACE "&#9;" "\t" value "${value}")
  string(REPLACE "&amp;" "&" value "${value}")
  set(${result} "${value}" PARENT_SCOPE)
endfunction()

# A C++ raw string literal of `text`; its delimiter must not occur in the text.
function(ts_literal text result)
  string(FIND "${text}" ")ts\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${TS_FILE}: a text holds )ts\"")
  endif()
  set(${result} "R\"ts(${text})ts\"" PARENT_SCOPE)
endfunction()

set(entries "")
set(count 0)
set(position 0)
while(TRUE)
  ts_element("${ts}" ${position} "<message" "</message>" message after)
  if(after EQUAL -1)
    break()
  endif()
  set(position ${after})
  ts_element("${message}" 0 "<source>" "</source>" source found)
  if(found EQUAL -1)
    message(FATAL_ERROR "${TS_FILE}: a message without <source>")
  endif()
  ts_element("${message}" 0 "<translation" "</translation>" translation found)
  if(found EQUAL -1)
    message(FATAL_ERROR "${TS_FILE}: a message without <translation>")
  endif()
  # `translation` starts with the rest of the opening tag: its attributes, then ">".
  string(FIND "${translation}" ">" tag_end)
  string(SUBSTRING "${translation}" 0 ${tag_end} attributes)
  math(EXPR text_start "${tag_end} + 1")
  string(SUBSTRING "${translation}" ${text_start} -1 translation)
  set(finished true)
  if(attributes MATCHES "type=")
    set(finished false)
  endif()
  ts_unescape("${source}" source)
  ts_unescape("${translation}" translation)
  ts_literal("${source}" source)
  ts_literal("${translation}" translation)
  string(APPEND entries "    {${source},\n     ${translation}, ${finished}},\n")
  math(EXPR count "${count} + 1")
endwhile()

if(count EQUAL 0)
  message(FATAL_ERROR "${TS_FILE}: no message")
endif()

set(content "// Made by cmake/TsCatalogue.cmake from ${TS_FILE}; edit that file instead.
#include \"text/ui_text.h\"

namespace halvane {
namespace {

constexpr CatalogueEntry kEntries[] = {
${entries}};

}  // namespace

std::span<const CatalogueEntry> EnglishCatalogue() {
  return kEntries;
}

}  // namespace halvane
")
# Written only when it changed, so an unchanged catalogue compiles nothing again.
file(WRITE "${OUTPUT}.new" "${content}")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
