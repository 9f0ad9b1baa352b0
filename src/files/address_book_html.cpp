/*
 * Builds the address book as one HTML text, turns it into Windows-1252 bytes and, in a separate
 * call, puts such bytes on disk. The page is a chain of fixed templates with the contacts' values
 * set between them; many templates stop in the middle of a tag or a cell, so their order is part
 * of the markup. Every value of a contact passes through the escaping once, directly or inside the
 * function that builds a mail or web cell, before it joins the page.
 */
#include "files/address_book_html.h"

#include "core/desktop_services.h"
#include "core/file_services.h"
#include "core/string_table.h"
#include "files/address_book_printout.h"
#include "platform/app_paths.h"
#include "platform/cp1252.h"

#include <QDir>
#include <QFileInfo>

namespace AddressBookHtml {

namespace {

const QString Crlf = QStringLiteral("\r\n");

// The templates, the same in every language. 10001 declares the page's
// character set, which must match the bytes written (Windows-1252).
QString templateText(int id)
{
    // The fragments depend on each other: 10002 ends inside the src attribute of the header
    // picture and 10003 closes it, 10004 and 10005 complete the header table. A change to one
    // fragment has to keep the tags and quotes its neighbours leave open or close.
    switch (id) {
    case 10001:
        return QStringLiteral("<html>\r\n<head>\r\n<meta charset=\"windows-1252\">\r\n<title>");
    case 10002:
        return QStringLiteral(
            "</title>\r\n<style type=\"text/css\">\r\n<!--\r\n"
            ".t0 { font-family: Verdana, Arial, Helvetica; font-size: 14pt; font-weight: bold ; color: #FFFFFF}\r\n"
            ".t1 {  font-family: Verdana, Arial, Helvetica; font-size: 10pt; font-weight: bold}\r\n"
            ".t2 {  font-family: Verdana, Arial, Helvetica; font-size: 9pt}\r\n"
            ".t2b {  font-family: Verdana, Arial, Helvetica; font-size: 9pt; color: #FFFFFF}\r\n"
            ".l {  font-family: Verdana, Arial, Helvetica; font-size: 8pt}\r\n"
            "-->\r\n</style>\r\n</head>\r\n\r\n"
            "<body bgcolor=\"#FFFFFF\" text=\"#000000\">\r\n"
            "<table width=\"100%\" border=\"0\" bgcolor=\"#000000\" background=\"img/b.gif\">\r\n"
            "  <tr> \r\n"
            "    <td height=\"70\" width=\"7%\" align=\"center\" valign=\"middle\"><img src=\"");
    case 10003:
        return QStringLiteral("\" border=\"0\"></td>\r\n"
                              "    <td height=\"70\"  width=\"68%\" valign=\"middle\"><span class=\"t0\">");
    case 10004:
        return QStringLiteral("</span><br>\r\n      <span class=\"t2b\">");
    case 10005:
        return QStringLiteral("</span></td>\r\n  </tr>\r\n</table>\r\n<br>\r\n<br>\r\n");
    // Opens a contact's table and its heading cell. The cell stays open until 10008, so the name,
    // the VIP picture and the note added in between all stand in it; the table itself ends with
    // 10013.
    case 10006:
        return QStringLiteral("<table width=\"100%\" border=\"0\">\r\n  <tr bgcolor=\"#FFFFCC\"> \r\n"
                              "    <td colspan=\"3\" class=\"t1\"><img src=\"img/t.gif\" width=\"16\" height=\"16\">");
    case 10007:
        return QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;"
                              "<img src=\"img/vip.gif\" width=\"28\" height=\"16\" align=\"absbottom\">");
    case 10008:
        return QStringLiteral("    </td>\r\n  </tr>\r\n");
    case 10009:
        // 10009 to 10012 make one field row: icon name, label and value go into the three gaps,
        // the icon name inside a quoted src attribute.
        return QStringLiteral("  <tr>\r\n    <td width=\"8%\" align=\"right\"><img src=\"");
    case 10010:
        return QStringLiteral("\" width=\"16\" height=\"16\"></td>\r\n    <td width=\"30%\" class=\"t2\"> \r\n      <p>");
    case 10011:
        return QStringLiteral("</p>\r\n    </td>\r\n    <td width=\"62%\" class=\"t2\">");
    case 10012:
        return QStringLiteral("</td>\r\n  </tr>\r\n");
    case 10013:
        return QStringLiteral("</table>\r\n<br>\r\n");
    case 10014:
        return QStringLiteral("</body>\r\n</html>");
    default:
        return {};
    }
}

// Escapes both parts itself, so it takes raw text. The & between two query parameters of an
// address becomes &amp; in the attribute, which the browser turns back into &.
QString anchor(const QString &href, const QString &shown)
{
    return QStringLiteral("<a href=\"") + escaped(href) + QStringLiteral("\">") + escaped(shown)
        + QStringLiteral("</a>");
}

} // namespace

QString Template(int id)
{
    return templateText(id);
}

QString pagePath()
{
    return AppPaths::programFile(QStringLiteral("html/rubrica.html"));
}

