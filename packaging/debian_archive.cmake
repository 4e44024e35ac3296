# Run by cpack on each package it has made: the .deb and the debug
# symbols' .ddeb. Each is packed again with dpkg-deb from its own
# contents, for what CPack leaves out or gets wrong:
#
# - Installed-Size by dpkg's own rule (dpkg-gencontrol's): each file and
#   link its size in KiB rounded up, each folder 1, the top one included;
#   CPack counts the blocks that the build's file system gave them.
# - The .deb is Multi-Arch: foreign: what it offers (a command, its
#   input, output and exit status) is the same on every architecture.
# - The .ddeb names its Source, the program's package, so that its
#   documentation folder, a link to the program's package's as Debian's
#   own debug symbol packages have it, is known to be its own source's
#   (it depends on that very version). CPack's .ddeb has neither copyright
#   nor changelog, lists in its md5sums the absolute path of the file in
#   the build's staging folder and leaves the debugging file executable.
#
# Every md5sums line the path as installed, every file 0644 but the
# program, every time stamp SOURCE_DATE_EPOCH, every owner root, and each
# archive member's mode 0644 as dpkg-deb writes it, whatever the umask.
function(ftoc_repack package)
  set(tree "${CPACK_TOPLEVEL_DIRECTORY}/repack")
  file(REMOVE_RECURSE "${tree}")
  execute_process(COMMAND dpkg-deb -R "${package}" "${tree}" COMMAND_ERROR_IS_FATAL ANY)
  file(READ "${tree}/DEBIAN/control" control)
  if(package MATCHES "[.]ddeb$")
    file(MAKE_DIRECTORY "${tree}/usr/share/doc")
    file(CREATE_LINK ${CPACK_PACKAGE_NAME} "${tree}/usr/share/doc/${CPACK_PACKAGE_NAME}-dbgsym" SYMBOLIC)
    string(REGEX REPLACE "(\nPackage: [^\n]*\n)" "\\1Source: ${CPACK_PACKAGE_NAME}\n" control "\n${control}")
  else()
    string(REGEX REPLACE "(\nArchitecture: [^\n]*\n)" "\\1Multi-Arch: foreign\n" control "\n${control}")
  endif()
  string(SUBSTRING "${control}" 1 -1 control)
  file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE "${tree}" "${tree}/*")
  list(SORT entries)
  set(md5sums "")
  set(size 1)  # the top folder
  foreach(entry IN LISTS entries)
    set(path "${tree}/${entry}")
    if(entry MATCHES "^DEBIAN(/|$)")
      continue()
    elseif(IS_SYMLINK "${path}")
      math(EXPR size "${size} + 1")  # dpkg counts a link's own size: under 1 KiB
    elseif(IS_DIRECTORY "${path}")
      file(CHMOD "${path}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                       WORLD_READ WORLD_EXECUTE)
      math(EXPR size "${size} + 1")
    else()
      if(entry STREQUAL "usr/bin/${CPACK_FTOC_PROGRAM}")
        file(CHMOD "${path}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                         WORLD_READ WORLD_EXECUTE)
      else()
        file(CHMOD "${path}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
      endif()
      file(SIZE "${path}" bytes)
      math(EXPR size "${size} + (${bytes} + 1023) / 1024")
      file(MD5 "${path}" sum)
      string(APPEND md5sums "${sum}  ${entry}\n")
    endif()
  endforeach()
  string(REGEX REPLACE "\nInstalled-Size: [0-9]+\n" "\nInstalled-Size: ${size}\n" control "${control}")
  file(WRITE "${tree}/DEBIAN/control" "${control}")
  file(WRITE "${tree}/DEBIAN/md5sums" "${md5sums}")
  execute_process(COMMAND touch -h -d @$ENV{SOURCE_DATE_EPOCH} ${entries} WORKING_DIRECTORY "${tree}"
                  COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND touch -h -d @$ENV{SOURCE_DATE_EPOCH} "${tree}" COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE "${package}")
  execute_process(COMMAND dpkg-deb --root-owner-group -Zgzip --build "${tree}" "${package}"
                  OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
endfunction()

foreach(package IN LISTS CPACK_PACKAGE_FILES)
  ftoc_repack("${package}")
endforeach()
