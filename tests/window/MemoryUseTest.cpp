#include "ModalAnswer.h"
#include "QuorixUnit1.h"
#include "QuorixWindow.h"
#include "ScanFixture.h"
#include "TForm1.h"
#include "TestFiles.h"
#include "controls/ComponentWidgets.h"
#include "controls/TButton.h"
#include "controls/TCheckBox.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <malloc.h>

namespace fs = std::filesystem;

namespace {

const int kRuns = 100;
const int kWarmRuns = 10;
// What the heap may grow by from the 10th to the 100th run.
const std::int64_t kAllowedGrowth = 1024 * 1024;

// A sanitizer's allocator takes malloc over: glibc's statistics then count nothing.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kMallocCounts = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
constexpr bool kMallocCounts = false;
#else
constexpr bool kMallocCounts = true;
#endif
#else
constexpr bool kMallocCounts = true;
#endif

// The heap in use over all of malloc's arenas, with the blocks it maps on their own.
std::int64_t HeapInUse()
{
    const struct mallinfo2 heap = mallinfo2();
    return static_cast<std::int64_t>(heap.uordblks + heap.hblkhd);
}

// Draws the modal widget, as the screen would before the user answers it:
// only drawn icons take room in Qt's pixmap cache.
ModalAnswer::Action DrawnThen(ModalAnswer::Action answer)
{
    return [answer](QWidget* modal) {
        modal->grab();
        answer(modal);
    };
}

// A shown main window whose Scan runs a fake scanimage in a folder of the
// test's own, with a fake viewer beside it.
class MemoryUseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!kMallocCounts)
            GTEST_SKIP() << "malloc's statistics are not kept under this sanitizer";
        fs::create_directories(Dir() + "/scans");
        WriteFakeScanimage(Dir() + "/scanimage", Dir() + "/scanimage.record");
        WriteRecordingProgram(Dir() + "/viewer", Dir() + "/viewer.record");
        Quorix.scanimagePath = Dir() + "/scanimage";
        Quorix.scanURI = "test";
        Quorix.scanRes = "100";
        Quorix.ViewPath = Dir() + "/viewer";
        window_.Show();
        Form()->ScanButton->SetEnabled(true);
    }

    TForm1* Form() const { return window_.Form(); }
    std::string Dir() const { return dir_.Path().string(); }
    std::string Output(int run) const { return Dir() + "/scans/scan" + std::to_string(run) + ".pnm"; }

    // Runs the step kRuns times; how much the heap grew from the end of the
    // kWarmRuns-th run to the end of the last, once every step has passed.
    std::int64_t GrowthOverRuns(const std::function<bool(int)>& step)
    {
        std::int64_t warm = 0;
        for (int run = 1; run <= kRuns; ++run) {
            if (!step(run)) {
                ADD_FAILURE() << "run " << run << " went wrong";
                return 0;
            }
            if (run == kWarmRuns)
                warm = HeapInUse();
        }
        return HeapInUse() - warm;
    }

    void ClickScan() { QTest::mouseClick(WidgetOf(*Form()->ScanButton), Qt::LeftButton); }

    TestFolder dir_;
    QuorixWindow window_;
};

TEST_F(MemoryUseTest, CancelledSaveDialogsLeaveTheHeapAsItWas)
{
    ModalAnswer answer(DrawnThen(ModalAnswer::Reject()));
    const std::int64_t growth = GrowthOverRuns([&](int run) {
        ClickScan();
        return answer.Count() == run && !fs::exists(Dir() + "/scanimage.record");
    });
    EXPECT_LT(growth, kAllowedGrowth) << "the heap grew by " << growth << " bytes over " << kRuns - kWarmRuns
                                      << " cancelled dialogs";
}

TEST_F(MemoryUseTest, ScansLeaveTheHeapAsItWas)
{
    struct Case {
        const char* what;
        bool toViewer;
    };
    for (const Case& c : std::vector<Case>{{"opened in the viewer", true}, {"reported in a box", false}}) {
        SCOPED_TRACE(c.what);
        Form()->ViewerCheckBox->SetChecked(c.toViewer);
        QString target;
        ModalAnswer answer(DrawnThen([&target](QWidget* modal) { SaveAsAndConfirm(target)(modal); }));
        const std::int64_t growth = GrowthOverRuns([&](int run) {
            target = QString::fromStdString(Output(run));
            ClickScan();
            return fs::exists(Output(run));
        });
        EXPECT_LT(growth, kAllowedGrowth) << "the heap grew by " << growth << " bytes over " << kRuns - kWarmRuns
                                          << " scans";
        fs::remove_all(Dir() + "/scans");
        fs::create_directories(Dir() + "/scans");
    }
}

}
