/*
 * Translates between the settings dialog's list items and the values the link uses.
 * BuildPortList() and ChosenPort() are the two ends of the port list: the number is not kept
 * beside an item but read again from its text. Speeds and cable wirings are known by their
 * position in their lists.
 */
#include "startup/port_choice.h"

#include "core/string_table.h"
#include "platform/com_ports.h"
#include "platform/vb.h"

namespace Startup {

namespace {

const QString kIrDAItem = QStringLiteral("IrDA");
constexpr int kFirstPort = 1;
constexpr int kLastPort = 24;
constexpr int kNotAvailableText = 494;

bool isComItem(const QString &item)
{
    return item.startsWith(QLatin1String("COM"));
}

} // namespace

QString PortItem(int port)
{
    return QStringLiteral("COM") + QString::number(port);
}

int PortOfItem(const QString &item)
{
    return int(vb::ValInt(vb::Mid(item, 4)));
}

QString PortItemDevice(const QString &item)
{
    const int port = PortOfItem(item);
    // "IrDA" has no digits from its fourth character on, so it reads as 0, which is IrDAPort.
    if (port == IrDAPort) {
        const QString relayed = ComPorts::irdaDevice();
        return relayed.isEmpty() ? Txt(956) : Txt(955).arg(relayed);
    }
    const QString path = ComPorts::devicePath(port);
    return path.isEmpty() ? Txt(957) : path;
}

PortList BuildPortList(const QList<qint16> &presentPorts, bool offerIrDA, int port)
{
    PortList list;
    for (qint16 present : presentPorts) {
        if (present >= kFirstPort && present <= kLastPort)
            list.items.append(PortItem(present));
    }
    if (offerIrDA)
        list.items.append(kIrDAItem);
    if (port < 0)
        return list;

    for (int i = 0; i < list.items.size(); ++i) {
        const QString &item = list.items.at(i);
        if (PortOfItem(item) == port || (port == IrDAPort && item == kIrDAItem)) {
            list.selected = i;
            return list;
        }
    }
    // Port 0 gets here when IrDA is not offered, and leaves nothing selected. With COM1 and IrDA
    // listed, an absent port 7 is added last and selected as item 2.
    if (port >= kFirstPort) {
        list.items.append(PortItem(port) + QStringLiteral("  ") + Txt(kNotAvailableText));
        list.selected = int(list.items.size()) - 1;
    }
    return list;
}

std::optional<int> ChosenPort(PortList &list)
{
    if (list.selected < 0 || list.selected >= list.items.size()) {
        list.selected = -1;
        for (int i = 0; i < list.items.size(); ++i) {
            if (isComItem(list.items.at(i))) {
                list.selected = i;
                break;
            }
        }
        // IrDA is not picked on the user's behalf: a list holding only that item, unselected,
        // gives no choice.
        if (list.selected < 0)
            return std::nullopt;
    }
    const QString &item = list.items.at(list.selected);
    if (item == kIrDAItem)
        return IrDAPort;
    return PortOfItem(item);
}

// The position is what gets stored, so reordering or inserting speeds would change the meaning of
// saved settings.
QStringList SpeedItems()
{
    return {QStringLiteral("19200"), QStringLiteral("38400"), QStringLiteral("57600"), QStringLiteral("115200")};
}

QString SerialSettingsOfSpeed(int speedIndex)
{
    const QStringList speeds = SpeedItems();
    if (speedIndex < 0 || speedIndex >= speeds.size())
        speedIndex = 0;
    return speeds.at(speedIndex) + QStringLiteral(",N,8,1");
}

QStringList CableItems()
{
    return {QStringLiteral("RTS:0  DTR:1"), QStringLiteral("RTS:1  DTR:0"), QStringLiteral("RTS:1  DTR:1")};
}

// Lines stored as RTS 0 and DTR 0 show as wiring 0, and CableLinesOf(0) then turns DTR on when the
// dialog is confirmed.
int CableIndexOf(int rts, int dtr)
{
    if (rts == 1 && dtr == 1)
        return 2;
    if (rts == 1 && dtr == 0)
        return 1;
    return 0;
}

CableLines CableLinesOf(int cableIndex)
{
    switch (cableIndex) {
    case 1:
        return {1, 0};
    case 2:
        return {1, 1};
    default:
        return {0, 1};
    }
}

} // namespace Startup
