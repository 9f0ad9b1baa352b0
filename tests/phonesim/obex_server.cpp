/*
 * Answers OBEX packets as the phone's server would, on a simulated file system. answer() checks
 * size and form, then hands the request to the handler of its opcode; other work needs a CONNECT
 * that opened a folder-browsing or an IrMC session. Both kinds share the current folder and the
 * state of a transfer that spans packets: getHeaders and outgoing for GET, incoming for PUT.
 * CONNECT, DISCONNECT, ABORT and an oversized packet throw that state away. GET, PUT and move
 * resolve names with split() against the current folder, and the IrMC stores are read and written
 * through IrmcStore.
 */
#include "phonesim/obex_server.h"

#include "phonesim/irmc_store.h"
#include "phonesim/sim_arguments.h"

#include <QTimeZone>

namespace PhoneSim {

namespace {

constexpr quint8 OpConnect = 0x80;
constexpr quint8 OpDisconnect = 0x81;
constexpr quint8 OpPut = 0x02;
constexpr quint8 OpGet = 0x03;
constexpr quint8 OpSetPath = 0x85;
constexpr quint8 OpAbort = 0xFF;
// Set on the last packet of a request: a GET is 0x03 while more headers follow and 0x83 at its
// end.
constexpr quint8 FinalBit = 0x80;

// The top two bits of an id tell parse() the form of the value: 0x01 and the 0x4x ids carry a
// 16-bit length, the 0xCx ids four bytes without one.
constexpr quint8 HName = 0x01;
constexpr quint8 HType = 0x42;
constexpr quint8 HTarget = 0x46;
constexpr quint8 HBody = 0x48;
constexpr quint8 HEndOfBody = 0x49;
constexpr quint8 HWho = 0x4A;
constexpr quint8 HAppParameters = 0x4C;
constexpr quint8 HLength = 0xC3;
constexpr quint8 HConnectionId = 0xCB;

const QByteArray MakerFolderBrowsing = QByteArray::fromHex("6B01CB31410611D49A770050DA3F471F");
const QByteArray StandardFolderBrowsing = QByteArray::fromHex("F9EC7BC4953C11D2984E525400DC9E09");
const QByteArray IrMCSync = QByteArrayLiteral("IRMC-SYNC");
const QByteArray ListingType = QByteArrayLiteral("x-obex/folder-listing");
// The Connection-Id the phones give every session.
constexpr quint32 ConnectionId = 0x100;
// The indent of an entry of a listing.
const QByteArray ListingIndent = "   ";

// Most significant byte first: 0x100 becomes 00 00 01 00.
void append32(QByteArray &bytes, quint32 value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.append(char((value >> shift) & 0xFF));
}

// UTF-16 big-endian text, a terminating 00 00 dropped; false for an odd size.
bool utf16Text(const QByteArray &value, QString &text)
{
    // On failure `text` keeps its old content.
    if (value.size() % 2 != 0)
        return false;
    QByteArray bytes = value;
    if (bytes.size() >= 2 && bytes.at(bytes.size() - 1) == 0 && bytes.at(bytes.size() - 2) == 0)
        bytes.chop(2);
    text.clear();
    // Two bytes make one character, high byte first: 00 41 is "A".
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        text.append(QChar(char16_t(quint8(bytes.at(i)) << 8 | quint8(bytes.at(i + 1)))));
    return true;
}

// Names end up inside quoted attributes of the listing, where a bare quote or ampersand would
// break the document.
QByteArray xmlEscaped(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&': out += QStringLiteral("&amp;"); break;
        case '<': out += QStringLiteral("&lt;"); break;
        case '>': out += QStringLiteral("&gt;"); break;
        case '"': out += QStringLiteral("&quot;"); break;
        case '\'': out += QStringLiteral("&apos;"); break;
        default: out += c;
        }
    }
    return out.toUtf8();
}

