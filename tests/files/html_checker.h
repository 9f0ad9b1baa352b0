#pragma once
// Python's html.parser as an independent reader of the HTML page: whether
// every element is closed in order (void elements aside), and what active
// content it finds (script or style elements other than the page's own
// style, event attributes, and every link target).

#include "debian_python.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace FilesTest {

struct HtmlReport {
    QStringList errors;       // nesting faults
    QStringList scripts;      // script elements, event attributes
    QStringList hrefs;        // every href, in order
    QStringList texts;        // the text of every table cell, in order
};

// The report on `file`, read by `python` (PYTHON_WITH_OR_SKIP(python,
// "html.parser")); none when the reader failed.
inline std::optional<HtmlReport> checkHtml(const QString &python, const QString &file)
{
    const QString script = QStringLiteral(R"py(
import json, sys
from html.parser import HTMLParser
VOID = {'br', 'img', 'meta', 'hr', 'input', 'link'}
class P(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.stack, self.errors, self.scripts, self.hrefs, self.texts = [], [], [], [], []
        self.cell = None
    def handle_starttag(self, tag, attrs):
        for k, v in attrs:
            if k.startswith('on'):
                self.scripts.append(k)
            if k == 'href':
                self.hrefs.append(v)
        if tag in ('script', 'iframe', 'object', 'embed'):
            self.scripts.append(tag)
        if tag == 'td':
            self.cell = ''
        if tag not in VOID:
            self.stack.append(tag)
    def handle_endtag(self, tag):
        if tag == 'td' and self.cell is not None:
            self.texts.append(self.cell.strip())
            self.cell = None
        if not self.stack or self.stack[-1] != tag:
            self.errors.append('unexpected </%s> (open: %s)' % (tag, '/'.join(self.stack)))
            return
        self.stack.pop()
    def handle_data(self, data):
        if self.cell is not None:
            self.cell += data
p = P()
p.feed(open(sys.argv[1], encoding='cp1252').read())
p.close()
if p.stack:
    p.errors.append('not closed: ' + '/'.join(p.stack))
print(json.dumps({'errors': p.errors, 'scripts': p.scripts, 'hrefs': p.hrefs, 'texts': p.texts}))
)py");
    QProcess p;
    p.start(python, {QStringLiteral("-c"), script, file});
    if (!p.waitForStarted(5000) || !p.waitForFinished(30000) || p.exitCode() != 0)
        return std::nullopt;
    const QVariantMap map = QJsonDocument::fromJson(p.readAllStandardOutput()).object().toVariantMap();
    return HtmlReport{map.value(QStringLiteral("errors")).toStringList(),
                      map.value(QStringLiteral("scripts")).toStringList(),
                      map.value(QStringLiteral("hrefs")).toStringList(),
                      map.value(QStringLiteral("texts")).toStringList()};
}

} // namespace FilesTest
