/*
 * Keeps line breaks out of what comes into a QLineEdit. The validator tracks the box's last text
 * through textChanged. It compares each proposed input with that text by their common prefix and
 * suffix, and cuts only the part that came in at its first carriage return or line feed.
 * LetThrough sets a flag that makes validate accept anything while the program writes.
 */
#include "controls/SingleLineValidator.h"

#include <QLineEdit>

#include <algorithm>

namespace {

int CommonPrefix(const QString& a, const QString& b)
{
    const int most = static_cast<int>(std::min(a.size(), b.size()));
    int length = 0;
    while (length < most && a[length] == b[length])
        ++length;
    return length;
}

// Never reaches into the common prefix, so that the two never overlap.
int CommonSuffix(const QString& a, const QString& b, int prefix)
{
    // For before "ab" and input "abb", the prefix is 2, so most is 0 and the text that came in is
    // the final "b", never an overlap with the prefix.
    const int most = static_cast<int>(std::min(a.size(), b.size())) - prefix;
    int length = 0;
    while (length < most && a[a.size() - 1 - length] == b[b.size() - 1 - length])
        ++length;
    return length;
}

int FirstLineBreak(const QString& text)
{
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('\r') || text[i] == QLatin1Char('\n'))
            return i;
    }
    return -1;
}

}

SingleLineValidator::SingleLineValidator(QLineEdit& edit) : QValidator(&edit), before_(edit.text())
{
    connect(&edit, &QLineEdit::textChanged, this, [this](const QString& text) { before_ = text; });
}

SingleLineValidator* SingleLineValidator::Install(QLineEdit& edit)
{
    auto* validator = new SingleLineValidator(edit);
    edit.setValidator(validator);
    return validator;
}

// The text that came in is what lies between the parts at either end that
// the change left as they were.
QValidator::State SingleLineValidator::validate(QString& input, int& position) const
{
    if (lettingThrough_)
        return Acceptable;
    const int prefix = CommonPrefix(before_, input);
    const int suffix = CommonSuffix(before_, input, prefix);
    const QString cameIn = input.mid(prefix, input.size() - prefix - suffix);
    const int lineBreak = FirstLineBreak(cameIn);
    if (lineBreak < 0)
        return Acceptable;
    input = input.left(prefix) + cameIn.left(lineBreak) + input.right(suffix);
    // The cursor lands right after the kept part of the text that came in.
    position = prefix + lineBreak;
    return Acceptable;
}

void SingleLineValidator::LetThrough(const std::function<void()>& programWrite)
{
    lettingThrough_ = true;
    programWrite();
    lettingThrough_ = false;
}
