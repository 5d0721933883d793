#include "editor/window/SharedWindowLookAndFeel.h"

OndelaLookAndFeel& sharedWindowLookAndFeel()
{
    static OndelaLookAndFeel lookAndFeel;
    return lookAndFeel;
}
