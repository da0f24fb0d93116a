#ifndef QUORIX_PLATFORM_SYSTEM_SCREEN_H
#define QUORIX_PLATFORM_SYSTEM_SCREEN_H

#include <cstdint>

// The size of the whole primary screen in pixels.
std::int32_t ScreenWidth();
std::int32_t ScreenHeight();

#endif
