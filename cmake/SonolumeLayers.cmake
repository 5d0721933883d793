include(${CMAKE_CURRENT_LIST_DIR}/SonolumeBatches.cmake)

# The project's code in layers, bottom to top, each a static library that includes and links only
# what is below it:
#
#   sonolume_engine     engine/                     JUCE's GUI-free modules
#   sonolume_audio      instruments/, capture/      + JUCE's graphics, GUI and plug-in hosting modules
#   sonolume_processor  processor/
#   sonolume_ui         canvas/, widgets/, options/, editor/  + juce_audio_utils (the editor owns
#                       the options panel, so options/ sits below editor/)
#
# A layer compiles against an include root of its own in the build tree: links to its source
# folders and JUCE modules and to everything the layer below sees, never the repository's top
# folder. An include of a folder above the layer (or, in the engine, of a GUI module) names a
# file that is not there. (juce_audio_processors depends on JUCE's GUI modules, so the audio
# layer links them; scripts/check-layers keeps component classes out of its folders.)
#
# Each layer's JUCE modules are compiled once, into a JUCE library of that layer. Every library
# is compiled as the plug-in's shared code, with the definitions juce_add_plugin gave the
# "Sonolume" target; what links a layer sees the plug-in's identity, as JUCE's wrappers do.

get_target_property(sonolume_shared_code_definitions Sonolume COMPILE_DEFINITIONS)
set(sonolume_identity_definitions ${sonolume_shared_code_definitions})
list(FILTER sonolume_identity_definitions EXCLUDE REGEX "^(JucePlugin_Build_|JUCE_SHARED_CODE)")

# JUCE's configuration: the same for everything that links the JUCE libraries below. JACK's
# device type is the program's own (engine/devices/jack/): JUCE's calls into JACK's client
# library for a client that its server shut down.
add_library(sonolume_juce_config INTERFACE)
target_compile_definitions(sonolume_juce_config INTERFACE
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_ALSA=1
    JUCE_JACK=0
    JUCE_PLUGINHOST_VST3=1
    JUCE_VST3_CAN_REPLACE_VST2=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_USE_FLAC=1
    JUCE_USE_OGGVORBIS=1
    JUCE_CHECK_MEMORY_LEAKS=1
    JUCE_LOG_ASSERTIONS=1
    JUCE_SILENCE_XCODE_15_LINKER_WARNING=1)
# A host may unload the plug-in's module once it has deleted the last instance: GCC's unique
# symbols (the statics of inline functions, inline variables) make the dynamic loader keep a
# module that defines one for good. The same for everything, so that precompiled headers fit.
target_compile_options(sonolume_juce_config INTERFACE $<$<CXX_COMPILER_ID:GNU>:-fno-gnu-unique>)

# The compiler flags JUCE recommends: the libraries', and those of what links a layer.
set(sonolume_compile_flags juce::juce_recommended_config_flags juce::juce_recommended_warning_flags)

# The plug-in's identity, which the layers, their tests and benchmarks see as JUCE's wrappers do.
add_library(sonolume_plugin_identity INTERFACE)
target_compile_definitions(sonolume_plugin_identity INTERFACE ${sonolume_identity_definitions})

# Compiled into the plug-in's module, so position-independent and with hidden symbols.
function(sonolume_compile_as_shared_code target)
    target_compile_definitions(${target} PRIVATE ${sonolume_shared_code_definitions})
    set_target_properties(${target} PROPERTIES
        POSITION_INDEPENDENT_CODE ON
        CXX_VISIBILITY_PRESET hidden
        C_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON)
endfunction()

# Precompiled headers that GCC cannot use (made with other flags or definitions) fail the build
# instead of being parsed again, unseen, in every file.
set(sonolume_pch_must_hold $<$<CXX_COMPILER_ID:GNU>:-Werror=invalid-pch>)

# What links a layer but is none of the deliverables (a test program, a benchmark, a fuzz target)
# is compiled as the layers are, so that it can reuse their precompiled headers.
function(sonolume_compile_like_the_layers target)
    target_compile_definitions(${target} PRIVATE ${sonolume_shared_code_definitions})
    target_compile_options(${target} PRIVATE -fPIC ${sonolume_pch_must_hold})
    set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
endfunction()

# TARGET reuses the precompiled headers that LAYER compiles with.
function(sonolume_reuse_headers_of target layer)
    get_property(owner GLOBAL PROPERTY sonolume_headers_owner_${layer})
    target_precompile_headers(${target} REUSE_FROM ${owner})
endfunction()

