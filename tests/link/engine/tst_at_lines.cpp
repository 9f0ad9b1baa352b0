// Received text to reply and indications, and the result table: pure
// functions, checked for every way a stream can be cut into chunks.

#include "link/at_lines.h"
#include "link/at_results.h"

#include <QTest>

namespace {

// What a run of feed() calls gave, joined over its chunks, so that the same stream can be compared
// whatever way it was cut.
struct Split {
    QString reply;
    QStringList lines;
    QStringList unsolicited;
};

// Feeds the chunks in order to the caller's splitter and neither starts a reply nor resets
// anything. What the splitter holds from an earlier call therefore carries over, which
// lineBegunBeforeAWriteReadsWhole() needs when it feeds one splitter in two goes.
Split feedAll(AtLineSplitter &splitter, const QStringList &chunks)
{
    Split out;
    for (const QString &chunk : chunks) {
        const AtLineSplitter::Output o = splitter.feed(chunk);
        for (const AtLineSplitter::Line &line : o.lines) {
            out.lines.append(line.text);
            // Line::end counts within the reply of this one feed(), not within the joined text, so
            // it has to be checked here, chunk by chunk. An end that is out of range leaves an
            // extra entry among the lines, and a comparison of the lines then fails with the
            // reason in its text.
            if (line.end > o.reply.size())
                out.lines.append(QStringLiteral("<line end beyond the chunk's reply>"));
        }
        out.reply += o.reply;
        out.unsolicited += o.unsolicited;
    }
    return out;
}

} // namespace

// Qt Test runs each slot that has a _data partner once per row of that table, matching the two by
// name, so a slot and its table must be renamed together. The class is declared in a .cpp file,
// which is why the .moc file has to be included at the end.
class tst_at_lines : public QObject
{
    Q_OBJECT

private slots:
    void splitting_data();
    void splitting();
    void lineEndsPointBehindTheLine();
    void heldTailWaitsForItsLine();
    void lineBegunBeforeAWriteReadsWhole_data();
    void lineBegunBeforeAWriteReadsWhole();
    void finalResults_data();
    void finalResults();
    void shaping_data();
    void shaping();
    void expectedPrefix_data();
    void expectedPrefix();
    void safeCommands_data();
    void safeCommands();
    void commandsThatChangeNothing_data();
    void commandsThatChangeNothing();
};

