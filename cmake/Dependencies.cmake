# What the build takes from the system, found the way CMake finds things. The
# Debian package of each one that is missing goes into
# ORDALINT_MISSING_PACKAGES; quickstart.sh asks the same question through
# cmake/deps before it installs anything.
# The page and the npm package take it in one configure.
include_guard(GLOBAL)
set(ORDALINT_MISSING_PACKAGES "")

# JSON for the settings file and the language server's protocol: Debian's
# header-only library reads and writes it.
# Headers only, the same for every system: a cross build takes Debian's too,
# searched after the target system's own headers (-idirafter), so that none of
# the build machine's C library comes in with them.
if(CMAKE_CROSSCOMPILING)
  find_path(NLOHMANN_JSON_INCLUDE_DIR nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH)
  if(NLOHMANN_JSON_INCLUDE_DIR)
    add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
    set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
      INTERFACE_COMPILE_OPTIONS "-idirafter;${NLOHMANN_JSON_INCLUDE_DIR}")
  else()
    list(APPEND ORDALINT_MISSING_PACKAGES nlohmann-json3-dev)
  endif()
else()
  find_package(nlohmann_json 3 QUIET CONFIG)
  if(NOT nlohmann_json_FOUND)
    list(APPEND ORDALINT_MISSING_PACKAGES nlohmann-json3-dev)
  endif()
endif()

# The Windows build has no unit tests: Debian builds neither library for
# Windows.
if(WIN32)
  return()
endif()

if(ORDALINT_TESTS)
  # libb64's decoder is the reference the unit tests hold the program's
  # Base64 decoder against; the programs do not link it.
  find_path(B64_INCLUDE_DIR b64/cdecode.h)
  find_library(B64_LIBRARY NAMES b64)
  if(NOT B64_INCLUDE_DIR OR NOT B64_LIBRARY)
    list(APPEND ORDALINT_MISSING_PACKAGES libb64-dev)
  endif()
  find_package(GTest QUIET)
  if(NOT GTest_FOUND)
    list(APPEND ORDALINT_MISSING_PACKAGES libgtest-dev)
  endif()
endif()