// Works in a single pass, so the & of a reference it has just written is not escaped again.
// Calling it on its own result would do that and show "&amp;" on the page; callers hand in raw
// text.
QString escaped(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // The continue in these cases goes on with the next character of the loop, past the code
        // page tests below.
        switch (c.unicode()) {
        case u'&': out += QStringLiteral("&amp;"); continue;
        case u'<': out += QStringLiteral("&lt;"); continue;
        case u'>': out += QStringLiteral("&gt;"); continue;
        case u'"': out += QStringLiteral("&quot;"); continue;
        case u'\'': out += QStringLiteral("&#39;"); continue;
        default: break;
        }
        const ushort u = c.unicode();
        // A character beyond U+FFFF takes two QChars but must become one reference: the pair for
        // U+1F600 gives "&#128512;". The extra step of i skips the second half, which would
        // otherwise be written again as a lone surrogate.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out += QStringLiteral("&#%1;").arg(uint(QChar::surrogateToUcs4(c, text.at(i + 1))));
            ++i;
        } else if (c.isSurrogate() || u == 0) {
            // Half a pair, as in a text cut in its middle, and the null character have no valid
            // reference of their own; U+FFFD, the replacement character, stands in for them.
            out += QStringLiteral("&#65533;");
        } else if (u < 0x20 || (u >= 0x7F && u < 0xA0)) {
            // U+0080 to U+009F count as control characters here, although Windows-1252 uses most
            // of those byte values for printable signs. A CR LF pair gives two blanks.
            out += u' '; // control characters, line breaks included
        } else if (!Cp1252::canEncode(c)) {
            // The reference is decimal: a Greek capital omega, U+03A9, becomes "&#937;".
            out += QStringLiteral("&#%1;").arg(u);
        } else {
            out += c;
        }
    }
    return out;
}

// The scheme is checked again here because a valid link may be of another kind. The anchor leads
// to the encoded form of the link but shows the value as it was entered.
QString webCell(const QString &url)
{
    const QUrl link = DesktopServices::SafeLinkOf(url);
    if (link.isValid() && (link.scheme() == u"http" || link.scheme() == u"https"))
        return anchor(link.toString(QUrl::FullyEncoded), url);
    return escaped(url);
}

QString mailCell(const QString &address)
{
    const QString plain = address.trimmed();
    // A value with a colon may bring a scheme of its own, so it is not put behind "mailto:" but
    // gets an invalid link and ends as plain text.
    const QUrl link = plain.contains(u':') ? QUrl() : DesktopServices::SafeLinkOf(QStringLiteral("mailto:") + plain);
    if (link.isValid() && link.scheme() == u"mailto" && link.path() == plain)
        return anchor(link.toString(QUrl::FullyEncoded), address);
    return escaped(address);
}

// Writes all contacts it is given, without a look at Pos; leaving out the empty entries is done
// beforehand by AddressBookPrintout::ordered.
QByteArray page(const QList<AddressBookEntry> &contacts, const QString &appName)
{
    // Already escaped here because it is used twice, in the title element and in the header, and
    // must not be escaped again there.
    const QString title = escaped(appName + QStringLiteral(" - ") + Txt(131));
    // The header picture is named after what remains of the application name without this prefix;
    // a name that lacks the prefix is used whole.
    const QString model = QString(appName).remove(QStringLiteral("Marenta "));
    QString html = templateText(10001) + title + templateText(10002) + QStringLiteral("img/")
        + escaped(model) + QStringLiteral(".gif") + templateText(10003) + title + templateText(10004)
        + escaped(Txt(21) + AddressBookPrintout::countText(contacts))
        + templateText(10005) + Crlf;

    for (const AddressBookEntry &c : contacts) {
        html += templateText(10006) + escaped(AddressBookPrintout::VoceRI(c)) + Crlf;
        if (c.VIP)
            html += templateText(10007) + Crlf;
        // A contact the phone does not hold, said so beside its name.
        if (c.NotOnPhone)
            html += QStringLiteral("&nbsp;&nbsp;<i>(") + escaped(Txt(NotOnPhoneText)) + QStringLiteral(")</i>") + Crlf;
        html += templateText(10008) + Crlf;
        // The values are references into c, which outlives the table; the labels are held by value
        // because some are put together on the spot.
        const struct {
            const QString &value;
            const char *icon;
            QString label;
            int kind; // 0 text, 1 mail, 2 web
        } rows[] = {
            {c.NumCasa, "tel2.gif", Txt(134), 0},      {c.NumLavoro, "tel.gif", Txt(135), 0},
            {c.NumCell, "cell.gif", Txt(136), 0},      {c.NumFax, "fax.gif", Txt(137), 0},
            {c.NumFax2, "fax.gif", Txt(137) + QStringLiteral("(2)"), 0},
            {c.Via, "via.gif", Txt(138), 0},           {c.Citta, "citta.gif", Txt(139), 0},
            {c.CAP, "cap.gif", Txt(140), 0},           {c.Stato, "stato.gif", Txt(141), 0},
            {c.Ditta, "ditta.gif", Txt(142), 0},       {c.Email, "email.gif", Txt(143), 1},
            {c.Email2, "email.gif", Txt(143) + QStringLiteral("(2)"), 1},
            {c.URL, "web.gif", Txt(144), 2},
        };
        for (const auto &row : rows) {
            if (row.value.isEmpty())
                continue;
            // Each of the three branches returns finished, escaped HTML, so cell is added below as
            // it is, while the label still needs escaping.
            const QString cell = row.kind == 1 ? mailCell(row.value) : row.kind == 2 ? webCell(row.value)
                                                                                     : escaped(row.value);
            html += templateText(10009) + QStringLiteral("img/") + QLatin1String(row.icon) + templateText(10010)
                + escaped(row.label) + templateText(10011) + cell + templateText(10012) + Crlf;
        }
        html += templateText(10013) + Crlf;
    }
    html += templateText(10014) + Crlf;
    // The conversion comes last: the templates are plain ASCII and escaped has replaced what the
    // code page cannot hold, so no character of a contact is lost here.
    return Cp1252::fromUnicode(html);
}

bool write(const QString &path, const QByteArray &bytes)
{
    // WriteFileWhole gets a folder that exists; mkpath also succeeds when the folder was there
    // before.
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        return false;
    return Modulo1::WriteFileWhole(path, bytes);
}

} // namespace AddressBookHtml
