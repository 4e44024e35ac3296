# Run by cpack on its staging directory before it packs, for what Debian
# asks of a package and a plain install does not need: manual pages
# compressed with gzip -9n (no name or time in the header, so the same page
# gives the same bytes), and a changelog of the package's version.
file(GLOB_RECURSE pages "${CPACK_TEMPORARY_DIRECTORY}/usr/share/man/*.[1-9]")
foreach(page IN LISTS pages)
  execute_process(COMMAND gzip -9nf "${page}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()

# The version comes from the project alone; the date honours
# SOURCE_DATE_EPOCH, so that a rebuild can give the same bytes.
string(TIMESTAMP date "%a, %d %b %Y %H:%M:%S +0000" UTC)
set(changelog "${CPACK_TEMPORARY_DIRECTORY}/usr/share/doc/ftoc/changelog")
file(WRITE "${changelog}" "ftoc (${CPACK_PACKAGE_VERSION}) unstable; urgency=medium

  * ftoc ${CPACK_PACKAGE_VERSION}.

 -- ${CPACK_PACKAGE_CONTACT}  ${date}
")
execute_process(COMMAND gzip -9nf "${changelog}" COMMAND_ERROR_IS_FATAL ANY)
