#include "TForm1.h"

void TForm1::VIEWERPATHONCLICK(TObject*) {}
void TForm1::NCONVERTPATHONCLICK(TObject*) {}
void TForm1::SANEPATHONCLICK(TObject*) {}
void TForm1::MODERADIOGROUPONCLICK(TObject*) {}
void TForm1::SCANRESCOMBOBOXONCHANGE(TObject*) {}
void TForm1::SCANNERURIONCHANGE(TObject*) {}
void TForm1::BROWSEBUTTONONCLICK(TObject*) {}
void TForm1::CHECKFOUND() {}
