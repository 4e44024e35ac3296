# Run by cpack on each package it has made: the .deb and the debug
# symbols' .ddeb.
#
# CPack's .ddeb lists in its md5sums the absolute path of the file in the
# build's staging folder, a path no system has and that differs for every
# build directory, has neither copyright nor changelog and leaves the
# debugging file executable. It is packed again with dpkg-deb from its own
# contents: the md5sums of the paths as installed, the debugging file 0644,
# and its documentation folder a link to the program's package's, as
# Debian's own debug symbol packages have it (it depends on that very
# version). Every time stamp is SOURCE_DATE_EPOCH, every owner root.
function(ftoc_repack_debug_symbols ddeb)
  set(tree "${CPACK_TOPLEVEL_DIRECTORY}/dbgsym-repack")
  file(REMOVE_RECURSE "${tree}")
  execute_process(COMMAND dpkg-deb -R "${ddeb}" "${tree}" COMMAND_ERROR_IS_FATAL ANY)
  file(MAKE_DIRECTORY "${tree}/usr/share/doc")
  file(CREATE_LINK ${CPACK_PACKAGE_NAME} "${tree}/usr/share/doc/${CPACK_PACKAGE_NAME}-dbgsym" SYMBOLIC)
  file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE "${tree}" "${tree}/*")
  list(SORT entries)
  set(md5sums "")
  foreach(entry IN LISTS entries)
    set(path "${tree}/${entry}")
    if(IS_SYMLINK "${path}")
      continue()
    elseif(IS_DIRECTORY "${path}")
      file(CHMOD "${path}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                       WORLD_READ WORLD_EXECUTE)
    else()
      file(CHMOD "${path}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
      if(NOT entry MATCHES "^DEBIAN/")
        file(MD5 "${path}" sum)
        string(APPEND md5sums "${sum}  ${entry}\n")
      endif()
    endif()
  endforeach()
  file(WRITE "${tree}/DEBIAN/md5sums" "${md5sums}")
  execute_process(COMMAND touch -h -d @$ENV{SOURCE_DATE_EPOCH} ${entries} WORKING_DIRECTORY "${tree}"
                  COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND dpkg-deb --root-owner-group -Zgzip --build "${tree}" "${ddeb}"
                  OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
endfunction()

# The .deb's archive members (debian-binary, control.tar.gz, data.tar.gz)
# carry the modes that the builder's umask gave cpack's own temporary
# files: dpkg reads no mode there, but the package's bytes would then
# depend on who built it. Each member's mode becomes 0644, as dpkg-deb
# writes it; the member headers are text, of fixed width.
set(mode_file "${CPACK_TOPLEVEL_DIRECTORY}/ar-member-mode")
file(WRITE "${mode_file}" "100644  ")
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  if(deb MATCHES "[.]ddeb$")
    ftoc_repack_debug_symbols("${deb}")
    continue()
  endif()
  file(READ "${deb}" magic LIMIT 8)
  if(NOT magic STREQUAL "!<arch>\n")
    message(FATAL_ERROR "${deb} is not an ar archive")
  endif()
  file(SIZE "${deb}" size)
  set(offset 8)  # after the magic
  while(offset LESS size)
    # name 16, time 12, owner 6, group 6, mode 8, size 10, end 2
    file(READ "${deb}" header OFFSET ${offset} LIMIT 60)
    string(SUBSTRING "${header}" 48 10 member_size)
    string(STRIP "${member_size}" member_size)
    math(EXPR mode_offset "${offset} + 40")
    execute_process(COMMAND dd "of=${deb}" bs=1 seek=${mode_offset} conv=notrunc status=none
                    INPUT_FILE "${mode_file}" COMMAND_ERROR_IS_FATAL ANY)
    # Members start on even offsets.
    math(EXPR offset "${offset} + 60 + ${member_size} + ${member_size} % 2")
  endwhile()
endforeach()
