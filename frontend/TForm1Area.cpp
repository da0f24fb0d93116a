#include "TForm1.h"

void TForm1::IMAGE1ONCLICK(TObject*) {}
void TForm1::CHECKIT() {}
void TForm1::DRAWFIGURE(TCanvas&) {}
void TForm1::SWAPHEIGHT() {}
void TForm1::IMAGE1ONMOUSEDBLCLICK(TObject*, TMouseButton, TShiftState, std::int32_t, std::int32_t) {}
void TForm1::IMAGE1ONMOUSEUP(TObject*, TMouseButton, TShiftState, std::int32_t, std::int32_t) {}
void TForm1::IMAGE1ONMOUSEMOVE(TObject*, TShiftState, std::int32_t, std::int32_t) {}
void TForm1::IMAGE1ONMOUSEDOWN(TObject*, TMouseButton, TShiftState, std::int32_t, std::int32_t) {}
