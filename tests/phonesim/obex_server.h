#pragma once
// The OBEX server of the simulated phone: what a phone of the model answers
// to each OBEX request, on its own file system (phone_file_system.h).
//
// Targets: folder browsing (the maker's UUID 6B01CB31-4106-11D4-9A77-
// 0050DA3F471F, and the standard folder-browsing UUID F9EC7BC4-953C-11D2-
// 984E-525400DC9E09, which the phones take as well) and IRMC-SYNC. The
// CONNECT response gives the model's maximum packet length ("obexpacket"
// in its file: 474 on the C60 and CF62, 1030 on the SL65; 1024 when it
// gives none) and Connection-Id 0x100, as captured from the phones.
// Requests carry no Connection Id or any; one DISCONNECT ends every
// session; every CONNECT starts again at the root. Without a session every
// request but CONNECT, DISCONNECT and ABORT is Forbidden (C3). A request
// longer than that maximum is refused whole with Request Entity Too Large
// (CD), whatever it is, and ends a transfer in progress: the phone takes
// no part of it.
//
// What it answers (response codes of OBEX 1.0):
//   SETPATH  root (flags 02, empty or no Name), parent (flags 03; Not Found
//            at the root), child (flags 02; Forbidden when missing), child
//            created when missing (flags 00); a Name holding "/" walks
//            several folders on the models that take it ("obexsetpathslash
//            = 1"), else Forbidden. A refused step leaves the folder as it
//            was.
//   GET      a file by Name, relative to the current folder ("a/b.jpg"
//            too; a leading "/" from the root only on the models that take
//            it, "obexabsolutepaths = 1"): Length, then the bytes in Body
//            headers of Continue (90) responses no longer than the smaller
//            of the two maximum packet lengths, then Success (A0) with an
//            empty End-of-Body (at once for an empty file); a file that is
//            not there is Not Found (C4), or a bare Success on the models
//            whose file says "obexgetmissing = success" (the C60);
//            the current folder's listing (Type x-obex/folder-listing, a
//            Name for a subfolder), the same way, Length included, in the
//            phones' own format: CR LF line ends, each element indented by
//            three blanks, folders with created and modified, files with
//            size and modified, both with user-perm and group-perm and a
//            blank before "/>", stamps in the phone's local time without a
//            zone, names in UTF-8 with the XML entities;
//            the file-system information (App-Parameters 32 01 01 total,
//            32 01 02 free): Success with 4C 00 09 32 04 and four bytes;
//            a GET continuation (no headers) while an object is pending.
//   PUT      a file in parts (Continue until the final packet, Success when
//            stored; Request Entity Too Large (CD) beyond the free space);
//            a put over a file of that name adds to its end, as the phones
//            do: they replace nothing;
//            a final PUT with a Name and no body deletes a file, or an
//            empty folder (a trailing "/" allowed; Forbidden for a folder
//            that holds anything, and for a name that is not there); a
//            final PUT with App-Parameters 34 04 "move", 35 source, 36
//            destination moves or renames (Forbidden onto a name that is
//            there).
//            In the IrMC stores (telecom/pb.vcf and telecom/pb/luid ...,
//            irmc_store.h) the whole-store objects and the change logs are
//            made afresh for each GET, and PUTs into the luid folders write
//            or delete entries by luid with the change counter; all of it
//            in the IRMC-SYNC session only (Forbidden otherwise).
//   ABORT    ends a pending transfer.
// Not Found (C4) for what is not there, Bad Request (C0) for a malformed
// request or name, Forbidden (C3) for what the session may not do, Not
// Implemented (D1) for any other request.

#include "phonesim/model_profile.h"
#include "phonesim/phone_file_system.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace PhoneSim {

class ObexServer
{
public:
    explicit ObexServer(const ModelProfile &profile);

    PhoneFileSystem &files() { return fs; }

