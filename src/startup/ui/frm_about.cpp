/*
 * Builds and runs the modal about box: a column of logos beside the title, version, description
 * and contact links. The constructor creates the widgets and layouts, then calls Form_Load to fill
 * in the texts and fix the final size. The links are plain labels, so their hover look and clicks
 * come through eventFilter, which the dialog installs on both. A link's look is kept in the
 * label's own font and palette, not in a separate flag.
 */
#include "startup/ui/frm_about.h"

#include "core/desktop_services.h"
#include "core/model_tables.h"
#include "core/ui/desktop_windows.h"
#include "startup/program_version.h"
#include "startup/ui/startup_pictures.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QColor kLinkColour(0xff, 0xff, 0x00);
const QColor kHoverColour(0xff, 0x00, 0x00);
const QColor kTextColour(0xe0, 0xe0, 0xe0);

// Changes a copy and sets it back, since palette() gives read-only access. WindowText is the role
// a label draws its text with, and the one IsLinkHover reads.
void setColour(QLabel *label, const QColor &colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

QLabel *newLabel(QWidget *parent, const char *name, const QColor &colour)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    setColour(label, colour);
    return label;
}

} // namespace

// Without a frame there is no title bar to close the box by; OK or the Escape key of QDialog ends
// it. The widgets are children of the dialog and are deleted with it.
frmAbout::frmAbout(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmAbout"));
    setModal(true);
    // The black palette is inherited by the child widgets, which is why the labels are given light
    // text colours of their own.
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);

    // Five copies of the small logo, one under the other.
    auto *logos = new QVBoxLayout;
    logos->setSpacing(7);
    // Rendered once for the screen's pixel ratio and shared by the five labels.
    const QPixmap logo = StartupPictures::ProductLogo(QSize(100, 46), devicePixelRatioF());
    for (int i = 0; i < 5; ++i) {
        logoz[i] = new QLabel(this);
        logoz[i]->setObjectName(QStringLiteral("logoz_%1").arg(i));
        logoz[i]->setPixmap(logo);
        logoz[i]->setFixedSize(100, 46);
        logos->addWidget(logoz[i]);
    }
    logos->addStretch(1);

    lblTitle = newLabel(this, "lblTitle", Qt::white);
    QFont titleFont = lblTitle->font();
    // The second family is used where the first is not installed. The size is a factor of the
    // default font, so it follows the user's setting.
    titleFont.setFamilies({QStringLiteral("Arial Black"), QStringLiteral("DejaVu Sans")});
    titleFont.setWeight(QFont::Black);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.6);
    lblTitle->setFont(titleFont);

    riga = new QFrame(this);
    riga->setObjectName(QStringLiteral("riga"));
    riga->setFixedHeight(1);
    // A child widget does not paint its background unless told to; without this the one-pixel line
    // would not show in white.
    riga->setAutoFillBackground(true);
    QPalette white = riga->palette();
    white.setColor(QPalette::Window, Qt::white);
    riga->setPalette(white);

    lblVersion = newLabel(this, "lblVersion", kTextColour);
    labRS = newLabel(this, "labRS", QColor(0xff, 0x00, 0x00));
    QFont bold = labRS->font();
    bold.setBold(true);
    labRS->setFont(bold);
    lblDescription = newLabel(this, "lblDescription", kTextColour);

    Label1 = newLabel(this, "Label1", kTextColour);
    Label1->setText(QStringLiteral("e-mail:"));
    Label2 = newLabel(this, "Label2", kTextColour);
    Label2->setText(QStringLiteral("web:"));

    // Each link sits in its own hover area, as wide as the link.
    auto makeLink = [this](QWidget *&area, QLabel *&link, const char *areaName, const char *linkName,
                           const QString &text) {
        // area and link are references to the member pointers, so these assignments set picLink,
        // labEmail and their counterparts. eventFilter relies on that when it compares the watched
        // label with the members.
        area = new QWidget(this);
        area->setObjectName(QString::fromLatin1(areaName));
        link = newLabel(area, linkName, kLinkColour);
        link->setText(text);
        link->setCursor(Qt::PointingHandCursor);
        // Without tracking, MouseMove would arrive only while a button is pressed.
        link->setMouseTracking(true);
        link->installEventFilter(this);
        auto *box = new QHBoxLayout(area);
        box->setContentsMargins(0, 0, 4, 0);
        box->addWidget(link);
        // Keeps the area at the size of its link, so the layout does not stretch it across the
        // column.
        area->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    };
    makeLink(picLink, labEmail, "picLink", "labEmail", MailAddress());
    makeLink(picLink2, labWeb, "picLink2", "labWeb", WebAddress());

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // The Enter key presses the default button.
    cmdOK->setDefault(true);
    cmdOK->setMinimumWidth(90);
    connect(cmdOK, &QPushButton::clicked, this, &frmAbout::cmdOK_Click);

    auto *versionRow = new QHBoxLayout;
    versionRow->setSpacing(17); // 250 twips between the version and "Freeware"
    versionRow->addWidget(lblVersion);
    versionRow->addWidget(labRS);
    versionRow->addStretch(1);

    auto *contacts = new QGridLayout;
    contacts->setHorizontalSpacing(10);
    contacts->setVerticalSpacing(6);
    contacts->addWidget(Label1, 0, 0);
    contacts->addWidget(picLink, 0, 1, Qt::AlignLeft);
    contacts->addWidget(Label2, 1, 0);
    contacts->addWidget(picLink2, 1, 1, Qt::AlignLeft);
    // Spare width goes to the link column, so the captions stay close to their links.
    contacts->setColumnStretch(1, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);

    auto *text = new QVBoxLayout;
    text->setSpacing(8);
    text->addWidget(lblTitle);
    text->addWidget(riga);
    text->addLayout(versionRow);
    text->addSpacing(6);
    text->addWidget(lblDescription);
    text->addSpacing(10);
    text->addLayout(contacts);
    text->addStretch(1);
    text->addLayout(buttons);

    // Given the dialog as parent, this becomes its layout; the layouts added below, made without a
    // parent, pass into its ownership.
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 16, 18, 16);
    layout->setSpacing(22);
    layout->addLayout(logos);
    layout->addLayout(text, 1);

    // Must come last: it writes to the labels and measures the finished layout.
    Form_Load();
}

