/*
 * Publishes the form's handlers and components by name, so that the stored design can reach them.
 * Each handler is bound to this form with std::bind and wrapped in the event type that its
 * signature fits, and all of them are returned as TMethodHandler values beside their names.
 * Components are paired with their member pointers, which start out null in the class.
 */
#include "TForm1.h"

#include "controls/TButton.h"
#include "controls/TCheckBox.h"
#include "controls/TComboBox.h"
#include "controls/TEdit.h"
#include "controls/TGroupBox.h"
#include "controls/TImage.h"
#include "controls/TLabel.h"
#include "controls/TPanel.h"
#include "controls/TRadioGroup.h"
#include "controls/TTabbedNotebook.h"
#include "dialogs/TOpenDialog.h"

// Every method, in the order of the class's method list, under its upper-case name.
std::vector<TPublishedMethod> TForm1::PublishedMethods()
{
    using namespace std::placeholders;
    // notify wraps a method that takes only the sender as a TNotifyEvent and converts it to
    // TMethodHandler, so every entry of the list has one element type.
    auto notify = [this](void (TForm1::*method)(TObject*)) -> TMethodHandler {
        return TNotifyEvent(std::bind(method, this, _1));
    };
    // mouse covers the five-argument mouse handlers; the move handler has no button parameter, so
    // it is bound separately as a TMouseMoveEvent.
    auto mouse = [this](void (TForm1::*method)(TObject*, TMouseButton, TShiftState, std::int32_t, std::int32_t)) {
        return TMethodHandler(TMouseEvent(std::bind(method, this, _1, _2, _3, _4, _5)));
    };
    // The entries with {} are methods whose parameter lists fit no event type (DOSCAN takes a
    // char, DRAWFIGURE a canvas), so they are named but give no handler.
    return {
        {"VIEWERPATHONCLICK", notify(&TForm1::VIEWERPATHONCLICK)},
        {"FORM1ONSETUPSHOW", notify(&TForm1::FORM1ONSETUPSHOW)},
        {"NCONVERTPATHONCLICK", notify(&TForm1::NCONVERTPATHONCLICK)},
        {"SANEPATHONCLICK", notify(&TForm1::SANEPATHONCLICK)},
        {"IMAGE1ONCLICK", notify(&TForm1::IMAGE1ONCLICK)},
        {"DOSCAN", {}},
        {"CHECKIT", {}},
        {"DRAWFIGURE", {}},
        {"SWAPHEIGHT", {}},
        {"IMAGE1ONMOUSEDBLCLICK", mouse(&TForm1::IMAGE1ONMOUSEDBLCLICK)},
        {"IMAGE1ONMOUSEUP", mouse(&TForm1::IMAGE1ONMOUSEUP)},
        {"IMAGE1ONMOUSEMOVE", TMouseMoveEvent(std::bind(&TForm1::IMAGE1ONMOUSEMOVE, this, _1, _2, _3, _4))},
        {"IMAGE1ONMOUSEDOWN", mouse(&TForm1::IMAGE1ONMOUSEDOWN)},
        {"SCANBUTTONONCLICK", notify(&TForm1::SCANBUTTONONCLICK)},
        {"PREVIEWBUTTONONCLICK", notify(&TForm1::PREVIEWBUTTONONCLICK)},
        {"MODERADIOGROUPONCLICK", notify(&TForm1::MODERADIOGROUPONCLICK)},
        {"SCANRESCOMBOBOXONCHANGE", notify(&TForm1::SCANRESCOMBOBOXONCHANGE)},
        {"SCANNERURIONCHANGE", notify(&TForm1::SCANNERURIONCHANGE)},
        {"FORM1ONCLOSE", TCloseEvent(std::bind(&TForm1::FORM1ONCLOSE, this, _1, _2))},
        {"DISPLAYIMAGE", {}},
        {"FORM1ONCREATE", notify(&TForm1::FORM1ONCREATE)},
        {"BROWSEBUTTONONCLICK", notify(&TForm1::BROWSEBUTTONONCLICK)},
        {"CHECKFOUND", {}},
        {"CENTREAPP", {}},
        {"WRITEQUORIXINI", {}},
        {"READQUORIXINI", {}},
    };
}

std::vector<TPublishedField> TForm1::PublishedFields()
{
    // Pairs each component name of the design with the matching member, in declaration order, so
    // the design's components can be found by name.
    return {
        PublishedField("TabbedNotebook1", TabbedNotebook1),
        PublishedField("Panel1", Panel1),
        PublishedField("PreViewButton", PreViewButton),
        PublishedField("HelpButton", HelpButton),
        PublishedField("ScanButton", ScanButton),
        PublishedField("saneGroupBox", saneGroupBox),
        PublishedField("saneDetailsLabel", saneDetailsLabel),
        PublishedField("sanePath", sanePath),
        PublishedField("BrowseButton", BrowseButton),
        PublishedField("ScanOptionsGroupBox", ScanOptionsGroupBox),
        PublishedField("ModeRadioGroup", ModeRadioGroup),
        PublishedField("OpenDialog1", OpenDialog1),
        PublishedField("SaveDialog1", SaveDialog1),
        PublishedField("URIGroupBox", URIGroupBox),
        PublishedField("ScannerURI", ScannerURI),
        PublishedField("ViewerLabel", ViewerLabel),
        PublishedField("ViewerPath", ViewerPath),
        PublishedField("ScanResComboBox", ScanResComboBox),
        PublishedField("ResLabel", ResLabel),
        PublishedField("ViewerCheckBox", ViewerCheckBox),
        PublishedField("Label1", Label1),
        PublishedField("Label2", Label2),
        PublishedField("nconvertPath", nconvertPath),
        PublishedField("Image1", Image1),
    };
}
