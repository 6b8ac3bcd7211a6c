# JUCE 7 from Debian, compiled once into one static library that the program and every test binary link.
find_package(JUCE CONFIG REQUIRED)
pkg_check_modules(JUCE_CODECS REQUIRED IMPORTED_TARGET vorbisenc vorbisfile vorbis ogg flac)
pkg_check_modules(JUCE_SYSTEM REQUIRED IMPORTED_TARGET libcurl freetype2 fontconfig alsa libpng libjpeg zlib)

add_library(vantrelle_juce STATIC)
target_link_libraries(vantrelle_juce
  PRIVATE
    juce::juce_core juce::juce_events juce::juce_data_structures juce::juce_cryptography
    juce::juce_graphics juce::juce_gui_basics juce::juce_gui_extra
    juce::juce_audio_basics juce::juce_audio_formats
  PUBLIC
    juce::juce_recommended_config_flags
    PkgConfig::JUCE_CODECS PkgConfig::JUCE_SYSTEM
    Threads::Threads ${CMAKE_DL_LIBS} rt)
target_compile_definitions(vantrelle_juce PUBLIC
  JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1
  JUCE_STANDALONE_APPLICATION=1
  JUCE_DISPLAY_SPLASH_SCREEN=0
  JUCE_MODAL_LOOPS_PERMITTED=1
  JUCE_WEB_BROWSER=0
  JUCE_USE_CURL=1
  JUCE_LOAD_CURL_SYMBOLS_LAZILY=0
  JUCE_USE_FLAC=1
  JUCE_USE_OGGVORBIS=1)
# Exceptions that escape a message callback reach the application's unhandledException. Set for the
# library's own sources only (an option, not a definition, so the users' flags stay as they were).
target_compile_options(vantrelle_juce PRIVATE -DJUCE_CATCH_UNHANDLED_EXCEPTIONS=1)
# The library's own sources open libcurl when a web stream first needs it, not at start-up: its thirty
# libraries cost a process about 50 ms to load, which every test and command that never fetches paid
# (the compiler links only the libraries a program calls). Only the curl glue reads the setting, so
# the users' flags stay as they were.
target_compile_options(vantrelle_juce PRIVATE -UJUCE_LOAD_CURL_SYMBOLS_LAZILY -DJUCE_LOAD_CURL_SYMBOLS_LAZILY=1)
# Users of the library see the same module headers and settings it was compiled with.
target_include_directories(vantrelle_juce INTERFACE
  $<TARGET_PROPERTY:vantrelle_juce,INCLUDE_DIRECTORIES>)
target_compile_definitions(vantrelle_juce INTERFACE
  $<TARGET_PROPERTY:vantrelle_juce,COMPILE_DEFINITIONS>)
set_target_properties(vantrelle_juce PROPERTIES
  POSITION_INDEPENDENT_CODE ON
  VISIBILITY_INLINES_HIDDEN ON
  C_VISIBILITY_PRESET hidden
  CXX_VISIBILITY_PRESET hidden)

# JUCE's audio device classes, for the output manager (audioengine/playback) alone: a library of its
# own, so that the module set of vantrelle_juce, and with it every other target's flags, stays as it is.
add_library(vantrelle_juce_devices STATIC ${JUCE_MODULES_DIR}/juce_audio_devices/juce_audio_devices.cpp)
target_link_libraries(vantrelle_juce_devices PUBLIC vantrelle_juce)
target_compile_definitions(vantrelle_juce_devices PRIVATE JUCE_MODULE_AVAILABLE_juce_audio_devices=1)
target_compile_options(vantrelle_juce_devices PRIVATE -w)
set_target_properties(vantrelle_juce_devices PROPERTIES
  POSITION_INDEPENDENT_CODE ON
  VISIBILITY_INLINES_HIDDEN ON
  C_VISIBILITY_PRESET hidden
  CXX_VISIBILITY_PRESET hidden)
