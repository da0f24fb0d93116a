#include "TestEnvironment.h"

#include <cstdlib>
#include <string>

namespace {

// What the caller's session may have set that changes how a window looks,
// where it is shown, or what it connects to.
const char* const kCallersSession[] = {
    "DISPLAY",
    "WAYLAND_DISPLAY",
    "WAYLAND_SOCKET",
    "XAUTHORITY",
    "DBUS_STARTER_ADDRESS",
    "DBUS_STARTER_BUS_TYPE",
    "AT_SPI_BUS_ADDRESS",
    "QT_SCALE_FACTOR",
    "QT_SCREEN_SCALE_FACTORS",
    "QT_AUTO_SCREEN_SCALE_FACTOR",
    "QT_ENABLE_HIGHDPI_SCALING",
    "QT_SCALE_FACTOR_ROUNDING_POLICY",
    "QT_USE_PHYSICAL_DPI",
    "QT_FONT_DPI",
    "QT_DEVICE_PIXEL_RATIO",
    "QT_QPA_PLATFORMTHEME",
    "QT_QPA_PLATFORM_PLUGIN_PATH",
    "QT_PLUGIN_PATH",
    "QT_QPA_GENERIC_PLUGINS",
    "QT_STYLE_OVERRIDE",
    "QT_IM_MODULE",
    "QT_ACCESSIBILITY",
    "QT_LINUX_ACCESSIBILITY_ALWAYS_ON",
    "XDG_CURRENT_DESKTOP",
    "XDG_SESSION_DESKTOP",
    "XDG_SESSION_TYPE",
    "DESKTOP_SESSION",
    "KDE_FULL_SESSION",
    "KDE_SESSION_VERSION",
    "GNOME_DESKTOP_SESSION_ID",
    "GTK_MODULES",
    "GTK2_MODULES",
    "GTK_THEME",
    "GTK_IM_MODULE",
    "GDK_SCALE",
    "GDK_DPI_SCALE",
    "XMODIFIERS",
    "SANE_CONFIG_DIR",
    "SANE_DEFAULT_DEVICE",
};

// Every locale category but the messages: LC_ALL would override the one
// setting for the messages, so its value moves to these.
const char* const kLocaleCategories[] = {
    "LC_CTYPE", "LC_NUMERIC", "LC_TIME",      "LC_COLLATE",     "LC_MONETARY",       "LC_PAPER",
    "LC_NAME",  "LC_ADDRESS", "LC_TELEPHONE", "LC_MEASUREMENT", "LC_IDENTIFICATION",
};

void Set(const char* name, const char* value)
{
    ::setenv(name, value, 1);
}

// The tests compare the system's error texts (strerror) and the texts of
// the programs they start with English ones; the character set stays the
// caller's, as it decides how file names are encoded.
void MessagesInEnglish()
{
    const char* all = std::getenv("LC_ALL");
    if (all && all[0] != '\0') {
        const std::string locale = all;
        for (const char* category : kLocaleCategories)
            Set(category, locale.c_str());
    }
    ::unsetenv("LC_ALL");
    ::unsetenv("LANGUAGE");
    Set("LC_MESSAGES", "C");
}

// The screen tests choose the offscreen platform's screen with a
// configuration file of their own; anything but the offscreen platform
// would show the windows on a display.
void OffscreenPlatform()
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (!platform || std::string(platform).rfind("offscreen", 0) != 0)
        Set("QT_QPA_PLATFORM", "offscreen");
}

}

void HoldTestEnvironment()
{
    for (const char* name : kCallersSession)
        ::unsetenv(name);
    // "disabled:" makes every connection to the session bus fail at once,
    // where an unset address lets the bus library start a bus of its own.
    Set("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    Set("NO_AT_BRIDGE", "1");
    OffscreenPlatform();
    MessagesInEnglish();
    Set("PATH", "/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin");
    Set("XDG_DATA_DIRS", "/usr/local/share:/usr/share");
    Set("XDG_CONFIG_DIRS", "/etc/xdg");
}
