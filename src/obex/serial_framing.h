#pragma once
// The maker's serial transport of the older phones (model indices 0 to 10,
// D25 to C55): each OBEX packet travels in a data block with a sequence
// number and a CRC-16 (crc16.h), cut into short frames; AT text can travel
// in frames too. On every other model the functions that build frames hand
// their input back unchanged, so requests go out as plain OBEX. (No
// operation of the program opens an OBEX session on an older phone, so in
// use every exchange is plain OBEX.)
//
// A frame: type (0x16 data block, 0x06 AT text; in replies 0x02 and 0x06
// carry AT text), n (1 to 32 payload bytes), the check byte type XOR n,
// the n payload bytes.
// A data block (the payload stream of 0x16 frames): command (2 for a
// CONNECT, 3 for any other request, 1 for the acknowledgement), NOT
// command, the sequence number, the packet's 16-bit big-endian length, the
// packet, then the CRC over sequence, length and packet, low byte first.
// The acknowledgement block is 01 FE alone; framed it is 16 02 14 01 FE.

#include <QByteArray>
#include <QString>

namespace ModuloMMC {

constexpr quint8 FrameTypeData = 0x16;
constexpr quint8 FrameTypeAT = 0x06;
constexpr quint8 FrameTypeATReply = 0x02;
constexpr int FramePayloadMax = 32;
// The longest packet a data block may carry.
constexpr int FramedPacketMax = 250;

constexpr quint8 FrameCommandAck = 1;
constexpr quint8 FrameCommandConnect = 2;
constexpr quint8 FrameCommandData = 3;

// The acknowledgement frame written after every framed exchange.
inline const QByteArray FramedAck = QByteArray::fromHex("16021401FE");

// `payload` cut into frames of `type`, 32 bytes each, the last with the
// rest (nothing for an empty payload). Other models: `payload` unchanged.
// Returns true.
bool FrameSplit(quint8 type, const QByteArray &payload, QByteArray &frames);

// The data block of `packet` for `command`: the acknowledgement 01 FE for
// command 1; for command 2 the sequence number starts again at 0, for
// command 3 it first advances (FrameSequence, 0 to 254, then 0). Other
// models: `packet` unchanged. False (nothing built, the sequence left
// alone) for a packet longer than 250 bytes and for another command.
bool FrameData(quint8 command, const QByteArray &packet, QByteArray &block);

// Walks the frames of a reply. AT text frames (0x02, 0x06) add their
// payload to `payload`. Data frames are read as blocks: acknowledgements
// are skipped; a response block (command 3) whose code is Continue (0x90)
// sets ObexMoreData and adds its Body and End-of-Body values; one whose
// code is Success (0xA0) adds them too, clears ObexMoreData and ends the
// walk with true; other blocks are skipped. Every frame's check byte and
// every block's complement byte and CRC are verified, and nothing is read
// past the end: a frame or block that does not check, a frame cut short
// and a block left incomplete give false. Fewer than four bytes: false.
bool ParseFramedReply(const QByteArray &received, QByteArray &payload);

// One AT command (CR added) in AT text frames, exchanged with a 150 ms
// time-out, its framed reply read back as text: without its first 2 and
// last 8 characters (CR LF in front, CR LF "OK" CR LF behind) when it has
// at least 10, else as it stands; "" when the reply does not read. The log
// holds the command and its bytes with secrets masked, as for any command.
QString SendATFramed(const QString &command);

} // namespace ModuloMMC