# Makes the include root NAME in the build tree: links to the FOLDERS of the source tree and to
# the JUCE MODULES, and to what the root BELOW holds.
function(sonolume_add_include_root name)
    cmake_parse_arguments(ROOT "" "BELOW" "FOLDERS;MODULES" ${ARGN})
    set(entries)
    if(ROOT_BELOW)
        get_property(entries GLOBAL PROPERTY sonolume_include_root_${ROOT_BELOW})
    endif()
    foreach(folder IN LISTS ROOT_FOLDERS)
        list(APPEND entries "${CMAKE_SOURCE_DIR}/${folder}")
    endforeach()
    foreach(module IN LISTS ROOT_MODULES)
        get_target_property(modules_folder juce::${module} INTERFACE_JUCE_MODULE_PATH)
        list(APPEND entries "${modules_folder}/${module}")
    endforeach()
    set_property(GLOBAL PROPERTY sonolume_include_root_${name} "${entries}")

    set(root "${CMAKE_BINARY_DIR}/include/${name}")
    file(MAKE_DIRECTORY "${root}")
    set(names)
    foreach(entry IN LISTS entries)
        get_filename_component(link_name "${entry}" NAME)
        list(APPEND names "${link_name}")
        file(CREATE_LINK "${entry}" "${root}/${link_name}" SYMBOLIC)
    endforeach()
    # A link that an earlier list named and this one does not would let an include through.
    file(GLOB present RELATIVE "${root}" LIST_DIRECTORIES true "${root}/*")
    foreach(link_name IN LISTS present)
        if(NOT link_name IN_LIST names)
            file(REMOVE "${root}/${link_name}")
        endif()
    endforeach()
endfunction()

# The headers of the JUCE modules in the include root NAME, as precompiled headers want them.
function(sonolume_juce_headers_of name out_var)
    get_property(entries GLOBAL PROPERTY sonolume_include_root_${name})
    set(headers)
    foreach(entry IN LISTS entries)
        get_filename_component(module "${entry}" NAME)
        if(module MATCHES "^juce_")
            list(APPEND headers "<${module}/${module}.h>")
        endif()
    endforeach()
    set(${out_var} ${headers} PARENT_SCOPE)
endfunction()

