#pragma once
// The phone's numbered slots of binary objects (custom melodies "mid",
// logos "bmp"), read and written with the maker's object commands:
//
//   read  AT^SBNR=<type>,<index>         the object in parts, each a header
//                                        line ^SBNR: "<type>",<index>,<p>,<n>
//                                        and a line of its hexadecimal digits,
//                                        then OK
//   clear AT^SBNW=<type>,<index>,0
//   write AT^SBNW=<type>,<index>,<b>,<n> the "> " prompt; then block b's
//                                        hexadecimal digits, one character
//                                        per write straight onto the link;
//                                        then Ctrl-Z, answered OK
//
// An object travels in blocks of 126 bytes (252 hexadecimal digits), at
// most 255 of them. A read is taken only when the reply is whole: every
// announced part present once, in order, each an even number of
// hexadecimal digits; anything less is a failed read, so a transfer cut
// short never replaces a good copy with a broken one.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace BinarySlots {

constexpr int BlockBytes = 126;
constexpr int MaxBlocks = 255;
constexpr qsizetype MaxObjectBytes = qsizetype(BlockBytes) * MaxBlocks; // 32130

// What a read reply holds.
struct ReadResult {
    enum Kind {
        Empty,   // the phone refused the read or answered a bare OK
        Object,  // the object, whole
        Broken   // parts missing, out of order, or not hexadecimal
    };
    Kind kind = Empty;
    QByteArray bytes;
};

// The object of one read reply, as the AT engine returned it ("ERRORE", a
// bare OK with its framing, or the parts without framing) for `type` and
// `index`. Header lines of other types or indices make the reply broken.
ReadResult objectOfReply(const QString &reply, const QString &type, int index);

// The blocks an object is written in: upper-case hexadecimal text of
// BlockBytes bytes each, the last one holding the rest. One empty block
// for an empty object.
QStringList hexBlocksOf(const QByteArray &bytes);

// Where the main window shows an upload's progress: the status text
// ("0%", "33%" ...), the bar's start with the number of blocks, and each
// block sent. Any of them may be left empty.
struct UploadProgress {
    std::function<void(const QString &text)> showText;
    std::function<void(int blocks)> start;
    std::function<void(int block)> step;
};

// The time-outs of one upload, in seconds: the clearing command, each
// block's header, and each block's Ctrl-Z.
struct UploadTimeouts {
    int clear = 10;
    int header = 6;
    int end = 6;
};

// Clears the slot (its reply is not examined) and writes `blocks` into it.
// True when every block was announced with the prompt and taken with OK;
// the first failure ends it (the slot is then cleared or partly written).
bool writeBlocks(const QString &type, int index, const QStringList &blocks, const UploadTimeouts &timeouts,
                 UploadProgress &progress);

} // namespace BinarySlots
