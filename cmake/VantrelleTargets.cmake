# Settings shared by the project's own targets (never by the JUCE library, which stays uninstrumented).
function(vantrelle_configure_target target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  if(VANTRELLE_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=${VANTRELLE_SANITIZE} -fno-omit-frame-pointer)
    target_link_options(${target} PUBLIC -fsanitize=${VANTRELLE_SANITIZE})
  endif()
endfunction()

# One static library per subsystem folder: every .cpp below the folder, except those the caller
# lists in EXCLUDE (sources that must reach the final link as objects).
function(vantrelle_add_subsystem target)
  cmake_parse_arguments(ARG "" "" "EXCLUDE;LINKS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(excluded IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${excluded}")
  endforeach()
  add_library(${target} STATIC ${sources})
  vantrelle_configure_target(${target})
  target_link_libraries(${target} PUBLIC ${ARG_LINKS})
endfunction()
