# Installs the desktop entry with Exec naming the installed program by its full path, so that
# the entry starts it also where the prefix's bin folder is not on PATH. Runs at install time,
# when the prefix is known (cmake --install --prefix). Set by the install rule beforehand:
# HARRWERK_DESKTOP_ENTRY (the entry as written, Exec=harrwerk), HARRWERK_BINDIR and
# HARRWERK_APPLICATIONSDIR (as GNUInstallDirs names them) and HARRWERK_STAGING (a folder to
# write the entry in).
file(READ "${HARRWERK_DESKTOP_ENTRY}" entry)
# A portable archive is unpacked anywhere; it keeps the bare name that PATH resolves.
if(NOT CMAKE_INSTALL_PREFIX MATCHES "/_CPack_Packages/")
    set(bindir "${HARRWERK_BINDIR}")
    if(NOT IS_ABSOLUTE "${bindir}")
        set(bindir "${CMAKE_INSTALL_PREFIX}/${bindir}")
    endif()
    # Quoted as desktop entries quote an Exec argument, so that a path with spaces or any other
    # reserved character stays one argument: inside the quotes \ " ` $ take a backslash, and
    # the backslashes are then doubled once more as in every string of the entry; % is %%.
    set(program "${bindir}/harrwerk")
    string(REPLACE "\\" "\\\\\\\\" program "${program}")
    foreach(character "\"" "`" "$")
        string(REPLACE "${character}" "\\\\${character}" program "${program}")
    endforeach()
    string(REPLACE "%" "%%" program "${program}")
    string(REPLACE "\nExec=harrwerk\n" "\nExec=\"${program}\"\n" entry "${entry}")
endif()
get_filename_component(name "${HARRWERK_DESKTOP_ENTRY}" NAME)
file(WRITE "${HARRWERK_STAGING}/${name}" "${entry}")
set(applications "${HARRWERK_APPLICATIONSDIR}")
if(NOT IS_ABSOLUTE "${applications}")
    set(applications "${CMAKE_INSTALL_PREFIX}/${applications}")
endif()
file(INSTALL DESTINATION "${applications}" TYPE FILE FILES "${HARRWERK_STAGING}/${name}")