// exec runs its own event loop and returns when the box is closed; the box is then destroyed with
// the scope.
void frmAbout::ShowModal(QWidget *owner)
{
    frmAbout box(owner);
    box.exec();
}

QString frmAbout::MailAddress()
{
    return QStringLiteral("info@marentix.example");
}

QString frmAbout::WebAddress()
{
    return QStringLiteral("https://marentix.example/");
}

void frmAbout::Form_Load()
{
    // The order matters: the title is set before its width is measured for the line, and
    // adjustSize follows the last text so that the box is centred at its final size.
    lblVersion->setText(Startup::VersionLine());
    lblTitle->setText(Modulo1::AppName());
    lblDescription->setText(Startup::DescriptionLine());
    // The underline spans the title exactly.
    riga->setFixedWidth(lblTitle->sizeHint().width());
    labRS->setText(QStringLiteral("Freeware"));
    adjustSize();
    Modulo1::CenterForm(this, parentWidget());
}

void frmAbout::labEmail_Click()
{
    // The program's own link, with the subject the maker asks for.
    const Startup::ProgramVersion version = Startup::CurrentVersion();
    // The address is taken from the label, so the link shown is the link opened. MailLink has
    // already encoded the text; strict parsing takes it as it is and does not try to repair it.
    DesktopServices::current().openUrl(
        QUrl(Startup::MailLink(labEmail->text(), Modulo1::AppName(), version), QUrl::StrictMode));
}

void frmAbout::labWeb_Click()
{
    Modulo1::ShellOpen(labWeb->text());
}

void frmAbout::cmdOK_Click()
{
    // Ends the exec call in ShowModal.
    accept();
}

// Underline and colour change together, because IsLinkHover answers true only when both are set.
void frmAbout::SetLinkHover(QLabel *link, bool hover)
{
    QFont font = link->font();
    font.setUnderline(hover);
    link->setFont(font);
    setColour(link, hover ? kHoverColour : kLinkColour);
}

bool frmAbout::IsLinkHover(const QLabel *link)
{
    return link->font().underline() && link->palette().color(QPalette::WindowText) == kHoverColour;
}

bool frmAbout::eventFilter(QObject *watched, QEvent *event)
{
    // Null for anything but a label; other objects and other labels fall through to QDialog.
    auto *link = qobject_cast<QLabel *>(watched);
    if (link && (link == labEmail || link == labWeb)) {
        switch (event->type()) {
        case QEvent::Enter:
        case QEvent::MouseMove:
            // Moves come in quick succession; the test spares setting the same font and palette
            // again each time.
            if (!IsLinkHover(link))
                SetLinkHover(link, true);
            break;
        case QEvent::Leave:
            SetLinkHover(link, false);
            break;
        case QEvent::MouseButtonRelease:
            // A link opens when the left button is released. Returning true ends the handling
            // there, while other buttons and the hover events still reach the label.
            if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
                if (link == labEmail)
                    labEmail_Click();
                else
                    labWeb_Click();
                return true;
            }
            break;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}
