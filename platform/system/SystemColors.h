#ifndef QUORIX_PLATFORM_SYSTEM_SYSTEMCOLORS_H
#define QUORIX_PLATFORM_SYSTEM_SYSTEMCOLORS_H

#include "system/TColor.h"

#include <optional>
#include <string>

class QColor;
class QWidget;

// A colour by its class-library name ("clDlgWindow", "clBlack", ...).
std::optional<TColor> ColorByName(const std::string& name);

// The shade of a colour: system colours come from the widget's palette role
// that matches them, so they follow the desktop's colour scheme.
QColor ShadeOf(TColor color, const QWidget* widget);

// Paints a widget's background (or the face of a button) in the given colour.
void ApplyBackground(QWidget* widget, TColor color);

#endif
