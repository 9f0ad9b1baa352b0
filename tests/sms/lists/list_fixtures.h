#pragma once
// What the distribution-list window tests share: lists and members as the
// file keeps them, and the list file written and read back.

#include "platform/app_paths.h"
#include "platform/vb.h"
#include "sms/archive/distribution_list_file.h"

#include <QFile>
#include <QTest>

namespace ListFixtures {

inline DistributionMember member(const QString &name, const QString &number, qint16 tipo = 0)
{
    return {0, vb::FixedWidth(name, 16), vb::FixedWidth(number, 30), tipo};
}

inline DistributionList list(const QString &name, const QList<DistributionMember> &members = {})
{
    return {vb::FixedWidth(name, 30), members};
}

inline QString listFile()
{
    return AppPaths::programFile(QStringLiteral("distrib.lst"));
}

// Writes `lists` as the list file; DistributionLists is left empty, as a
// window that loads them finds it.
inline void writeLists(const QList<DistributionList> &lists)
{
    DistributionLists = lists;
    QVERIFY(Modulo1::SaveDistributionLists());
    DistributionLists.clear();
}

inline QByteArray listFileBytes()
{
    QFile file(listFile());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One 49-octet record of the list file.
inline QByteArray record(quint8 first, const QByteArray &name, const QByteArray &number, qint16 tipo)
{
    return char(first) + name.leftJustified(16, ' ', true) + number.leftJustified(30, ' ', true)
           + char(quint16(tipo) & 0xFF) + char(quint16(tipo) >> 8);
}
inline QByteArray headerRecord(quint8 count, const QByteArray &name)
{
    return char(count) + name.leftJustified(16, ' ', true) + QByteArray(32, '\0');
}

} // namespace ListFixtures
