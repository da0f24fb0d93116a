#ifndef QUORIX_PLATFORM_TOPENDIALOG_H
#define QUORIX_PLATFORM_TOPENDIALOG_H

#include "TComponent.h"

#include <cstdint>
#include <string>

class QFileDialog;

// The file-open dialog. Its filter is written as pairs of a description and a
// pattern, each separated by "|". The pattern "*.exe" stands for the files
// the user may execute, as programs carry no extension here. A name typed
// with "*" or "?" is a pattern: the list shows the files that match it, and
// the dialog stays open.
class TOpenDialog : public TComponent {
public:
    static constexpr const char* StaticClassName = "TOpenDialog";
    const char* ClassName() const override { return StaticClassName; }

    std::string Title;
    std::string FileName;
    std::string Filter;
    std::int32_t FilterIndex = 1;
    std::int32_t Width = 640;
    std::int32_t Height = 480;

    // Shows the dialog modally; mrOK when the user confirmed a file, whose full
    // path is then in FileName.
    std::uint32_t RunModal();

    void ReadProperty(const std::string& property, const QJsonValue& value) override;

protected:
    virtual void Prepare(QFileDialog& dialog) const;
};

// The file-save dialog: the same, for a file to be written. A name typed with
// a double quote comes back as typed (made absolute against the folder
// shown), for the caller to judge.
class TSaveDialog : public TOpenDialog {
public:
    static constexpr const char* StaticClassName = "TSaveDialog";
    const char* ClassName() const override { return StaticClassName; }

protected:
    void Prepare(QFileDialog& dialog) const override;
};

#endif
