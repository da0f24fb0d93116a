#include "dialogs/MessageBox.h"

#include "base/Mnemonic.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace {

// The window manager's frame is not known before the box is on the screen;
// this leaves room for a title bar and borders.
constexpr int kFrameAllowance = 64;
// More than any screen shows in a box. A longer text is cut before the box
// lays it out, which would take seconds for a text of megabytes.
constexpr qsizetype kLongestText = 16384;

// The text with its middle left out: the first line, which says what
// happened, a "..." line, and about the last `tail` characters, from the
// start of a line where they hold one.
QString WithMiddleLeftOut(const QString& text, qsizetype tail)
{
    const qsizetype firstLineEnd = text.indexOf(QLatin1Char('\n'));
    const QString head = firstLineEnd < 0 ? QString() : text.left(firstLineEnd) + QLatin1Char('\n');
    const QString rest = firstLineEnd < 0 ? text : text.mid(firstLineEnd + 1);
    QString end = rest.right(tail);
    const qsizetype lineStart = end.indexOf(QLatin1Char('\n'));
    if (end.size() < rest.size() && lineStart >= 0)
        end = end.mid(lineStart + 1);
    return head + QStringLiteral("...\n") + end;
}

// A message box that is never taller than the screen's free area. Its own
// sizing follows the text, however long; a text that makes it too tall loses
// lines from its middle until it fits.
class FittingMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);
        FitOnScreen();
    }

private:
    void FitOnScreen()
    {
        const int room = screen()->availableGeometry().height() - kFrameAllowance;
        const QString full = text();
        qsizetype tail = full.size();
        // The first cut is in proportion to the excess; each further one takes a quarter more.
        while (height() > room && tail > 0) {
            tail = std::min(tail * 3 / 4, tail * room / height());
            setText(WithMiddleLeftOut(full, tail));
        }
    }
};

QMessageBox::Icon IconFor(TMsgDlgType kind)
{
    switch (kind) {
    case TMsgDlgType::Information: return QMessageBox::Information;
    case TMsgDlgType::Warning: return QMessageBox::Warning;
    case TMsgDlgType::Error: return QMessageBox::Critical;
    case TMsgDlgType::Confirmation: return QMessageBox::Question;
    case TMsgDlgType::Critical: return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

QString TitleFor(TMsgDlgType kind)
{
    switch (kind) {
    case TMsgDlgType::Information: return QStringLiteral("Information");
    case TMsgDlgType::Warning: return QStringLiteral("Warning");
    case TMsgDlgType::Error: return QStringLiteral("Error");
    case TMsgDlgType::Confirmation: return QStringLiteral("Confirmation");
    case TMsgDlgType::Critical: return QStringLiteral("Critical Error");
    }
    return {};
}

struct ButtonSpec {
    TMsgDlgButton button;
    const char* caption;
    QMessageBox::ButtonRole role;
    TMsgDlgResult result;
};

const ButtonSpec kButtons[] = {
    {mbOK, "~Ok", QMessageBox::AcceptRole, TMsgDlgResult::OK},
    {mbYes, "~Yes", QMessageBox::YesRole, TMsgDlgResult::Yes},
    {mbNo, "~No", QMessageBox::NoRole, TMsgDlgResult::No},
    {mbCancel, "~Cancel", QMessageBox::RejectRole, TMsgDlgResult::Cancel},
};

}

TMsgDlgResult ShowMessageBox(const std::string& text, TMsgDlgType kind, TMsgDlgButtons buttons)
{
    QString shown = DisplayText(text);
    if (shown.size() > kLongestText)
        shown = WithMiddleLeftOut(shown, kLongestText);
    FittingMessageBox box(IconFor(kind), TitleFor(kind), shown, QMessageBox::NoButton, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    std::vector<std::pair<QAbstractButton*, TMsgDlgResult>> added;
    for (const ButtonSpec& spec : kButtons) {
        if (buttons & spec.button)
            added.emplace_back(box.addButton(MnemonicCaption(spec.caption), spec.role), spec.result);
    }
    if (added.empty()) {
        const ButtonSpec& ok = kButtons[0];
        added.emplace_back(box.addButton(MnemonicCaption(ok.caption), ok.role), ok.result);
    }
    box.setDefaultButton(static_cast<QPushButton*>(added.front().first));
    box.exec();
    for (const auto& [button, result] : added) {
        if (box.clickedButton() == button)
            return result;
    }
    return TMsgDlgResult::None;
}
