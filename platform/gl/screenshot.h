// Screenshot — the current frame buffer to a PNG file.
#pragma once

#include <string>

bool SaveScreenshot(const std::string& path, int width, int height);  // false, with a log line, on failure
