#ifndef QUORIX_PLATFORM_DIALOGS_TOPENDIALOG_H
#define QUORIX_PLATFORM_DIALOGS_TOPENDIALOG_H

#include "controls/TComponent.h"

#include <cstdint>
#include <string>

// The file-open dialog. Its filter is written as pairs of a description and a
// pattern, each separated by "|". The pattern "*.exe" stands for the files
// the user may execute, as programs carry no extension here. A name typed
// with "*" or "?" is a pattern: the list shows the files that match it, and
// the dialog stays open.
class TOpenDialog : public TComponent {
public:
    static constexpr const char* StaticClassName = "TOpenDialog";
    // The size that the dialogs open with.
    static constexpr std::int32_t StandardWidth = 640;
    static constexpr std::int32_t StandardHeight = 480;
    const char* ClassName() const override { return StaticClassName; }

    std::string Title;
    std::string FileName;
    std::string Filter;
    std::int32_t FilterIndex = 1;
    std::int32_t Width = StandardWidth;
    std::int32_t Height = StandardHeight;

    // Shows the dialog modally; mrOK when the user confirmed a file, whose full
    // path is then in FileName.
    std::uint32_t RunModal();

    void ReadProperty(const std::string& property, const TDesignValue& value) override;

protected:
    // Whether the dialog asks for a file to be written rather than one that exists.
    virtual bool ForSaving() const { return false; }
};

// The file-save dialog: the same, for a file to be written. A name typed with
// a double quote comes back as typed (made absolute against the folder
// shown), for the caller to judge.
class TSaveDialog : public TOpenDialog {
public:
    static constexpr const char* StaticClassName = "TSaveDialog";
    const char* ClassName() const override { return StaticClassName; }

protected:
    bool ForSaving() const override { return true; }
};

#endif
