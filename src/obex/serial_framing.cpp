/*
 * Builds and reads the maker's serial transport in two separate layers: data blocks and the short
 * frames that carry them. FrameData wraps a packet in a block and uses up one number of the shared
 * FrameSequence; FrameSplit cuts bytes into frames. On the way back ParseFramedReply strips the
 * frames and hands data bytes to takeBlocks, which checks each block and gives its packet to
 * takeResponse, where ObexMoreData is set. SendATFramed needs the frame layer alone, since AT text
 * travels without a block.
 */
#include "obex/serial_framing.h"

#include "core/debug_log.h"
#include "core/model_tables.h"
#include "link/at_results.h"
#include "obex/crc16.h"
#include "obex/obex_bytes.h"
#include "obex/obex_exchange.h"
#include "obex/obex_headers.h"
#include "obex/obex_packets.h"
#include "obex/obex_state.h"
#include "platform/cp1252.h"

namespace ModuloMMC {

namespace {

// The length field takes two bytes, so four fields make five bytes.
constexpr qsizetype BlockHead = 5; // command, NOT command, sequence, length
constexpr qsizetype BlockCrc = 2;
constexpr int FramedATTimeoutMs = 150;

// The modulus is 255, not the 256 at which a byte wraps by itself: 254 + 1 = 255 gives 0, so 255
// never goes out.
quint8 sequenceAfter(quint8 sequence)
{
    return quint8((sequence + 1) % 255);
}

// More covers two cases, a block still incomplete and a block used up with no final answer yet;
// either way the walk goes on with the next frame.
enum class BlockWalk { More, Done, Bad };

// Takes the response body of a verified data block into `payload`.
BlockWalk takeResponse(const QByteArray &packet, QByteArray &payload)
{
    if (packet.isEmpty())
        return BlockWalk::More;
    const quint8 code = quint8(packet.at(0));
    // A packet with another code adds nothing and leaves ObexMoreData as it was.
    if (code != ObexCodes::Continue && code != ObexCodes::Success)
        return BlockWalk::More;
    QList<ObexHeaders::Header> headers;
    ObexHeaders::Walk(packet, headers);
    for (const ObexHeaders::Header &header : std::as_const(headers)) {
        if (header.id == ObexCodes::Body || header.id == ObexCodes::EndOfBody)
            payload += header.value;
    }
    ObexMoreData = code == ObexCodes::Continue;
    return code == ObexCodes::Success ? BlockWalk::Done : BlockWalk::More;
}

// Reads the complete blocks at the front of `blocks`, removing them.
BlockWalk takeBlocks(QByteArray &blocks, QByteArray &payload)
{
    // One byte alone cannot be checked against its complement, so it waits for the next frame.
    while (blocks.size() >= 2) {
        const quint8 command = quint8(blocks.at(0));
        // The ~ works on an int, so the cast back to a byte is needed: ~3 is -4, and FC as a byte.
        if (quint8(blocks.at(1)) != quint8(~command))
            return BlockWalk::Bad;
        if (command == FrameCommandAck) {
            blocks.remove(0, 2);
            continue;
        }
        if (command != FrameCommandConnect && command != FrameCommandData)
            return BlockWalk::Bad;
        if (blocks.size() < BlockHead)
            return BlockWalk::More;
        // Length bytes 00 1E give 30, so the whole block is 5 + 30 + 2 = 37 bytes.
        const qsizetype length = quint8(blocks.at(3)) << 8 | quint8(blocks.at(4));
        const qsizetype total = BlockHead + length + BlockCrc;
        if (blocks.size() < total)
            return BlockWalk::More;
        const quint16 carried = quint16(quint8(blocks.at(total - 2)) | quint8(blocks.at(total - 1)) << 8);
        // The span starts at the sequence byte and ends at the packet's last byte, index 34 for a
        // 30-byte packet. FrameData must cover the same span.
        if (ModuloCRC::CrcBuffer(blocks, 2, BlockHead + length - 1) != carried)
            return BlockWalk::Bad;
        const QByteArray packet = blocks.mid(BlockHead, length);
        blocks.remove(0, total);
        if (command == FrameCommandData && takeResponse(packet, payload) == BlockWalk::Done)
            return BlockWalk::Done;
    }
    return BlockWalk::More;
}

} // namespace

bool FrameSplit(quint8 type, const QByteArray &payload, QByteArray &frames)
{
    frames.clear();
    if (!Modulo1::UsesSerialFraming()) {
        frames = payload;
        return true;
    }
    // Each frame costs 3 bytes; the + 1 is for a shorter last frame. 70 bytes become frames of 32,
    // 32 and 6: 70 + 3 * 3 = 79.
    frames.reserve(payload.size() + 3 * (payload.size() / FramePayloadMax + 1));
    for (qsizetype at = 0; at < payload.size(); at += FramePayloadMax) {
        const qsizetype n = std::min<qsizetype>(FramePayloadMax, payload.size() - at);
        frames.append(char(type));
        frames.append(char(n));
        frames.append(char(type ^ quint8(n)));
        frames.append(payload.constData() + at, n);
    }
    return true;
}

bool FrameData(quint8 command, const QByteArray &packet, QByteArray &block)
{
    block.clear();
    if (!Modulo1::UsesSerialFraming()) {
        block = packet;
        return true;
    }
    if (command == FrameCommandAck) {
        block.append(char(FrameCommandAck));
        block.append(char(quint8(~FrameCommandAck)));
        return true;
    }
    if ((command != FrameCommandConnect && command != FrameCommandData) || packet.size() > FramedPacketMax)
        return false;
    // Comes after the checks, so a refused packet uses no number. Each further call does, even for
    // the same packet.
    FrameSequence = command == FrameCommandConnect ? 0 : sequenceAfter(FrameSequence);
    block.reserve(BlockHead + packet.size() + BlockCrc);
    block.append(char(command));
    block.append(char(quint8(~command)));
    block.append(char(FrameSequence));
    block.append(char(quint8(packet.size() / 256)));
    block.append(char(quint8(packet.size() % 256)));
    block.append(packet);
    // Must run before the CRC's own bytes are appended, because the span ends at the block's
    // current last byte.
    const quint16 crc = ModuloCRC::CrcBuffer(block, 2, block.size() - 1);
    block.append(char(quint8(crc & 0xFF)));
    block.append(char(quint8(crc >> 8)));
    return true;
}

bool ParseFramedReply(const QByteArray &received, QByteArray &payload)
{
    // After a false return `payload` may still hold what earlier frames gave; use it only on true.
    payload.clear();
    if (received.size() < 4)
        return false;
    // Kept across frames, since a block may be longer than one: 37 bytes arrive as 32 and 5.
    QByteArray blocks;
    qsizetype at = 0;
    while (at < received.size()) {
        if (at + 3 > received.size())
            return false;
        const quint8 type = quint8(received.at(at));
        const quint8 n = quint8(received.at(at + 1));
        if (n < 1 || n > FramePayloadMax || quint8(received.at(at + 2)) != quint8(type ^ n) || at + 3 + n > received.size())
            return false;
        const QByteArray chunk = received.mid(at + 3, n);
        if (type == FrameTypeATReply || type == FrameTypeAT) {
            payload += chunk;
        } else if (type == FrameTypeData) {
            blocks += chunk;
            switch (takeBlocks(blocks, payload)) {
            case BlockWalk::Done:
                return true;
            case BlockWalk::Bad:
                return false;
            case BlockWalk::More:
                break;
            }
        }
        at += 3 + n;
    }
    // Bytes left here are the start of a block whose rest never came.
    return blocks.isEmpty();
}

QString SendATFramed(const QString &command)
{
    const QString line = command + u'\r';
    QByteArray frames;
    FrameSplit(FrameTypeAT, Cp1252::fromUnicode(line), frames);
    const QString masked = Debug::MaskSecrets(command);
    QByteArray maskedFrames;
    // The masked text is framed anew, because each frame's length and check byte depend on its
    // payload.
    if (masked != command)
        FrameSplit(FrameTypeAT, Cp1252::fromUnicode(masked + u'\r'), maskedFrames);

    QByteArray reply;
    ObexExchange::SendAndWaitLogged(frames, maskedFrames.isEmpty() ? frames : maskedFrames, reply,
                                    FramedATTimeoutMs, masked);
    QByteArray payload;
    if (!ParseFramedReply(reply, payload))
        return {};
    return AtResults::shapeReply(BytesToString(payload));
}

} // namespace ModuloMMC
