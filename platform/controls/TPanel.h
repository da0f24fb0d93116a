/*
 * Declares the panel control. Its bevel state defaults to a raised one-pixel outer bevel and no
 * inner bevel, and the painting widget reads it through the getters.
 */
#ifndef QUORIX_PLATFORM_CONTROLS_TPANEL_H
#define QUORIX_PLATFORM_CONTROLS_TPANEL_H

#include "controls/TComponent.h"

// A plain area in its own colour with a bevel along its edges; it holds other controls.
class TPanel : public TControl {
public:
    static constexpr const char* StaticClassName = "TPanel";
    TPanel();
    const char* ClassName() const override { return StaticClassName; }

    enum class Bevel { None, Lowered, Raised };
    Bevel BevelInner() const { return bevelInner_; }
    Bevel BevelOuter() const { return bevelOuter_; }
    int BevelWidth() const { return bevelWidth_; }

    void ReadProperty(const std::string& property, const TDesignValue& value) override;
    // Only page 0 holds children; any other page number gets null.
    TControl* ChildContainer(int page) override { return page == 0 ? this : nullptr; }

private:
    Bevel BevelByName(const std::string& property, const TDesignValue& value) const;

    Bevel bevelInner_ = Bevel::None;
    Bevel bevelOuter_ = Bevel::Raised;
    int bevelWidth_ = 1;
};

#endif
