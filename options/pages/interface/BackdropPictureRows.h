#pragma once
#include "canvas/kit/controls/IconTextButton.h"
#include "canvas/kit/controls/SegmentedControl.h"
#include "options/OptionsPageLayout.h"
#include "options/pages/shared/OptionsPageHost.h"

// The Interface page's backdrop picture: the Picture row with "Choose..." and "Remove", and while
// a picture is set its Fit and Dim rows. The chooser is JUCE's: the desktop's own dialog where
// zenity or kdialog is installed, JUCE's dialog otherwise. Message thread only.
class BackdropPictureRows
{
public:
    explicit BackdropPictureRows (OptionsPageHost host);

    void layOut (OptionsPageLayout& layout);
    void showMirrors (const OptionsMirrors& mirrors);
    void applyColours();

    /** The chooser's completion: an existing file becomes the picture; a folder, a file that is
        gone or a cancelled chooser (no file) changes nothing. */
    void pictureChosen (const juce::File& chosen);

    //==============================================================================
    juce::Label pictureLabel { {}, "Picture" }, fitLabel { {}, "Fit" }, dimLabel { {}, "Dim" };
    IconTextButton chooseButton { "Choose..." }, removeButton { "Remove" };
    SegmentedControl fitControl;
    juce::Slider dimSlider { juce::Slider::LinearHorizontal, juce::Slider::NoTextBox };

private:
    void choosePicture();
    void setPicture (const juce::String& path);

    OptionsPageHost host;
    /** The last chooser opened; its destruction drops a completion still to come. */
    std::unique_ptr<juce::FileChooser> chooser;

    JUCE_DECLARE_NON_COPYABLE (BackdropPictureRows)
};
