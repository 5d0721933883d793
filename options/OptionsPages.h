#pragma once
#include <array>

// The ten pages of the options panel in sidebar order: group heading, title, subtitle and the
// lower-case words the search matches. Constant data, read on the message thread.
struct OptionsPageInfo
{
    /** The group this row opens; null for a row that stays in the group above it. */
    const char* group;
    int index;
    const char* title;
    /** Null for a page without one. */
    const char* subtitle;
    const char* keywords;
};

inline constexpr int numOptionsPages = 10;

inline constexpr std::array<OptionsPageInfo, numOptionsPages> optionsPages { {
    { "Audio & MIDI", 0, "Devices", "Audio hardware, metering sources and MIDI routing.",
      "driver output input sample rate buffer midi sustain pedal meter source desktop microphone loopback asio coreaudio wasapi track" },
    { nullptr, 1, "Metronome", "Tempo, click sound and where the click is heard.",
      "bpm beat subdivision downbeat accent click tap host sync transport" },
    { "Capture", 2, "Audio recording", "Capture what you play and drop it into a DAW.",
      "take clip wav bit depth format save folder clipboard sync latency trim tracks stems grab" },
    { nullptr, 3, "Video & streaming", "Record the window, or send it live to another app.",
      "mov mp4 fps frame rate resolution alpha transparent codec prores hevc bitrate budget size syphon spout obs resolume touchdesigner notch live output alpha straight premultiplied premultiply" },
    { "Appearance", 4, "Interface", "Theme, accent and what sits behind your widgets.",
      "dark light mode colour color accent backdrop background picture image fit dim glow bloom transparent chroma key green screen" },
    { nullptr, 5, "Meter gradient", "The colour ramp every meter and spectrum draws with.",
      "colour color map palette ramp gradient magma viridis ice mono neon spectrum spectrogram heatmap visualizer visualiser" },
    { nullptr, 6, "Text & notes", "Fonts and how notes are spelled.",
      "font typeface interface note chord names spelling solfege solfege english ui size scale plex" },
    { "Workspace", 7, "Layout", "Spacing for the widget canvas.",
      "canvas grid gutter columns rows spacing" },
    { nullptr, 8, "Status bar", "The slim readout above the keyboard.",
      "items record grab sustain midi key tempo player preview" },
    { nullptr, 9, "About", nullptr,
      "updates acknowledgments credits notices" },
} };
