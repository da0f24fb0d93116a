#include "ModalAnswer.h"
#include "QuorixUnit1.h"
#include "QuorixWindow.h"
#include "TForm1.h"
#include "TestFiles.h"
#include "controls/ComponentWidgets.h"
#include "controls/TCheckBox.h"
#include "controls/TComboBox.h"
#include "controls/TEdit.h"
#include "controls/TTabbedNotebook.h"
#include "system/TIniFile.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The texts one per line, as the test output shows them.
std::string Lines(const QStringList& texts)
{
    return texts.join(QLatin1Char('\n')).toStdString();
}

std::map<std::string, std::string> WithSettings(const std::string& ini)
{
    return {{"Quorix.ini", ini}};
}

// The nine keys as the close writes them, in their order.
std::string NineKeys(const std::string& ncvrtPath, const std::string& scanimagePath, const std::string& scanURI,
                     std::int32_t scanMode, const std::string& scanRes, const std::string& viewPath,
                     std::int32_t scanToViewer, std::int32_t bottom, std::int32_t left)
{
    return "[Quorix]\nncvrtPath=" + ncvrtPath + "\nscanimagePath=" + scanimagePath + "\nscanURI=" + scanURI +
           "\nscanMode=" + std::to_string(scanMode) + "\nscanRes=" + scanRes + "\nViewPath=" + viewPath +
           "\nScanToViewer=" + std::to_string(scanToViewer) + "\n\n[Window]\nBottom=" + std::to_string(bottom) +
           "\nLeft=" + std::to_string(left) + "\n";
}

std::string Repeated(char c, std::size_t count)
{
    return std::string(count, c);
}

TEST(SettingsFileTest, FirstStartUsesDefaultsAndTheCloseWritesAllNineKeys)
{
    QuorixWindow window;
    TForm1* form = window.Form();
    ASSERT_NE(form, nullptr);
    const QString iniPath = window.StartPath(QStringLiteral("Quorix.ini"));
    EXPECT_FALSE(QFileInfo::exists(iniPath)) << "a new settings file comes to exist with its first write";
    EXPECT_NE(Quorix.settingsFile, nullptr);
    EXPECT_EQ(Quorix.scanRes.str(), "300");
    EXPECT_EQ(Quorix.scanMode, 0);
    EXPECT_EQ(Quorix.ScanToViewer, 0);

    window.Show();
    const std::int32_t bottom = form->Bottom();
    const std::int32_t left = form->Left();
    ASSERT_TRUE(window.Close());
    EXPECT_EQ(Quorix.settingsFile, nullptr);
    EXPECT_EQ(ReadFile(iniPath.toStdString()), NineKeys("", "", "", 0, "300", "", 0, bottom, left));
}

TEST(SettingsFileTest, KeysMissingFromTheFileKeepTheStartValues)
{
    QuorixWindow window(WithSettings("[Quorix]\nscanURI=test:0\n"));
    TForm1* form = window.Form();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(Quorix.scanURI.str(), "test:0");
    EXPECT_EQ(Quorix.scanRes.str(), "");
    EXPECT_EQ(form->ScanResComboBox->Text(), "");
    EXPECT_EQ(Quorix.scanMode, 0);
    EXPECT_EQ(Quorix.ncvrtPath.str(), "");

    window.Show();
    const std::int32_t bottom = form->Bottom();
    const std::int32_t left = form->Left();
    ASSERT_TRUE(window.Close());
    // The stored key keeps its place; the missing ones follow it.
    EXPECT_EQ(ReadFile(window.StartPath(QStringLiteral("Quorix.ini")).toStdString()),
              "[Quorix]\nscanURI=test:0\nncvrtPath=\nscanimagePath=\nscanMode=0\nscanRes=\nViewPath=\n"
              "ScanToViewer=0\n\n[Window]\nBottom=" +
                  std::to_string(bottom) + "\nLeft=" + std::to_string(left) + "\n");
}