// The tag-length-value triples of an App-Parameters value.
QList<std::pair<quint8, QByteArray>> tlvs(const QByteArray &value, bool &ok)
{
    // The bytes 32 01 02 give tag 0x32 with the one-byte value 02. When a triple runs past the
    // end, `ok` turns false but the triples before it are still returned.
    QList<std::pair<quint8, QByteArray>> out;
    ok = true;
    qsizetype at = 0;
    while (at < value.size()) {
        if (at + 2 > value.size()) {
            ok = false;
            break;
        }
        const quint8 tag = quint8(value.at(at));
        const int length = quint8(value.at(at + 1));
        if (at + 2 + length > value.size()) {
            ok = false;
            break;
        }
        out.append({tag, value.mid(at + 2, length)});
        at += 2 + length;
    }
    return out;
}

} // namespace

// Gives the first header with that id. The pointer leads into the request's own list, so it holds
// only while that request lives and its headers are not changed.
const ObexServer::Header *ObexServer::Request::find(quint8 id) const
{
    for (const Header &h : headers) {
        if (h.id == id)
            return &h;
    }
    return nullptr;
}

ObexServer::ObexServer(const ModelProfile &profile) : model(profile)
{
    // A missing setting means 1024; one that is no number reads as 0 and ends up at the lower
    // bound of 255.
    phoneMax = std::max(255, model.value("obexpacket", "1024").toInt());
    refuseUtf8Cards = model.value("vcf.utf8") == "refused";
    const QString tree = QString::fromUtf8(model.value("filesystem"));
    QDateTime date = QDateTime::fromString(QString::fromUtf8(model.value("fsdate", "20040615T101500")),
                                           QStringLiteral("yyyyMMdd'T'HHmmss"));
    // A date in the model file that cannot be parsed falls back to the same moment as the default
    // text.
    if (!date.isValid())
        date = QDateTime(QDate(2004, 6, 15), QTime(10, 15));
    if (!tree.isEmpty())
        fs.loadBuiltIn(tree, date);
    const qint64 capacity = model.value("flexsize").toLongLong();
    // Without a positive size in the model file the file system keeps its own capacity.
    if (capacity > 0)
        fs.setCapacity(capacity);
    if (const int sample = model.value("pb.sample").toInt(); sample > 0)
        IrmcStore::fillSample(fs, sample);
    // The settings read here are "cal.sample" and "nt.sample"; a missing or zero count leaves that
    // store unfilled.
    for (const char *store : {"cal", "nt"}) {
        if (const int sample = model.value(QByteArray(store) + ".sample").toInt(); sample > 0)
            IrmcStore::fillOrganiserSample(fs, QString::fromLatin1(store), sample);
    }
}

// The limit works twice: answer() refuses longer packets, and connect() announces it to the
// client. Leaving framed mode reads the model's value again.
void ObexServer::setFramedLimits(bool framed)
{
    phoneMax = framed ? 255 : std::max(255, model.value("obexpacket", "1024").toInt());
}

// Only session and transfer state is reset; files and stores keep what the client wrote.
void ObexServer::endSessions()
{
    fbOpen = false;
    irmcOpen = false;
    current.clear();
    outgoing = Outgoing();
    getHeaders.clear();
    incoming = Incoming();
}

// Headers are appended, so `request` has to be a fresh one. On false it may be partly filled and
// must not be used.
bool ObexServer::parse(const QByteArray &packet, Request &request)
{
    // The length field must match the packet exactly; a short packet and one with extra bytes
    // behind it are both refused.
    if (packet.size() < 3 || bigEndian16At(packet, 1) != packet.size())
        return false;
    request.opcode = quint8(packet.at(0));
    qsizetype at = 3;
    // CONNECT has version, flags and a 16-bit maximum ahead of its headers, SETPATH has flags and
    // a constant, and other requests have nothing.
    const qsizetype fields = request.opcode == OpConnect ? 4 : request.opcode == OpSetPath ? 2 : 0;
    if (packet.size() < at + fields)
        return false;
    request.fields = packet.mid(at, fields);
    at += fields;
    while (at < packet.size()) {
        Header h;
        h.id = quint8(packet.at(at));
        qsizetype size = 0;
        switch (h.id & 0xC0) {
        case 0x80: size = 2; break;
        case 0xC0: size = 5; break;
        default:
            if (at + 3 > packet.size())
                return false;
            size = bigEndian16At(packet, at + 1);
            // The length includes the header's own three bytes, so 3 means an empty value.
            // Anything less would put the value's start behind the header's end, and 0 would stop
            // the walk from moving on.
            if (size < 3)
                return false;
        }
        if (at + size > packet.size())
            return false;
        // The fixed forms have their value right after the id: CB 00 00 01 00 is five bytes with
        // the value 00 00 01 00.
        const qsizetype valueAt = (h.id & 0x80) ? at + 1 : at + 3;
        h.value = packet.mid(valueAt, at + size - valueAt);
        request.headers.append(h);
        at += size;
    }
    return true;
}

