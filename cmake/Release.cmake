# What a release archive holds, gathered in build/<preset>/release/<archive
# name>/ by the release_files target; scripts/release packs it (the windows
# preset's into the zip, the linux-release preset's into the tarball) and adds
# SHA256SUMS. Both hold the same README, pages and notices; the zip both
# programs, the tarball the command line alone.

# The pictures that the README shows and the pages it links to, and only those.
file(READ ${PROJECT_SOURCE_DIR}/README.md readme)
# Matched from the link's opening parenthesis: a bracket in an element would
# keep CMake from splitting the list at its semicolons.
string(REGEX MATCHALL "\\(docs/[^)]+\\)" readme_docs "${readme}")
list(TRANSFORM readme_docs REPLACE "^\\((docs/[^)]+)\\)$" "\\1")
list(REMOVE_DUPLICATES readme_docs)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/README.md)

if(WIN32)
    set(release_platform win64)
    set(release_programs quelltide quelltide-cli)
else()
    string(TOLOWER ${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR} release_platform) # linux-x86_64
    set(release_programs quelltide-cli)
endif()
set(release_root ${CMAKE_BINARY_DIR}/release)
set(release_files ${release_root}/quelltide-${PROJECT_VERSION}-${release_platform})
set(release_program_files "")
foreach(program IN LISTS release_programs)
    list(APPEND release_program_files $<TARGET_FILE:${program}>)
endforeach()
set(copy_docs "")
if(readme_docs)
    set(copy_docs
        COMMAND ${CMAKE_COMMAND} -E make_directory ${release_files}/docs
        COMMAND ${CMAKE_COMMAND} -E copy ${readme_docs} ${release_files}/docs)
endif()

add_custom_target(release_files
    # Afresh each time: nothing of an earlier version or layout stays behind.
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${release_root}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${release_files}
    COMMAND ${CMAKE_COMMAND} -E copy ${release_program_files}
            README.md LICENSE THIRD-PARTY-NOTICES.txt ${release_files}
    ${copy_docs}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    VERBATIM)
add_dependencies(release_files ${release_programs})
