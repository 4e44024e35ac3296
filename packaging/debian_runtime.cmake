# Run by cpack last before it packs a .deb, when the target's C and C++
# libraries could not be installed here (the build unpacked them,
# packaging/debian.cmake): linked into debian/, where
# dpkg-shlibdeps looks for the packages being built, it finds each library
# and its package's symbols file. CPack removes debian/ once it has run
# dpkg-shlibdeps, so none of it is packed.
if(CPACK_FTOC_RUNTIME_DIR)
  file(GLOB trees LIST_DIRECTORIES true "${CPACK_FTOC_RUNTIME_DIR}/*/DEBIAN")
  file(MAKE_DIRECTORY "${CPACK_TEMPORARY_DIRECTORY}/debian")
  foreach(tree IN LISTS trees)
    get_filename_component(tree "${tree}" DIRECTORY)
    get_filename_component(name "${tree}" NAME)
    file(CREATE_LINK "${tree}" "${CPACK_TEMPORARY_DIRECTORY}/debian/${name}" SYMBOLIC)
  endforeach()
endif()
