# Run by cpack on its staging directory before it packs, for what Debian
# asks of a package and a plain install does not need: manual pages
# compressed with gzip -9n (no name or time in the header, so the same page
# gives the same bytes), and a changelog of the package's version.
file(GLOB_RECURSE pages "${CPACK_TEMPORARY_DIRECTORY}/usr/share/man/*.[1-9]")
foreach(page IN LISTS pages)
  execute_process(COMMAND gzip -9nf "${page}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()

# The entry of the package's version: the newest entry of NEWS, whose
# heading names the version and the release date, its items as they are
# there (NEWS is written in the changelog's own form). The date is the
# release's: cpack_project.cmake sets SOURCE_DATE_EPOCH to it.
file(READ "${CPACK_FTOC_SOURCE_DIR}/NEWS" news)
set(heading "ftoc ${CPACK_PACKAGE_VERSION} (${CPACK_FTOC_RELEASE_DATE})")
string(FIND "${news}" "${heading}\n" at)
if(NOT at EQUAL 0)
  message(FATAL_ERROR "NEWS does not begin with '${heading}'")
endif()
string(LENGTH "${heading}\n" at)
string(SUBSTRING "${news}" ${at} -1 items)
# Up to the heading of the entry before, if there is one.
string(FIND "${items}" "\nftoc " at)
if(at GREATER -1)
  string(SUBSTRING "${items}" 0 ${at} items)
endif()
string(STRIP "${items}" items)
string(TIMESTAMP date "%a, %d %b %Y %H:%M:%S +0000" UTC)
set(changelog "${CPACK_TEMPORARY_DIRECTORY}/usr/share/doc/ftoc/changelog")
file(WRITE "${changelog}" "ftoc (${CPACK_PACKAGE_VERSION}) unstable; urgency=medium

  ${items}

 -- ${CPACK_PACKAGE_CONTACT}  ${date}
")
execute_process(COMMAND gzip -9nf "${changelog}" COMMAND_ERROR_IS_FATAL ANY)
