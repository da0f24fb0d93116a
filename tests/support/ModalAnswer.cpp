/*
 * Answers modal widgets for tests by polling every 10 ms from a timer. Poll takes the active modal
 * widget, records its title and, for a message box, its text and informative text, then hands it
 * to the action once. The static factories build ready-made actions: click a button by caption,
 * accept, reject, type a file name into a file dialog, or inspect a widget and then run another
 * action. The timer fires only while an event loop runs, such as the one a modal's exec starts.
 */
#include "ModalAnswer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

ModalAnswer::ModalAnswer(Action action) : action_(std::move(action))
{
    connect(&timer_, &QTimer::timeout, this, &ModalAnswer::Poll);
    timer_.start(10);
}

ModalAnswer::~ModalAnswer() = default;

void ModalAnswer::Poll()
{
    QWidget* modal = QApplication::activeModalWidget();
    // A widget that was already answered is skipped, so a modal that is still closing is not
    // handled twice.
    if (!modal || modal == lastHandled_ || !modal->isVisible())
        return;
    lastHandled_ = modal;
    titles_ << modal->windowTitle();
    auto* box = qobject_cast<QMessageBox*>(modal);
    texts_ << (box ? box->text() : QString());
    details_ << (box ? box->informativeText() : QString());
    // The action may destroy the modal, and the guard shows whether it is gone.
    QPointer<QWidget> guard(modal);
    action_(modal);
    if (!guard)
        lastHandled_ = nullptr;
}

ModalAnswer::Action ModalAnswer::PressButton(const QString& caption)
{
    return [caption](QWidget* modal) {
        for (QAbstractButton* button : modal->findChildren<QAbstractButton*>()) {
            if (button->text() == caption) {
                button->click();
                return;
            }
        }
        // If no button has that caption, a dialog is rejected rather than left open; any other
        // widget stays as it is.
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
    };
}

ModalAnswer::Action ModalAnswer::Accept()
{
    return [](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            const auto buttons = box->buttons();
            if (!buttons.isEmpty())
                (box->defaultButton() ? static_cast<QAbstractButton*>(box->defaultButton()) : buttons.front())->click();
            return;
        }
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->accept();
    };
}

ModalAnswer::Action ModalAnswer::Reject()
{
    return [](QWidget* modal) {
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
    };
}

ModalAnswer::Action ModalAnswer::ChooseFile(const QString& path)
{
    return [path](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog) {
            if (auto* other = qobject_cast<QDialog*>(modal))
                other->reject();
            return;
        }
        // Typing the name and accepting goes through the dialog's own path handling,
        // as a user's choice does; selectFile alone would not check the filter.
        if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            edit->setText(path);
        else
            dialog->selectFile(path);
        static_cast<QDialog*>(dialog)->accept();
    };
}

ModalAnswer::Action ModalAnswer::Record(std::function<void(QWidget*)> inspect, Action then)
{
    // The inspection always runs before the action, and both get the same widget.
    return [inspect, then](QWidget* modal) {
        inspect(modal);
        then(modal);
    };
}
