#include "TForm1.h"

void TForm1::FORM1ONSETUPSHOW(TObject*) {}
void TForm1::DISPLAYIMAGE() {}
void TForm1::FORM1ONCREATE(TObject*) {}
void TForm1::CENTREAPP() {}
