#pragma once
// The conversation with the outside SMS program "quorvi" that the composer's
// alternative send mode drives: the number and the message text are handed
// over as they change (two items, "txtNum" and "txtMsg", of the topic
// "quorvi|form"), and one command, "SENDA", makes the program send.
//
// On Linux the conversation runs over a local socket named after the topic
// in the user's private scratch folder (no other user can put a listener
// there). One request per line, in UTF-8:
//     POKE <item> <text>
//     EXECUTE <command>
// with "\" written "\\", a carriage return "\r" and a line feed "\n", so a
// text of several lines stays one request. Nothing is answered.
//
// open(): when nobody listens, the program "quorvi" of the program folder is
// started once (detached) and the link tried again at once; when that fails
// too the link stays closed and later pokes and commands do nothing.

#include <QString>

#include <memory>

class QLocalSocket;

class OutsideSmsLink
{
public:
    OutsideSmsLink();
    ~OutsideSmsLink();

    static QString Topic() { return QStringLiteral("quorvi|form"); }
    // The socket's full path.
    static QString ServerPath();
    // The outside program in the program folder.
    static QString ProgramPath();

    // True when the link is open (also when it already was).
    bool open();
    bool isOpen() const;
    void poke(const QString &item, const QString &text);
    void execute(const QString &command);

    // How a text travels in a request, and back.
    static QString Escaped(const QString &text);
    static QString Unescaped(const QString &text);

private:
    bool connectOnce();
    void sendLine(const QString &line);
    std::unique_ptr<QLocalSocket> socket_;
};
