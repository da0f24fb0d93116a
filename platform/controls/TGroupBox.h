#ifndef QUORIX_PLATFORM_CONTROLS_TGROUPBOX_H
#define QUORIX_PLATFORM_CONTROLS_TGROUPBOX_H

#include "controls/TComponent.h"

// A captioned frame that holds other controls, placed in its whole area.
class TGroupBox : public TControl {
public:
    static constexpr const char* StaticClassName = "TGroupBox";
    TGroupBox();
    const char* ClassName() const override { return StaticClassName; }

    std::string Caption() const;
    void ReadProperty(const std::string& property, const TDesignValue& value) override;
    TControl* ChildContainer(int page) override { return page == 0 ? this : nullptr; }
};

#endif
