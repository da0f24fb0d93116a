/*
 * Declares the main window, whose component pointers start null and whose handlers the stored
 * design reaches by name through PublishedMethods and PublishedFields. The mouse handlers share
 * the private drag state: the press records the start corner, each move redraws an inverted band
 * up to the new end corner, and the release draws the final frame, marks the area selected and
 * updates its millimetre texts through SWAPHEIGHT.
 */
#ifndef QUORIX_FRONTEND_TFORM1_H
#define QUORIX_FRONTEND_TFORM1_H

#include "application/TForm.h"
#include "base/Types.h"

class TButton;
class TCanvas;
class TCheckBox;
class TComboBox;
class TEdit;
class TGroupBox;
class TImage;
class TLabel;
class TOpenDialog;
class TPanel;
class TRadioGroup;
class TSaveDialog;
class TTabbedNotebook;

// The main window: its components come from the stored design, its methods
// are the program's handlers, reached by name from the design.
class TForm1 : public TForm {
public:
    // The same name is available without an object and, through the override, from any TForm1
    // object.
    static constexpr const char* StaticClassName = "TForm1";
    const char* ClassName() const override { return StaticClassName; }

    std::vector<TPublishedMethod> PublishedMethods() override;
    std::vector<TPublishedField> PublishedFields() override;

    TTabbedNotebook* TabbedNotebook1 = nullptr;
    TPanel* Panel1 = nullptr;
    TButton* PreViewButton = nullptr;
    TButton* HelpButton = nullptr;
    TButton* ScanButton = nullptr;
    TGroupBox* saneGroupBox = nullptr;
    TLabel* saneDetailsLabel = nullptr;
    TEdit* sanePath = nullptr;
    TButton* BrowseButton = nullptr;
    TGroupBox* ScanOptionsGroupBox = nullptr;
    TRadioGroup* ModeRadioGroup = nullptr;
    TOpenDialog* OpenDialog1 = nullptr;
    TSaveDialog* SaveDialog1 = nullptr;
    TGroupBox* URIGroupBox = nullptr;
    TEdit* ScannerURI = nullptr;
    TLabel* ViewerLabel = nullptr;
    TEdit* ViewerPath = nullptr;
    TComboBox* ScanResComboBox = nullptr;
    TLabel* ResLabel = nullptr;
    TCheckBox* ViewerCheckBox = nullptr;
    TLabel* Label1 = nullptr;
    TLabel* Label2 = nullptr;
    TEdit* nconvertPath = nullptr;
    TImage* Image1 = nullptr;

    void VIEWERPATHONCLICK(TObject* Sender);
    void FORM1ONSETUPSHOW(TObject* Sender);
    void NCONVERTPATHONCLICK(TObject* Sender);
    void SANEPATHONCLICK(TObject* Sender);
    void IMAGE1ONCLICK(TObject* Sender);
    // The signatures of DOSCAN, CHECKIT, DRAWFIGURE and SWAPHEIGHT fit no event type, so
    // PublishedMethods lists them without handlers.
    void DOSCAN(char kind);
    // DRAWFIGURE calls CHECKIT before each drawing, so every band and frame is drawn from the
    // clamped corners and the area they give.
    void CHECKIT();
    void DRAWFIGURE(TCanvas& Canvas);
    void SWAPHEIGHT();
    void IMAGE1ONMOUSEDBLCLICK(TObject* Sender, TMouseButton Button, TShiftState Shift, std::int32_t X, std::int32_t Y);
    void IMAGE1ONMOUSEUP(TObject* Sender, TMouseButton Button, TShiftState Shift, std::int32_t X, std::int32_t Y);
    void IMAGE1ONMOUSEMOVE(TObject* Sender, TShiftState Shift, std::int32_t X, std::int32_t Y);
    void IMAGE1ONMOUSEDOWN(TObject* Sender, TMouseButton Button, TShiftState Shift, std::int32_t X, std::int32_t Y);
    void SCANBUTTONONCLICK(TObject* Sender);
    void PREVIEWBUTTONONCLICK(TObject* Sender);
    void MODERADIOGROUPONCLICK(TObject* Sender);
    void SCANRESCOMBOBOXONCHANGE(TObject* Sender);
    void SCANNERURIONCHANGE(TObject* Sender);
    void FORM1ONCLOSE(TObject* Sender, TCloseAction& Action);
    void DISPLAYIMAGE();
    void FORM1ONCREATE(TObject* Sender);
    void BROWSEBUTTONONCLICK(TObject* Sender);
    void CHECKFOUND();
    void CENTREAPP();
    void WRITEQUORIXINI();
    void READQUORIXINI();

private:
    // A left press on a loaded preview with no area selected sets DRAGGING, and the left release
    // clears it; while it is false, moves draw nothing.
    bool DRAGGING = false;
    // CHECKIT writes both corners back clamped; equal corners mean no band is on the screen, so
    // the first move draws without erasing.
    TPoint STARTPOINT;
    TPoint ENDPOINT;
};

#endif