void tst_at_lines::splitting_data()
{
    // The first two columns are what startReply() is given: the command whose echo may come back,
    // and the prefix of the lines that answer it. The last two are what must come out of the
    // stream, and the reply keeps its CR LF to the character.
    QTest::addColumn<QString>("echo");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("stream");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QStringList>("unsolicited");

    const QString cmti = QStringLiteral("+CMTI: \"SM\",3");
    QTest::newRow("plain reply") << QString() << QString() << QStringLiteral("\r\n+CSQ: 15,99\r\n\r\nOK\r\n")
                                 << QStringLiteral("\r\n+CSQ: 15,99\r\n\r\nOK\r\n") << QStringList();
    // The line breaks around an indication go with it: the reply ends right behind the CR LF of
    // OK, and the indication comes out as bare text.
    QTest::newRow("indication after the final OK") << QString() << QString()
                                                   << QStringLiteral("\r\nA\r\n\r\nOK\r\n\r\n+CREG: 1,\"1A2B\",\"3C4D\"\r\n")
                                                   << QStringLiteral("\r\nA\r\n\r\nOK\r\n") << QStringList{QStringLiteral("+CREG: 1,\"1A2B\",\"3C4D\"")};
    // The CR LF before +CMTI and the one after it are both taken out. The two CR LF pairs after
    // entry 1 thus become one, and entry 2 follows entry 1 as if nothing had come between.
    QTest::newRow("indication inside a reply") << QString() << QString()
                                               << QStringLiteral("\r\n+CPBR: 1,\"1\",129,\"A\"\r\n\r\n") + cmti + QStringLiteral("\r\n+CPBR: 2,\"2\",129,\"B\"\r\n\r\nOK\r\n")
                                               << QStringLiteral("\r\n+CPBR: 1,\"1\",129,\"A\"\r\n+CPBR: 2,\"2\",129,\"B\"\r\n\r\nOK\r\n") << QStringList{cmti};
    QTest::newRow("indication before a reply") << QString() << QString() << QStringLiteral("\r\n") + cmti + QStringLiteral("\r\n\r\nOK\r\n")
                                               << QStringLiteral("\r\nOK\r\n") << QStringList{cmti};
    QTest::newRow("ring and caller") << QString() << QString() << QStringLiteral("\r\nRING\r\n\r\n+CLIP: \"+39340\",145\r\n")
                                     << QString() << QStringList{QStringLiteral("RING"), QStringLiteral("+CLIP: \"+39340\",145")};
    // RING counts only as a whole line. A longer word that starts with it, such as a stored name,
    // has to stay in the reply.
    QTest::newRow("a name RINGO is a reply line") << QString() << QString() << QStringLiteral("\r\nRINGO\r\n\r\nOK\r\n")
                                                  << QStringLiteral("\r\nRINGO\r\n\r\nOK\r\n") << QStringList();
    // The same +CREG: prefix is an indication in the row "indication after the final OK". Here the
    // command asked for it, so the line must stay in the reply and nothing may be reported as
    // unsolicited.
    QTest::newRow("expected +CREG answers the query") << QString() << QStringLiteral("+CREG:")
                                                      << QStringLiteral("\r\n+CREG: 2,1,\"1A2B\",\"3C4D\"\r\n\r\nOK\r\n")
                                                      << QStringLiteral("\r\n+CREG: 2,1,\"1A2B\",\"3C4D\"\r\n\r\nOK\r\n") << QStringList();
    // The echo is dropped with the one CR that ended the command, 8 characters here. The CR LF
    // that follows already belongs to the answer and stays.
    QTest::newRow("echo dropped") << QStringLiteral("AT+CGMI") << QString() << QStringLiteral("AT+CGMI\r\r\nSIEMENS\r\n\r\nOK\r\n")
                                  << QStringLiteral("\r\nSIEMENS\r\n\r\nOK\r\n") << QStringList();
    // An echo is announced but the phone sends none: the answer must come through with nothing
    // taken from its front.
    QTest::newRow("no echo to drop") << QStringLiteral("AT") << QString() << QStringLiteral("\r\nOK\r\n") << QStringLiteral("\r\nOK\r\n")
                                     << QStringList();
    // A prompt and, in the next row, an ERROR have no line end. They must still come out in full,
    // since a splitter that waited for CR LF would keep them for good.
    QTest::newRow("prompt") << QString() << QString() << QStringLiteral("\r\n> ") << QStringLiteral("\r\n> ") << QStringList();
    QTest::newRow("ERROR without CR") << QString() << QString() << QStringLiteral("\r\nERROR") << QStringLiteral("\r\nERROR")
                                      << QStringList();
    QTest::newRow("a quote does not hide CR LF") << QString() << QString() << QStringLiteral("\r\n+CPBR: 1,\"1\",129,\"A\"B\r\n\r\nOK\r\n")
                                                 << QStringLiteral("\r\n+CPBR: 1,\"1\",129,\"A\"B\r\n\r\nOK\r\n") << QStringList();
    QTest::newRow("lone LF lines") << QString() << QString() << QStringLiteral("\nX\n\nOK\n") << QStringLiteral("\nX\n\nOK\n")
                                   << QStringList();
}

void tst_at_lines::splitting()
{
    QFETCH(QString, echo);
    QFETCH(QString, expected);
    QFETCH(QString, stream);
    QFETCH(QString, reply);
    QFETCH(QStringList, unsolicited);

    // In one piece, cut in two at every position, and one character at a time.
    QList<QStringList> cuts;
    cuts.append({stream});
    // Starts at 1 and stops before the size, so neither part is empty. The 4 characters of the
    // prompt row give 3 such cuts, 5 runs with the whole stream and the single characters.
    for (qsizetype at = 1; at < stream.size(); ++at)
        cuts.append({stream.left(at), stream.mid(at)});
    QStringList single;
    for (QChar c : stream)
        single.append(QString(c));
    cuts.append(single);

    for (const QStringList &chunks : std::as_const(cuts)) {
        // A new splitter for each cut, so that nothing held back in one run can reach the next.
        AtLineSplitter splitter;
        splitter.startReply(echo, expected);
        const Split got = feedAll(splitter, chunks);
        const QString where = QStringLiteral("chunks: ") + chunks.join(u'|').toHtmlEscaped();
        QVERIFY2(got.reply == reply, qPrintable(where + QStringLiteral(" reply: ") + got.reply.toHtmlEscaped()));
        QVERIFY2(got.unsolicited == unsolicited, qPrintable(where));
    }
}

