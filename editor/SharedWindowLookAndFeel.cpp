/*
 * All callers share one look-and-feel, built on the first call.
 */
#include "editor/SharedWindowLookAndFeel.h"

OndelaLookAndFeel& sharedWindowLookAndFeel()
{
    static OndelaLookAndFeel lookAndFeel;
    return lookAndFeel;
}
