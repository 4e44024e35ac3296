# ftoc_unpack_debian_packages(DIR PACKAGE...) downloads Debian packages of
# another architecture, which cannot be installed beside this machine's
# own, and unpacks them into DIR, once: all of them together into
# DIR/root, a sysroot, and each with its control files into DIR/NAME (the
# package's name, without its architecture), where dpkg-shlibdeps can take
# it for a package being built and read its symbols file.
function(ftoc_unpack_debian_packages dir)
  set(packages ${ARGN})
  set(unpacked_list ${dir}/packages)
  if(EXISTS ${unpacked_list})
    file(READ ${unpacked_list} unpacked)
    if(unpacked STREQUAL "${packages}")
      return()
    endif()
  endif()
  message(STATUS "Unpacking ${packages} into ${dir}")
  file(REMOVE_RECURSE ${dir})
  file(MAKE_DIRECTORY ${dir}/debs)
  execute_process(COMMAND apt-get download ${packages}
                  WORKING_DIRECTORY ${dir}/debs
                  RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "apt-get download ${packages} failed (is the architecture added "
                        "and the package list updated? tools/install-deps does both):\n${errors}")
  endif()
  file(GLOB debs ${dir}/debs/*.deb)
  foreach(deb IN LISTS debs)
    execute_process(COMMAND dpkg-deb -f ${deb} Package OUTPUT_VARIABLE name
                    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND dpkg-deb -x ${deb} ${dir}/root COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND dpkg-deb -R ${deb} ${dir}/${name} COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
  # A link that names an absolute path (mips64el's /lib64/ld.so.1, the
  # program loader) points into the sysroot, where an emulator given it as
  # its root looks for what it names.
  file(GLOB_RECURSE entries LIST_DIRECTORIES true ${dir}/root/*)
  foreach(entry IN LISTS entries)
    if(IS_SYMLINK ${entry})
      file(READ_SYMLINK ${entry} target)
      if(IS_ABSOLUTE "${target}")
        get_filename_component(folder ${entry} DIRECTORY)
        file(RELATIVE_PATH target ${folder} ${dir}/root${target})
        file(REMOVE ${entry})
        file(CREATE_LINK ${target} ${entry} SYMBOLIC)
      endif()
    endif()
  endforeach()
  file(WRITE ${unpacked_list} "${packages}")
endfunction()
