#include "QuorixUnit1.h"

#include "ClassRegistry.h"
#include "TButton.h"
#include "TCheckBox.h"
#include "TComboBox.h"
#include "TEdit.h"
#include "TForm1.h"
#include "TGroupBox.h"
#include "TImage.h"
#include "TLabel.h"
#include "TOpenDialog.h"
#include "TPanel.h"
#include "TRadioGroup.h"
#include "TTabbedNotebook.h"

QuorixState Quorix;

ShortString SettingsFilePath()
{
    return Quorix.startDir + "Quorix.ini";
}

void ResetQuorixState()
{
    Quorix = QuorixState();
}

void InitQuorixUnit1()
{
    RegisterClasses({
        ClassOf<TForm1>(),
        ClassOf<TTabbedNotebook>(),
        ClassOf<TPanel>(),
        ClassOf<TButton>(),
        ClassOf<TGroupBox>(),
        ClassOf<TLabel>(),
        ClassOf<TEdit>(),
        ClassOf<TRadioGroup>(),
        ClassOf<TOpenDialog>(),
        ClassOf<TSaveDialog>(),
        ClassOf<TImage>(),
        ClassOf<TComboBox>(),
        ClassOf<TCheckBox>(),
    });
}
