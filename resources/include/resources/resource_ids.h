#pragma once

// Resource ids of the program's artwork, shared by stopwatch.rc and the Win32 host. Macros, because the
// resource compiler reads this file too.

// The application icon has the lowest icon id, so the shell shows it as the executable's own icon.
#define STOPWATCH_ICON_APPLICATION 1
// The hot spots' cursors take the ids after it (resources/cursor_resources.h, which the build writes).

#define STOPWATCH_BITMAP_SKIN 1
// The skin drawn anew for scaled displays, as 5-5-5 bitmap files: the id is the scale in per cent.
#define STOPWATCH_RCDATA_SKIN_125 125
#define STOPWATCH_RCDATA_SKIN_150 150
#define STOPWATCH_RCDATA_SKIN_175 175
#define STOPWATCH_RCDATA_SKIN_200 200
#define STOPWATCH_RCDATA_SKIN_250 250
#define STOPWATCH_RCDATA_SKIN_300 300

#define STOPWATCH_VERSION_INFO 1
