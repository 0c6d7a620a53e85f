# The version of every program, written once in project(VERSION), in the forms
# that Windows files want, and the version resource that Explorer shows under
# Properties, Details.

# Windows versions have four numbers: 1.0.0 is 1.0.0.0.
set(QUELLTIDE_VERSION_NUMBERS ${PROJECT_VERSION_MAJOR} ${PROJECT_VERSION_MINOR} ${PROJECT_VERSION_PATCH} 0)
if(NOT PROJECT_VERSION_TWEAK STREQUAL "")
    list(POP_BACK QUELLTIDE_VERSION_NUMBERS)
    list(APPEND QUELLTIDE_VERSION_NUMBERS ${PROJECT_VERSION_TWEAK})
endif()
list(JOIN QUELLTIDE_VERSION_NUMBERS "." QUELLTIDE_VERSION_DOTTED)
list(JOIN QUELLTIDE_VERSION_NUMBERS "," QUELLTIDE_VERSION_COMMAS)

# The copyright notice is LICENSE's own line.
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE QUELLTIDE_COPYRIGHT REGEX "^Copyright " LIMIT_COUNT 1)
if(NOT QUELLTIDE_COPYRIGHT)
    message(FATAL_ERROR "LICENSE has no line that starts with \"Copyright \"")
endif()
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)

# Gives a program its version resource.
#
#   quelltide_add_version_resource(<target> DESCRIPTION <what the program is>)
function(quelltide_add_version_resource target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "DESCRIPTION" "")
    set(QUELLTIDE_FILE_DESCRIPTION "${arg_DESCRIPTION}")
    set(QUELLTIDE_ORIGINAL_FILENAME "${target}${CMAKE_EXECUTABLE_SUFFIX}")
    set(resource ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
    configure_file(${PROJECT_SOURCE_DIR}/cmake/version_info.rc.in ${resource} @ONLY)
    target_sources(${target} PRIVATE ${resource})
endfunction()
