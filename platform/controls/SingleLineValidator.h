#ifndef QUORIX_PLATFORM_CONTROLS_SINGLELINEVALIDATOR_H
#define QUORIX_PLATFORM_CONTROLS_SINGLELINEVALIDATOR_H

#include <QString>
#include <QValidator>

#include <functional>

class QLineEdit;

// Keeps line breaks out of what the user puts into a single-line box, however
// it comes in: typed, pasted, pasted with the middle button, dropped or sent
// by an input method. Text that comes in is cut at its first carriage return
// or line feed, since a copied line usually ends in one and the line before
// it is what was meant. What the box held before the change stays as it was,
// and text that the program writes is taken as it is given.
class SingleLineValidator : public QValidator {
public:
    // Puts a validator on the edit, which owns it.
    static SingleLineValidator* Install(QLineEdit& edit);

    State validate(QString& input, int& position) const override;

    // Runs a write of the program's own, whose text the box takes unchanged.
    void LetThrough(const std::function<void()>& programWrite);

private:
    explicit SingleLineValidator(QLineEdit& edit);

    QString before_;  // the box's text before the change being validated
    bool lettingThrough_ = false;
};

#endif
