#include "dialogs/SharedIconStyle.h"

#include <QGuiApplication>

// Without an option, the style draws arrows and the like for the
// application's layout direction; that direction is part of the key.
QIcon SharedIconStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const
{
    if (option)
        return QProxyStyle::standardIcon(icon, option, widget);
    const auto key = std::make_pair(icon, QGuiApplication::layoutDirection());
    auto found = icons_.find(key);
    if (found == icons_.end())
        found = icons_.emplace(key, QProxyStyle::standardIcon(icon, nullptr, widget)).first;
    return found->second;
}
