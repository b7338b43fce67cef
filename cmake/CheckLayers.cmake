# Fails when a file of src/ includes a project header its layer may not use (cmake/Layers.cmake),
# or when a core folder includes anything but a standard C++ header.
#   cmake -DSOURCE_DIR=<tree with src/> [-DSTAMP=<file>] -P CheckLayers.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "CheckLayers.cmake needs SOURCE_DIR")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/Layers.cmake)

set(standard_headers
  algorithm any array atomic bit bitset cassert cctype cerrno charconv chrono cinttypes climits
  cmath compare concepts condition_variable cstddef cstdint cstdio cstdlib cstring ctime deque
  exception filesystem format functional future initializer_list iomanip ios iosfwd iostream
  istream iterator limits list locale map memory mutex new numeric optional ostream queue random
  ranges ratio regex set shared_mutex source_location span sstream stack stdexcept stop_token
  streambuf string string_view system_error thread tuple type_traits typeinfo unordered_map
  unordered_set utility variant vector)

set(faults "")
foreach(entry IN LISTS HALVANE_LAYERS)
  string(REPLACE ":" ";" parts "${entry}")
  list(GET parts 0 folder)
  set(allowed ${folder})
  list(LENGTH parts count)
  if(count GREATER 1)
    list(GET parts 1 uses)
    string(REPLACE "," ";" uses "${uses}")
    list(APPEND allowed ${uses})
  endif()
  list(FIND HALVANE_CORE_FOLDERS ${folder} core)
  file(GLOB_RECURSE files "${SOURCE_DIR}/src/${folder}/*.h" "${SOURCE_DIR}/src/${folder}/*.cpp")
  foreach(file IN LISTS files)
    file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    file(RELATIVE_PATH shown ${SOURCE_DIR} ${file})
    foreach(line IN LISTS includes)
      if(line MATCHES "\"([^\"]+)\"")
        set(header "${CMAKE_MATCH_1}")
        set(permitted FALSE)
        foreach(layer IN LISTS allowed)
          if(header MATCHES "^${layer}/")
            set(permitted TRUE)
          endif()
        endforeach()
        # A header beside the file, or a generated one of the folder's own build.
        if(NOT header MATCHES "/")
          set(permitted TRUE)
        endif()
        if(NOT permitted)
          string(APPEND faults "${shown}: includes \"${header}\", outside ${folder}'s layers\n")
        endif()
      elseif(core GREATER -1 AND line MATCHES "<([^>]+)>")
        list(FIND standard_headers "${CMAKE_MATCH_1}" known)
        if(known EQUAL -1)
          string(APPEND faults "${shown}: includes <${CMAKE_MATCH_1}>, not standard C++\n")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "Layer check failed:\n${faults}")
endif()
if(STAMP)
  file(TOUCH ${STAMP})
endif()
