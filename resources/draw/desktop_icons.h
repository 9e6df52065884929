#pragma once

#include <filesystem>

namespace artwork {

// Writes the application icon for desktop icon themes into `folder`: appicon-<size>.png for each pixel size
// a theme holds and appicon.svg for the scalable one, all from the one drawing. Returns false (having said
// why) if a file cannot be written.
bool writeDesktopIcons(const std::filesystem::path& folder);

}  // namespace artwork