    // The response to one request packet (whole and unframed).
    QByteArray answer(const QByteArray &request);
    // Every session ends (the phone left OBEX mode).
    void endSessions();

    bool folderBrowsing() const { return fbOpen; }
    bool irmc() const { return irmcOpen; }
    // The current folder, names from the root.
    QStringList currentFolder() const { return current; }
    // The phone's own maximum packet length: the model's ("obexpacket",
    // 1024 when it gives none) in plain OBEX, the OBEX minimum of 255 in the
    // framed protocol.
    int phoneMaxPacket() const { return phoneMax; }
    void setFramedLimits(bool framed);

    // The listing document of a folder, as the phone sends it.
    QByteArray listingDocument(const PhoneFileSystem::Node *folder) const;

    // Faults of the IrMC stores. A phone that does not take UTF-8 in its
    // address book: a card with a CHARSET=UTF-8 property is refused with
    // Unsupported Media Type (CF) and the entry stays as it was ("vcf.utf8
    // = refused" in the model file; no captured model does). A phone that
    // answers every write with this luid (App-Parameters tag 0x01) in place
    // of the one it gave the entry, which it keeps under its own luid.
    bool refuseUtf8Cards = false;
    QByteArray answeredLuid;

    // Response codes.
    static constexpr quint8 Continue = 0x90;
    static constexpr quint8 Success = 0xA0;
    static constexpr quint8 BadRequest = 0xC0;
    static constexpr quint8 Forbidden = 0xC3;
    static constexpr quint8 NotFound = 0xC4;
    static constexpr quint8 TooLarge = 0xCD;
    static constexpr quint8 UnsupportedType = 0xCF;
    static constexpr quint8 NotImplemented = 0xD1;

private:
    struct Header
    {
        quint8 id = 0;
        QByteArray value;
    };
    struct Request
    {
        quint8 opcode = 0;
        QByteArray fields;
        QList<Header> headers;
        const Header *find(quint8 id) const;
    };
    enum class Resolve { Ok, NotFound, Bad };

    static bool parse(const QByteArray &packet, Request &request);
    static bool nameOf(const Request &request, QString &name, bool &present);
    static QByteArray response(quint8 code, const QByteArray &headers = {});
    static QByteArray header(quint8 id, const QByteArray &value);

    QByteArray connect(const Request &request);
    QByteArray setPath(const Request &request);
    QByteArray get(const Request &request);
    QByteArray put(const Request &request);
    QByteArray nextGetPacket();
    QByteArray move(const QByteArray &parameters);
    QByteArray remove(const QString &name);
    QByteArray store();

    PhoneFileSystem::Node *folderNode();
    // `name` split into the folder it names (from the current folder, or
    // from the root for a leading "/") and its last piece.
    Resolve split(const QString &name, QStringList &folder, QString &leaf, bool trailingSlashAllowed) const;
    static bool validName(const QString &name);
    QString stamp(const QDateTime &time) const;

    ModelProfile model;
    PhoneFileSystem fs;
    int phoneMax = 1024;
    int clientMax = 255;
    bool fbOpen = false;
    bool irmcOpen = false;
    QStringList current;

    // The object being sent (GET) or received (PUT).
    struct Outgoing
    {
        bool active = false;
        QByteArray data;
        qsizetype sent = 0;
        bool withLength = false;
    } outgoing;
    QList<Header> getHeaders; // of a GET whose request is not final yet
    struct Incoming
    {
        bool active = false;
        QStringList folder;
        QString name;
        QByteArray data;
        QString irmcStore;          // an entry of this IrMC store (irmc_store.h)
        QByteArray changeCounter;   // App-Parameters tag 0x11 of its first packet
    } incoming;
    // The IrMC store of a name in the current folder, and the change
    // counter a request carries; empty when it is none.
    QString irmcStoreOf(const QStringList &folder) const;
    static QByteArray changeCounterOf(const Request &request);
};

} // namespace PhoneSim
