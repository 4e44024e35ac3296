# Run by cpack on its staging directory last, before it packs, for every
# package: the program without the sections that only tell how it was
# built (the compiler's version, static probes), and every mode set, so
# that the builder's umask shows nowhere: directories and the program
# 0755, every other file 0644.
file(GLOB_RECURSE staged LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*")
foreach(path IN LISTS staged)
  get_filename_component(name "${path}" NAME)
  if(IS_DIRECTORY "${path}")
    file(CHMOD "${path}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                     WORLD_READ WORLD_EXECUTE)
  elseif(name STREQUAL CPACK_FTOC_PROGRAM)
    if(NOT name MATCHES "[.]exe$")
      # The build ID, .note.gnu.property and .note.ABI-tag stay.
      execute_process(COMMAND "${CPACK_FTOC_OBJCOPY}" --remove-section=.comment --remove-section=.note.stapsdt
                              "${path}" COMMAND_ERROR_IS_FATAL ANY)
    endif()
    file(CHMOD "${path}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                     WORLD_READ WORLD_EXECUTE)
  else()
    file(CHMOD "${path}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  endif()
endforeach()
