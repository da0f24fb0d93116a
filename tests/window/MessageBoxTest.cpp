#include "dialogs/MessageBox.h"

#include "ModalAnswer.h"

#include <QMessageBox>
#include <QScreen>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Lines(int count, const std::string& body)
{
    std::string text = "Something failed.";
    for (int i = 1; i <= count; ++i)
        text += "\r" + std::to_string(i) + " " + body;
    return text;
}

struct TShownBox {
    int height = 0;
    int screenHeight = 0;
    QString text;
};

TShownBox Show(const std::string& text)
{
    TShownBox shown;
    ModalAnswer answer(ModalAnswer::Record(
        [&shown](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                shown.height = box->frameGeometry().height();
                shown.screenHeight = box->screen()->availableGeometry().height();
                shown.text = box->text();
            }
        },
        ModalAnswer::Accept()));
    ShowMessageBox(text, TMsgDlgType::Error, mbOK);
    return shown;
}

struct TTallCase {
    std::string what;
    std::string text;
    QString lastLine;   // empty when the text has no line that survives whole
};

// A text too long for the screen loses lines from its middle; what happened
// (the first line) and the last lines stay.
TEST(MessageBoxTest, NoBoxIsTallerThanTheScreen)
{
    const std::vector<TTallCase> cases = {
        {"400 lines", Lines(400, "scanimage: complaint"), QStringLiteral("400 scanimage: complaint")},
        {"60 lines of 2,000 characters", Lines(60, std::string(2000, 'w')), {}},
        {"one line of 100,000 characters", std::string(100000, 'x'), {}},
    };
    for (const TTallCase& c : cases) {
        SCOPED_TRACE(c.what);
        const TShownBox shown = Show(c.text);
        EXPECT_GT(shown.height, 0);
        EXPECT_LE(shown.height, shown.screenHeight);
        EXPECT_LT(shown.text.size(), static_cast<qsizetype>(c.text.size()));
        EXPECT_TRUE(shown.text.contains(QStringLiteral("...")));
        if (c.text.find('\r') != std::string::npos) {
            EXPECT_TRUE(shown.text.startsWith(QStringLiteral("Something failed.\n")))
                << shown.text.left(40).toStdString();
        }
        if (!c.lastLine.isEmpty()) {
            EXPECT_TRUE(shown.text.endsWith(QLatin1Char('\n') + c.lastLine)) << shown.text.right(40).toStdString();
        }
    }
}

TEST(MessageBoxTest, ATextThatFitsIsShownWhole)
{
    const std::string text = Lines(21, "scanimage: complaint");
    const TShownBox shown = Show(text);
    EXPECT_LE(shown.height, shown.screenHeight);
    EXPECT_EQ(shown.text, QString::fromStdString(text).replace(QLatin1Char('\r'), QLatin1Char('\n')));
}

}
