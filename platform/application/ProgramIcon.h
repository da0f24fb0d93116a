#ifndef QUORIX_PLATFORM_APPLICATION_PROGRAMICON_H
#define QUORIX_PLATFORM_APPLICATION_PROGRAMICON_H

class QIcon;

// The program's icon: 32 x 32 pixels in 16 colours, transparent where its
// mask is, as the application sets it when its message loop starts.
QIcon ProgramIcon();

#endif
