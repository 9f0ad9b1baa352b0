/*
 * Answers the commands for ring tone, alert mode, vibration and the melody slots. Their settings
 * live in one SimPhoneMedia per phone, which phoneMediaOf() builds from the model profile at first
 * use and the handlers then change in place. A feature the model lacks is marked in that state by
 * a zero bound, a zero slot count or a negative vibration value, and its handler answers ERROR.
 * Melodies sent in parts go through ObjectSlots, which gets at the phone's state through the
 * callbacks in the write rules.
 */
#include "phonesim/media_commands.h"

#include "phonesim/error_codes.h"
#include "phonesim/phone.h"
#include "phonesim/sim_arguments.h"

#include <QRegularExpression>

namespace PhoneSim {

namespace {

constexpr int MaxMelodyParts = 255;

// "(0-41),(0-4)": the two upper bounds.
std::pair<int, int> boundsOf(const QByteArray &ranges)
{
    static const QRegularExpression range(QStringLiteral(R"(\(\s*\d+\s*-\s*(\d+)\s*\))"));
    QRegularExpressionMatchIterator it = range.globalMatch(QString::fromLatin1(ranges));
    const int tones = it.hasNext() ? it.next().captured(1).toInt() : 0;
    const int volumes = it.hasNext() ? it.next().captured(1).toInt() : 0;
    return {tones, volumes};
}

Reply ringTone(Phone &phone, const Call &call)
{
    SimPhoneMedia &media = phoneMediaOf(phone);
    if (media.toneMax == 0)
        return Reply::error();
    if (call.isTest())
        return Reply::ok({"^SRTC: (0-" + QByteArray::number(media.toneMax) + "),(0-"
                          + QByteArray::number(media.volumeMax) + ")"});
    if (call.isQuery())
        return Reply::ok({"^SRTC: " + QByteArray::number(media.tone) + ',' + QByteArray::number(media.volume) + ','
                          + (media.playing ? "1" : "0")});
    // The bare command starts the tone or stops it again, so sending it twice restores the earlier
    // state.
    if (call.args.isEmpty()) {
        media.playing = !media.playing;
        return Reply::ok();
    }
    if (!call.isSet())
        return Reply::error();
    const QList<QByteArray> p = call.params();
    // value() yields an empty text for a missing parameter, so both can be read before the count
    // is checked. Tone and volume are stored only when both are in range: with bounds 41 and 4,
    // "41,4" is taken and "42,0" changes nothing.
    const auto tone = toNumber(p.value(0));
    const auto volume = toNumber(p.value(1));
    if (p.size() != 2 || !tone || !volume || *tone < 0 || *tone > media.toneMax || *volume < 0
        || *volume > media.volumeMax)
        return Reply::cme(Cme::IncorrectParameters);
    media.tone = *tone;
    media.volume = *volume;
    return Reply::ok();
}

// Unlike the ring tone and vibration, this is answered for every model, with modes 0 to 2.
Reply alertMode(Phone &phone, const Call &call)
{
    SimPhoneMedia &media = phoneMediaOf(phone);
    if (call.isTest())
        return Reply::ok({"+CALM: (0-2)"});
    if (call.isQuery())
        return Reply::ok({"+CALM: " + QByteArray::number(media.alert)});
    if (!call.isSet())
        return Reply::error();
    const QList<QByteArray> p = call.params();
    const auto mode = toNumber(p.value(0));
    if (p.size() != 1 || !mode || *mode < 0 || *mode > 2)
        return Reply::cme(Cme::IncorrectParameters);
    media.alert = *mode;
    return Reply::ok();
}

Reply vibration(Phone &phone, const Call &call)
{
    SimPhoneMedia &media = phoneMediaOf(phone);
    // Negative means the profile gives no "vibration" value. A set command accepts just 0 and 1,
    // so it cannot bring a phone into that state.
    if (media.vibration < 0)
        return Reply::error();
    if (call.isTest())
        return Reply::ok({"+CVIB: (0,1)"});
    if (call.isQuery())
        return Reply::ok({"+CVIB: " + QByteArray::number(media.vibration)});
    if (!call.isSet())
        return Reply::error();
    const QList<QByteArray> p = call.params();
    const auto value = toNumber(p.value(0));
    if (p.size() != 1 || !value || *value < 0 || *value > 1)
        return Reply::cme(Cme::IncorrectParameters);
    media.vibration = *value;
    return Reply::ok();
}

// The slot index is the second parameter and counts from 0, so five slots take 0 to 4. A slot
// without a melody is still readable and gives the empty-slot melody.
Reply readMelody(Phone &phone, const Call &call)
{
    SimPhoneMedia &media = phoneMediaOf(phone);
    if (media.slotCount == 0)
        return Reply::error();
    const QList<QByteArray> p = call.params();
    const auto index = toNumber(p.value(1));
    if (p.size() != 2 || !index || *index < 0 || *index >= media.slotCount)
        return Reply::cme(Cme::InvalidIndex);
    return ObjectSlots::readReply("mid", *index, media.melodies.value(*index, SimPhoneMedia::emptySlotMelody()));
}

Reply writeMelody(Phone &phone, const Call &call)
{
    SimPhoneMedia &media = phoneMediaOf(phone);
    if (media.slotCount == 0)
        return Reply::error();
    const QList<QByteArray> p = call.params();
    const auto index = toNumber(p.value(1));
    if (!index || *index < 0 || *index >= media.slotCount)
        return Reply::cme(Cme::InvalidIndex);
    // Exactly three parameters with a 0 as the third empty the slot. A write still under way is
    // given up too, so that its later parts cannot carry on after the deletion. Emptying an empty
    // slot succeeds as well.
    if (p.size() == 3 && toNumber(p.value(2)) == 0) {
        media.write.abandon();
        media.melodies.remove(*index);
        return Reply::ok();
    }
    ObjectSlots::WriteRules rules;
    rules.maxParts = MaxMelodyParts;
    // The callbacks capture nothing and look the state up from the phone they are given, so they
    // hold no reference that could outlive it.
    rules.state = [](Phone &phone) -> SlotWrite & { return phoneMediaOf(phone).write; };
    rules.refusedPart = [](Phone &phone) { return phoneMediaOf(phone).refuseDataOfPart; };
    // A melody slot takes standard MIDI files only.
    rules.take = [](Phone &phone, int index, const QByteArray &melody) {
        // "MThd" opens the header chunk of a standard MIDI file. A refused melody is not inserted,
        // so the slot keeps what it had.
        if (!melody.startsWith("MThd"))
            return Reply::error();
        phoneMediaOf(phone).melodies.insert(index, melody);
        return Reply::ok();
    };
    return ObjectSlots::writePart(phone, *index, p, rules);
}

} // namespace

// Stands in for a slot with no melody when it is read. It is not put into `melodies`, so an empty
// slot remains one without an entry.
QByteArray SimPhoneMedia::emptySlotMelody()
{
    return QByteArray::fromHex("4D546864000000060000000100604D54726B0000001600FF58040402180800FF510307D00000C00100FF2F00");
}

// Finds the phone's media state or makes it. The profile is read on the first call alone, so a
// test that changes these profile values must do so before the first media command.
SimPhoneMedia &phoneMediaOf(Phone &phone)
{
    if (auto *media = phone.findChild<SimPhoneMedia *>(QString(), Qt::FindDirectChildrenOnly))
        return *media;
    // The phone becomes the QObject parent: it deletes the state with itself, and the search above
    // finds it next time.
    auto *media = new SimPhoneMedia(&phone);
    const ModelProfile &profile = phone.profile();
    const auto [tones, volumes] = boundsOf(profile.value("ringtones"));
    media->toneMax = tones;
    media->volumeMax = volumes;
    // Tone and volume in one value: "5,3" gives tone 5 and volume 3, and a missing part gives 0.
    const QList<QByteArray> stored = profile.value("ringtone").split(',');
    media->tone = stored.value(0).trimmed().toInt();
    media->volume = stored.value(1).trimmed().toInt();
    media->alert = profile.value("alert", "0").toInt();
    const QByteArray vibration = profile.value("vibration");
    media->vibration = vibration.isEmpty() ? -1 : vibration.toInt();
    media->slotCount = ObjectSlots::listedCount(profile.value("objects"), "mid");
    for (int index = 0; index < media->slotCount; ++index) {
        // Slots without a "mid.<index>" value get no entry and so read as empty; values for an
        // index beyond the slot count are not looked at.
        const QByteArray hex = profile.value("mid." + QByteArray::number(index));
        if (!hex.isEmpty())
            media->melodies.insert(index, QByteArray::fromHex(hex));
    }
    return *media;
}

// The commands are registered whatever the model, as the handlers themselves decide what the phone
// supports. The slot range is passed as a function because it depends on the phone being asked.
void addMediaCommands(CommandTable &table)
{
    table.add("^SRTC", ringTone);
    table.add("+CALM", alertMode);
    table.add("+CVIB", vibration);
    ObjectSlots::addObjectType(table, "mid", readMelody, writeMelody);
    ObjectSlots::advertise("mid", [](Phone &phone) { return ObjectSlots::slotRange(0, phoneMediaOf(phone).slotCount); });
}

} // namespace PhoneSim
