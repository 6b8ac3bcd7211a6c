# Codec plug-in modules: shared objects named exactly as the module ("codec_mpa.so", no "lib"
# prefix) that export nothing but their one extern "C" entry. Hidden visibility alone would leave
# library template code exported, hence the version script.
set(VANTRELLE_MODULE_VERSION_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/plugin-module.map")

# A module target from explicit sources, e.g. the test fixtures:
#   vantrelle_add_plugin_module(name SOURCES ... [LINKS ...] [DEFINITIONS ...] [OUTPUT_DIRECTORY dir])
function(vantrelle_add_plugin_module name)
  cmake_parse_arguments(ARG "" "OUTPUT_DIRECTORY" "SOURCES;LINKS;DEFINITIONS" ${ARGN})
  add_library(${name} MODULE ${ARG_SOURCES})
  vantrelle_configure_target(${name})
  target_link_libraries(${name} PRIVATE plugins_common ${ARG_LINKS})
  target_compile_definitions(${name} PRIVATE ${ARG_DEFINITIONS})
  target_link_options(${name} PRIVATE "LINKER:--version-script=${VANTRELLE_MODULE_VERSION_SCRIPT}")
  set_target_properties(${name} PROPERTIES
    PREFIX "" SUFFIX ".so"
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON
    LINK_DEPENDS "${VANTRELLE_MODULE_VERSION_SCRIPT}")
  if(ARG_OUTPUT_DIRECTORY)
    set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY "${ARG_OUTPUT_DIRECTORY}")
  endif()
endfunction()

# A module of the program, from the .cpp files of the calling folder: Module.cpp holds the entry;
# the rest forms <name>_core, a static library that the module and the plug-in tests link.
#   vantrelle_add_codec_module(codec_flac LINKS PkgConfig::FLAC)
function(vantrelle_add_codec_module name)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/Module\\.cpp$")
  add_library(${name}_core STATIC ${sources})
  vantrelle_configure_target(${name}_core)
  target_link_libraries(${name}_core PUBLIC plugins_common ${ARG_LINKS})
  set_target_properties(${name}_core PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  vantrelle_add_plugin_module(${name} SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/Module.cpp LINKS ${name}_core)
  set_property(GLOBAL APPEND PROPERTY VANTRELLE_CODEC_MODULES ${name})
endfunction()
