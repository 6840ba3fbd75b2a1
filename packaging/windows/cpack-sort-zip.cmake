# Run by CPack once the .zip is made: its entries in name order (sort-zip.py).
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(package MATCHES "[.]zip$")
        execute_process(COMMAND ${CPACK_BRISVALE_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/sort-zip.py ${package}
                        COMMAND_ERROR_IS_FATAL ANY)
    endif()
endforeach()
