# What `cmake --install` installs, and CPack's packages of it: on Linux the
# Debian package and its debug symbols from a build linked dynamically
# (packaging/debian.cmake), and a tarball of one folder from a stand-alone
# build (packaging/tarball.cmake); on Windows a zip of one folder
# (packaging/windows.cmake). Each comes out the same, byte for byte, from
# the same sources, wherever and by whomever it is built: the staged
# files' modes are set whatever the umask, every time stamp is the release
# date (packaging/cpack_project.cmake), and
# the archives' members are in the order of their names, owned by root
# (packaging/archive.cmake).

# The copyright notice, from the license's first line: its years and
# holder, and the holder alone.
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE FTOC_COPYRIGHT LIMIT_COUNT 1 REGEX "^Copyright ")
string(REGEX REPLACE "^Copyright +" "" FTOC_COPYRIGHT_YEARS_HOLDER "${FTOC_COPYRIGHT}")
string(REGEX REPLACE "^[-0-9, ]+ " "" FTOC_COPYRIGHT_HOLDER "${FTOC_COPYRIGHT_YEARS_HOLDER}")

# The release date as seconds since 1970 (days from the civil date, in the
# proleptic Gregorian calendar).
string(REGEX MATCH "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$" date "${FTOC_RELEASE_DATE}")
if(NOT date)
  message(FATAL_ERROR "FTOC_RELEASE_DATE '${FTOC_RELEASE_DATE}' is not YYYY-MM-DD")
endif()
set(y ${CMAKE_MATCH_1})
set(m ${CMAKE_MATCH_2})
set(d ${CMAKE_MATCH_3})
string(REGEX REPLACE "^0" "" m "${m}")
string(REGEX REPLACE "^0" "" d "${d}")
if(m LESS_EQUAL 2)  # the year counted from March, so that leap days come last
  math(EXPR y "${y} - 1")
endif()
math(EXPR era "${y} / 400")
math(EXPR yoe "${y} - ${era} * 400")
math(EXPR doy "(153 * ((${m} + 9) % 12) + 2) / 5 + ${d} - 1")
math(EXPR doe "${yoe} * 365 + ${yoe} / 4 - ${yoe} / 100 + ${doy}")
math(EXPR FTOC_RELEASE_EPOCH "(${era} * 146097 + ${doe} - 719468) * 86400")

set(CPACK_PACKAGE_NAME ftoc)
set(CPACK_PACKAGE_CONTACT "The ftoc developers <ftoc@example.org>")
set(CPACK_PACKAGE_VENDOR "${FTOC_COPYRIGHT_HOLDER}")
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/cpack_project.cmake)
# For the project config file and the staging scripts, run by cpack.
set(CPACK_FTOC_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_FTOC_RELEASE_EPOCH ${FTOC_RELEASE_EPOCH})
set(CPACK_FTOC_RELEASE_DATE ${FTOC_RELEASE_DATE})
set(CPACK_FTOC_PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR})
set(CPACK_FTOC_PROGRAM ftoc${CMAKE_EXECUTABLE_SUFFIX})
set(CPACK_FTOC_OBJCOPY ${CMAKE_OBJCOPY})

if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/windows.cmake)
else()
  include(${CMAKE_CURRENT_LIST_DIR}/debian.cmake)
  if(FTOC_STATIC AND NOT FTOC_SANITIZE)
    include(${CMAKE_CURRENT_LIST_DIR}/tarball.cmake)
  endif()
endif()
include(CPack)