// False means only that the name is not valid UTF-16. A request without a Name header gives true
// with `present` false, which put() needs to tell a new object from a continuation.
bool ObexServer::nameOf(const Request &request, QString &name, bool &present)
{
    name.clear();
    const Header *h = request.find(HName);
    present = h != nullptr;
    return !h || utf16Text(h->value, name);
}

QByteArray ObexServer::response(quint8 code, const QByteArray &headers)
{
    QByteArray packet;
    packet.append(char(code));
    appendBigEndian16(packet, headers.size() + 3);
    packet.append(headers);
    return packet;
}

// Only for ids whose form has a length. Connection-Id and Length are fixed at four bytes, so their
// callers append those by hand.
QByteArray ObexServer::header(quint8 id, const QByteArray &value)
{
    QByteArray h;
    h.append(char(id));
    appendBigEndian16(h, value.size() + 3);
    h.append(value);
    return h;
}

QByteArray ObexServer::answer(const QByteArray &packet)
{
    if (packet.size() > phoneMax) {
        // Longer than the phone said it takes: refused whole, and a transfer
        // it belonged to ends with it.
        outgoing = Outgoing();
        getHeaders.clear();
        incoming = Incoming();
        return response(TooLarge);
    }
    Request request;
    if (!parse(packet, request))
        return response(BadRequest);
    const quint8 op = request.opcode;
    // CONNECT, DISCONNECT and ABORT come ahead of the session check, so the last two succeed even
    // when nothing is open.
    if (op == OpConnect)
        return connect(request);
    if (op == OpDisconnect) {
        endSessions();
        return response(Success);
    }
    // ABORT drops the transfers but, unlike DISCONNECT, keeps the sessions and the current folder.
    if (op == OpAbort) {
        outgoing = Outgoing();
        getHeaders.clear();
        incoming = Incoming();
        return response(Success);
    }
    if (!fbOpen && !irmcOpen)
        return response(Forbidden);
    if (op == OpSetPath)
        return setPath(request);
    // The final bit is masked out, so 0x03 and 0x83 both arrive at get(), which looks at the bit
    // itself.
    if ((op & ~FinalBit) == OpGet)
        return get(request);
    if ((op & ~FinalBit) == OpPut)
        return put(request);
    return response(NotImplemented);
}

QByteArray ObexServer::connect(const Request &request)
{
    if (request.fields.size() < 4)
        return response(BadRequest);
    const Header *target = request.find(HTarget);
    // Either of the two identifiers opens the same folder-browsing session.
    const bool folderTarget = target && (target->value == MakerFolderBrowsing || target->value == StandardFolderBrowsing);
    const bool irmcTarget = target && target->value == IrMCSync;
    if (!folderTarget && !irmcTarget)
        return response(Forbidden);
    // The client's maximum follows the version and flags bytes, at offset 2. The floor of 255
    // keeps room for data in nextGetPacket().
    clientMax = std::max(255, bigEndian16At(request.fields, 2));
    // Opening one kind of session leaves the other open, but the folder and the transfers are
    // shared, so both start over at the root.
    if (folderTarget)
        fbOpen = true;
    else
        irmcOpen = true;
    current.clear();
    outgoing = Outgoing();
    getHeaders.clear();
    incoming = Incoming();

    QByteArray rest;
    rest.append(char(0x10)); // OBEX 1.0
    rest.append(char(0x00));
    appendBigEndian16(rest, phoneMax);
    rest.append(char(HConnectionId));
    append32(rest, ConnectionId);
    // The Who header repeats the target the client asked for, which tells it which service
    // answered.
    rest.append(header(HWho, target->value));
    return response(Success, rest);
}

