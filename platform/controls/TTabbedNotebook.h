#ifndef QUORIX_PLATFORM_CONTROLS_TTABBEDNOTEBOOK_H
#define QUORIX_PLATFORM_CONTROLS_TTABBEDNOTEBOOK_H

#include "controls/TComponent.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class NotebookWidget;

// A notebook: a row of tabs along the top, a status line under it showing the
// selected page's hint, and the page area where the selected page is shown,
// of the size that the design gives (PageAreaWidth, PageAreaHeight, both
// required). Controls on a page are placed in the page area.
class TTabbedNotebook : public TControl {
public:
    static constexpr const char* StaticClassName = "TTabbedNotebook";

    TTabbedNotebook();
    ~TTabbedNotebook() override;
    const char* ClassName() const override { return StaticClassName; }

    std::int32_t PageIndex() const;
    void SetPageIndex(std::int32_t index);
    int PageCount() const { return static_cast<int>(pages_.size()); }
    std::string PageCaption(int index) const;
    std::string StatusText() const;
    TControl* Page(int index) const;

    void ReadProperty(const std::string& property, const TDesignValue& value) override;
    TControl* ChildContainer(int page) override { return Page(page); }
    void CollectFocusChain(TFocusChain& chain) const override;
    void Loaded() override;

private:
    NotebookWidget& Notebook() const;
    void AddPage(const std::string& caption, const std::string& hint);
    void PageSelected(int index);
    void ApplyPageArea();

    std::vector<std::unique_ptr<TControl>> pages_;
    std::vector<std::string> hints_;
    std::int32_t designPageIndex_ = 0;
    std::optional<std::int32_t> pageAreaWidth_;
    std::optional<std::int32_t> pageAreaHeight_;
};

#endif
