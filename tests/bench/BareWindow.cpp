// The yardstick of the start-up benchmark: a plain Qt window of Quorix's
// size, with two tabs, a status line and three buttons, and nothing else.

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QWidget>

namespace {

constexpr int kClientWidth = 474;
constexpr int kClientHeight = 755;

void AddButton(QWidget& window, const QString& caption, int left)
{
    auto* button = new QPushButton(caption, &window);
    button->setGeometry(left, kClientHeight - 50, 100, 40);
}

}

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    window.setFixedSize(kClientWidth, kClientHeight);

    auto* tabs = new QTabWidget(&window);
    tabs->setGeometry(0, 2, kClientWidth, 693);
    tabs->addTab(new QWidget, QStringLiteral("Scan"));
    tabs->addTab(new QWidget, QStringLiteral("Settings"));
    auto* status = new QLabel(QStringLiteral("Settings and Options"), tabs->widget(1));
    status->setGeometry(0, 0, kClientWidth - 4, 20);

    AddButton(window, QStringLiteral("&Preview"), 40);
    AddButton(window, QStringLiteral("&Help"), 187);
    AddButton(window, QStringLiteral("&Scan"), 334);

    window.show();
    return QApplication::exec();
}
