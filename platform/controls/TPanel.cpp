/*
 * Draws a panel whose outer and inner bevels are painted by PanelWidget on each paint event. The
 * widget holds a reference to its TPanel and reads the bevel settings through its getters every
 * time, so it copies nothing. ReadProperty stores those settings and then asks for a repaint.
 */
#include "controls/TPanel.h"

#include "controls/ComponentWidgets.h"
#include "system/SystemColors.h"

#include <QPainter>
#include <QWidget>

namespace {

// Lowered: the top and left edges in the shadow colour, the bottom and right
// edges in the highlight colour; raised the other way round.
void PaintBevel(QPainter& painter, QRect rect, TPanel::Bevel bevel, int width, const QWidget* widget)
{
    if (bevel == TPanel::Bevel::None)
        return;
    const QColor shadow = ShadeOf(clBtnShadow, widget);
    const QColor light = ShadeOf(clBtnHighlight, widget);
    const QColor topLeft = bevel == TPanel::Bevel::Lowered ? shadow : light;
    const QColor bottomRight = bevel == TPanel::Bevel::Lowered ? light : shadow;
    // Each pass draws one ring one pixel thick, inset by i. For example, width 2 on a 10×10 rect
    // draws a 10×10 ring and then an 8×8 ring.
    for (int i = 0; i < width; ++i) {
        const QRect ring = rect.adjusted(i, i, -i, -i);
        painter.fillRect(QRect(ring.left(), ring.top(), ring.width(), 1), topLeft);
        painter.fillRect(QRect(ring.left(), ring.top(), 1, ring.height()), topLeft);
        // The bottom and right edges start one pixel in, so the bottom-left and top-right corner
        // pixels keep the top-left colour.
        painter.fillRect(QRect(ring.left() + 1, ring.bottom(), ring.width() - 1, 1), bottomRight);
        painter.fillRect(QRect(ring.right(), ring.top() + 1, 1, ring.height() - 1), bottomRight);
    }
}

class PanelWidget : public QWidget {
public:
    explicit PanelWidget(const TPanel& panel) : panel_(panel) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QRect rect = this->rect();
        PaintBevel(painter, rect, panel_.BevelOuter(), panel_.BevelWidth(), this);
        // The inner bevel is inset only when an outer one is drawn. With an outer bevel of None,
        // the inner bevel starts at the widget's edge.
        if (panel_.BevelOuter() != TPanel::Bevel::None)
            rect.adjust(panel_.BevelWidth(), panel_.BevelWidth(), -panel_.BevelWidth(), -panel_.BevelWidth());
        PaintBevel(painter, rect, panel_.BevelInner(), panel_.BevelWidth(), this);
    }

private:
    const TPanel& panel_;
};

}

TPanel::TPanel() : TControl({new PanelWidget(*this)})
{
    // Auto fill paints the palette background before paintEvent runs, so the bevels land on the
    // panel's own colour.
    WidgetOf(*this)->setAutoFillBackground(true);
}

TPanel::Bevel TPanel::BevelByName(const std::string& property, const TDesignValue& value) const
{
    const std::string& name = value.ToString();
    if (name == "bvNone") return Bevel::None;
    if (name == "bvLowered") return Bevel::Lowered;
    if (name == "bvRaised") return Bevel::Raised;
    RaiseWrongValue(property);
}

void TPanel::ReadProperty(const std::string& property, const TDesignValue& value)
{
    if (property == "BevelInner") {
        bevelInner_ = BevelByName(property, value);
    } else if (property == "BevelOuter") {
        bevelOuter_ = BevelByName(property, value);
    } else if (property == "BevelWidth") {
        if (!value.IsNumber() || value.ToInt() < 0)
            RaiseWrongValue(property);
        bevelWidth_ = value.ToInt();
    } else if (property == "Caption") {
        // Only an empty caption is accepted, because the panel draws no text.
        if (!value.ToString().empty())
            RaiseWrongValue(property);
    } else {
        TControl::ReadProperty(property, value);
    }
    // Every property, including those passed on to TControl, schedules a repaint so that new bevel
    // values show.
    WidgetOf(*this)->update();
}
