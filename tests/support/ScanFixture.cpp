#include "ScanFixture.h"

#include "QuorixUnit1.h"
#include "TestFiles.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Two pixels, red and blue, as ASCII PPM: any reader of PNM takes it.
constexpr char kSmallPnm[] = "P3\\n2 1\\n255\\n255 0 0 0 0 255\\n";

std::string WithClosingSlash(std::string path)
{
    if (path.empty() || path.back() != '/')
        path += '/';
    return path;
}

}

std::string RecordLines(const std::string& recordFile)
{
    const std::string part = ShellQuoted(recordFile + ".part");
    return "{ pwd -P; for argument in \"$@\"; do printf '%s\\n' \"$argument\"; done; } > " + part + "\n"
           "mv " + part + " " + ShellQuoted(recordFile) + "\n";
}

std::string WriteFakeScanimage(const std::string& path, const std::string& recordFile,
                               const FakeScanimageBehaviour& behaviour)
{
    std::string body = RecordLines(recordFile) + behaviour.before + "\n";
    body += std::string("printf '") + kSmallPnm + "'\n";
    if (!behaviour.errorText.empty())
        body += "printf '%s\\n' " + ShellQuoted(behaviour.errorText) + " >&2\n";
    body += "exit " + std::to_string(behaviour.exitStatus) + "\n";
    return WriteScript(path, body);
}

std::string WriteRecordingProgram(const std::string& path, const std::string& recordFile, const std::string& then)
{
    const std::string handOn = then.empty() ? "exit 0\n" : "exec " + ShellQuoted(then) + " \"$@\"\n";
    return WriteScript(path, RecordLines(recordFile) + handOn);
}

std::optional<ProgramRecord> ReadRecord(const std::string& recordFile)
{
    std::ifstream in(recordFile);
    if (!in)
        return std::nullopt;
    ProgramRecord record;
    std::getline(in, record.workingDir);
    std::string line;
    while (std::getline(in, line))
        record.arguments.push_back(line);
    return record;
}

// The configuration is read by scanimage run as another user too
// (OrdinaryUser): everyone may read it, whatever the umask.
void WriteSaneTestConfig(const std::string& dir)
{
    WriteFile(dir + "/dll.conf", "test\n");
    // The test device offers one range for both axes: the bed is as tall as
    // it is wide, and the default area is the 215 x 296 mm of the preview.
    WriteFile(dir + "/test.conf",
                   "number_of_devices 1\n"
                   "mode Color\n"
                   "depth 8\n"
                   "test-picture \"Color pattern\"\n"
                   "resolution_min 1.0\n"
                   "resolution_max 1200.0\n"
                   "resolution_quant 1.0\n"
                   "resolution 100.0\n"
                   "geometry_min 0.0\n"
                   "geometry_max 296.0\n"
                   "geometry_quant 1.0\n"
                   "tl_x 0.0\n"
                   "tl_y 0.0\n"
                   "br_x 215.0\n"
                   "br_y 296.0\n");
    for (const char* file : {"/dll.conf", "/test.conf"})
        LetEveryoneRead(dir + file);
}

RealScanner::RealScanner(const std::string& converter)
{
    OpenToEveryone(root_.Path());
    for (const char* folder : {"sane", "bin", "tools", "home", "cache"}) {
        fs::create_directory(Path(folder));
        OpenToEveryone(Path(folder));
    }
    // Work files lie beside scanimage only in a folder that no one else may write to.
    LetEveryoneRun(Path("bin"));
    WriteSaneTestConfig(Path("sane"));
    fs::create_symlink(kSystemScanimage, Path("bin/scanimage"));
    fs::copy_file(converter, Path("tools/nconvert"));
    LetEveryoneRun(Path("tools/nconvert"));
    environment_.Set("SANE_CONFIG_DIR", Path("sane"));
    environment_.Set("HOME", Path("home"));
    environment_.Set("XDG_CACHE_HOME", Path("cache"));
}

RealScanner::~RealScanner() = default;

std::string RealScanner::Path(const std::string& name) const
{
    return (root_ / name).string();
}

std::string RealScanner::ScanimageFolder() const
{
    return Path("bin/");
}

std::string RealScanner::CacheHome() const
{
    return Path("cache/");
}

std::string RealScanner::ConverterPath() const
{
    return Path("tools/nconvert");
}

void RealScanner::UseIn(const std::string& startDir, const std::string& scanimagePath) const
{
    Quorix.scanimagePath = scanimagePath.empty() ? ScanimagePath() : scanimagePath;
    Quorix.ncvrtPath = ConverterPath();
    Quorix.scanURI = "test";
    Quorix.scanRes = "100";
    Quorix.startDir = WithClosingSlash(startDir);
}

// The dialog is accepted from the event loop rather than inside the answer:
// its question whether to replace the file is modal too, and the answer's
// timer does not fire again while the answer is still running.
ModalAnswer::Action SaveAsAndConfirm(const QString& path)
{
    return [path](QWidget* modal) {
        if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            // The dialog reads double quotes in the typed text as marks around
            // several names, so the folder is opened and the name alone typed.
            const QFileInfo file(path);
            dialog->setDirectory(file.absolutePath());
            if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                edit->setText(file.fileName());
            else
                dialog->selectFile(file.fileName());
            QTimer::singleShot(0, dialog, [dialog] { static_cast<QDialog*>(dialog)->accept(); });
            return;
        }
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            for (QAbstractButton* button : box->buttons()) {
                if (box->buttonRole(button) == QMessageBox::YesRole) {
                    button->click();
                    return;
                }
            }
        }
        ModalAnswer::Accept()(modal);
    };
}