// Besides finding the node this repairs `current`, so callers run it before they build paths on
// that folder.
PhoneFileSystem::Node *ObexServer::folderNode()
{
    PhoneFileSystem::Node *node = fs.find(current);
    if (!node || !node->folder) {
        current.clear(); // the folder went away under the session
        node = fs.root();
    }
    return node;
}

bool ObexServer::validName(const QString &name)
{
    // Only a whole name of one or two dots is refused; "a..b" passes.
    if (name.isEmpty() || name == u"." || name == u".." || name.size() > 128)
        return false;
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || QStringView(u"/\\:*?\"<>|").contains(c))
            return false;
    }
    return true;
}

// Turns a name into a folder path and a last piece: in folder "a" the name "b/c.txt" gives a, b
// and the leaf "c.txt". Bad means a malformed name and NotFound an absolute path on a model that
// takes none. The outputs count only with Ok.
ObexServer::Resolve ObexServer::split(const QString &name, QStringList &folder, QString &leaf,
                                      bool trailingSlashAllowed) const
{
    QString path = name;
    folder = current;
    if (path.startsWith(u'/')) {
        if (model.value("obexabsolutepaths") != "1")
            return Resolve::NotFound;
        // A leading slash means the path starts at the root instead of the current folder.
        folder.clear();
        path.remove(0, 1);
    }
    if (trailingSlashAllowed && path.endsWith(u'/'))
        path.chop(1);
    // Empty pieces are kept, so an empty name or a double slash fails validName() and comes out as
    // Bad.
    QStringList pieces = path.split(u'/');
    for (const QString &piece : pieces) {
        if (!validName(piece))
            return Resolve::Bad;
    }
    leaf = pieces.takeLast();
    folder += pieces;
    return Resolve::Ok;
}

QString ObexServer::stamp(const QDateTime &time) const
{
    // The phone's own clock, without a zone.
    return time.toString(QStringLiteral("yyyyMMdd'T'HHmmss"));
}

QByteArray ObexServer::listingDocument(const PhoneFileSystem::Node *folder) const
{
    // As the phones write it: CR LF, each element indented by three blanks,
    // user-perm and group-perm, a blank before "/>"; files with their size,
    // folders with their creation time and none.
    QByteArray doc = "<?xml version=\"1.0\"?>\r\n"
                     "<!DOCTYPE folder-listing SYSTEM \"obex-folder-listing.dtd\">\r\n"
                     "<folder-listing version=\"1.0\">\r\n";
    if (folder->parent)
        doc += ListingIndent + "<parent-folder />\r\n";
    const QByteArray permissions = " user-perm=\"RWD\" group-perm=\"RWD\" />\r\n";
    for (const auto &c : folder->children) {
        // This hides the folder at the top level only, and only from the listing: setPath() can
        // still enter it by name.
        if (!folder->parent && c->folder && c->name.compare(u"telecom", Qt::CaseInsensitive) == 0)
            continue; // the IrMC stores are not shown in the file browser
        if (c->folder) {
            doc += ListingIndent + "<folder name=\"" + xmlEscaped(c->name) + "\" created=\"" + stamp(c->created).toLatin1()
                + "\" modified=\"" + stamp(c->modified).toLatin1() + '"' + permissions;
        } else {
            doc += ListingIndent + "<file name=\"" + xmlEscaped(c->name) + "\" size=\"" + QByteArray::number(c->data.size())
                + "\" modified=\"" + stamp(c->modified).toLatin1() + '"' + permissions;
        }
    }
    doc += "</folder-listing>\r\n";
    return doc;
}

