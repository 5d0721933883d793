juce_add_plugin(Sonolume
    PRODUCT_NAME "Sonolume"
    COMPANY_NAME "Sonolume"
    VERSION 0.1.5
    PLUGIN_MANUFACTURER_CODE Kel4
    PLUGIN_CODE Nqlo
    FORMATS VST3 Standalone
    IS_SYNTH TRUE
    NEEDS_MIDI_INPUT TRUE
    NEEDS_MIDI_OUTPUT TRUE
    IS_MIDI_EFFECT FALSE
    EDITOR_WANTS_KEYBOARD_FOCUS TRUE
    VST3_CATEGORIES Instrument Synth
    COPY_PLUGIN_AFTER_BUILD FALSE)

# The project's code: one folder per subsystem, compiled once into the plug-in's shared library
# target "Sonolume", which the standalone program, the VST3 bundle, the tests and the benchmarks link.
file(GLOB_RECURSE sonolume_sources CONFIGURE_DEPENDS
    "${CMAKE_SOURCE_DIR}/engine/*.cpp"
    "${CMAKE_SOURCE_DIR}/canvas/*.cpp"
    "${CMAKE_SOURCE_DIR}/widgets/*.cpp"
    "${CMAKE_SOURCE_DIR}/editor/*.cpp"
    "${CMAKE_SOURCE_DIR}/instruments/*.cpp"
    "${CMAKE_SOURCE_DIR}/capture/*.cpp"
    "${CMAKE_SOURCE_DIR}/options/*.cpp")
target_sources(Sonolume PRIVATE ${sonolume_sources})
target_include_directories(Sonolume PUBLIC "${CMAKE_SOURCE_DIR}"
    $<TARGET_PROPERTY:juce::juce_core,INTERFACE_INCLUDE_DIRECTORIES>)
set_target_properties(Sonolume PROPERTIES POSITION_INDEPENDENT_CODE ON)

# Public, so that the tests and benchmarks see JUCE's classes exactly as the library was built.
target_compile_definitions(Sonolume PUBLIC
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_ALSA=1
    JUCE_JACK=1
    JUCE_PLUGINHOST_VST3=1
    JUCE_VST3_CAN_REPLACE_VST2=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_USE_FLAC=1
    JUCE_USE_OGGVORBIS=1
    JUCE_CHECK_MEMORY_LEAKS=1
    JUCE_LOG_ASSERTIONS=1
    JUCE_SILENCE_XCODE_15_LINKER_WARNING=1)

# The clipboard's file lists talk to the X server on a connection of their own.
find_package(X11 REQUIRED)

target_link_libraries(Sonolume
    PRIVATE
        X11::X11
        juce::juce_audio_utils
        juce::juce_audio_processors
        juce::juce_dsp
        juce::juce_gui_extra
    PUBLIC
        SonolumeResources
        PkgConfig::AudioCodecs
        JPEG::JPEG
        juce::juce_recommended_config_flags
        juce::juce_recommended_warning_flags)

# GCC 12 warns falsely inside JUCE; the project's own files get the strict set.
set_source_files_properties(${sonolume_sources} PROPERTIES COMPILE_OPTIONS "-Wall;-Wextra")

# The standalone program's own entry point and hooks into JUCE's standalone wrapper; never part of
# the plug-in.
file(GLOB sonolume_standalone_sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/standalone/*.cpp")
target_sources(Sonolume_Standalone PRIVATE ${sonolume_standalone_sources})
target_compile_definitions(Sonolume_Standalone PRIVATE JUCE_USE_CUSTOM_PLUGIN_STANDALONE_ENTRYPOINT=1)
set_source_files_properties(${sonolume_standalone_sources} PROPERTIES COMPILE_OPTIONS "-Wall;-Wextra")

# The back ends each deliverable installs as it starts (cameras on V4L2): compiled into both
# deliverables, never into the shared code, so that the tests start without them.
file(GLOB sonolume_deliverable_sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/deliverables/*.cpp")
target_sources(Sonolume_Standalone PRIVATE ${sonolume_deliverable_sources})
target_sources(Sonolume_VST3 PRIVATE ${sonolume_deliverable_sources})
set_source_files_properties(${sonolume_deliverable_sources} PROPERTIES COMPILE_OPTIONS "-Wall;-Wextra")

# The notices of what the deliverables contain, where the About page looks for them: beside the
# program, and in the bundle's Resources folder. An edit of the file relinks both, so that the
# copies follow it.
set(sonolume_notices "${CMAKE_SOURCE_DIR}/THIRD-PARTY-NOTICES.txt")
set_property(TARGET Sonolume_Standalone Sonolume_VST3 APPEND PROPERTY LINK_DEPENDS "${sonolume_notices}")
add_custom_command(TARGET Sonolume_Standalone POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different "${sonolume_notices}" "$<TARGET_FILE_DIR:Sonolume_Standalone>/THIRD-PARTY-NOTICES.txt")
add_custom_command(TARGET Sonolume_VST3 POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory "$<TARGET_FILE_DIR:Sonolume_VST3>/../Resources"
    COMMAND ${CMAKE_COMMAND} -E copy_if_different "${sonolume_notices}" "$<TARGET_FILE_DIR:Sonolume_VST3>/../Resources/THIRD-PARTY-NOTICES.txt")
