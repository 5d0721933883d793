#pragma once

// The sizes of one video take, fixed at its start from the window's size in physical pixels: the
// rows cut off the top (the title bar), the pictures captured and the pictures of the file. Any
// thread.
struct VideoTakeGeometry
{
    int cropRows = 0;
    int captureWidth = 0, captureHeight = 0;
    int outputWidth = 0, outputHeight = 0;

    /** Every side at least 2 pixels. */
    bool isCapturable() const;
};

/** windowWidth and windowHeight in physical pixels; topCrop in logical pixels, turned physical by
    scale; targetHeight 0 for the window's own size, else the bound of the shorter side. Every
    size comes out even. */
VideoTakeGeometry makeVideoTakeGeometry (int windowWidth, int windowHeight, int topCrop, double scale, int targetHeight);
