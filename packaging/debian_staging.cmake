# Run by cpack on its staging directory before it packs, for what Debian
# asks of a package and a plain install does not need: manual pages
# compressed with gzip -9n (no name or time in the header, so the same page
# gives the same bytes), and lintian told that ftoc is static on purpose.
file(GLOB_RECURSE pages "${CPACK_TEMPORARY_DIRECTORY}/usr/share/man/*.[1-9]")
foreach(page IN LISTS pages)
  execute_process(COMMAND gzip -9nf "${page}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
file(WRITE "${CPACK_TEMPORARY_DIRECTORY}/usr/share/lintian/overrides/ftoc"
     "ftoc: statically-linked-binary [usr/bin/ftoc]\n")
