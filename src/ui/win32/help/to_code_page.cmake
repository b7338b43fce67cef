# Writes the UTF-8 file INPUT to OUTPUT in the code page CODE_PAGE (an iconv name), with ICONV:
# HTML Help reads a project's texts (its title above all) in the code page of the help's
# language, not as UTF-8.
#   cmake -DICONV=... -DINPUT=... -DOUTPUT=... -DCODE_PAGE=CP936 -P to_code_page.cmake
foreach(name ICONV INPUT OUTPUT CODE_PAGE)
  if(NOT DEFINED ${name})
    message(FATAL_ERROR "to_code_page.cmake: ${name} is not set")
  endif()
endforeach()
execute_process(
  COMMAND ${ICONV} -f UTF-8 -t ${CODE_PAGE} ${INPUT}
  OUTPUT_FILE ${OUTPUT}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE ${OUTPUT})
  message(FATAL_ERROR "${INPUT} has text that code page ${CODE_PAGE} cannot hold")
endif()
