# What a Windows build adds to the program and ships beside it: the icon and the file
# properties in typarium.exe, and the zip (cpack -G ZIP in the build folder), which holds the
# exe, the licences and a short README. Included from the top-level CMakeLists.txt after the
# program's targets exist.

# The icon, drawn at build time from the same SVG as the Linux icon: Windows wants an .ico
# with every size Explorer, the taskbar and the title bar use. Drawn with rsvg-convert
# (librsvg) and put together with icotool (icoutils); without them, as in a native build on
# Windows, the program has no icon.
find_program(TYPARIUM_RSVG_CONVERT rsvg-convert)
find_program(TYPARIUM_ICOTOOL icotool)
set(TYPARIUM_RC_ICON_LINE "")
if(TYPARIUM_RSVG_CONVERT AND TYPARIUM_ICOTOOL)
    set(typarium_svg ${PROJECT_SOURCE_DIR}/data/icons/org.typarium.Typarium.svg)
    set(typarium_ico ${CMAKE_CURRENT_BINARY_DIR}/windows/typarium.ico)
    set(typarium_icon_pngs)
    foreach(size IN ITEMS 16 20 24 32 40 48 64 128 256)
        set(png ${CMAKE_CURRENT_BINARY_DIR}/windows/icon-${size}.png)
        add_custom_command(OUTPUT ${png}
            COMMAND ${TYPARIUM_RSVG_CONVERT} --width=${size} --height=${size}
                    --keep-aspect-ratio --output=${png} ${typarium_svg}
            DEPENDS ${typarium_svg} VERBATIM)
        list(APPEND typarium_icon_pngs ${png})
    endforeach()
    # The 256 px image goes in as PNG, as Windows expects it; the smaller ones as bitmaps.
    list(POP_BACK typarium_icon_pngs typarium_icon_256)
    add_custom_command(OUTPUT ${typarium_ico}
        COMMAND ${TYPARIUM_ICOTOOL} --create --output=${typarium_ico} ${typarium_icon_pngs}
                --raw=${typarium_icon_256}
        DEPENDS ${typarium_icon_pngs} ${typarium_icon_256} VERBATIM)
    add_custom_target(typarium_windows_icon DEPENDS ${typarium_ico})

    # The icon again as a Qt resource of the program's set-up, for the window icon: qtbase
    # alone draws no SVG.
    qt_add_resources(typarium_process typarium_windows_icon_qrc
        PREFIX /icons
        BASE ${CMAKE_CURRENT_BINARY_DIR}/windows
        FILES ${typarium_ico})

    # Qt's Windows platform gives its windows' class the icon named IDI_ICON1.
    set(TYPARIUM_RC_ICON_LINE "IDI_ICON1 ICON \"${typarium_ico}\"")
    add_dependencies(typarium_process typarium_windows_icon)
    add_dependencies(typarium typarium_windows_icon)
else()
    message(WARNING "rsvg-convert or icotool missing: typarium.exe gets no icon")
endif()

# The icon and the file properties (VERSIONINFO) as Windows resources of the exe.
set(TYPARIUM_RC_VERSION_COMMAS
    "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0")
configure_file(${CMAKE_CURRENT_LIST_DIR}/typarium.rc.in
    ${CMAKE_CURRENT_BINARY_DIR}/windows/typarium.rc @ONLY)
target_sources(typarium PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/windows/typarium.rc)
if(typarium_ico)
    set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/windows/typarium.rc
        TARGET_DIRECTORY typarium PROPERTIES OBJECT_DEPENDS ${typarium_ico})
endif()

# The zip: the exe at the top of one folder, with the licences and the README.
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/README.txt DESTINATION .)
# Qt's licence and the notices of the code it bundles, written when the Qt for Windows was
# built (scripts/build-windows.sh); a Qt from elsewhere ships its own.
if(TYPARIUM_WINDOWS_QT AND EXISTS ${TYPARIUM_WINDOWS_QT}/typarium-notices)
    install(DIRECTORY ${TYPARIUM_WINDOWS_QT}/typarium-notices/ DESTINATION licenses)
endif()
set(CPACK_GENERATOR ZIP)
# The zip's folder is the program's folder: no /usr in it.
set(CPACK_PACKAGING_INSTALL_PREFIX /)
set(CPACK_PACKAGE_FILE_NAME typarium-${PROJECT_VERSION}-windows-x86_64)
