#pragma once
#include "canvas/kit/text/ShapingFace.h"

#include <map>
#include <memory>
#include <mutex>
#include <vector>

struct _FcFontSet;

// The installed fonts that draw what the embedded fonts lack, found through fontconfig: for a
// character in a style (sans or mono, a weight), the first font of fontconfig's order for that style
// that holds it. Each style's order is asked once, each character's choice kept, each file opened
// once. Any thread but the audio thread; the first question waits on fontconfig's start (~10 ms).
class FallbackFonts
{
public:
    FallbackFonts();
    ~FallbackFonts();

    /** At most this many faces are opened; a character that would need another is not drawn from
        an installed font. */
    static constexpr int maxFaces = 64;

    /** The id of the face that draws the character in that style, or -1 where no installed font
        holds it. */
    int faceFor (juce::juce_wchar character, bool monospaced, int weight);

    /** The face of an id that faceFor gave, or null for any other number. */
    ShapingFace* face (int id);

private:
    using Style = std::pair<bool, int>;

    _FcFontSet* orderFor (Style);
    int faceOf (const juce::String& file, int faceIndex);

    std::mutex lock;
    std::map<Style, std::shared_ptr<_FcFontSet>> orders;
    std::map<std::pair<Style, juce::juce_wchar>, int> chosen;
    std::map<std::pair<juce::String, int>, int> faceIds;
    std::vector<std::unique_ptr<ShapingFace>> faces;

    JUCE_DECLARE_NON_COPYABLE (FallbackFonts)
};

/** The process-wide set, empty until a character needs it. */
FallbackFonts& fallbackFonts();