TEST(SettingsFileTest, SixteenBitNumbersKeepTheirLowBitsThroughARun)
{
    struct Case {
        const char* stored;
        std::int32_t written;
    };
    const std::vector<Case> cases = {
        {"65537", 1},
        {"40000", -25536},
        {"-1", -1},
        {"-70000", -4464},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        QuorixWindow window(WithSettings(std::string("[Quorix]\nscanMode=") + c.stored + "\n"));
        ASSERT_NE(window.Form(), nullptr);
        EXPECT_EQ(Quorix.scanMode, c.written);
        ASSERT_TRUE(window.Close());
        const TIniFile stored(window.StartPath(QStringLiteral("Quorix.ini")).toStdString());
        EXPECT_EQ(stored.ReadInteger("Quorix", "scanMode", 12345), c.written);
    }
}

TEST(SettingsFileTest, WindowPositionIsReadWithAllItsBits)
{
    QuorixWindow window(WithSettings("[Window]\nBottom=70000\nLeft=-70000\n"));
    TForm1* form = window.Form();
    ASSERT_NE(form, nullptr);
    // Set-up centred the window, which is off every screen there; the read
    // itself applies what is stored.
    form->READQUORIXINI();
    EXPECT_EQ(form->Bottom(), 70000);
    EXPECT_EQ(form->Left(), -70000);
}

