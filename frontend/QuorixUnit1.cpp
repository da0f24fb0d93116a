/*
 * Defines the program's single QuorixState, which the form's handlers share across events, and
 * registers the control and dialog classes that the stored design names.
 */
#include "QuorixUnit1.h"

#include "TForm1.h"
#include "application/ClassRegistry.h"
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

QuorixState Quorix;

ShortString SettingsFilePath()
{
    // startDir is joined with no separator added, so the path is right only when startDir already
    // ends in one.
    return Quorix.startDir + "Quorix.ini";
}

void ResetQuorixState()
{
    // Assigning a fresh state also destroys any settings file still held by settingsFile.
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