QByteArray ObexServer::setPath(const Request &request)
{
    if (request.fields.size() < 2)
        return response(BadRequest);
    // Bit 0 asks to go up one folder first, bit 1 forbids creating a missing one.
    const quint8 flags = quint8(request.fields.at(0));
    const bool backup = flags & 0x01;
    const bool mayCreate = !(flags & 0x02);
    QString name;
    bool named = false;
    if (!nameOf(request, name, named))
        return response(BadRequest);
    // Called for its side effect: `current` is put back to the root if its folder is gone, so the
    // walk below starts from a folder that exists.
    folderNode();
    QStringList target = current;
    if (backup) {
        if (target.isEmpty())
            return response(NotFound);
        // Going up comes before the name is applied: from a/b, backup with the name "c" leads to
        // a/c.
        target.removeLast();
    } else if (name.isEmpty()) {
        // No name, or an empty one, without backup goes to the root.
        target.clear();
    }
    if (!name.isEmpty()) {
        // A folder that is not there is refused as Forbidden (C3), as the
        // phones answer it.
        if (name.contains(u'/') && model.value("obexsetpathslash") != "1")
            return response(Forbidden);
        const QStringList pieces = name.split(u'/');
        for (const QString &piece : pieces) {
            // A malformed name counts as a bad request only where it would have been created;
            // otherwise it is refused like a folder that is not there.
            if (!validName(piece))
                return response(backup || !mayCreate ? Forbidden : BadRequest);
        }
        // Check the whole walk first: a refused step changes nothing.
        QStringList walk = target;
        for (const QString &piece : pieces) {
            walk.append(piece);
            const PhoneFileSystem::Node *node = fs.find(walk);
            if (node && !node->folder)
                return response(Forbidden);
            if (!node) {
                if (!mayCreate)
                    return response(Forbidden);
                // Nothing can exist below a missing folder, so the check may stop here; the second
                // walk creates the rest.
                break;
            }
        }
        // The second walk changes the file system. It can start from `target` because that is the
        // repaired current folder, its parent or the root.
        PhoneFileSystem::Node *node = fs.find(target);
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            PhoneFileSystem::Node *next = node->child(pieces.at(i));
            if (!next)
                next = fs.addFolder(node, pieces.at(i));
            node = next;
        }
        target = PhoneFileSystem::pathOf(node);
    }
    // The session moves only now, so a refusal on the way leaves it in its old folder.
    current = target;
    return response(Success);
}

// Serves three cases: a packet that continues a running transfer, one that adds headers to a
// request not yet final, and the final one, which picks the object and sends its first part.
QByteArray ObexServer::get(const Request &request)
{
    const bool final = request.opcode & FinalBit;
    const bool names = request.find(HName) || request.find(HType) || request.find(HAppParameters);
    // Without a name, type or parameters, and with no headers gathered, the packet can only ask
    // for the next part.
    if (!names && getHeaders.isEmpty()) {
        if (outgoing.active)
            return nextGetPacket(); // a continuation
        return final ? response(BadRequest) : response(Continue);
    }
    // A new GET (it ends one still pending); its headers may come over
    // several packets until the final one.
    outgoing = Outgoing();
    getHeaders += request.headers;
    if (!final)
        return response(Continue);

    // The gathered headers are put together and the list is emptied before any answer, so a
    // refused GET leaves nothing behind for the next.
    Request whole;
    whole.opcode = request.opcode;
    whole.headers = getHeaders;
    getHeaders.clear();

    if (const Header *parameters = whole.find(HAppParameters)) {
        bool ok = false;
        const auto triples = tlvs(parameters->value, ok);
        // The only query taken is a single triple of tag 0x32 with a one-byte selector: 1 asks for
        // the capacity, 2 for the free space.
        if (!ok || triples.size() != 1 || triples.first().first != 0x32 || triples.first().second.size() != 1)
            return response(BadRequest);
        if (!fbOpen)
            return response(Forbidden);
        const quint8 selector = quint8(triples.first().second.at(0));
        if (selector != 1 && selector != 2)
            return response(BadRequest);
        QByteArray value;
        // The answer uses the same tag with length 4 and the number of bytes, high byte first.
        value.append(char(0x32));
        value.append(char(4));
        append32(value, quint32(selector == 1 ? fs.capacity() : fs.free()));
        return response(Success, header(HAppParameters, value));
    }

    QString name;
    bool named = false;
    if (!nameOf(whole, name, named))
        return response(BadRequest);
    const Header *type = whole.find(HType);
    QByteArray typeText = type ? type->value : QByteArray();
    // The type may come with or without its closing zero byte; the comparison needs it gone.
    if (typeText.endsWith('\0'))
        typeText.chop(1);

    // This has to come before split(), which builds on `current` and would otherwise use a folder
    // that is gone.
    PhoneFileSystem::Node *here = folderNode();
    if (typeText == ListingType) {
        if (!fbOpen)
            return response(Forbidden);
        PhoneFileSystem::Node *folder = here;
        if (!name.isEmpty()) {
            QStringList path;
            QString leaf;
            const Resolve r = split(name, path, leaf, true);
            if (r == Resolve::Bad)
                return response(BadRequest);
            folder = r == Resolve::Ok ? fs.find(path + QStringList{leaf}) : nullptr;
            if (!folder || !folder->folder)
                return response(NotFound);
        }
        outgoing.data = listingDocument(folder);
        outgoing.withLength = true;
    } else {
        // Of the nameless requests only a listing makes sense: any other type is NotFound, and no
        // type at all is a bad request.
        if (!typeText.isEmpty() && name.isEmpty())
            return response(NotFound);
        if (name.isEmpty())
            return response(BadRequest);
        QStringList path;
        QString leaf;
        const Resolve r = split(name, path, leaf, false);
        if (r == Resolve::Bad)
            return response(BadRequest);
        // `store` is set when the path is a whole-store object, `luidStore` when its folder holds
        // the single entries of a store. Both need the IrMC session.
        const QString store = r == Resolve::Ok ? IrmcStore::storeOfFile(path + QStringList{leaf}) : QString();
        const QString luidStore = r == Resolve::Ok ? irmcStoreOf(path) : QString();
        const PhoneFileSystem::Node *file = r == Resolve::Ok ? fs.find(path + QStringList{leaf}) : nullptr;
        if (!store.isEmpty() || !luidStore.isEmpty()) {
            if (!irmcOpen)
                return response(Forbidden);
        }
        if (!store.isEmpty() && file && !file->folder) {
            // The content is put together by IrmcStore at the time of the request; the file node
            // only has to exist.
            outgoing.data = IrmcStore::storeObject(fs, store);
        } else if (!luidStore.isEmpty() && IrmcStore::isLogName(leaf)) {
            outgoing.data = IrmcStore::changeLog(fs, luidStore, leaf);
        } else {
            if (!file && model.value("obexgetmissing") == "success")
                return response(Success); // the C60 answers a missing file so
            if (!file || file->folder)
                return response(NotFound);
            outgoing.data = file->data;
        }
        outgoing.withLength = true;
    }
    outgoing.active = true;
    outgoing.sent = 0;
    return nextGetPacket();
}

