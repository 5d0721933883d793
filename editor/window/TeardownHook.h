#pragma once

// The standalone program's part in its quit: called by the editor as its teardown begins, after its
// last layout save. Set only by the standalone program before the application starts; null in the
// plug-in, whose process belongs to its host. Message thread only.
extern void (*standaloneTeardownHook)();
