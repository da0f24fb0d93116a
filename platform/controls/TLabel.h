#ifndef QUORIX_PLATFORM_CONTROLS_TLABEL_H
#define QUORIX_PLATFORM_CONTROLS_TLABEL_H

#include "controls/TComponent.h"

// A static, left-aligned text; with word wrap it breaks at word boundaries.
// The control that FocusControl names is the one that the label names for
// assistive technology.
class TLabel : public TControl {
public:
    static constexpr const char* StaticClassName = "TLabel";
    TLabel();
    const char* ClassName() const override { return StaticClassName; }

    std::string Caption() const;
    bool WordWrap() const;
    void ReadProperty(const std::string& property, const TDesignValue& value) override;
    void ResolveReferences(const TComponentLookup& find) override;

private:
    std::string focusControl_;   // the name as the design gives it
};

#endif
