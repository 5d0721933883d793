#pragma once
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include <utility>
#include <vector>

// Records each of the program's windows as JUCE maps it, with the place and size it has then, and
// each place and size JUCE gives it: a window manager places a window by what it finds at its map,
// and a move asked for after that may reach it too late. Message thread only; one at a time. A file
// that includes it defines JUCE_GUI_BASICS_INCLUDE_XHEADERS before anything, and so compiles alone.
class MapWatch
{
public:
    struct Map
    {
        juce::String name;
        ::Window window;
        juce::Rectangle<int> bounds;
        /** False where JUCE placed the window, true where it mapped it. */
        bool mapped = true;
    };

    MapWatch()
    {
        // JUCE binds its X11 calls as its window system starts: that comes first.
        juce::XWindowSystem::getInstance();
        watching = this;
        auto& x11 = *juce::X11Symbols::getInstance();
        mapAsJuce = std::exchange (x11.xMapWindow, &recordMap);
        moveResizeAsJuce = std::exchange (x11.xMoveResizeWindow, &recordPlace);
    }

    ~MapWatch()
    {
        auto& x11 = *juce::X11Symbols::getInstance();
        x11.xMapWindow = mapAsJuce;
        x11.xMoveResizeWindow = moveResizeAsJuce;
        watching = nullptr;
    }

    /** The maps of the windows of that name, in their order. */
    std::vector<Map> mapsOf (const juce::String& name) const
    {
        std::vector<Map> found;
        for (const auto& map : historyOf (name))
            if (map.mapped)
                found.push_back (map);
        return found;
    }

    /** The places and maps of the windows of that name, in their order. */
    std::vector<Map> historyOf (const juce::String& name) const
    {
        std::vector<Map> found;
        for (const auto& map : maps)
            if (map.name == name)
                found.push_back (map);
        return found;
    }

private:
    static juce::ComponentPeer* peerOf (::Window window)
    {
        for (int i = juce::ComponentPeer::getNumPeers(); --i >= 0;)
            if (auto* peer = juce::ComponentPeer::getPeer (i); (::Window) (juce::pointer_sized_uint) peer->getNativeHandle() == window)
                return peer;
        return nullptr;
    }

    static void recordMap (::Display* display, ::Window window)
    {
        if (auto* peer = peerOf (window))
        {
            ::Window root {};
            int x = 0, y = 0;
            unsigned int width = 0, height = 0, border = 0, depth = 0;
            juce::X11Symbols::getInstance()->xGetGeometry (display, window, &root, &x, &y, &width, &height, &border, &depth);
            watching->maps.push_back ({ peer->getComponent().getName(), window, { x, y, (int) width, (int) height } });
        }
        watching->mapAsJuce (display, window);
    }

    static void recordPlace (::Display* display, ::Window window, int x, int y, unsigned int width, unsigned int height)
    {
        if (auto* peer = peerOf (window))
            watching->maps.push_back ({ peer->getComponent().getName(), window, { x, y, (int) width, (int) height }, false });
        watching->moveResizeAsJuce (display, window, x, y, width, height);
    }

    static inline MapWatch* watching = nullptr;
    juce::X11Symbols::XMapWindow mapAsJuce = nullptr;
    juce::X11Symbols::XMoveResizeWindow moveResizeAsJuce = nullptr;
    std::vector<Map> maps;
};
