#include "canvas/inspector/SettingsStack.h"
#include "widgets/camera/CameraWidget.h"
#include "widgets/common/SettingsRowAction.h"

// The camera's rows in the inspector: which device, and how the picture looks.

std::unique_ptr<SettingsEditorBase> CameraWidget::createSettingsEditor (std::function<void()> onChanged)
{
    auto stack = makeSettingsStack();

    const auto apply = settingsRowAction (*this, onChanged);
    const juce::Component::SafePointer<CameraWidget> widget (this);   // for the slider's live changes

    stack->addSection ("Source");
    // The cameras as listed now; a build without cameras offers the default alone.
    const auto cameras = isCameraCaptureAvailable() ? listCameraNames() : juce::StringArray();
    juce::StringArray devices { "Default" };
    devices.addArray (cameras);
    const auto selected = camDevice.isEmpty() ? 0 : cameras.indexOf (camDevice) + 1;
    stack->addChoice ("Device", devices, selected, apply ([cameras] (CameraWidget& w, int index)
    {
        // "Default" and anything beyond the list choose the default device
        w.setDevice (index > 0 && index <= cameras.size() ? cameras[index - 1] : juce::String());
    }));

    stack->addSection ("Look");
    stack->addToggle ("Mirror", camMirror, apply ([] (CameraWidget& w, bool on) { w.setMirror (on); }));
    stack->addSlider ("Corners", 0.0, 1.0, 0.02, camCorner,
                      [widget] (double value)
                      {
                          if (widget != nullptr)
                              widget->setCorner ((float) value);
                      },
                      onChanged);
    return stack;
}