// Sends the next part of `outgoing`. With a 255-byte limit, an object of 1000 bytes goes out as
// 244, 249, 249, 249 and 9 bytes, followed by Success with the empty End-of-Body. The first part
// is smaller by the 5-byte Length header.
QByteArray ObexServer::nextGetPacket()
{
    // Every byte of the object travels in Body headers of Continue
    // responses; Success with an empty End-of-Body follows the last of them
    // (at once for an empty object).
    const int maxPacket = std::min(phoneMax, clientMax);
    const bool first = outgoing.sent == 0;
    QByteArray headers;
    if (first && outgoing.withLength) {
        headers.append(char(HLength));
        append32(headers, quint32(outgoing.data.size()));
    }
    const qsizetype left = outgoing.data.size() - outgoing.sent;
    if (left <= 0) {
        headers += header(HEndOfBody, {});
        // The state is dropped once the end has been said, so a further bare GET is no longer a
        // continuation.
        outgoing = Outgoing();
        return response(Success, headers);
    }
    // The two threes are the response's head and the Body header's head. Both limits are held at
    // 255 or more, so some room for data is left.
    const qsizetype room = maxPacket - 3 - headers.size() - 3;
    const QByteArray chunk = outgoing.data.mid(outgoing.sent, std::min(room, left));
    outgoing.sent += chunk.size();
    headers += header(HBody, chunk);
    return response(Continue, headers);
}

