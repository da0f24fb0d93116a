#ifndef QUORIX_PLATFORM_DIALOGS_MESSAGEBOX_H
#define QUORIX_PLATFORM_DIALOGS_MESSAGEBOX_H

#include <string>

enum class TMsgDlgType { Information, Warning, Error, Confirmation, Critical };

enum TMsgDlgButton : unsigned { mbOK = 1u, mbCancel = 2u, mbYes = 4u, mbNo = 8u };
using TMsgDlgButtons = unsigned;

enum class TMsgDlgResult { None, OK, Cancel, Yes, No };

// The platform's modal message box. The information kind is titled
// "Information"; its one OK button reads "~Ok". A lone carriage return in the
// text is a line break. The box is never taller than the screen's free area:
// a text too long for it loses lines from its middle, where a "..." line
// stands for them. Returns the button the user pressed.
TMsgDlgResult ShowMessageBox(const std::string& text, TMsgDlgType kind, TMsgDlgButtons buttons);

#endif
