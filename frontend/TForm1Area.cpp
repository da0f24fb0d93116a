#include "TForm1.h"

#include "AreaGeometry.h"
#include "QuorixUnit1.h"
#include "ScanCommand.h"
#include "controls/TBitmap.h"
#include "controls/TButton.h"
#include "controls/TCanvas.h"
#include "controls/TImage.h"

namespace {

// The rubber band inverts what lies under it, so drawing it a second time
// restores the picture; its width is left as the last frame set it.
void ApplyBandSettings(TCanvas& canvas)
{
    canvas.Pen.Color = clBlack;
    canvas.Pen.Style = psLongDash;
    canvas.Brush.Color = clBlack;
    canvas.Brush.Style = bsSolid;
}

void ApplyFrameSettings(TCanvas& canvas)
{
    canvas.Pen.Color = clHighLight;
    canvas.Pen.Style = psSolid;
    canvas.Pen.Width = 2;
    canvas.Brush.Color = clBlack;
    canvas.Brush.Style = bsClear;
}

void DrawScanArea(TCanvas& canvas)
{
    const TScanArea& area = Quorix.scanArea;
    canvas.Box(area.left, area.top, area.right, area.bottom);
}

void DrawWithMode(TForm1& form, TCanvas& canvas, int penMode)
{
    canvas.Pen.Mode = penMode;
    form.DRAWFIGURE(canvas);
}

}

void TForm1::IMAGE1ONMOUSEDOWN(TObject*, TMouseButton Button, TShiftState, std::int32_t X, std::int32_t Y)
{
    if (Button != TMouseButton::mbLeft || Quorix.areaSelected || !Quorix.previewLoaded)
        return;
    STARTPOINT = {X, Y};
    ENDPOINT = STARTPOINT;
    DRAGGING = true;
    Image1->SetMouseCapture(true);
}

void TForm1::IMAGE1ONMOUSEMOVE(TObject*, TShiftState, std::int32_t X, std::int32_t Y)
{
    if (!DRAGGING)
        return;
    TCanvas& canvas = Image1->Canvas();
    // Equal corners mean no band of this drag is on the screen yet.
    if (STARTPOINT != ENDPOINT)
        DrawWithMode(*this, canvas, pmInvert);
    ENDPOINT = {X, Y};
    DrawWithMode(*this, canvas, pmInvert);
}

void TForm1::IMAGE1ONMOUSEUP(TObject*, TMouseButton Button, TShiftState, std::int32_t, std::int32_t)
{
    if (Button != TMouseButton::mbLeft || !DRAGGING)
        return;
    TCanvas& canvas = Image1->Canvas();
    if (STARTPOINT != ENDPOINT)
        DrawWithMode(*this, canvas, pmInvert);
    DrawWithMode(*this, canvas, pmCopy);
    Quorix.areaSelected = true;
    DRAGGING = false;
    Image1->SetMouseCapture(false);
    SWAPHEIGHT();
}

void TForm1::IMAGE1ONMOUSEDBLCLICK(TObject*, TMouseButton Button, TShiftState, std::int32_t, std::int32_t)
{
    if (Button != TMouseButton::mbLeft)
        return;
    const ShortString previewFile = Quorix.scanimageDir + kPreviewBmp;
    // A file that cannot be loaded raises here and leaves the selection as it was.
    Image1->Bitmap().LoadFromFile(previewFile.str());
    Quorix.scanArea = TScanArea();
    Quorix.areaSelected = false;
    Quorix.previewLoaded = true;
    ScanButton->SetEnabled(true);
}

void TForm1::IMAGE1ONCLICK(TObject*)
{
    // The pen is left as the last drawing set it: after a drag, the frame's.
    if (Quorix.areaSelected)
        DrawScanArea(Image1->Canvas());
}

void TForm1::DRAWFIGURE(TCanvas& Canvas)
{
    if (Canvas.Pen.Mode == pmInvert)
        ApplyBandSettings(Canvas);
    else
        ApplyFrameSettings(Canvas);
    CHECKIT();
    DrawScanArea(Canvas);
}

void TForm1::CHECKIT()
{
    const TBitmap& bitmap = Image1->Bitmap();
    CheckArea(STARTPOINT, ENDPOINT, bitmap.Width(), bitmap.Height(), Quorix.scanArea);
}

void TForm1::SWAPHEIGHT()
{
    const TAreaTexts texts = AreaToMillimetres(Quorix.scanArea, Image1->Bitmap().Height());
    Quorix.areaLeft = texts.left;
    Quorix.areaTop = texts.top;
    Quorix.areaWidth = texts.width;
    Quorix.areaHeight = texts.height;
}
