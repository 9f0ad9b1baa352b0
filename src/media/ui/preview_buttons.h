#pragma once
// The play and stop buttons of a ring-tone preview on the phone (the
// ring-tone page and the melody manager): only one of them is enabled, and
// which one is the whole state of the preview. A click acts only while the
// phone is connected and the link idle.

class QAbstractButton;

namespace PreviewButtons {

// The play click: false when it may not act (playing already, not
// connected, link busy); otherwise switches to playing and returns true.
bool startPlaying(QAbstractButton *play, QAbstractButton *stop);
// The stop click: the same the other way.
bool stopPlaying(QAbstractButton *play, QAbstractButton *stop);
// Their tooltips in the language shown: 880 "Play", 999 "Stop".
void setTips(QAbstractButton *play, QAbstractButton *stop);

} // namespace PreviewButtons
