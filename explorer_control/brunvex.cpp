// The library's version, so that hosts can check they found the right file.
#include <QtGlobal>

extern "C" Q_DECL_EXPORT const char *brunvex_version()
{
    return MARENTIX_VERSION;
}
