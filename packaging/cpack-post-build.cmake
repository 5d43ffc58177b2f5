# Run by cpack after it wrote the packages (CPACK_POST_BUILD_SCRIPTS).
# cpack gives the members of a .deb's outer ar archive (debian-binary,
# control.tar.gz, data.tar.gz) the modes of its temporary files, that is of
# the builder's umask; they become 100644, as dpkg-deb writes them, so that
# the umask does not change the package's bytes.
file(WRITE ${CPACK_TOPLEVEL_DIRECTORY}/ar-member-mode "100644  ")
foreach(package ${CPACK_PACKAGE_FILES})
  if(NOT package MATCHES "\\.deb$")
    continue()
  endif()
  file(SIZE ${package} package_size)
  # After the 8-byte magic, each member has a 60-byte header: name (16),
  # time (12), owner (6), group (6), mode (8), size (10), end marker (2),
  # then its data, padded to an even length.
  set(offset 8)
  while(offset LESS package_size)
    math(EXPR mode_offset "${offset} + 40")
    math(EXPR size_offset "${offset} + 48")
    file(READ ${package} member_size OFFSET ${size_offset} LIMIT 10)
    string(STRIP "${member_size}" member_size)
    if(NOT member_size MATCHES "^[0-9]+$")
      message(FATAL_ERROR "${package}: no ar member header at byte ${offset}")
    endif()
    execute_process(
      COMMAND dd of=${package} bs=1 seek=${mode_offset} conv=notrunc status=none
      INPUT_FILE ${CPACK_TOPLEVEL_DIRECTORY}/ar-member-mode
      RESULT_VARIABLE dd_status)
    if(NOT dd_status EQUAL 0)
      message(FATAL_ERROR "${package}: cannot set the mode of the member at byte ${offset}")
    endif()
    math(EXPR offset "${offset} + 60 + ${member_size} + ${member_size} % 2")
  endwhile()
endforeach()
