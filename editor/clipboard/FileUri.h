#pragma once
#include <juce_core/juce_core.h>

/** The file URI of an absolute path, as clipboard file lists carry it: "file://" and the path's
    UTF-8 bytes, each byte other than an unreserved character or "/" written as "%" and two
    upper-case hex digits, so that spaces, "%", line breaks and non-ASCII names survive every
    reader. Any thread. */
juce::String fileUriForPath (const juce::String& absolutePath);
