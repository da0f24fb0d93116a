/*
 * Runs the converter whose path the build gives as NCONVERT_STANDIN as a separate process and
 * checks both its output and its refusals. Each test saves a 120 by 160 picture as PNM into a
 * temporary folder whose name has blanks, runs the converter with the fixed command line from
 * PreviewArguments, and reads back the BMP written beside the input, or checks that none was
 * written. Colours at three corners of the result show whether the picture kept its orientation.
 */
#include "controls/BmpHeaderCheck.h"

#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QSize>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

struct RunResult {
    int exitCode = -1;
    QString errorOutput;
};

RunResult RunStandIn(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral(NCONVERT_STANDIN), arguments);
    // Waits at most 30000 ms; a failed expectation does not stop the function, so a hung or
    // crashed run still returns whatever exit code Qt reports, with the error output decoded in
    // the local 8-bit encoding.
    EXPECT_TRUE(process.waitForFinished(30000)) << "the converter stand-in did not end";
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    return { process.exitCode(), QString::fromLocal8Bit(process.readAllStandardError()) };
}

QStringList PreviewArguments(const QString& input, const QString& width = QStringLiteral("430"),
                             const QString& height = QStringLiteral("592"))
{
    // The one command line the converter accepts: these options in this order, then width, height
    // and input; the refusal test changes each part of it.
    return { QStringLiteral("-quiet"), QStringLiteral("-out"), QStringLiteral("bmp"),
             QStringLiteral("-resize"), width, height, input };
}

// One colour in the top-left quarter, another in the bottom-right one and a third elsewhere, so
// that a converter that flipped, mirrored or cropped the picture shows up at the corners.
QImage QuarteredPicture(QImage::Format format, const QColor& topLeft, const QColor& bottomRight, const QColor& rest)
{
    // Pixels with x below 60 and y below 80 take topLeft, those with x from 60 to 119 and y from
    // 80 to 159 take bottomRight, and the top-right and bottom-left quarters keep rest.
    QImage picture(120, 160, QImage::Format_RGB32);
    picture.fill(rest);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 60; ++x) {
            picture.setPixelColor(x, y, topLeft);
            picture.setPixelColor(x + 60, y + 80, bottomRight);
        }
    // Threshold dithering sets each grey or one-bit pixel by a threshold instead of scattering
    // dots, so each quarter stays one flat colour.
    return picture.convertToFormat(format, Qt::ThresholdDither);
}

QImage ColourPicture()
{
    return QuarteredPicture(QImage::Format_RGB32, Qt::red, Qt::blue, Qt::white);
}

bool Near(const QColor& seen, const QColor& expected)
{
    // Each channel may differ by up to 8, so a grey of 40 read back as 47 still matches.
    const int tolerance = 8;
    return qAbs(seen.red() - expected.red()) <= tolerance && qAbs(seen.green() - expected.green()) <= tolerance
        && qAbs(seen.blue() - expected.blue()) <= tolerance;
}

class NconvertStandInTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temp_.isValid());
        // The blanks put spaces into every path handed to the converter.
        ASSERT_TRUE(QDir(temp_.path()).mkpath(QStringLiteral("scan folder with blanks")));
        folder_ = temp_.filePath(QStringLiteral("scan folder with blanks"));
    }

    QString InFolder(const QString& name) const { return folder_ + QLatin1Char('/') + name; }

    QStringList BitmapsInFolder() const
    {
        // AllEntries lets a folder named like a bitmap show up too, as blocked.bmp does in the
        // refusal test.
        return QDir(folder_).entryList({ QStringLiteral("*.bmp") }, QDir::AllEntries | QDir::NoDotAndDotDot);
    }

    QTemporaryDir temp_;
    QString folder_;
};

TEST_F(NconvertStandInTest, WritesStretchedBitmapBesideEachKindOfScannerOutput)
{
    struct Case {
        const char* input;
        const char* format;
        const char* magic;
        const char* output;
        QImage::Format pixels;
        QColor topLeft;
        QColor bottomRight;
        QColor rest;
    };
    const std::vector<Case> cases = {
        { "preview.pnm", "PPM", "P6", "preview.bmp", QImage::Format_RGB32, Qt::red, Qt::blue, Qt::white },
        { "grey scan.pnm", "PGM", "P5", "grey scan.bmp", QImage::Format_Grayscale8, QColor(40, 40, 40), QColor(180, 180, 180), Qt::white },
        { "line art.pnm", "PBM", "P4", "line art.bmp", QImage::Format_Mono, Qt::black, Qt::white, Qt::white },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        const QString input = InFolder(QString::fromLatin1(c.input));
        ASSERT_TRUE(QuarteredPicture(c.pixels, c.topLeft, c.bottomRight, c.rest).save(input, c.format));
        QFile written(input);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        // The first two bytes show that Qt wrote the intended PNM kind, P6, P5 or P4, before the
        // converter reads it.
        ASSERT_EQ(written.read(2), QByteArray(c.magic));

        const RunResult run = RunStandIn(PreviewArguments(input));
        EXPECT_EQ(run.exitCode, 0) << run.errorOutput.toStdString();
        EXPECT_TRUE(run.errorOutput.isEmpty()) << run.errorOutput.toStdString();

        const QString expectedOutput = InFolder(QString::fromLatin1(c.output));
        QFile bitmap(expectedOutput);
        ASSERT_TRUE(bitmap.open(QIODevice::ReadOnly));
        EXPECT_FALSE(BmpPixelDataCutShort(bitmap.readAll().toStdString())) << "the program would refuse the bitmap";
        QImage result;
        ASSERT_TRUE(result.load(expectedOutput, "BMP")) << expectedOutput.toStdString();
        // From 120 by 160 to 430 by 592 the picture is stretched to the exact size given, not
        // scaled to keep its proportions.
        EXPECT_EQ(result.size(), QSize(430, 592));
        // (0,0) lies in the top-left quarter, (429,591) in the bottom-right one and (429,0) in the
        // top-right one, which shows rest; a flipped or mirrored result would swap these colours.
        EXPECT_TRUE(Near(result.pixelColor(0, 0), c.topLeft)) << result.pixelColor(0, 0).name().toStdString();
        EXPECT_TRUE(Near(result.pixelColor(429, 591), c.bottomRight))
            << result.pixelColor(429, 591).name().toStdString();
        EXPECT_TRUE(Near(result.pixelColor(429, 0), c.rest)) << result.pixelColor(429, 0).name().toStdString();
    }
}

