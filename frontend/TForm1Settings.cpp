#include "TForm1.h"

void TForm1::FORM1ONCLOSE(TObject*, TCloseAction&) {}
void TForm1::WRITEQUORIXINI() {}
void TForm1::READQUORIXINI() {}
