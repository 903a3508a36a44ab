# cmake --install lays the program folder out as it is in build/bin, under <prefix>/lib/labelutility/, and adds
# what a Linux desktop expects: launchers in <prefix>/bin, a menu entry and theme icons under <prefix>/share.
# cpack -G DEB (scripts/package.sh) makes a Debian package of the same tree.
set(LU_INSTALL_DIR lib/labelutility)
# Folders readable by every user whatever the umask of the one installing.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The program folder.
foreach(t labelutility labelutility-cli labelprinter-sim TSPL_SDK CPCL_SDK ESC_SDK)
  if(TARGET ${t})
    install(TARGETS ${t} RUNTIME DESTINATION ${LU_INSTALL_DIR} LIBRARY DESTINATION ${LU_INSTALL_DIR})
  endif()
endforeach()
install(TARGETS PrtLangDll PrtCommandsDll LIBRARY DESTINATION ${LU_INSTALL_DIR}/PrtDll)
install(FILES ${CMAKE_SOURCE_DIR}/libs/prtcmds/PrtCommands.ini DESTINATION ${LU_INSTALL_DIR}/PrtDll)
install(TARGETS dfu_update_tool RUNTIME DESTINATION ${LU_INSTALL_DIR}/FWUpdate)
# Only the shipped files: a printer list in build/bin/files is the developer's own and stays out.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/files/ DESTINATION ${LU_INSTALL_DIR}/files)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/icons/ DESTINATION ${LU_INSTALL_DIR}/icons)

# Launchers: relative symbolic links, so the tools still find their program folder (the link's target) and the
# tree can move to any prefix or into a package.
set(lu_launcher_dir ${CMAKE_BINARY_DIR}/launchers)
file(MAKE_DIRECTORY ${lu_launcher_dir})
foreach(exe labelutility labelutility-cli labelprinter-sim)
  file(CREATE_LINK ../${LU_INSTALL_DIR}/${exe} ${lu_launcher_dir}/${exe} SYMBOLIC)
  install(FILES ${lu_launcher_dir}/${exe} DESTINATION bin)
endforeach()

# Menu entry and the icon in the sizes of the icon theme, made from the shipped icon at build time.
install(FILES ${CMAKE_SOURCE_DIR}/data/desktop/labelutility.desktop DESTINATION share/applications)
add_executable(lu_icon_png ${CMAKE_SOURCE_DIR}/data/desktop/IconPng.cpp)
target_link_libraries(lu_icon_png PRIVATE lu_common_cfg Qt6::Gui)
set_target_properties(lu_icon_png PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
set(lu_icon_sizes 16 22 24 32 48 64 128 256)
set(lu_icon_dir ${CMAKE_BINARY_DIR}/share/icons/hicolor)
set(lu_icon_files)
foreach(size IN LISTS lu_icon_sizes)
  list(APPEND lu_icon_files ${lu_icon_dir}/${size}x${size}/apps/labelutility.png)
endforeach()
add_custom_command(OUTPUT ${lu_icon_files}
    COMMAND lu_icon_png ${CMAKE_SOURCE_DIR}/data/icons/icon.ico ${lu_icon_dir} labelutility ${lu_icon_sizes}
    DEPENDS lu_icon_png ${CMAKE_SOURCE_DIR}/data/icons/icon.ico
    COMMENT "Making the theme icons from icon.ico")
add_custom_target(lu_theme_icons ALL DEPENDS ${lu_icon_files})
install(DIRECTORY ${lu_icon_dir}/ DESTINATION share/icons/hicolor)

# The Debian package: dependencies come from dpkg-shlibdeps over the installed binaries.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME labelutility)
set(CPACK_PACKAGE_VENDOR "Label Utility")
set(CPACK_PACKAGE_CONTACT "Label Utility developers <labelutility@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Service tool for thermal label printers")
set(CPACK_PACKAGE_DESCRIPTION "Keeps a list of label printers (USB, serial, parallel, network), tests connections
and runs the printers' own functions: configuration page, label and sensor learning, print-module test, factory
reset and firmware update mode. Includes a command-line front end and a printer simulator.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Not linked, but the Chinese and Japanese interface texts need a font that has them.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-wqy-zenhei)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
include(CPack)