TEST_F(NconvertStandInTest, TakesAnyPositiveSizeAndReplacesAnOlderBitmap)
{
    const QString input = InFolder(QStringLiteral("preview.pnm"));
    ASSERT_TRUE(ColourPicture().save(input, "PPM"));
    // An older 5 by 5 bitmap already stands at the output name, so the run has to replace it.
    ASSERT_TRUE(QImage(5, 5, QImage::Format_RGB32).save(InFolder(QStringLiteral("preview.bmp")), "BMP"));

    const RunResult run = RunStandIn(PreviewArguments(input, QStringLiteral("31"), QStringLiteral("1000")));

    EXPECT_EQ(run.exitCode, 0) << run.errorOutput.toStdString();
    EXPECT_EQ(QImage(InFolder(QStringLiteral("preview.bmp"))).size(), QSize(31, 1000));
    // Exactly one bitmap remains: the run wrote no second file beside the one it replaced.
    EXPECT_EQ(BitmapsInFolder(), QStringList { QStringLiteral("preview.bmp") });
}

TEST_F(NconvertStandInTest, RefusesAnyOtherCommandLineAndWritesNothing)
{
    const QString input = InFolder(QStringLiteral("preview.pnm"));
    ASSERT_TRUE(ColourPicture().save(input, "PPM"));
    // A folder named blocked.bmp stands where the bitmap of blocked.pnm would go; the listing
    // checked after each case expects this one entry.
    ASSERT_TRUE(QDir(folder_).mkdir(QStringLiteral("blocked.bmp")));
    const QString blockedInput = InFolder(QStringLiteral("blocked.pnm"));
    ASSERT_TRUE(ColourPicture().save(blockedInput, "PPM"));
    const QString notAPicture = InFolder(QStringLiteral("text.pnm"));
    {
        QFile file(notAPicture);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("this is no picture\n");
    }

    struct Case {
        const char* name;
        QStringList arguments;
        int exitCode;
    };
    QStringList wrongOrder = PreviewArguments(input);
    // Exchanges "-quiet" and "-resize", the first and fourth arguments.
    wrongOrder.swapItemsAt(0, 3);
    QStringList extra = PreviewArguments(input);
    extra << QStringLiteral("second.pnm");
    // Exit code 2 marks a refused command line; 1 marks a well-formed line whose input cannot be
    // read as a picture or whose output cannot be written.
    const std::vector<Case> cases = {
        { "no arguments", {}, 2 },
        { "options in another order", wrongOrder, 2 },
        { "another output format", { "-quiet", "-out", "png", "-resize", "430", "592", input }, 2 },
        { "input missing from the line", PreviewArguments(input).mid(0, 6), 2 },
        { "an extra argument", extra, 2 },
        { "width not a number", PreviewArguments(input, QStringLiteral("wide")), 2 },
        { "height zero", PreviewArguments(input, QStringLiteral("430"), QStringLiteral("0")), 2 },
        { "negative width", PreviewArguments(input, QStringLiteral("-430")), 2 },
        { "input file does not exist", PreviewArguments(InFolder(QStringLiteral("missing.pnm"))), 1 },
        { "input is no picture", PreviewArguments(notAPicture), 1 },
        { "a folder stands where the bitmap goes", PreviewArguments(blockedInput), 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RunResult run = RunStandIn(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode);
        // Every refusal must be one line of error output that starts with the prefix given here.
        EXPECT_TRUE(run.errorOutput.startsWith(QStringLiteral("nconvert: "))) << run.errorOutput.toStdString();
        EXPECT_EQ(run.errorOutput.count(QLatin1Char('\n')), 1) << run.errorOutput.toStdString();
        // After each refusal the folder still holds only the blocking folder, so no bitmap, whole
        // or partial, was left behind.
        EXPECT_EQ(BitmapsInFolder(), QStringList { QStringLiteral("blocked.bmp") });
        EXPECT_TRUE(QFileInfo(InFolder(QStringLiteral("blocked.bmp"))).isDir());
    }
}

}
