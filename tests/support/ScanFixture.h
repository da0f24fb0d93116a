#ifndef QUORIX_TESTS_SCANFIXTURE_H
#define QUORIX_TESTS_SCANFIXTURE_H

#include "ModalAnswer.h"
#include "TestFiles.h"
#include "TestProcess.h"

#include <QString>

#include <optional>
#include <string>
#include <vector>

// Helpers for tests that preview and scan: fake programs that record what
// they were given, SANE's test device in folders of the test's own, and the
// answers to the save dialog.

// What a recording program saw: its working directory (physical path) and
// its arguments, one per line of the record.
struct ProgramRecord {
    std::string workingDir;
    std::vector<std::string> arguments;
};

// The shell lines that record the working directory and the arguments into
// the record file; the record appears whole (written aside, then renamed).
std::string RecordLines(const std::string& recordFile);

struct FakeScanimageBehaviour {
    std::string before;       // shell lines run after recording, in the working directory
    std::string errorText;    // written to standard error
    int exitStatus = 0;
};

// A fake scanimage: records, runs `before`, writes a small colour PNM (2 x 1
// pixels) to its standard output and its error text to standard error, and
// ends with the exit status.
std::string WriteFakeScanimage(const std::string& path, const std::string& recordFile,
                               const FakeScanimageBehaviour& behaviour = {});

// A program that records, then hands its arguments on to `then` (for example
// the converter stand-in); without `then` it ends with status 0.
std::string WriteRecordingProgram(const std::string& path, const std::string& recordFile,
                                  const std::string& then = {});

// The record, once the file exists.
std::optional<ProgramRecord> ReadRecord(const std::string& recordFile);

// Writes a SANE configuration with the test device alone, set to draw its
// colour pattern in colour at 100 dpi on a bed of 215 x 296 mm.
void WriteSaneTestConfig(const std::string& dir);

// SANE's test device ready to scan in folders of the test's own: the
// configuration, the real scanimage linked into a folder that only the
// test's user may write to (so that a preview's work files stay the test's
// own and lie beside it), a copy of the converter that every user may run,
// and temporary HOME and XDG_CACHE_HOME. SANE_CONFIG_DIR, HOME and
// XDG_CACHE_HOME point there while the object lives. Every other folder is
// open to everyone, so that an OrdinaryUser can scan too.
class RealScanner {
public:
    static constexpr const char* kSystemScanimage = "/usr/bin/scanimage";

    explicit RealScanner(const std::string& converter);
    ~RealScanner();

    // The folders' physical paths, each with a closing "/".
    std::string ScanimageFolder() const;
    std::string CacheHome() const;
    std::string ScanimagePath() const { return ScanimageFolder() + "scanimage"; }
    std::string ConverterPath() const;
    std::string Path(const std::string& name) const;

    // Sets the program state for a preview or scan with this device:
    // scanimagePath (the link unless given), ncvrtPath, scanURI "test",
    // scanRes "100" and startDir (the start folder, with a closing "/").
    void UseIn(const std::string& startDir, const std::string& scanimagePath = {}) const;

private:
    TestFolder root_;
    ScopedEnvironment environment_;
};

// Answers the save dialog with the path, confirms the overwriting of an
// existing file, and closes every other box with its default button.
ModalAnswer::Action SaveAsAndConfirm(const QString& path);

#endif