void tst_at_lines::lineEndsPointBehindTheLine()
{
    AtLineSplitter splitter;
    splitter.startReply(QString(), QString());
    const AtLineSplitter::Output out = splitter.feed(u"\r\n+CPBR: 1\r\n+CPBR: 2\r\n\r\nOK\r\n");
    // The empty line before OK gives no entry, hence three lines and not four.
    QCOMPARE(out.lines.size(), 3);
    QCOMPARE(out.lines.at(0).text, QStringLiteral("+CPBR: 1"));
    // The end lies behind the line's own CR LF: 2 + 8 + 2 = 12 for the first line. Cutting the
    // reply there leaves the next line whole.
    QCOMPARE(out.reply.left(out.lines.at(0).end), QStringLiteral("\r\n+CPBR: 1\r\n"));
    QCOMPARE(out.lines.at(2).text, QStringLiteral("OK"));
    QCOMPARE(out.lines.at(2).end, out.reply.size());
}

void tst_at_lines::heldTailWaitsForItsLine()
{
    // The start of a possible indication is held back, anything else goes at once.
    AtLineSplitter splitter;
    splitter.startReply(QString(), QString());
    // After "+CM" the line can still turn into +CMTI, so nothing is given out. The CR LF in front
    // is held as well, because it would have to go with the indication.
    QCOMPARE(splitter.feed(u"\r\n+CM").reply, QString());
    QCOMPARE(splitter.held(), QStringLiteral("\r\n+CM"));
    // "GR" settles that this is no indication, and the held part comes out in front of the new
    // text, with nothing lost or doubled.
    const AtLineSplitter::Output rest = splitter.feed(u"GR: 0,,23\r\n");
    QCOMPARE(rest.reply, QStringLiteral("\r\n+CMGR: 0,,23\r\n"));
    QCOMPARE(splitter.feed(u"\r\n> ").reply, QStringLiteral("\r\n> "));
    QVERIFY(splitter.held().isEmpty());
}

void tst_at_lines::lineBegunBeforeAWriteReadsWhole_data()
{
    QTest::addColumn<QString>("before");
    // The earliest point in `before` at which the write may fall. In the echo row "OK" starts at
    // 18, so the writes fall at 19 to 22, the first of them between O and K. The prompt rows start
    // at 4, behind the space, and at 3, between ">" and the space.
    QTest::addColumn<int>("firstCut");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QStringList>("lines");

    // The S7 probe's answer arriving as the S10 probe goes out (an ERROR
    // before it made the program move on): its OK is the S7 probe's.
    const QString s7 = QStringLiteral("\r\nERROR\r\n\r\n100\r\n\r\nOK\r\n");
    const QString s10 = QStringLiteral("ATS10=101S10?");
    QTest::newRow("probe answer, next probe written inside it")
        << s7 << 0 << s10 << QStringLiteral("\r\n101\r\n\r\nOK\r\n")
        << QStringList{"ERROR", "100", "OK", "101", "OK"};
    // With the echo on, the echo of what was written follows the line begun
    // before it (written once the last line before the echo has begun), and
    // is still dropped.
    QTest::newRow("echo behind the begun line")
        << s7 << int(s7.lastIndexOf(QStringLiteral("OK"))) + 1 << s10 << s10 + QStringLiteral("\r\r\n101\r\n\r\nOK\r\n")
        << QStringList{"ERROR", "100", "OK", "101", "OK"};
    // A late reply of several lines, a command written inside one of them.
    QTest::newRow("late reply, a command written inside it")
        << QStringLiteral("\r\n+CPBR: 1,\"0611\",129,\"Anna\"\r\n+CPBR: 2,\"0612\",129,\"Bruno\"\r\n\r\nOK\r\n") << 0
        << QStringLiteral("AT+CGMI") << QStringLiteral("\r\nSIEMENS\r\n\r\nOK\r\n")
        << QStringList{"+CPBR: 1,\"0611\",129,\"Anna\"", "+CPBR: 2,\"0612\",129,\"Bruno\"", "OK", "SIEMENS", "OK"};
    // The data prompt has no end: the data written after it begin nothing.
    QTest::newRow("data after the prompt") << QStringLiteral("\r\n> ") << 4 << QStringLiteral("0011") + QChar(26)
                                           << QStringLiteral("\r\n+CMGS: 5\r\n\r\nOK\r\n") << QStringList{"+CMGS: 5", "OK"};
    // With the echo on, the data are echoed behind the prompt on its line;
    // the prompt's space may come apart from its ">", after the data went.
    QTest::newRow("echoed data after a prompt cut before its space")
        << QStringLiteral("\r\n> ") << 3 << QStringLiteral("0011") + QChar(26)
        << QStringLiteral("0011\r\n\r\n+CMGW: 1\r\n\r\nOK\r\n") << QStringList{"+CMGW: 1", "OK"};
}