TEST(SettingsFileTest, ViewerCheckBoxIsStoredAsOneOrZero)
{
    struct Case {
        const char* what;
        const char* storedFlag;
        bool click;
        std::int16_t written;
    };
    const std::vector<Case> cases = {
        {"ticked, left alone", "1", false, 1},
        {"ticked, then unticked", "1", true, 0},
        {"unticked, then ticked", "0", true, 1},
        {"flag 2 shows unticked", "2", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QuorixWindow window(WithSettings(std::string("[Quorix]\nViewPath=/usr/bin/eog\nScanToViewer=") +
                                         c.storedFlag + "\n"));
        TForm1* form = window.Form();
        ASSERT_NE(form, nullptr);
        window.Show();
        ASSERT_EQ(form->TabbedNotebook1->PageIndex(), 1);
        const bool before = form->ViewerCheckBox->Checked();
        if (c.click)
            QTest::mouseClick(WidgetOf(*form->ViewerCheckBox), Qt::LeftButton);
        EXPECT_EQ(form->ViewerCheckBox->Checked(), c.click ? !before : before);

        ASSERT_TRUE(window.Close());
        EXPECT_EQ(Quorix.ScanToViewer, c.written);
        const TIniFile stored(window.StartPath(QStringLiteral("Quorix.ini")).toStdString());
        EXPECT_EQ(stored.ReadInteger("Quorix", "ScanToViewer", 12345), c.written);
    }
}

// Nothing is changed during the run, yet every key is written again: each
// number comes back in plain decimal form and each text cut to what a read
// gives, while everything the program does not know stays as it was.
TEST(SettingsFileTest, CloseWritesEveryKeyEvenWhenNothingChanged)
{
    const std::string longText = Repeated('p', 300);
    const std::string cutText = Repeated('p', 254);
    const std::string unknownBefore = "; written by hand\n[Other]\nfoo=bar\n\n";
    QuorixWindow window(WithSettings(unknownBefore + "[Quorix]\nncvrtPath=" + longText + "\nscanimagePath=" +
                                     longText + "\nscanURI=" + longText + "\nscanMode=+2\nscanRes=" + longText +
                                     "\nViewPath=" + longText + "\nScanToViewer=+0\nunknown=kept\n\n"
                                     "[Window]\nBottom=+100\nLeft=0200\n"));
    TForm1* form = window.Form();
    ASSERT_NE(form, nullptr);
    window.Show();
    const std::int32_t bottom = form->Bottom();
    const std::int32_t left = form->Left();
    ASSERT_TRUE(window.Close());

    EXPECT_EQ(ReadFile(window.StartPath(QStringLiteral("Quorix.ini")).toStdString()),
              unknownBefore + "[Quorix]\nncvrtPath=" + cutText + "\nscanimagePath=" + cutText + "\nscanURI=" +
                  cutText + "\nscanMode=2\nscanRes=" + cutText + "\nViewPath=" + cutText +
                  "\nScanToViewer=0\nunknown=kept\n\n[Window]\nBottom=" + std::to_string(bottom) +
                  "\nLeft=" + std::to_string(left) + "\n");
}

// A lone carriage return inside a value, or one that ends a value, is no
// reason for the close to fail: every value comes back as it was read.
TEST(SettingsFileTest, CarriageReturnsInValuesAreShownAndWrittenBackAsRead)
{
    ModalAnswer answer(ModalAnswer::PressButton(QStringLiteral("&No")));
    QuorixWindow window(WithSettings("[Quorix]\r\nscanURI=te\rst\r\nscanRes=300\r\r\nViewPath=\rviewer\n"));
    TForm1* form = window.Form();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(Quorix.scanURI, "te\rst");
    EXPECT_EQ(form->ScannerURI->Text(), "te\rst");
    EXPECT_EQ(form->ScanResComboBox->Text(), "300\r");
    EXPECT_EQ(form->ViewerPath->Text(), "\rviewer");

    window.Show();
    const std::int32_t bottom = form->Bottom();
    const std::int32_t left = form->Left();
    ASSERT_TRUE(window.Close());
    EXPECT_EQ(answer.Count(), 0);
    EXPECT_EQ(ReadFile(window.StartPath(QStringLiteral("Quorix.ini")).toStdString()),
              "[Quorix]\nscanURI=te\rst\nscanRes=300\r\r\nViewPath=\rviewer\nncvrtPath=\nscanimagePath=\n"
              "scanMode=0\nScanToViewer=0\n\n[Window]\nBottom=" +
                  std::to_string(bottom) + "\nLeft=" + std::to_string(left) + "\n");
}

// No value of the file can hold a line feed. Should a text with one reach
// the close all the same, the close still goes ahead, with the line before it.
TEST(SettingsFileTest, ATextThatNoValueCanHoldDoesNotKeepTheWindowOpen)
{
    ModalAnswer answer(ModalAnswer::PressButton(QStringLiteral("&No")));
    QuorixWindow window;
    ASSERT_NE(window.Form(), nullptr);
    window.Show();
    Quorix.scanURI = "first line\nsecond line";
    Quorix.ViewPath = "\n";

    ASSERT_TRUE(window.Close());
    EXPECT_EQ(answer.Count(), 0);
    const TIniFile stored(window.StartPath(QStringLiteral("Quorix.ini")).toStdString());
    EXPECT_EQ(stored.ReadString("Quorix", "scanURI", "(none)"), "first line");
    EXPECT_EQ(stored.ReadString("Quorix", "ViewPath", "(none)"), "");
    EXPECT_EQ(stored.ReadInteger("Window", "Left", -99999), window.Form()->Left());
}

// The close sets each of its nine keys in the file as it is on disk then:
// what another program added while the window was open stays. A key of the
// nine takes the program's value, as every close writes all nine.
TEST(SettingsFileTest, TheCloseKeepsWhatAnotherProgramAddedMeanwhile)
{
    QuorixWindow window(WithSettings("[Quorix]\nscanURI=test:0\nViewPath=/usr/bin/eog\n"));
    TForm1* form = window.Form();
    ASSERT_NE(form, nullptr);
    window.Show();
    WriteFile(window.StartPath(QStringLiteral("Quorix.ini")).toStdString(),
              "; edited while Quorix ran\n[Quorix]\nscanURI=test:0\nViewPath=/edited/viewer\nadded=1\n\n"
              "[Added]\nkey=value\n");
    const std::int32_t bottom = form->Bottom();
    const std::int32_t left = form->Left();
    ASSERT_TRUE(window.Close());
    EXPECT_EQ(ReadFile(window.StartPath(QStringLiteral("Quorix.ini")).toStdString()),
              "; edited while Quorix ran\n[Quorix]\nscanURI=test:0\nViewPath=/usr/bin/eog\nadded=1\n"
              "ncvrtPath=\nscanimagePath=\nscanMode=0\nscanRes=\nScanToViewer=0\n\n[Added]\nkey=value\n\n"
              "[Window]\nBottom=" +
                  std::to_string(bottom) + "\nLeft=" + std::to_string(left) + "\n");
}

TEST(SettingsFileTest, FailedWriteKeepsTheWindowOpenAndTheNextCloseWritesAllNine)
{
    QuorixWindow window;
    TForm1* form = window.Form();
    ASSERT_NE(form, nullptr);
    window.Show();
    const QString iniPath = window.StartPath(QStringLiteral("Quorix.ini"));
    // A directory where the file is: the file cannot be replaced.
    ASSERT_TRUE(QDir().mkdir(iniPath));

    ModalAnswer answer(ModalAnswer::PressButton(QStringLiteral("&No")));
    EXPECT_FALSE(window.Close());
    EXPECT_EQ(Lines(answer.Titles()), Lines({QStringLiteral("Critical Error")}));
    ASSERT_EQ(answer.Texts().size(), 1);
    EXPECT_TRUE(answer.Texts().front().startsWith(QStringLiteral("Write Error. at $")))
        << answer.Texts().front().toStdString();
    EXPECT_EQ(answer.Details().front().toStdString(), PhysicalPath(iniPath.toStdString()) + "\nIs a directory");
    EXPECT_FALSE(form->Closed());
    EXPECT_TRUE(WidgetOf(*form)->isVisible());
    EXPECT_NE(Quorix.settingsFile, nullptr);
    EXPECT_FALSE(window.EndedWith().has_value());
    EXPECT_TRUE(QFileInfo(iniPath).isDir());

    // The first key failed and nothing was kept of that close: the next one
    // must write all nine again.
    ASSERT_TRUE(QDir().rmdir(iniPath));
    const std::int32_t bottom = form->Bottom();
    const std::int32_t left = form->Left();
    EXPECT_TRUE(window.Close());
    EXPECT_EQ(answer.Count(), 1);
    EXPECT_EQ(Quorix.settingsFile, nullptr);
    EXPECT_EQ(ReadFile(iniPath.toStdString()), NineKeys("", "", "", 0, "300", "", 0, bottom, left));
}

struct TUnusableSettingsCase {
    std::string what;
    std::function<void(const QDir& startDir)> prepare;
    std::string reason;
};

// A settings file that cannot be used ends window creation: the report says
// which file and why below its own text, and no setting is taken from it.
// Another user's file, or one that everyone may write to, could name another
// user's programs to run: it is not read. Handing a file to another user
// takes root.
TEST(SettingsFileTest, SettingsFileThatCannotBeOpenedEndsWindowCreation)
{
    const auto withFile = [](uid_t owner, mode_t mode) {
        return [owner, mode](const QDir& startDir) {
            const std::string path = startDir.filePath(QStringLiteral("Quorix.ini")).toStdString();
            WriteFile(path, "[Quorix]\nscanimagePath=/home/other/scanimage\nscanRes=150\n");
            ASSERT_EQ(::chown(path.c_str(), owner, owner), 0);
            ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        };
    };
    std::vector<TUnusableSettingsCase> cases = {
        {"a folder", [](const QDir& startDir) { ASSERT_TRUE(startDir.mkdir(QStringLiteral("Quorix.ini"))); },
         "Is a directory"},
        {"the user's own file that everyone may write", withFile(::geteuid(), 0666),
         "Every user may write to it, and such settings are not used."},
    };
    if (::geteuid() == 0)
        cases.push_back({"another user's file", withFile(65534, 0644),
                         "It belongs to another user (nobody), and the settings of another user are not used."});
    for (const TUnusableSettingsCase& c : cases) {
        SCOPED_TRACE(c.what);
        ModalAnswer answer(ModalAnswer::PressButton(QStringLiteral("&No")));
        QuorixWindow window(c.prepare, QuorixWindow::Handlers::kRecorded);
        EXPECT_EQ(window.Form(), nullptr);
        EXPECT_EQ(Lines(answer.Titles()), Lines({QStringLiteral("Critical Error")}));
        ASSERT_EQ(answer.Texts().size(), 1);
        EXPECT_TRUE(answer.Texts().front().startsWith(QStringLiteral("Cannot open ini-file. at $")))
            << answer.Texts().front().toStdString();
        EXPECT_TRUE(answer.Texts().front().endsWith(QStringLiteral(" !\nTerminate program ?")))
            << answer.Texts().front().toStdString();
        EXPECT_EQ(answer.Details().front().toStdString(),
                  PhysicalPath(window.StartPath(QStringLiteral("Quorix.ini")).toStdString()) + "\n" + c.reason);
        EXPECT_EQ(window.Calls(), std::vector<std::string>{"FORM1ONCREATE"});
        EXPECT_EQ(Quorix.settingsFile, nullptr);
        EXPECT_EQ(Quorix.scanimagePath.str(), "");
        EXPECT_EQ(Quorix.scanRes.str(), "");
        EXPECT_FALSE(window.EndedWith().has_value());
    }
}

}