# Precompiled headers come before anything a file says, so a file that defines a macro before its
# first include (to change what a JUCE header declares) is compiled without them.
function(sonolume_skip_precompiled_headers_where_defined)
    foreach(source IN LISTS ARGN)
        file(STRINGS "${source}" first_directive REGEX "^#[ \t]*(define|include)" LIMIT_COUNT 1)
        if(first_directive MATCHES "define")
            set_source_files_properties("${source}" PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
        endif()
    endforeach()
endfunction()

# Links the include root NAME into the target.
function(sonolume_use_include_root target scope name)
    target_include_directories(${target} ${scope} "${CMAKE_BINARY_DIR}/include/${name}")
endfunction()

# Compiles the JUCE modules into the static library TARGET. JUCE's module targets carry their
# sources and, through their dependencies, those of every module below them, so each target
# that links one compiles them all again; here a module's sources go into one library only,
# with the rest of what the module needs (its definitions, system libraries and SDK headers),
# and the modules it depends on come from a library already made.
function(sonolume_add_juce_library target)
    add_library(${target} STATIC)
    get_property(compiled GLOBAL PROPERTY sonolume_compiled_juce_modules)
    get_property(below GLOBAL PROPERTY sonolume_last_juce_library)
    foreach(module IN LISTS ARGN)
        get_target_property(sources juce::${module} INTERFACE_SOURCES)
        get_target_property(definitions juce::${module} INTERFACE_COMPILE_DEFINITIONS)
        get_target_property(libraries juce::${module} INTERFACE_LINK_LIBRARIES)
        target_sources(${target} PRIVATE ${sources})
        target_compile_definitions(${target} PUBLIC ${definitions})
        foreach(library IN LISTS libraries)
            set(dependency_path "")
            if(TARGET ${library})
                get_target_property(dependency_path ${library} INTERFACE_JUCE_MODULE_PATH)
            endif()
            if(NOT dependency_path)
                target_link_libraries(${target} PRIVATE ${library})
            elseif(NOT library IN_LIST compiled)
                message(FATAL_ERROR "JUCE module ${module} needs ${library}, which no library below compiles")
            endif()
        endforeach()
        list(APPEND compiled ${module})
    endforeach()
    get_target_property(modules_folder juce::juce_core INTERFACE_JUCE_MODULE_PATH)
    target_include_directories(${target} PRIVATE "${modules_folder}")
    target_link_libraries(${target} PUBLIC sonolume_juce_config ${below} PRIVATE ${sonolume_compile_flags})
    target_compile_options(${target} PRIVATE ${sonolume_juce_optimisation})
    sonolume_compile_as_shared_code(${target})
    set_property(GLOBAL PROPERTY sonolume_compiled_juce_modules ${compiled})
    set_property(GLOBAL PROPERTY sonolume_last_juce_library ${target})
endfunction()

# The layer TARGET: the static library of the source FOLDERS (every .cpp below them), which may
# include and link the layer BELOW and the JUCE MODULES it names (compiled into TARGET_juce).
function(sonolume_add_layer target)
    cmake_parse_arguments(LAYER "" "BELOW" "FOLDERS;MODULES" ${ARGN})
    sonolume_add_include_root(${target} BELOW ${LAYER_BELOW} FOLDERS ${LAYER_FOLDERS} MODULES ${LAYER_MODULES})

    set(globs)
    foreach(folder IN LISTS LAYER_FOLDERS)
        list(APPEND globs "${CMAKE_SOURCE_DIR}/${folder}/*.cpp")
    endforeach()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${globs})
    add_library(${target} STATIC ${sources})
    sonolume_use_include_root(${target} PUBLIC ${target})
    if(LAYER_MODULES)
        sonolume_add_juce_library(${target}_juce ${LAYER_MODULES})
        target_link_libraries(${target} PUBLIC ${target}_juce)
    endif()
    target_link_libraries(${target} PUBLIC ${LAYER_BELOW} sonolume_plugin_identity juce::juce_recommended_warning_flags
                                    PRIVATE juce::juce_recommended_config_flags)
    sonolume_compile_as_shared_code(${target})
    # GCC 12 warns falsely inside JUCE; the project's own files get the strict set.
    target_compile_options(${target} PRIVATE -Wall -Wextra ${sonolume_pch_must_hold} ${sonolume_own_code_checks})
    sonolume_compile_in_batches(${target})
    # Most of what a file costs to compile is parsing JUCE's headers: parsed once for the layer
    # that adds modules, whose precompiled headers the layers above it without modules of their
    # own, and the layer's tests, reuse.
    if(LAYER_MODULES)
        sonolume_juce_headers_of(${target} juce_headers)
        target_precompile_headers(${target} PRIVATE ${juce_headers})
        set_property(GLOBAL PROPERTY sonolume_headers_owner_${target} ${target})
    else()
        sonolume_reuse_headers_of(${target} ${LAYER_BELOW})
        get_property(owner GLOBAL PROPERTY sonolume_headers_owner_${LAYER_BELOW})
        set_property(GLOBAL PROPERTY sonolume_headers_owner_${target} ${owner})
    endif()
    sonolume_skip_precompiled_headers_where_defined(${sources})

    # Every object of the layer linked with the layers below alone, in the Release tree: a call
    # into a layer above (declared without its header) fails to link here, whether or not a test
    # reaches it.
    if(SONOLUME_SANITIZER STREQUAL "")
        file(CONFIGURE OUTPUT "${CMAKE_BINARY_DIR}/LinksAlone.cpp" CONTENT "int main() { return 0; }\n")
        add_executable(${target}_links_alone "${CMAKE_BINARY_DIR}/LinksAlone.cpp")
        target_link_libraries(${target}_links_alone PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${target}>")
    endif()
endfunction()

sonolume_add_layer(sonolume_engine
    FOLDERS engine
    MODULES juce_core juce_events juce_data_structures juce_audio_basics juce_audio_devices
            juce_audio_formats juce_dsp)
# Debian's JUCE leaves the codec sources out: FLAC and Vorbis come from the system.
target_link_libraries(sonolume_engine_juce PUBLIC PkgConfig::AudioCodecs)

sonolume_add_layer(sonolume_audio BELOW sonolume_engine
    FOLDERS instruments capture
    MODULES juce_graphics juce_gui_basics juce_gui_extra juce_audio_processors)
# Debian's JUCE reads PNG and JPEG files with the system's libraries.
target_link_libraries(sonolume_audio_juce PRIVATE juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
# Camera frames in MJPEG are decoded with libjpeg directly; the tests encode theirs with it.
target_link_libraries(sonolume_audio PUBLIC JPEG::JPEG)

sonolume_add_layer(sonolume_processor BELOW sonolume_audio
    FOLDERS processor)

sonolume_add_layer(sonolume_ui BELOW sonolume_processor
    FOLDERS canvas widgets editor options
    MODULES juce_audio_utils)
target_link_libraries(sonolume_ui PUBLIC SonolumeResources PRIVATE PkgConfig::FontFallback PkgConfig::UnicodeData)
# The clipboard's file lists talk to the X server on a connection of their own.
find_package(X11 REQUIRED)
target_link_libraries(sonolume_ui PRIVATE X11::X11)

# The layer that holds a top-level source folder, for the tests and benchmarks that mirror it.
function(sonolume_layer_of folder out_var)
    foreach(layer sonolume_engine sonolume_audio sonolume_processor sonolume_ui)
        get_property(entries GLOBAL PROPERTY sonolume_include_root_${layer})
        if("${CMAKE_SOURCE_DIR}/${folder}" IN_LIST entries)
            set(${out_var} ${layer} PARENT_SCOPE)
            return()
        endif()
    endforeach()
    message(FATAL_ERROR "No layer holds ${folder}/")
endfunction()
