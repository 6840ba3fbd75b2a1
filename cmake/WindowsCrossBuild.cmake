# The cross build for Windows: Qt from scripts/build-qt-windows with the host's Qt tools, the MinGW
# runtime DLLs, and Wine to run what is built, through a wrapper that gives every run the same
# environment (also when ctest lists a test program's cases).
if(NOT BRISVALE_QT_WINDOWS)
    execute_process(COMMAND ${PROJECT_SOURCE_DIR}/scripts/build-qt-windows --prefix
                    OUTPUT_VARIABLE prefix OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "No Qt for Windows, or no notices of it, yet: run scripts/setup windows, which makes them")
    endif()
    set(BRISVALE_QT_WINDOWS ${prefix} CACHE PATH "Qt cross-built for Windows (scripts/build-qt-windows)")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH ${BRISVALE_QT_WINDOWS})
list(APPEND CMAKE_PREFIX_PATH ${BRISVALE_QT_WINDOWS})
set(QT_HOST_PATH /usr)
execute_process(COMMAND gcc -print-multiarch OUTPUT_VARIABLE multiarch OUTPUT_STRIP_TRAILING_WHITESPACE)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/${multiarch}/cmake)

# The C++ runtime that every program built by MinGW-w64 loads.
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++-6.dll
                OUTPUT_VARIABLE stdcxx OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libwinpthread-1.dll
                OUTPUT_VARIABLE winpthread OUTPUT_STRIP_TRAILING_WHITESPACE)
get_filename_component(gcc_runtime ${stdcxx} DIRECTORY)
set(BRISVALE_MINGW_RUNTIME ${gcc_runtime}/libstdc++-6.dll ${gcc_runtime}/libgcc_s_seh-1.dll ${winpthread})
foreach(dll IN LISTS BRISVALE_MINGW_RUNTIME)
    if(NOT EXISTS ${dll})
        message(FATAL_ERROR "MinGW runtime DLL not found: ${dll}")
    endif()
endforeach()

find_program(BRISVALE_WINE wine REQUIRED)
set(BRISVALE_WINEPREFIX ${PROJECT_BINARY_DIR}/wineprefix)
set(dll_folders ${BRISVALE_QT_WINDOWS}/bin ${gcc_runtime})
get_filename_component(winpthread_folder ${winpthread} DIRECTORY)
list(APPEND dll_folders ${winpthread_folder})
list(REMOVE_DUPLICATES dll_folders)
set(windows_folders)
foreach(folder IN LISTS dll_folders)
    get_filename_component(folder ${folder} REALPATH)
    string(REPLACE "/" "\\" folder "Z:${folder}")
    list(APPEND windows_folders "${folder}")
endforeach()
list(JOIN windows_folders ";" BRISVALE_WINEPATH)
configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.in ${PROJECT_BINARY_DIR}/wine-run @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                WORLD_READ WORLD_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_BINARY_DIR}/wine-run)

# Wine's first start in a new prefix takes a minute: do it now, not inside the few seconds that ctest
# gives a test program to list its cases. A build without tests runs nothing under Wine.
if((NOT DEFINED BUILD_TESTING OR BUILD_TESTING) AND NOT EXISTS ${BRISVALE_WINEPREFIX}/.brisvale-ready)
    message(STATUS "Making the Wine prefix ${BRISVALE_WINEPREFIX}")
    execute_process(COMMAND ${PROJECT_BINARY_DIR}/wine-run cmd /c exit)
endif()
