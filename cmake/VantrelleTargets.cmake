# Settings shared by the project's own targets (never by the JUCE library, which stays uninstrumented).
function(vantrelle_configure_target target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  if(VANTRELLE_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=${VANTRELLE_SANITIZE} -fno-omit-frame-pointer)
    target_link_options(${target} PUBLIC -fsanitize=${VANTRELLE_SANITIZE})
  endif()
endfunction()

# The heavy library headers that nearly every source of the project reads (JUCE's modules, boost's
# serialization core), parsed once into a precompiled header. Archive and export headers stay out:
# which archives a class registers with depends on what its own source includes before the export.
set(VANTRELLE_PRECOMPILED_HEADERS
  <juce_core/juce_core.h> <juce_events/juce_events.h> <juce_data_structures/juce_data_structures.h>
  <juce_audio_basics/juce_audio_basics.h>
  <boost/serialization/nvp.hpp> <boost/serialization/base_object.hpp> <boost/serialization/split_member.hpp>
  <boost/serialization/string.hpp> <boost/serialization/vector.hpp> <boost/serialization/version.hpp>)

# The project's libraries are compiled alike, so they share one precompiled header, foundation's.
function(vantrelle_precompile_headers target)
  if(target STREQUAL "foundation")
    target_precompile_headers(foundation PRIVATE ${VANTRELLE_PRECOMPILED_HEADERS})
  else()
    target_precompile_headers(${target} REUSE_FROM foundation)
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
  vantrelle_precompile_headers(${target})
endfunction()
