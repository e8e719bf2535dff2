# What the Windows programs of the project share.

# The program's resources: its icon, version block and manifest. The manifest gives a program
# the common controls 6 and per-monitor resolution, so the tests of the windows get it too.
function(harrwerk_windows_resources target)
    set(script ${PROJECT_SOURCE_DIR}/resources/harrwerk.rc)
    target_sources(${target} PRIVATE ${script})
    # The version it names comes from the project (version.h, made by Packaging.cmake).
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/resources
                                                 ${PROJECT_BINARY_DIR}/resources)
    # The resource compiler does not report the files it reads.
    set_source_files_properties(${script} TARGET_DIRECTORY ${target} PROPERTIES OBJECT_DEPENDS
        "${PROJECT_SOURCE_DIR}/resources/harrwerk.ico;${PROJECT_SOURCE_DIR}/resources/harrwerk.manifest;${PROJECT_SOURCE_DIR}/resources/resource_ids.h;${PROJECT_BINARY_DIR}/resources/version.h")
endfunction()

# A program started by Windows at wWinMain that needs nothing but Windows: the unused code
# and, in a release build, the symbols left out.
function(harrwerk_windows_program target)
    target_link_options(${target} PRIVATE -municode -Wl,--gc-sections
                        $<$<CONFIG:Release,MinSizeRel>:-s>)
endfunction()
