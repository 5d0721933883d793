

void AudioPluginAudioProcessorEditor::publishGlobalNotes()
{
    auto sounding = audioProcessor.getSoundingNotes();
    auto held = audioProcessor.getHeldNotes();
    if (sounding == lastSounding && held == lastHeld)
        return;

    lastSounding = sounding;
    lastHeld = held;
    globalSnapshot = NoteSnapshot::fromNotes (std::move (sounding), std::move (held));
    canvas->pushNotes (globalSnapshot);
}
