# Most of what one of the project's files costs to compile is loading JUCE's headers (from the
# layer's precompiled headers, a few hundred megabytes each time), so the files of a target are
# compiled in batches: those of one top-level folder, in the order of their paths, at most
# SONOLUME_BATCH_SIZE to a batch. A batch is a file in the build tree that includes its files by
# their path in the source tree, found through the target's include roots, so that the compiler
# cache finds it again in another checkout. A file that defines a macro before its first include
# (to change what a JUCE header declares) or includes X11's or GLib's headers, whose macros would
# leak into the next file, is compiled alone. With SONOLUME_BATCH_SIZE 1 every file is compiled
# alone, which shows a file that compiles only beside the others of its batch.
set(SONOLUME_BATCH_SIZE 32 CACHE STRING "Most files compiled together in one batch")

# Whether SOURCE must be compiled alone; OUT_VAR gets TRUE or FALSE.
function(sonolume_compiles_alone source out_var)
    file(STRINGS "${source}" first_directive REGEX "^#[ \t]*(define|include)" LIMIT_COUNT 1)
    file(STRINGS "${source}" leaking REGEX "^#[ \t]*include[ \t]*[<\"](X11/|.*X11[A-Za-z]*\\.h|.*XlibErrors\\.h|glib\\.h)")
    if(first_directive MATCHES "define" OR leaking)
        set(${out_var} TRUE PARENT_SCOPE)
    else()
        set(${out_var} FALSE PARENT_SCOPE)
    endif()
endfunction()

# Compiles the .cpp files of TARGET in batches by top-level folder.
function(sonolume_compile_in_batches target)
    get_target_property(sources ${target} SOURCES)
    get_target_property(target_folder ${target} SOURCE_DIR)
    get_target_property(binary_folder ${target} BINARY_DIR)
    set(keys)
    foreach(source IN LISTS sources)
        if(NOT source MATCHES "\\.cpp$")
            continue()
        endif()
        if(NOT IS_ABSOLUTE "${source}")
            set(source "${target_folder}/${source}")
        endif()
        sonolume_compiles_alone("${source}" compiles_alone)
        if(compiles_alone)
            continue()
        endif()
        file(RELATIVE_PATH path "${CMAKE_SOURCE_DIR}" "${source}")
        string(REGEX MATCH "^(tests/)?[^/]+" folder "${path}")
        string(MAKE_C_IDENTIFIER "${folder}" key)
        if(NOT DEFINED count_${key})
            set(count_${key} 0)
        endif()
        math(EXPR batch "${count_${key}} / ${SONOLUME_BATCH_SIZE}")
        math(EXPR count_${key} "${count_${key}} + 1")
        set(key "${key}_${batch}")
        if(NOT DEFINED batch_${key})
            list(APPEND keys ${key})
        endif()
        string(APPEND batch_${key} "#include \"${path}\"\n")
        set_property(SOURCE "${source}" TARGET_DIRECTORY ${target} PROPERTY HEADER_FILE_ONLY ON)
    endforeach()
    # A class with a base from a file's unnamed namespace is that file's own, as in a file of its
    # own; GCC only knows it of the file it compiles.
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
    foreach(key IN LISTS keys)
        set(batch_file "${binary_folder}/${target}_batches/${key}.cpp")
        file(CONFIGURE OUTPUT "${batch_file}" CONTENT "${batch_${key}}")
        target_sources(${target} PRIVATE "${batch_file}")
    endforeach()
endfunction()
