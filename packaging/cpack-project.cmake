# Read by cpack before it builds a package (CPACK_PROJECT_CONFIG_FILE).
# Archive members carry SOURCE_DATE_EPOCH as their time when it is set, so
# that two builds of one commit give the same bytes. Unless the caller chose
# a time, it is the last commit's; it is taken here rather than at configure
# time so that a commit made since then counts.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  set(ordalint_epoch "")
  if(CPACK_ORDALINT_GIT)
    execute_process(
      COMMAND ${CPACK_ORDALINT_GIT} -C ${CPACK_ORDALINT_SOURCE_DIR} log -1 --format=%ct
      OUTPUT_VARIABLE ordalint_epoch OUTPUT_STRIP_TRAILING_WHITESPACE
      RESULT_VARIABLE ordalint_git_status ERROR_QUIET)
    if(NOT ordalint_git_status EQUAL 0)
      set(ordalint_epoch "")
    endif()
  endif()
  if(ordalint_epoch MATCHES "^[0-9]+$")
    set(ENV{SOURCE_DATE_EPOCH} ${ordalint_epoch})
  else()
    message(STATUS "ordalint: no git history and no SOURCE_DATE_EPOCH; "
      "the package's files carry the time they were built")
  endif()
endif()
