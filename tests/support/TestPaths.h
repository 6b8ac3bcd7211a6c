#pragma once

// Where the tests find the built modules and their own files. Worked out at run time from the test
// program's location rather than compiled in, so that a compiled test does not depend on the folder
// of the checkout and a build in another clone (CI's) reuses it from the compiler cache. Every test
// source gets this header through the compiler's -include.
namespace testpaths
{
// build/bin: the program's modules, written beside the test programs.
const char* moduleDirectory();
// build/test-modules: the modules that only the host's tests load.
const char* testModuleDirectory();
// The tests/ folder of the checkout that was built (recorded by CMake in build/test-source-dir).
const char* testSourceDirectory();
// build/bin/Vantrelle: the program, built beside the tests.
const char* programPath();
} // namespace testpaths

#ifndef VANTRELLE_MODULE_DIR
#define VANTRELLE_MODULE_DIR (testpaths::moduleDirectory())
#endif
#ifndef VANTRELLE_TEST_MODULE_DIR
#define VANTRELLE_TEST_MODULE_DIR (testpaths::testModuleDirectory())
#endif
#ifndef VANTRELLE_PROGRAM
#define VANTRELLE_PROGRAM (testpaths::programPath())
#endif
#ifndef VANTRELLE_TEST_SOURCE_DIR
#define VANTRELLE_TEST_SOURCE_DIR (testpaths::testSourceDirectory())
#endif
