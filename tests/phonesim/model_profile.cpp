/*
 * Turns a line-based text into a hash of values and a hash of canned replies, and looks entries up
 * again. Built-in models and content sets are first mapped from a name to a resource path; they
 * and plain files then go through load(), which hands the bytes to parse(). Keys are stored in
 * lower case and commands in upper case, and the lookups fold their argument the same way, so code
 * that touches either hash must keep to that. The resources have to be registered before a
 * ":/phonesim" path is opened.
 */
#include "phonesim/model_profile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// Stays outside the namespace because Q_INIT_RESOURCE declares a function that must be found at
// global scope.
static void initPhonesimResources()
{
    // The models are a resource of this static library: make sure they are
    // registered whichever program links it.
    Q_INIT_RESOURCE(phonesim_models);
}

namespace PhoneSim {

namespace {

// Works in one pass from left to right, so an escaped backslash cannot start a second escape: the
// three characters \\n give a backslash and an "n", not a line feed. An unknown escape such as \t
// keeps both characters, and so does a backslash at the end.
QByteArray unescape(const QByteArray &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == '\\' && i + 1 < text.size()) {
            const char next = text.at(i + 1);
            if (next == 'r') { out.append('\r'); ++i; continue; }
            if (next == 'n') { out.append('\n'); ++i; continue; }
            if (next == '\\') { out.append('\\'); ++i; continue; }
        }
        out.append(text.at(i));
    }
    return out;
}

// "!ERROR", "!CME 3", "!CMS 500": a failing row; nullopt for an ordinary line.
std::optional<Reply> failureRow(const QByteArray &value)
{
    if (!value.startsWith('!'))
        return std::nullopt;
    // "!cme 3" gives the parts "cme" and "3", hence CME error 3. A missing or non-numeric code
    // counts as 0.
    const QList<QByteArray> parts = value.mid(1).simplified().split(' ');
    const QByteArray kind = parts.value(0).toUpper();
    const int code = parts.value(1).toInt();
    if (kind == "ERROR")
        return Reply::error();
    if (kind == "CME")
        return Reply::cme(code);
    if (kind == "CMS")
        return Reply::cms(code);
    // An unknown word after "!" is no failure, so parse() stores that row as an ordinary
    // information line.
    return std::nullopt;
}

} // namespace

ModelProfile ModelProfile::builtIn(const QString &name)
{
    initPhonesimResources();
    const QString path = QStringLiteral(":/phonesim/models/%1.ini").arg(name.toLower());
    if (auto profile = load(path))
        return *profile;
    // Reached when load() fails for whatever reason. The name keeps the caller's spelling here,
    // whereas a loaded model is named after its lower-case file.
    ModelProfile empty;
    empty.modelName = name;
    return empty;
}

QStringList ModelProfile::builtInNames()
{
    initPhonesimResources();
    QStringList names;
    const QStringList files = QDir(QStringLiteral(":/phonesim/models")).entryList({QStringLiteral("*.ini")}, QDir::Files, QDir::Name);
    for (const QString &file : files)
        names.append(QFileInfo(file).completeBaseName());
    return names;
}

std::optional<ModelProfile> ModelProfile::load(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    return parse(file.readAll(), QFileInfo(path).completeBaseName(), error);
}

std::optional<ModelProfile> ModelProfile::parse(const QByteArray &text, const QString &name, QString *error)
{
    ModelProfile profile;
    profile.modelName = name;
    QByteArray section;
    int lineNumber = 0;
    for (QByteArray line : text.split('\n')) {
        ++lineNumber;
        if (line.endsWith('\r'))
            line.chop(1);
        const QByteArray trimmed = line.trimmed();
        // A "#" further along a row belongs to the value.
        if (trimmed.isEmpty() || trimmed.startsWith('#'))
            continue;
        if (trimmed.startsWith('[') && trimmed.endsWith(']')) {
            // The name is not checked here; an unknown section fails at its first row, in the last
            // branch below.
            section = trimmed.mid(1, trimmed.size() - 2).trimmed().toLower();
            continue;
        }
        if (section == "identity" || section == "content") {
            const qsizetype eq = trimmed.indexOf('=');
            // Refuses a row without "=" as well as one with an empty key, where the index is 0.
            if (eq <= 0) {
                if (error)
                    *error = QStringLiteral("%1 line %2: \"key = value\" expected").arg(name).arg(lineNumber);
                return std::nullopt;
            }
            // Trimming comes before unescaping, so a "\r" or "\n" written at the end of a value
            // survives. Splitting at the first "=" lets the value contain more of them, and a
            // repeated key takes the last value.
            profile.identity.insert(trimmed.left(eq).trimmed().toLower(), unescape(trimmed.mid(eq + 1).trimmed()));
        } else if (section == "replies") {
            const qsizetype arrow = trimmed.indexOf("=>");
            if (arrow <= 0) {
                if (error)
                    *error = QStringLiteral("%1 line %2: \"command => line\" expected").arg(name).arg(lineNumber);
                return std::nullopt;
            }
            const QByteArray command = trimmed.left(arrow).trimmed().toUpper();
            const QByteArray value = unescape(trimmed.mid(arrow + 2).trimmed());
            if (auto failure = failureRow(value)) {
                // Replaces whatever rows the command has gathered so far.
                profile.replies.insert(command, *failure);
                continue;
            }
            // The first row creates the reply, and later rows of the same command add their line
            // to it.
            Reply &reply = profile.replies[command];
            reply.lines.append(value);
        } else {
            if (error)
                *error = QStringLiteral("%1 line %2: outside [identity], [content] or [replies]").arg(name).arg(lineNumber);
            return std::nullopt;
        }
    }
    return profile;
}

bool ModelProfile::addContent(const QString &nameOrFile, QString *error)
{
    initPhonesimResources();
    const QString builtInPath = QStringLiteral(":/phonesim/content/%1.ini").arg(nameOrFile.toLower());
    // A built-in set wins over a file of the same name; a path keeps its case.
    const QString path = QFile::exists(builtInPath) ? builtInPath : nameOrFile;
    const auto content = load(path, error);
    if (!content)
        return false;
    for (auto it = content->identity.cbegin(); it != content->identity.cend(); ++it) {
        // The profile's own keys win, and of several content files the one added first. Rows under
        // [replies] in a content file are not merged.
        if (!identity.contains(it.key()))
            identity.insert(it.key(), it.value());
    }
    return true;
}

QByteArray ModelProfile::value(const QByteArray &key, const QByteArray &fallback) const
{
    // The fallback stands in for an absent key; a key set to nothing yields an empty value.
    return identity.value(key.toLower(), fallback);
}

std::optional<Reply> ModelProfile::cannedReply(const QByteArray &command) const
{
    const auto it = replies.constFind(command.toUpper());
    if (it == replies.constEnd())
        return std::nullopt;
    return it.value();
}

} // namespace PhoneSim
