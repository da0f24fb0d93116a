#include "application/ProgramIcon.h"

#include <QIcon>
#include <QPixmap>

// Compiled in and read by Qt's own XPM reader. Read from a file, the icon
// would first make Qt load every image format plugin to learn the file's format.
#include "quorix.xpm"

QIcon ProgramIcon()
{
    return QIcon(QPixmap(quorix_xpm));
}
