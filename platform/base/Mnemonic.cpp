/*
 * Turns design texts into the QString forms that Qt widgets expect. In captions the "~" mnemonic
 * marker becomes "&" and a literal "&" is doubled.
 */
#include "base/Mnemonic.h"

#include <QString>

QString MnemonicCaption(const std::string& caption)
{
    QString result;
    for (char c : caption) {
        if (c == '~')
            result += QLatin1Char('&');
        else if (c == '&')
            result += QStringLiteral("&&");
        else
            result += QLatin1Char(c);
    }
    return result;
}

QString DisplayText(const std::string& text)
{
    QString result = QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
    // CR LF is replaced first; otherwise its CR would become a second break.
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    result.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return result;
}