QByteArray ObexServer::put(const Request &request)
{
    const bool final = request.opcode & FinalBit;
    const Header *parameters = request.find(HAppParameters);
    // A move is one final PUT with parameters and no body, and it is only looked for while no
    // object is being received. If the parameters say something else, the packet goes on as an
    // ordinary PUT.
    if (!incoming.active && parameters && final && !request.find(HBody) && !request.find(HEndOfBody)) {
        bool ok = false;
        const auto triples = tlvs(parameters->value, ok);
        if (ok && !triples.isEmpty() && triples.first().first == 0x34 && triples.first().second == "move")
            return move(parameters->value);
    }
    QString name;
    bool named = false;
    if (!nameOf(request, name, named))
        return response(BadRequest);
    const Header *body = request.find(HBody);
    const Header *end = request.find(HEndOfBody);
    // A name starts a new object and drops an unfinished one; packets without a name add to the
    // object under way.
    if (named) {
        incoming = Incoming();
        QString leaf;
        QStringList folder;
        const Resolve r = split(name, folder, leaf, false);
        const QString store = r == Resolve::Ok ? irmcStoreOf(folder) : QString();
        if (!store.isEmpty()) {
            if (!irmcOpen)
                return response(Forbidden);
            // A name without any body means delete. An End-of-Body header, even an empty one,
            // makes it a write.
            if (final && !body && !end) {
                const IrmcStore::Outcome done = IrmcStore::remove(fs, store, leaf, changeCounterOf(request));
                return response(done.code, done.appParameters.isEmpty() ? QByteArray()
                                                                       : header(HAppParameters, done.appParameters));
            }
            // Kept with the transfer because store() runs at the last packet, which need not
            // repeat the name or the counter.
            incoming.irmcStore = store;
            incoming.changeCounter = changeCounterOf(request);
        }
        // The same rule for files: name alone deletes, while an empty End-of-Body creates an empty
        // file. This comes before the check for Bad because split() above refuses "dir/", which
        // remove() accepts.
        if (final && !body && !end) {
            // The whole-store object's name alone empties that store.
            const QString whole = r == Resolve::Ok ? IrmcStore::storeOfFile(QStringList(folder) << leaf) : QString();
            if (!whole.isEmpty())
                return response(IrmcStore::clear(fs, whole) ? Success : NotFound);
            return remove(name);
        }
        if (r == Resolve::Bad)
            return response(BadRequest);
        // Checking the parent now refuses a hopeless transfer at its first packet; store() looks
        // it up again when the data is complete.
        const PhoneFileSystem::Node *parent = r == Resolve::Ok ? fs.find(folder) : nullptr;
        if (!parent || !parent->folder)
            return response(NotFound);
        incoming.active = true;
        incoming.folder = folder;
        incoming.name = leaf;
    } else if (!incoming.active) {
        return response(BadRequest);
    }
    if (body)
        incoming.data += body->value;
    if (end)
        incoming.data += end->value;
    // Limits what is gathered in memory while packets come in. The free space is checked in
    // store(), once the full size is known.
    if (incoming.data.size() > fs.capacity()) {
        incoming = Incoming();
        return response(TooLarge);
    }
    if (!final)
        return response(Continue);
    return store();
}

QString ObexServer::irmcStoreOf(const QStringList &folder) const
{
    return IrmcStore::storeOfLuidFolder(folder);
}

// Looks for the value of tag 0x11 and gives an empty one when the request has no parameters or no
// such tag.
QByteArray ObexServer::changeCounterOf(const Request &request)
{
    const Header *parameters = request.find(HAppParameters);
    if (!parameters)
        return {};
    bool ok = false;
    for (const auto &[tag, value] : tlvs(parameters->value, ok))
        if (tag == 0x11)
            return value;
    return {};
}

