#pragma once

// Resource ids of the program's artwork, shared by stopwatch.rc and the Win32 host. Macros, because the
// resource compiler reads this file too.

// The application icon has the lowest icon id, so the shell shows it as the executable's own icon.
#define STOPWATCH_ICON_APPLICATION 1
// The hot spots' cursors, kept as icons: the host gives them their hot spots when it builds the cursors.
#define STOPWATCH_ICON_CLOSE 2
#define STOPWATCH_ICON_RESET 3
#define STOPWATCH_ICON_STARTSTOP 4

#define STOPWATCH_BITMAP_SKIN 1

#define STOPWATCH_VERSION_INFO 1
