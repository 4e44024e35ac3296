# Run by cpack on each archive it has made (the Linux tarball, the Windows
# zip). CPack lists the members in the order in which the file system
# reads the staged folder, and with the builder's user and group; each
# archive is made again from the same staged files: its members in the
# order of their names, every time stamp SOURCE_DATE_EPOCH, modes as
# staging.cmake left them, owned by root in the tarball, with no owner at
# all in the zip (which keeps only the DOS time and the mode).
set(folder "${CPACK_PACKAGE_FILE_NAME}")
# The staged folder: the temporary directory itself, or one of that name
# inside it, in a component's directory.
file(GLOB_RECURSE found LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*/${folder}")
list(FILTER found INCLUDE REGEX "/${folder}$")
if(found)
  list(GET found 0 staged)
else()
  set(staged "${CPACK_TEMPORARY_DIRECTORY}")
endif()
get_filename_component(parent "${staged}" DIRECTORY)
get_filename_component(staged_name "${staged}" NAME)
if(NOT staged_name STREQUAL folder)
  message(FATAL_ERROR "no folder ${folder} staged in ${CPACK_TEMPORARY_DIRECTORY}")
endif()

file(GLOB_RECURSE members LIST_DIRECTORIES false RELATIVE "${parent}" "${parent}/${folder}/*")
list(SORT members)
if(members STREQUAL "")
  message(FATAL_ERROR "nothing staged in ${staged}")
endif()
set(epoch "$ENV{SOURCE_DATE_EPOCH}")
execute_process(COMMAND touch -d @${epoch} ${members} WORKING_DIRECTORY "${parent}" COMMAND_ERROR_IS_FATAL ANY)
foreach(archive IN LISTS CPACK_PACKAGE_FILES)
  file(REMOVE "${archive}")
  if(archive MATCHES "[.]zip$")
    # The DOS time is local time: cpack_project.cmake sets TZ to UTC.
    execute_process(COMMAND zip -X -9 -q "${archive}" ${members}
                    WORKING_DIRECTORY "${parent}" COMMAND_ERROR_IS_FATAL ANY)
  elseif(archive MATCHES "[.]tar[.]gz$")
    # The folder itself first, so that it unpacks as 0755 whatever the umask.
    execute_process(COMMAND tar --create --format=gnu --no-recursion --owner=root:0 --group=root:0
                            --mtime=@${epoch} --mode=u=rwX,go=rX "${folder}" ${members}
                    COMMAND gzip -9n
                    OUTPUT_FILE "${archive}" WORKING_DIRECTORY "${parent}" COMMAND_ERROR_IS_FATAL ANY)
  else()
    message(FATAL_ERROR "${archive}: no rule to make it again")
  endif()
endforeach()
