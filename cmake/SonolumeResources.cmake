# Fonts are fetched by scripts/setup into build/fonts and embedded, never committed.
set(SONOLUME_FONT_DIR "${CMAKE_SOURCE_DIR}/build/fonts" CACHE PATH "Folder holding the embedded fonts")
set(SONOLUME_FONTS
    IBMPlexSans-Regular.ttf IBMPlexSans-Medium.ttf IBMPlexSans-SemiBold.ttf IBMPlexSans-Bold.ttf
    IBMPlexMono-Regular.ttf IBMPlexMono-Medium.ttf IBMPlexMono-SemiBold.ttf
    Bravura.otf Petaluma.otf)

set(resource_files)
foreach(font IN LISTS SONOLUME_FONTS)
    if(NOT EXISTS "${SONOLUME_FONT_DIR}/${font}")
        message(FATAL_ERROR "${SONOLUME_FONT_DIR}/${font} is missing: run scripts/setup first")
    endif()
    list(APPEND resource_files "${SONOLUME_FONT_DIR}/${font}")
endforeach()
file(GLOB factory_layouts CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/resources/*.xml")
list(APPEND resource_files ${factory_layouts})

juce_add_binary_data(SonolumeResources HEADER_NAME BinaryData.h NAMESPACE BinaryData SOURCES ${resource_files})
set_target_properties(SonolumeResources PROPERTIES POSITION_INDEPENDENT_CODE ON)
