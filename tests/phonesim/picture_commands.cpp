/*
 * Answers the commands for a phone's stored pictures from one state object per phone.
 * phonePicturesOf() builds that object from the model file on first use; the handlers and the
 * write rules reach it through the same call, so they share the slots, the write in progress and
 * the faults. For bitmaps this code checks the slot number and the first bytes, and ObjectSlots
 * handles the parts. The ^SSET kinds are kept as plain paths and change to and from the phone's
 * link form only at the command line.
 */
#include "phonesim/picture_commands.h"

#include "phonesim/error_codes.h"
#include "phonesim/obex_front_end.h"
#include "phonesim/phone.h"
#include "phonesim/sim_arguments.h"


namespace PhoneSim {

namespace {

// Stands before each "/" of a path in a link the phone writes.
constexpr char PathEscape = 27;

Reply readBitmap(Phone &phone, const Call &call)
{
    SimPhonePictures &pictures = phonePicturesOf(phone);
    if (pictures.slotCount == 0)
        return Reply::error();
    const QList<QByteArray> p = call.params();
    const auto slot = toNumber(p.value(1));
    // Slots count from 0, so with 4 slots the last is 3. value(1) of a shorter list is an empty
    // text, which toNumber() turns into nullopt, so a missing slot number is refused here too.
    if (p.size() != 2 || !slot || *slot < 0 || *slot >= pictures.slotCount)
        return Reply::cme(Cme::InvalidIndex);
    if (!pictures.bitmaps.contains(*slot))
        return Reply::ok();
    return ObjectSlots::readReply("bmp", *slot, pictures.bitmaps.value(*slot));
}

Reply writeBitmap(Phone &phone, const Call &call)
{
    SimPhonePictures &pictures = phonePicturesOf(phone);
    if (pictures.slotCount == 0)
        return Reply::error();
    const QList<QByteArray> p = call.params();
    const auto slot = toNumber(p.value(1));
    if (!slot || *slot < 0 || *slot >= pictures.slotCount)
        return Reply::cme(Cme::InvalidIndex);
    // Only exactly three parameters empty the slot; other forms go on to writePart(). The phone
    // has one write state for all its slots, so abandon() is not tied to this slot.
    if (p.size() == 3 && toNumber(p.value(2)) == 0) {
        pictures.write.abandon();
        pictures.bitmaps.remove(*slot);
        return Reply::ok();
    }
    ObjectSlots::WriteRules rules;
    rules.maxParts = 255;
    // The rules capture nothing and look the state up from the phone they are given, so they hold
    // no reference into this call.
    rules.state = [](Phone &phone) -> SlotWrite & { return phonePicturesOf(phone).write; };
    rules.refusedPart = [](Phone &phone) { return phonePicturesOf(phone).refuseDataOfPart; };
    rules.take = [](Phone &phone, int slot, const QByteArray &bitmap) {
        // Refused content returns before the insert, so the slot keeps the bitmap it had.
        if (!bitmap.startsWith("BM"))
            return Reply::error();
        phonePicturesOf(phone).bitmaps.insert(slot, bitmap);
        return Reply::ok();
    };
    return ObjectSlots::writePart(phone, *slot, p, rules);
}

// "/Pictures/x.bmp" as the phone writes it.
QByteArray linkPathOf(const SimPhonePictures &pictures, const QByteArray &path)
{
    QByteArray link = path;
    link.replace("/", QByteArray(1, PathEscape) + '/');
    return pictures.drive ? "A:" + link : link;
}

// The path of a set's link form; empty when the form is not this model's.
QByteArray pathOfLink(const SimPhonePictures &pictures, QByteArray link)
{
    if (pictures.drive) {
        if (!link.startsWith("A:"))
            return {};
        link = link.mid(2);
    }
    if (!link.startsWith(QByteArray(1, PathEscape) + '/'))
        return {};
    // A plain "/" is no separator of the phone's.
    if (link.replace(QByteArray(1, PathEscape) + '/', "\x01").contains('/'))
        return {};
    // "/Pictures/x.bmp" in link form has become "\x01Pictures\x01x.bmp" here, and this gives the
    // plain path back. The detour through \x01 is what makes an unescaped "/" stand out above.
    return link.replace('\x01', '/');
}

Reply pictureSetting(Phone &phone, const Call &call)
{
    SimPhonePictures &pictures = phonePicturesOf(phone);
    if (!call.isSet())
        return Reply::error();
    const QList<QByteArray> p = call.params();
    const auto mode = toNumber(p.value(0));
    const auto type = toNumber(p.value(2));
    if (!mode || toNumber(p.value(1)) != 1 || !type || *type < 101 || *type > 103)
        return Reply::cme(Cme::IncorrectParameters);
    // Reading is answered before the faults below are looked at, so a test can still check which
    // picture is set while sets fail.
    if (*mode == 2 && p.size() == 3) {
        if (!pictures.pictures.contains(*type))
            return Reply::ok();
        return Reply::ok({"^SSET: " + QByteArray::number(*type) + ",\""
                          + linkPathOf(pictures, pictures.pictures.value(*type)) + '"'});
    }
    // With both faults on, silence wins over ERROR.
    if (pictures.silentSets)
        return Reply::raw({});
    if (pictures.refuseSets)
        return Reply::error();
    if (*mode == 0 && p.size() == 3) {
        pictures.pictures.remove(*type);
        return Reply::ok();
    }
    if (*mode == 1 && p.size() == 4) {
        // The leading "/" leaves an empty part that the split skips, so "/Pictures/x.bmp" is
        // looked up as "Pictures", "x.bmp". A path equal to refusedPath gets the same answer as a
        // missing file.
        const QByteArray path = pathOfLink(pictures, p.value(3));
        if (path.isEmpty() || path == pictures.refusedPath
            || !ObexFrontEnd::of(phone).files().find(QString::fromLatin1(path).split(u'/', Qt::SkipEmptyParts)))
            return Reply::cme(Cme::IncorrectParameters);
        pictures.pictures.insert(*type, path);
        return Reply::ok();
    }
    return Reply::cme(Cme::IncorrectParameters);
}

} // namespace

// The object is a direct child of the phone, which owns it and lets later calls find it. The model
// file is therefore read once, at the first call.
SimPhonePictures &phonePicturesOf(Phone &phone)
{
    if (auto *pictures = phone.findChild<SimPhonePictures *>(QString(), Qt::FindDirectChildrenOnly))
        return *pictures;
    auto *pictures = new SimPhonePictures(&phone);
    const ModelProfile &profile = phone.profile();
    if (profile.value("filesystem").isEmpty())
        pictures->slotCount = ObjectSlots::listedCount(profile.value("objects"), "bmp");
    // Runs after slotCount is known, so a bitmap given for a slot beyond the model's range is not
    // loaded.
    for (int slot = 0; slot < pictures->slotCount; ++slot) {
        const QByteArray hex = profile.value("bmp." + QByteArray::number(slot));
        if (!hex.isEmpty())
            pictures->bitmaps.insert(slot, QByteArray::fromHex(hex));
    }
    pictures->drive = profile.value("picturedrive") == "1";
    for (int type = 101; type <= 103; ++type) {
        const QByteArray path = profile.value("picture." + QByteArray::number(type));
        if (!path.isEmpty())
            pictures->pictures.insert(type, path);
    }
    return *pictures;
}

void addPictureCommands(CommandTable &table)
{
    ObjectSlots::addObjectType(table, "bmp", readBitmap, writeBitmap);
    ObjectSlots::advertise("bmp", [](Phone &phone) { return ObjectSlots::slotRange(0, phonePicturesOf(phone).slotCount); });
    // The table is filled without a phone at hand, so whether the model has a file system is
    // decided at each call.
    table.add("^SSET", [](Phone &phone, const Call &call) {
        if (phone.profile().value("filesystem").isEmpty())
            return Reply::error();
        return pictureSetting(phone, call);
    });
}

} // namespace PhoneSim