QByteArray ObexServer::store()
{
    // The state is copied and cleared first, so each way out of here, refusals included, leaves no
    // transfer open.
    const Incoming done = incoming;
    incoming = Incoming();
    if (!done.irmcStore.isEmpty()) {
        // Models that refuse such cards are imitated for the phone book store only; the card is
        // upper-cased, so the spelling of the charset does not matter.
        if (refuseUtf8Cards && done.irmcStore == u"pb" && done.data.toUpper().contains("CHARSET=UTF-8"))
            return response(UnsupportedType);
        const int maxEntries = model.value("irmcmax", "500").toInt();
        IrmcStore::Outcome result =
            IrmcStore::write(fs, done.irmcStore, done.name, done.data, done.changeCounter, maxEntries);
        // Puts `answeredLuid` in place of the LUID the store gave out. The second byte is the old
        // length: for 01 02 and two bytes, the rest is copied from offset 4, behind the new tag,
        // length and value.
        if (!answeredLuid.isEmpty() && result.appParameters.startsWith('\x01')) {
            const int given = quint8(result.appParameters.at(1));
            result.appParameters = QByteArray(1, '\x01') + char(answeredLuid.size()) + answeredLuid
                + result.appParameters.mid(2 + given);
        }
        return response(result.code,
                        result.appParameters.isEmpty() ? QByteArray() : header(HAppParameters, result.appParameters));
    }
    PhoneFileSystem::Node *parent = fs.find(done.folder);
    if (!parent || !parent->folder)
        return response(NotFound);
    PhoneFileSystem::Node *existing = parent->child(done.name);
    // A folder of that name is not overwritten by a file.
    if (existing && existing->folder)
        return response(Forbidden);
    if (done.data.size() > fs.free())
        return response(TooLarge);
    if (existing) {
        // A put over a file of that name adds to its end: the phones replace
        // nothing (a client deletes first, or writes under a new name).
        existing->data += done.data;
        existing->modified = fs.now();
    } else {
        fs.addFile(parent, done.name, done.data);
    }
    return response(Success);
}

QByteArray ObexServer::remove(const QString &name)
{
    QStringList folder;
    QString leaf;
    const Resolve r = split(name, folder, leaf, true);
    if (r == Resolve::Bad)
        return response(BadRequest);
    // Deleting what is not there is refused as Forbidden (C3), as the phones
    // answer it.
    PhoneFileSystem::Node *node = r == Resolve::Ok ? fs.find(folder + QStringList{leaf}) : nullptr;
    if (!node)
        return response(Forbidden);
    // A trailing slash says the client means a folder, so a file of that name is not deleted.
    if (name.endsWith(u'/') && !node->folder)
        return response(Forbidden);
    // Only empty folders can go; the client has to delete the contents first.
    if (node->folder && !node->children.empty())
        return response(Forbidden);
    if (node->folder) {
        // The path must be taken before fs.remove(), because `node` cannot be used after it. A
        // session standing in a/b moves to "a" when b is deleted.
        const QStringList path = PhoneFileSystem::pathOf(node);
        if (current.mid(0, path.size()) == path)
            current = path.mid(0, path.size() - 1); // out of the folder that goes
    }
    fs.remove(node);
    return response(Success);
}

QByteArray ObexServer::move(const QByteArray &parameters)
{
    if (!fbOpen)
        return response(Forbidden);
    bool ok = false;
    const auto triples = tlvs(parameters, ok);
    QString source, destination;
    bool haveSource = false, haveDestination = false;
    // Tag 0x35 is the source and 0x36 the destination; the others, such as 0x34 with the command
    // word, are passed over. If a tag comes twice the last one counts.
    for (const auto &[tag, value] : triples) {
        if (tag == 0x35)
            haveSource = utf16Text(value, source);
        else if (tag == 0x36)
            haveDestination = utf16Text(value, destination);
    }
    if (!ok || !haveSource || !haveDestination)
        return response(BadRequest);
    QStringList fromFolder, toFolder;
    QString fromLeaf, toLeaf;
    // Both names are resolved against the current folder, so a bare destination name puts the node
    // there.
    const Resolve r1 = split(source, fromFolder, fromLeaf, false);
    const Resolve r2 = split(destination, toFolder, toLeaf, false);
    if (r1 == Resolve::Bad || r2 == Resolve::Bad)
        return response(BadRequest);
    // The source may be a file or a folder. For the destination only the parent folder is looked
    // up, since the last piece is the new name.
    PhoneFileSystem::Node *node = r1 == Resolve::Ok ? fs.find(fromFolder + QStringList{fromLeaf}) : nullptr;
    PhoneFileSystem::Node *parent = r2 == Resolve::Ok ? fs.find(toFolder) : nullptr;
    if (!node || !parent || !parent->folder)
        return response(NotFound);
    // `current` is not adjusted when a folder on its path moves; folderNode() falls back to the
    // root at the next GET or SETPATH if the old path leads nowhere.
    if (!fs.move(node, parent, toLeaf))
        return response(Forbidden);
    return response(Success);
}

} // namespace PhoneSim
