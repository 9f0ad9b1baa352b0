#pragma once
// The phone's ring tone, ring volume, alert mode and vibration, as the
// ring-tone page of the main window and the melody manager show and change
// them. Every command waits 6 seconds at most.
//
//   AT^SRTC=?        ^SRTC: (0-41),(0-4)   the highest tone and volume
//   AT^SRTC?         ^SRTC: 5,3,0          tone, volume, (playing)
//   AT^SRTC=<t>,<v>                        sets tone and volume
//   AT^SRTC                                starts the set tone, or stops it
//   AT+CALM?         +CALM: 1              alert mode 0 normal, 1 silent, 2 beep
//   AT+CALM= <m>                           (a blank before the digit)
//   AT+CVIB?         +CVIB: 1              vibration 0 off, 1 on
//   AT+CVIB=<v>
//
// The custom melodies are the last MelodieCustom ring tones: tone t is
// custom melody t - (MelodieTotali - MelodieCustom) when it lies above
// MelodieTotali - MelodieCustom.

#include <QString>

#include <optional>

// The highest ring-tone number the phone offers (the tone bound of the last
// AT^SRTC=? reply).
inline qint16 MelodieTotali = 0;
// The phone's alert mode as last read or set: 0 normal ("On"), 1 silent
// ("Off"), 2 beep ("Beep"); 0 after a failed query.
inline quint8 AlertMode = 0;

namespace RingTones {

// The two sliders of the ring-tone page (SliderMelodia, SliderVolume) as
// module code sees them: the bounds and values the phone reported, and
// each slider's tag, the text of the value stored in the phone (set from
// the page's reading and after a setting was stored; empty before the
// first reading). The previews put the tagged setting back when they stop.
struct Slider {
    int max = 10;
    int value = 0;
    QString tag;
};
inline Slider ToneSlider;
inline Slider VolumeSlider;

// The two upper bounds of an AT^SRTC=? reply: the two characters after the
// first "-" (tone) and the one after the next "-" (volume), read as
// numbers ("(0-9)" gives 9). None for a reply without a "-" (a refusal);
// no volume when there is no second "-".
struct Range {
    int tone = 0;
    std::optional<int> volume;
};
std::optional<Range> rangeOf(const QString &reply);

// Tone and volume of an AT^SRTC? reply: after its first seven characters,
// the number before the first comma and the one between the first and the
// second comma. No comma: neither; no second comma: no volume.
struct Setting {
    std::optional<int> tone;
    std::optional<int> volume;
};
Setting settingOf(const QString &reply);

// The alert mode of an AT+CALM? reply: the leading number from its 7th
// character on; 0 for "ERRORE".
quint8 alertModeOf(const QString &reply);
// The vibration of an AT+CVIB? reply: the number from its 8th character
// when it begins with "+CVIB", else 2 (the phone reported no state).
quint8 vibrationOf(const QString &reply);

// What the tone label shows for tone `tone`: text 85 "None" for 0, the
// number for a built-in tone, the number and "(Custom n)" for a custom one.
QString toneLabel(int tone, int totali, int custom);
// What the volume label shows: the number, or text 86 "from 1 to 4" for 0.
QString volumeLabel(int volume);

// The preview: sets tone and volume and starts the tone.
void Play(int tone, int volume);
// Stops the previewed tone and puts back the stored setting (the sliders'
// tags); the setting is left alone when no setting was ever read.
void Stop(const QString &toneTag, const QString &volumeTag);
// Stores tone and volume in the phone; true when it answered OK.
bool Store(int tone, int volume);

// Tests: MelodieTotali, AlertMode and the sliders back to their start.
void resetForTests();

} // namespace RingTones

namespace Modulo1 {

// AT+CALM? into AlertMode.
void ReadAlertMode();
// AT+CALM= <mode>; on OK stores the mode in AlertMode and returns true.
bool SetAlertMode(qint16 mode);
// AT+CVIB?: 0 off, 1 on, 2 no state reported.
quint8 ReadVibration();
// AT+CVIB=<value>; the answer is not examined.
void SetVibration(quint8 value);
// An AT^SRTC=? reply into the sliders' bounds and MelodieTotali.
void ParseRingToneRange(const QString &reply);
// An AT^SRTC? reply into the sliders' values.
void ParseRingToneSetting(const QString &reply);

} // namespace Modulo1
