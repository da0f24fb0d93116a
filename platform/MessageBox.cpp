/*
 * Shows a modal message box by mapping the program's message kinds and button flags onto
 * QMessageBox. IconFor and TitleFor pick the icon and title for each kind. The kButtons table
 * links each flag bit to a caption, a Qt button role and the result to return. ShowMessageBox adds
 * the flagged buttons in table order, runs the box, and maps whichever button was clicked back to
 * its result.
 */
#include "MessageBox.h"

#include "Mnemonic.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

// Error and Critical both get the critical icon, so only the title tells them apart; a value
// outside the enum gets no icon.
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

// Buttons are added in this table's order and the first one added becomes the default, so mbYes
// together with mbNo makes Yes the default.
const ButtonSpec kButtons[] = {
    {mbOK, "~Ok", QMessageBox::AcceptRole, TMsgDlgResult::OK},
    {mbYes, "~Yes", QMessageBox::YesRole, TMsgDlgResult::Yes},
    {mbNo, "~No", QMessageBox::NoRole, TMsgDlgResult::No},
    {mbCancel, "~Cancel", QMessageBox::RejectRole, TMsgDlgResult::Cancel},
};

}

TMsgDlgResult ShowMessageBox(const std::string& text, TMsgDlgType kind, TMsgDlgButtons buttons)
{
    QMessageBox box(IconFor(kind), TitleFor(kind), DisplayText(text), QMessageBox::NoButton,
                    QApplication::activeWindow());
    // Plain text format keeps the message from being read as rich-text markup.
    box.setTextFormat(Qt::PlainText);
    std::vector<std::pair<QAbstractButton*, TMsgDlgResult>> added;
    for (const ButtonSpec& spec : kButtons) {
        if (buttons & spec.button)
            added.emplace_back(box.addButton(MnemonicCaption(spec.caption), spec.role), spec.result);
    }
    // When no flag matches a table entry, an Ok button is added so the box can still be dismissed
    // and front() below has an element.
    if (added.empty())
        added.emplace_back(box.addButton(MnemonicCaption("~Ok"), QMessageBox::AcceptRole), TMsgDlgResult::OK);
    // addButton with a caption and a role returns a QPushButton, which is what makes this cast
    // hold.
    box.setDefaultButton(static_cast<QPushButton*>(added.front().first));
    box.exec();
    for (const auto& [button, result] : added) {
        if (box.clickedButton() == button)
            return result;
    }
    // Reached when the box ends without any of the added buttons being the clicked one.
    return TMsgDlgResult::None;
}
