#ifndef QUORIX_TESTS_RECORDINGFORM_H
#define QUORIX_TESTS_RECORDINGFORM_H

#include "TForm1.h"

#include <string>
#include <vector>

// The main window whose published handlers note their name in a call log
// each time the design's bindings run them.
class RecordingForm : public TForm1 {
public:
    // The log of the form being created; the test that owns it sets it first.
    static std::vector<std::string>*& Log();

    std::vector<TPublishedMethod> PublishedMethods() override;
};

#endif
