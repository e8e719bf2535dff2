# The packages made from the installed tree by cpack:
# - on Linux a portable TGZ (cpack's default here) and a Debian package (cpack -G DEB),
# - on Windows a portable ZIP and a per-user installer (cpack -G "ZIP;NSIS").
set(CPACK_PACKAGE_NAME "harrwerk")
set(CPACK_PACKAGE_VENDOR "Korvendahl")
set(CPACK_PACKAGE_CONTACT "Korvendahl <harrwerk@korvendahl.de>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Countdown to one date and time")

if(WIN32)
    # The version blocks of harrwerk.exe (resources/harrwerk.rc) and of the installer name the
    # same maker and version, the project's. Windows reads a version in them as four numbers.
    set(HARRWERK_COPYRIGHT "Korvendahl 2003")
    math(EXPR minor "${PROJECT_VERSION_MINOR}")
    set(HARRWERK_VERSION_NUMBERS "${PROJECT_VERSION_MAJOR},${minor},0,0")
    configure_file(${PROJECT_SOURCE_DIR}/resources/windows/version.h.in
                   ${PROJECT_BINARY_DIR}/resources/version.h @ONLY)
    set(CPACK_NSIS_HARRWERK_VERSION_NUMBERS "${PROJECT_VERSION_MAJOR}.${minor}.0.0")
    set(CPACK_NSIS_HARRWERK_COPYRIGHT "${HARRWERK_COPYRIGHT}")

    set(CPACK_GENERATOR "ZIP")
    # The installer is written from our own script, resources/windows/NSIS.template.in: it
    # installs for the current user alone, which CPack's own script does not offer.
    set(CPACK_MODULE_PATH "${PROJECT_SOURCE_DIR}/resources/windows")
    set(CPACK_NSIS_MUI_ICON "${PROJECT_SOURCE_DIR}/resources/harrwerk.ico")
else()
    set(CPACK_GENERATOR "TGZ")
    # Packages carry the program without its debugging symbols.
    set(CPACK_STRIP_FILES ON)
    set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
        OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    set(CPACK_DEBIAN_PACKAGE_SECTION "utils")
    # Under the summary above, the package's long description.
    set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
        "Harrwerk shows today's date, the current time and the days, hours, minutes
and seconds left until one target date and time, with notes on the days when
the count turns three-digit and two-digit. A dialog with a month calendar sets
the target. The program speaks German.")
    # The Qt libraries it links, and their versions, as dpkg-shlibdeps reads them from the
    # program; what makes it look and speak right, recommended.
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, fonts-liberation2, qt6-translations-l10n")
    set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
endif()
include(CPack)
