// Brunvex, the file-explorer control library. The control itself and its
// registration come with the explorer's own work; for now the library only
// tells its version, so that hosts can check they found the right file.
#include <QtGlobal>

extern "C" Q_DECL_EXPORT const char *brunvex_version()
{
    return MARENTIX_VERSION;
}
