# Installs the desktop component of the build into a scratch root and lets
# appstreamcli check the metainfo alone and the installed tree as a whole:
# the component id, the desktop file it launches and its place.
# -DBUILD_DIR=... -DROOT=... -DAPPSTREAMCLI=... -DMETAINFO=...
file(REMOVE_RECURSE "${ROOT}")
execute_process(
    COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --component desktop --prefix "${ROOT}/usr"
    RESULT_VARIABLE installed)
if(NOT installed EQUAL 0)
    message(FATAL_ERROR "installing the desktop files failed")
endif()
foreach(check "validate;--no-net;${METAINFO}" "validate-tree;--no-net;${ROOT}")
    execute_process(COMMAND "${APPSTREAMCLI}" ${check} RESULT_VARIABLE valid)
    if(NOT valid EQUAL 0)
        message(FATAL_ERROR "appstreamcli ${check} failed")
    endif()
endforeach()
file(READ "${ROOT}/usr/share/applications/de.zorva.tramvex.desktop" desktop)
if(NOT desktop MATCHES "\nExec=tramvex[ \n]")
    message(FATAL_ERROR "the desktop file does not start the program tramvex")
endif()
file(REMOVE_RECURSE "${ROOT}")
