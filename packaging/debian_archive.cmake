# Run by cpack on each .deb it has made. Its archive members
# (debian-binary, control.tar.gz, data.tar.gz) carry the modes that the
# builder's umask gave cpack's own temporary files: dpkg reads no mode
# there, but the package's bytes would then depend on who built it. Each
# member's mode becomes 0644, as dpkg-deb writes it; the member headers
# are text, of fixed width.
set(mode_file "${CPACK_TOPLEVEL_DIRECTORY}/ar-member-mode")
file(WRITE "${mode_file}" "100644  ")
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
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