void tst_at_lines::lineBegunBeforeAWriteReadsWhole()
{
    // Every byte is read as part of its own line, whatever is written while
    // it arrives: the write falls at every point of what came before it,
    // and what comes after is cut at every point, or taken a character at a
    // time.
    QFETCH(QString, before);
    QFETCH(int, firstCut);
    QFETCH(QString, written);
    QFETCH(QString, after);
    QFETCH(QStringList, lines);
    // The upper bound is included, so the last write comes after all of `before` has been read.
    // What was not yet read then arrives behind the write, in front of `after`.
    for (qsizetype at = firstCut; at <= before.size(); ++at) {
        const QString rest = before.mid(at) + after;
        QList<QStringList> cuts;
        // Unlike splitting(), this cuts at 0 and at the full size too, so the splitter is also fed
        // an empty chunk, first or last.
        for (qsizetype cut = 0; cut <= rest.size(); ++cut)
            cuts.append({rest.left(cut), rest.mid(cut)});
        QStringList single;
        for (QChar c : rest)
            single.append(QString(c));
        cuts.append(single);
        for (const QStringList &chunks : std::as_const(cuts)) {
            AtLineSplitter splitter;
            // The order is the point of the test: a first reply is started and partly read, then a
            // second is started on the same splitter. startReply() must therefore keep a line
            // already begun and not clear it.
            splitter.startReply(QStringLiteral("AT"), QString());
            Split got = feedAll(splitter, {before.left(at)});
            // From here the expected prefix is that of the new command, while lines of the earlier
            // reply may still come. In the late reply row the +CPBR lines must still be reported
            // although AT+CGMI has been written.
            splitter.startReply(written, AtResults::expectedPrefixOf(written));
            const Split then = feedAll(splitter, chunks);
            // A line begun before the write and ended after it has to appear once, whole and in
            // its place. Only the lines are compared, not the reply text.
            got.lines += then.lines;
            const QString where = QStringLiteral("written after %1 characters, then: %2").arg(at).arg(chunks.join(u'|').toHtmlEscaped());
            QVERIFY2(got.lines == lines, qPrintable(where + QStringLiteral(" lines: ") + got.lines.join(u'|').toHtmlEscaped()));
            // Each row's stream ends with a line end, so the splitter must be left with no line
            // open. A remainder here would be joined to the next answer.
            QVERIFY2(splitter.begun().isEmpty() && !splitter.inLine(), qPrintable(where));
        }
    }
}

void tst_at_lines::finalResults_data()
{
    // For a line that is not final the last three columns are fillers: finalResults() returns
    // before it looks at them. In the other rows a code of -1 means that no number was given, and
    // a dialText of 0 that there is none.
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("dialling");
    QTest::addColumn<bool>("isFinal");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("dialText");

    QTest::newRow("OK") << "OK" << false << true << int(AtOutcome::Ok) << -1 << 0;
    // ERROR carries its dialText even when not dialling, unlike the other results tested without
    // dialling.
    QTest::newRow("ERROR") << "ERROR" << false << true << int(AtOutcome::Error) << -1 << 803;
    QTest::newRow("CME") << "+CME ERROR: 10" << false << true << int(AtOutcome::CmeError) << 10 << 0;
    QTest::newRow("CMS") << "+CMS ERROR: 304" << false << true << int(AtOutcome::CmsError) << 304 << 0;
    // Words in place of a number, or nothing behind the colon, still end the command. Only the
    // code is missing, so it is -1 and not 0.
    QTest::newRow("CME verbose") << "+CME ERROR: SIM not inserted" << false << true << int(AtOutcome::CmeError) << -1 << 0;
    QTest::newRow("CME without code") << "+CME ERROR:" << false << true << int(AtOutcome::CmeError) << -1 << 0;
    QTest::newRow("OK with blanks") << " OK " << false << true << int(AtOutcome::Ok) << -1 << 0;
    // A result counts only as the whole line, apart from blanks around it. Otherwise a phonebook
    // name could end a reply early.
    QTest::newRow("name ERROR in a line") << "+CPBR: 1,\"1\",129,\"ERROR\"" << false << false << 0 << 0 << 0;
    QTest::newRow("OKAY") << "OKAY" << false << false << 0 << 0 << 0;
    QTest::newRow("ERRORS") << "ERRORS" << false << false << 0 << 0 << 0;
    // The same word is final or not depending on `dialling` alone, as the next row shows.
    QTest::newRow("BUSY not dialling") << "BUSY" << false << false << 0 << 0 << 0;
    QTest::newRow("BUSY dialling") << "BUSY" << true << true << int(AtOutcome::DialResult) << -1 << 800;
    QTest::newRow("NO CARRIER dialling") << "NO CARRIER" << true << true << int(AtOutcome::DialResult) << -1 << 801;
    QTest::newRow("NO DIALTONE dialling") << "NO DIALTONE" << true << true << int(AtOutcome::DialResult) << -1 << 802;
}

