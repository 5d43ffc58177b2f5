# What the build takes from the system, found the way CMake finds things. The
# Debian package of each one that is missing goes into
# ORDALINT_MISSING_PACKAGES; quickstart.sh asks the same question through
# cmake/deps before it installs anything.
set(ORDALINT_MISSING_PACKAGES "")

# The Windows build compiles libb64 itself (see CMakeLists.txt) and has no
# unit tests: Debian builds neither library for Windows.
if(WIN32)
  return()
endif()

find_path(B64_INCLUDE_DIR b64/cdecode.h)
find_library(B64_LIBRARY NAMES b64)
if(NOT B64_INCLUDE_DIR OR NOT B64_LIBRARY)
  list(APPEND ORDALINT_MISSING_PACKAGES libb64-dev)
endif()

# JSON for the settings file and the language server's protocol: Debian's
# header-only library reads and writes it.
find_package(nlohmann_json 3 QUIET CONFIG)
if(NOT nlohmann_json_FOUND)
  list(APPEND ORDALINT_MISSING_PACKAGES nlohmann-json3-dev)
endif()

if(ORDALINT_TESTS)
  find_package(GTest QUIET)
  if(NOT GTest_FOUND)
    list(APPEND ORDALINT_MISSING_PACKAGES libgtest-dev)
  endif()
endif()
