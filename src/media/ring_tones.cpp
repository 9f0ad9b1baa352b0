/*
 * Builds the AT commands for ring tone, volume, alert mode and vibration, sends them through
 * settingReply() and turns the replies into numbers. The RingTones functions that read a reply
 * touch no shared state; the Modulo1 functions carry range, setting and alert mode into the
 * sliders, MelodieTotali and AlertMode. Success is judged by LastAtReply(), so it has to be read
 * before another command is sent.
 */
#include "media/ring_tones.h"

#include "core/string_table.h"
#include "link/at_engine.h"
#include "platform/vb.h"

namespace {

QString settingReply(const QString &command)
{
    return Modulo1::SendAT(command, Modulo1::CommandTimeout, true);
}

QString toneCommand(const QString &tone, const QString &volume)
{
    return QStringLiteral("AT^SRTC=") + tone + u',' + volume;
}

} // namespace

namespace RingTones {

// InStr and Mid count from 1, and InStr gives 0 for no match. In "^SRTC: (0-41),(0-4)" the dashes
// stand at 10 and 17, so the tone is read from "41" and the volume from "4".
std::optional<Range> rangeOf(const QString &reply)
{
    const qsizetype first = vb::InStr(reply, u"-");
    if (first == 0)
        return std::nullopt;
    Range range;
    range.tone = int(vb::ValInt(vb::Mid(reply, first + 1, 2)));
    const qsizetype second = vb::InStr(first + 1, reply, u"-");
    if (second != 0)
        range.volume = int(vb::ValInt(vb::Mid(reply, second + 1, 1)));
    return range;
}

Setting settingOf(const QString &reply)
{
    // For "^SRTC: 5,3,0" this leaves "5,3,0", whose commas at 2 and 4 give tone 5 and volume 3.
    const QString fields = vb::Mid(reply, 8);
    Setting setting;
    const qsizetype first = vb::InStr(fields, u",");
    if (first == 0)
        return setting;
    setting.tone = int(vb::ValInt(vb::Left(fields, first - 1)));
    const qsizetype second = vb::InStr(first + 1, fields, u",");
    if (second != 0)
        setting.volume = int(vb::ValInt(vb::Mid(fields, first + 1, second - first - 1)));
    return setting;
}

quint8 alertModeOf(const QString &reply)
{
    if (reply == AtResults::Errore)
        return 0;
    // Clamped before the cast, which would otherwise wrap: 256 would become 0.
    return quint8(qBound(0LL, vb::ValInt(vb::Mid(reply, 7).trimmed()), 255LL));
}

quint8 vibrationOf(const QString &reply)
{
    if (vb::Left(reply, 5) != u"+CVIB")
        return 2;
    return quint8(qBound(0LL, vb::ValInt(vb::Mid(reply, 8)), 255LL));
}

QString toneLabel(int tone, int totali, int custom)
{
    if (tone == 0)
        return Txt(85);
    // With totali 41 and custom 3, tones 1 to 38 are built in and tone 40 is custom melody 2.
    const int builtIn = totali - custom;
    if (tone <= builtIn)
        return QString::number(tone);
    return QStringLiteral("%1 (%2 %3)").arg(tone).arg(Txt(66)).arg(tone - builtIn);
}

QString volumeLabel(int volume)
{
    return volume >= 1 ? QString::number(volume) : Txt(86);
}

void Play(int tone, int volume)
{
    settingReply(toneCommand(QString::number(tone), QString::number(volume)));
    settingReply(QStringLiteral("AT^SRTC"));
}

void Stop(const QString &toneTag, const QString &volumeTag)
{
    // The bare command starts or stops, so this counts on the preview still sounding; the stored
    // setting goes out only afterwards.
    settingReply(QStringLiteral("AT^SRTC"));
    if (!toneTag.isEmpty() && !volumeTag.isEmpty())
        settingReply(toneCommand(toneTag, volumeTag));
}

bool Store(int tone, int volume)
{
    settingReply(toneCommand(QString::number(tone), QString::number(volume)));
    return Modulo1::LastAtReply().outcome == AtOutcome::Ok;
}

void resetForTests()
{
    MelodieTotali = 0;
    AlertMode = 0;
    ToneSlider = Slider();
    VolumeSlider = Slider();
}

} // namespace RingTones

namespace Modulo1 {

void ReadAlertMode()
{
    AlertMode = RingTones::alertModeOf(settingReply(QStringLiteral("AT+CALM?")));
}

bool SetAlertMode(qint16 mode)
{
    // The mode goes out as the original wrote a number: its sign position
    // holds a blank for a value of zero or more.
    const QString number = mode >= 0 ? QStringLiteral(" ") + QString::number(mode) : QString::number(mode);
    settingReply(QStringLiteral("AT+CALM=") + number);
    if (LastAtReply().outcome != AtOutcome::Ok)
        return false;
    // Reached only on OK, so a refused or unanswered change leaves AlertMode at the last known
    // mode.
    AlertMode = quint8(mode);
    return true;
}

quint8 ReadVibration()
{
    return RingTones::vibrationOf(settingReply(QStringLiteral("AT+CVIB?")));
}

void SetVibration(quint8 value)
{
    settingReply(QStringLiteral("AT+CVIB=") + QString::number(value));
}

void ParseRingToneRange(const QString &reply)
{
    // A refused query names no range: the sliders keep their bounds.
    const std::optional<RingTones::Range> range = RingTones::rangeOf(reply);
    if (!range)
        return;
    RingTones::ToneSlider.max = range->tone;
    if (range->volume)
        RingTones::VolumeSlider.max = *range->volume;
    MelodieTotali = qint16(range->tone);
}

void ParseRingToneSetting(const QString &reply)
{
    const RingTones::Setting setting = RingTones::settingOf(reply);
    // Tone and volume are taken separately: a reply with a single comma updates the tone alone.
    if (setting.tone)
        RingTones::ToneSlider.value = *setting.tone;
    if (setting.volume)
        RingTones::VolumeSlider.value = *setting.volume;
}

} // namespace Modulo1
