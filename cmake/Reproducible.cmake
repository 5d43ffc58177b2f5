# Build paths stay out of the objects (debug information, __FILE__ in
# assertions), so that one commit builds to the same bytes wherever it is
# checked out and built. The build folder comes last: GCC tries the last map
# first, and the build folder is often inside the source folder.
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  add_compile_options(
    -ffile-prefix-map=${PROJECT_SOURCE_DIR}=.
    -ffile-prefix-map=${PROJECT_BINARY_DIR}=.)
endif()
