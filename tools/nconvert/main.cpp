// A stand-in for the real image converter, for the tests and the demo. It accepts only the one
// command line that Quorix passes for a preview,
//     nconvert -quiet -out bmp -resize <width> <height> <input>
// and writes the input picture, stretched to width x height, as a BMP beside the input under
// the input's base name. Anything else is refused, so that a changed command line shows up.

#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>
#include <QSize>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <optional>

namespace {

constexpr int ExitOk = 0;
constexpr int ExitIoError = 1;
constexpr int ExitUsage = 2;

struct Request {
    QSize size;
    QString input;
};

int Fail(int status, const QString& message)
{
    std::fprintf(stderr, "nconvert: %s\n", qPrintable(message));
    return status;
}

std::optional<int> PositiveNumber(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value <= 0)
        return std::nullopt;
    return value;
}

std::optional<Request> ParseRequest(const QStringList& args)
{
    if (args.size() != 7 || args[0] != QLatin1String("-quiet") || args[1] != QLatin1String("-out")
        || args[2] != QLatin1String("bmp") || args[3] != QLatin1String("-resize") || args[6].isEmpty())
        return std::nullopt;
    const std::optional<int> width = PositiveNumber(args[4]);
    const std::optional<int> height = PositiveNumber(args[5]);
    if (!width || !height)
        return std::nullopt;
    return Request { QSize(*width, *height), args[6] };
}

QString OutputPathFor(const QString& input)
{
    const QFileInfo info(input);
    return info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".bmp");
}

// QSaveFile keeps a half-written BMP from ever standing under the output name.
bool WriteBmp(const QImage& image, const QString& path, QString& error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error = file.errorString();
        return false;
    }
    QImageWriter writer(&file, "bmp");
    if (!writer.write(image)) {
        error = writer.errorString();
        return false;
    }
    if (!file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}

int Convert(const Request& request)
{
    QImageReader reader(request.input);
    const QImage picture = reader.read();
    if (picture.isNull())
        return Fail(ExitIoError, QStringLiteral("cannot read %1: %2").arg(request.input, reader.errorString()));

    // Line art and grey come in as 1- and 8-bit pictures; true colour makes the smooth scaling
    // and the BMP the same for every mode.
    const QImage scaled = picture.convertToFormat(QImage::Format_RGB32)
                              .scaled(request.size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (scaled.isNull())
        return Fail(ExitIoError, QStringLiteral("cannot scale %1 to %2 x %3")
                                     .arg(request.input)
                                     .arg(request.size.width())
                                     .arg(request.size.height()));

    const QString output = OutputPathFor(request.input);
    QString error;
    if (!WriteBmp(scaled, output, error))
        return Fail(ExitIoError, QStringLiteral("cannot write %1: %2").arg(output, error));
    return ExitOk;
}

}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const std::optional<Request> request = ParseRequest(app.arguments().mid(1));
    if (!request)
        return Fail(ExitUsage, QStringLiteral("usage: nconvert -quiet -out bmp -resize <width> <height> <input file>"));
    return Convert(*request);
}
