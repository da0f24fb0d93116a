/*
 * Maps class-library colour names to TColor values, and TColor values to shades. System colours
 * resolve through a palette role, and any other value is decoded as RGB bytes. ApplyBackground
 * takes the shade from ShadeOf and writes it into three palette roles of the widget.
 */
#include "system/SystemColors.h"

#include <QApplication>
#include <QColor>
#include <QPalette>
#include <QWidget>

#include <map>

namespace {

const std::map<std::string, TColor>& ColorNames()
{
    // Built once, on the first call.
    static const std::map<std::string, TColor> names = {
        {"clBlack", clBlack},           {"clHighLight", clHighLight},     {"clWindowText", clWindowText},
        {"clBtnFace", clBtnFace},       {"clBtnShadow", clBtnShadow},     {"clBtnText", clBtnText},
        {"clBtnHighlight", clBtnHighlight}, {"clDlgWindow", clDlgWindow}, {"clEntryField", clEntryField},
    };
    return names;
}

std::optional<QPalette::ColorRole> RoleOf(TColor color)
{
    switch (color) {
    case clHighLight: return QPalette::Highlight;
    case clWindowText: return QPalette::WindowText;
    case clBtnFace: return QPalette::Button;
    case clBtnShadow: return QPalette::Dark;
    case clBtnText: return QPalette::ButtonText;
    case clBtnHighlight: return QPalette::Light;
    case clDlgWindow: return QPalette::Window;
    case clEntryField: return QPalette::Base;
    // Catches clBlack, every plain RGB value and any unlisted system value; these fall to the byte
    // decode.
    default: return std::nullopt;
    }
}

}

std::optional<TColor> ColorByName(const std::string& name)
{
    const auto found = ColorNames().find(name);
    if (found == ColorNames().end())
        return std::nullopt;
    return found->second;
}

QColor ShadeOf(TColor color, const QWidget* widget)
{
    // A null widget reads the application palette; the Active group is always used.
    if (const auto role = RoleOf(color))
        return (widget ? widget->palette() : QApplication::palette()).color(QPalette::Active, *role);
    // The low byte is red, then green, then blue: 0x00FF8040 gives red 0x40, green 0x80, blue
    // 0xFF.
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF));
}

void ApplyBackground(QWidget* widget, TColor color)
{
    // The widget must not be null; its palette is read and replaced.
    QPalette palette = widget->palette();
    const QColor shade = ShadeOf(color, widget);
    // All three roles are set, so plain, entry and button widgets each show the colour.
    palette.setColor(QPalette::Window, shade);
    palette.setColor(QPalette::Base, shade);
    palette.setColor(QPalette::Button, shade);
    widget->setPalette(palette);
    // Without auto-fill, the Window role is not painted behind the widget.
    widget->setAutoFillBackground(true);
}
