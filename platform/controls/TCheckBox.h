/*
 * Declares the design's check box control, whose checked state and caption live in its widget
 * rather than in fields of its own.
 */
#ifndef QUORIX_PLATFORM_CONTROLS_TCHECKBOX_H
#define QUORIX_PLATFORM_CONTROLS_TCHECKBOX_H

#include "controls/TComponent.h"

class TCheckBox : public TControl {
public:
    static constexpr const char* StaticClassName = "TCheckBox";
    TCheckBox();
    const char* ClassName() const override { return StaticClassName; }

    bool Checked() const;
    void SetChecked(bool checked);
    std::string Caption() const;

    void ReadProperty(const std::string& property, const TDesignValue& value) override;
};

#endif
