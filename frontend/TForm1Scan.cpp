#include "TForm1.h"

void TForm1::DOSCAN(char) {}
void TForm1::SCANBUTTONONCLICK(TObject*) {}
void TForm1::PREVIEWBUTTONONCLICK(TObject*) {}
