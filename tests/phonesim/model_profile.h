#pragma once
// What one phone model answers: its identity values and its canned replies,
// read from a small text file per model (models/<name>.ini, compiled into the
// library, or any file given by path).
//
// File format (UTF-8; "#" starts a comment line):
//
//     [identity]
//     manufacturer = SIEMENS
//     model = S45
//
//     [replies]
//     +CPWD=? => +CPWD: ("P2",8),("SC",8)
//     I0 => SIEMENS
//     I0 => S45
//     +CPBS="FD" => !CME 3
//
// [identity] holds "key = value" pairs that the command handlers read;
// [content] holds more of them (what the phone stores: contacts, call
// lists, messages), in the model file or in a content file of its own
// (content/*.ini) that addContent() merges in.
// [replies] maps one command (its name and arguments as sent after "AT",
// compared without regard to case) to information lines, one per row and
// in order; a row "!ERROR", "!CME n" or "!CMS n" makes the command fail
// instead. In both sections "\r" and "\n" in a value stand for CR and LF.

#include "phonesim/command_table.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace PhoneSim {

class ModelProfile
{
public:
    // The model compiled into the library under `name` ("s45"); an empty
    // profile (answering nothing of its own) when there is none.
    static ModelProfile builtIn(const QString &name);
    static QStringList builtInNames();
    // A model file; `error` receives the reason when it cannot be read.
    static std::optional<ModelProfile> load(const QString &path, QString *error = nullptr);
    static std::optional<ModelProfile> parse(const QByteArray &text, const QString &name, QString *error = nullptr);

    // Adds the keys of a content file (a built-in set such as "default", or
    // a path) that this profile does not set itself.
    bool addContent(const QString &nameOrFile, QString *error = nullptr);

    QString name() const { return modelName; }
    QByteArray value(const QByteArray &key, const QByteArray &fallback = {}) const;
    void setValue(const QByteArray &key, const QByteArray &value) { identity.insert(key.toLower(), value); }
    // The canned reply of one command ("+CPWD=?", "I0"), if the file has one.
    std::optional<Reply> cannedReply(const QByteArray &command) const;
    void setCannedReply(const QByteArray &command, const Reply &reply) { replies.insert(command.toUpper(), reply); }

private:
    QString modelName;
    QHash<QByteArray, QByteArray> identity;
    QHash<QByteArray, Reply> replies;
};

} // namespace PhoneSim
