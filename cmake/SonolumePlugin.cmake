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

include(${CMAKE_CURRENT_LIST_DIR}/SonolumeLayers.cmake)

# The plug-in's shared code, which the VST3 bundle and the standalone program link, is the
# layers; JUCE's wrappers compile against its include folders, which must hold every JUCE module
# and the VST3 SDK.
target_link_libraries(Sonolume PUBLIC sonolume_juce_config ${sonolume_compile_flags} PRIVATE sonolume_ui)
target_include_directories(Sonolume PRIVATE $<TARGET_PROPERTY:juce::juce_audio_processors,INTERFACE_INCLUDE_DIRECTORIES>)

# The standalone program's own entry point and hooks into JUCE's standalone wrapper; never part of
# the plug-in.
file(GLOB sonolume_standalone_sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/standalone/*.cpp")
target_sources(Sonolume_Standalone PRIVATE ${sonolume_standalone_sources})
target_compile_definitions(Sonolume_Standalone PRIVATE JUCE_USE_CUSTOM_PLUGIN_STANDALONE_ENTRYPOINT=1)
# The entry point asks Xlib itself whether the display opens, before JUCE's window system starts.
target_link_libraries(Sonolume_Standalone PRIVATE X11::X11)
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
