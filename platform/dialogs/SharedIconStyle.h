#ifndef QUORIX_PLATFORM_DIALOGS_SHAREDICONSTYLE_H
#define QUORIX_PLATFORM_DIALOGS_SHAREDICONSTYLE_H

#include <QIcon>
#include <QProxyStyle>

#include <map>
#include <utility>

// The desktop's style, handing out each standard icon as one shared icon.
// File dialogs and message boxes ask for their icons each time one is built.
// Qt's pixmap cache keeps every pixmap that an icon has drawn, keyed by that
// icon, until the cache is full (10 MB), so fresh icons for every dialog made
// the program grow by a set of icons per dialog. Shared icons are drawn and
// cached once.
class SharedIconStyle : public QProxyStyle {
public:
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;

private:
    // Icons asked for with a style option may depend on it; they are made each time.
    mutable std::map<std::pair<StandardPixmap, Qt::LayoutDirection>, QIcon> icons_;
};

#endif