void tst_at_lines::finalResults()
{
    QFETCH(QString, line);
    QFETCH(bool, dialling);
    QFETCH(bool, isFinal);
    QFETCH(int, outcome);
    QFETCH(int, code);
    QFETCH(int, dialText);
    const auto match = AtResults::finalResultOf(line, dialling);
    QCOMPARE(match.has_value(), isFinal);
    // The comparison above has already failed the row if a match was missing or unwanted, so no
    // match here is the expected end, and the accesses below have a value.
    if (!match)
        return;
    QCOMPARE(int(match->outcome), outcome);
    QCOMPARE(match->errorCode, code);
    QCOMPARE(match->dialText, dialText);
}

void tst_at_lines::shaping_data()
{
    QTest::addColumn<QString>("buffer");
    QTest::addColumn<QString>("shaped");
    // Two characters go from the front and the eight of CR LF, CR LF, OK, CR LF from the end: 21
    // characters in, 11 out.
    QTest::newRow("one line") << "\r\n+CSQ: 15,99\r\n\r\nOK\r\n" << "+CSQ: 15,99";
    QTest::newRow("two lines keep the inner CR LF") << "\r\nA\r\nB\r\n\r\nOK\r\n" << "A\r\nB";
    QTest::newRow("bare OK whole") << "\r\nOK\r\n" << "\r\nOK\r\n";
    QTest::newRow("7 characters whole") << "\r\nERROR" << "\r\nERROR";
    QTest::newRow("9 characters whole") << "AT\r\r\nOK\r\n" << "AT\r\r\nOK\r\n";
    // The boundary: exactly 10 characters leave nothing, while the shorter buffers in the rows
    // above are returned untouched.
    QTest::newRow("10 characters empty") << "\r\n\r\n\r\nOK\r\n" << "";
    QTest::newRow("empty") << "" << "";
}

void tst_at_lines::shaping()
{
    QFETCH(QString, buffer);
    QFETCH(QString, shaped);
    QCOMPARE(AtResults::shapeReply(buffer), shaped);
}

void tst_at_lines::expectedPrefix_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("prefix");
    // The prefix is the name from its + or ^ up to "?", "=" or the end, in capitals and with a
    // colon added. It is what startReply() takes to tell an answer from an indication.
    QTest::newRow("query") << "AT+CREG?" << "+CREG:";
    QTest::newRow("set") << "AT+CPBR=1,250" << "+CPBR:";
    QTest::newRow("maker command") << "AT^SCID" << "^SCID:";
    QTest::newRow("after a basic command") << "ATE0+CSQ" << "+CSQ:";
    QTest::newRow("lower case") << "at+clcc" << "+CLCC:";
    QTest::newRow("basic only") << "ATE0" << "";
    // There are plus signs but no name behind them, so no prefix, and not a bare colon.
    QTest::newRow("escape") << "+++" << "";
}

void tst_at_lines::expectedPrefix()
{
    QFETCH(QString, command);
    QFETCH(QString, prefix);
    QCOMPARE(AtResults::expectedPrefixOf(command), prefix);
}

