# brisvale_include_folder(TARGET PUBLIC|PRIVATE FOLDER): TARGET (with PUBLIC, its users too) includes
# the headers of FOLDER, a folder of the tree, by their path from the top ("game/GameState.h"), and
# nothing else of the tree: its include path is a folder of the build tree that holds only a link
# named FOLDER to it. So a library that may not use another cannot include it (scripts/check-arrows
# names every arrow; this lets the compiler refuse them too).
function(brisvale_include_folder target scope folder)
    set(root ${CMAKE_BINARY_DIR}/include/${folder})
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
    target_include_directories(${target} ${scope} ${root})
endfunction()