void tst_at_lines::safeCommands_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("safe");
    QTest::newRow("ordinary") << "AT+CPBW=1,\"123\",129,\"Anna\"" << true;
    // Ctrl-Z is allowed only as the last character, where it ends message data. CR and LF are
    // refused at every place, the end included, so a command has to be passed without its
    // terminator.
    QTest::newRow("Ctrl-Z alone") << QString(QChar(26)) << true;
    QTest::newRow("data ended by Ctrl-Z") << QStringLiteral("0011000B91") + QChar(26) << true;
    // A CR ends a command line, so the phone would run the part behind it as a second command,
    // here a phonebook delete.
    QTest::newRow("CR inside") << "ATD123;\rAT+CPBW=1" << false;
    QTest::newRow("LF inside") << "AT+CPBW=1,\"1\",129,\"a\nb\"" << false;
    QTest::newRow("CR at the end") << "AT\r" << false;
    QTest::newRow("Ctrl-Z inside") << QStringLiteral("AT+CMGS=1") + QChar(26) + QStringLiteral("AT") << false;
    QTest::newRow("escape") << "+++" << true;
}

void tst_at_lines::safeCommands()
{
    QFETCH(QString, command);
    QFETCH(bool, safe);
    QCOMPARE(AtResults::isSafeCommand(command), safe);
}

// Only a command that changes nothing on the phone may be sent twice
// when its answer is lost: a write, a delete or a send never.
void tst_at_lines::commandsThatChangeNothing_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("changesNothing");
    QTest::newRow("memory query") << "AT+CPBS?" << true;
    QTest::newRow("range test") << "AT+CPBR=?" << true;
    // An "=" does not by itself mean a write, so the command's name has to decide: +CPBR reads
    // with its arguments, +CPBW changes entries with them.
    QTest::newRow("phonebook range read") << "AT+CPBR=1,250" << true;
    QTest::newRow("phonebook read, lower case") << "at+cpbr=3" << true;
    QTest::newRow("phonebook memory chosen") << "AT+CPBS=\"SM\"" << true;
    QTest::newRow("sms list") << "AT+CMGL=4" << true;
    QTest::newRow("sms read") << "AT+CMGR=3" << true;
    QTest::newRow("sms memories query") << "AT+CPMS?" << true;
    QTest::newRow("object read") << "AT^SBNR=\"vcf\",2" << true;
    QTest::newRow("battery") << "AT+CBC" << true;
    QTest::newRow("phonebook write") << "AT+CPBW=1,\"123\",129,\"Anna\"" << false;
    // A "?" at the end does not make a query either, since it can be the last letter of a name.
    // The dial row further down has a real query at its end and is still refused for what stands
    // in front.
    QTest::newRow("phonebook write, a name ending in ?") << "AT+CPBW=1,\"123\",129,Chi?" << false;
    QTest::newRow("phonebook delete") << "AT+CPBW=1" << false;
    QTest::newRow("sms delete") << "AT+CMGD=3" << false;
    QTest::newRow("sms send") << "AT+CMGS=23" << false;
    QTest::newRow("sms store") << "AT+CMGW=23,2" << false;
    QTest::newRow("object write") << "AT^SBNW=\"vcf\",2,1,1" << false;
    QTest::newRow("object delete") << "AT^SBNW=\"vcf\",2,0" << false;
    QTest::newRow("dial") << "ATD+39021111;" << false;
    QTest::newRow("dial ending in a query") << "ATD*#06#;AT+CPBS?" << false;
    QTest::newRow("service centre set") << "AT+CSCA=\"+393401234567\"" << false;
    QTest::newRow("clock set") << "AT+CCLK=\"26/12/15,18:00:00\"" << false;
    // isSafeCommand() accepts this one and changesNothing() does not: the first asks whether the
    // text may be sent at all, the second whether it may be repeated.
    QTest::newRow("escape") << "+++" << false;
    QTest::newRow("data") << QStringLiteral("Come stai?") + QChar(26) << false;
    // The front alone would pass as a read. The write behind the CR must make the whole text count
    // as a change.
    QTest::newRow("read glued to a write") << "AT+CPBR=1\rAT+CPBW=1" << false;
}

void tst_at_lines::commandsThatChangeNothing()
{
    QFETCH(QString, command);
    QFETCH(bool, changesNothing);
    QCOMPARE(AtResults::changesNothing(command), changesNothing);
}

// This main creates a QCoreApplication only, so the test runs without a display.
QTEST_GUILESS_MAIN(tst_at_lines)
#include "tst_at_lines.moc"
