/*
 * Builds and runs the window in which a message is written, sent or stored. Open creates it, lets
 * the caller preset recipient and text, and waits in its own event loop until CloseSteps has run,
 * with the main window disabled meanwhile. The constructor makes the controls, connects them and
 * then loads, in that order, because loading reads and changes the finished controls. A change of
 * the text or of the long and EMS switches ends in txtMess_Change, which takes a fresh snapshot of
 * the options and renews counters, limit and appended line. The number field and the phonebook
 * combo follow each other, with FollowNumberInCombo keeping that exchange from running in circles.
 */
#include "sms/composer/ui/frm_sms.h"

#include "core/app_settings.h"
#include "core/file_services.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "core/ui/desktop_windows.h"
#include "core/ui/escape_key.h"
#include "link/link_state.h"
#include "link/operation_chain.h"
#include "link/ui/frm_wait.h"
#include "phonebook/name_lookups.h"
#include "phonebook/phonebook_reader.h"
#include "phonebook/phonebook_store.h"
#include "platform/outside_sms_link.h"
#include "platform/user_prompts.h"
#include "shell/feature_command.h"
#include "shell/ui/drawn_icons.h"
#include "shell/ui/forms.h"
#include "shell/ui/frm_main.h"
#include "shell/ui/named_widget.h"
#include "sms/composer/composer_text_files.h"
#include "sms/composer/ems_markers.h"
#include "sms/composer/ui/ems_pictures.h"
#include "sms/composer/ui/message_text_box.h"
#include "sms/composer/validity_period.h"
#include "sms/sms_reader.h"
#include "sms/sms_table.h"

#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

namespace {

// The composer's code for the wait window.
constexpr quint8 ComposerOwnerCode = 1;

// The key code of F12 and the Shift and Ctrl bits of the composer's key handler.
constexpr int VirtualKeyF12 = 123;

// How much larger than their 49 x 19 pixels the pickers show their pictures.
constexpr int PreviewScale = 2;

// Captions of the message options and of the pickers: 512 "Long SMS",
// 991 and 992 the tooltips of the long message's counters, 505 the
// pickers' title, 506 "Picture-%1" and 493 "Sound-%1" (SMS or EMS).
constexpr int LongSmsText = 512;
constexpr int LastPartLeftTip = 991;
constexpr int PartsNeededTip = 992;
constexpr int PickersTitle = 505;
constexpr int PictureElement = 506;
constexpr int SoundElement = 493;
// The pickers' insert buttons' tooltip, "Insert".
constexpr int InsertTip = 774;

// May be null when no main window is registered, so Open and CloseSteps test the result before
// they disable or enable it.
QMainWindow *mainWindow()
{
    return Forms::slot<frmMain>().data();
}

// A counter's value label, wide enough for its longest text so the row does
// not move while the numbers change.
QLabel *counter(QWidget *parent, const char *name, const QColor &colour = QColor())
{
    auto *label = named(new QLabel(QStringLiteral("0"), parent), name);
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("-00000")));
    // An invalid colour, the default, keeps the colour of the window's own palette.
    if (colour.isValid()) {
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, colour);
        label->setPalette(pal);
    }
    return label;
}

// The paste button's picture: a clipboard with a sheet on it.
QIcon clipboardIcon()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The drawing is laid out on a 16 x 16 grid and doubled to fill the 32 x 32 pixmap. The sheet,
    // 8 x 9 units at (6.5, 6), thus covers pixels 13 to 29 across and 12 to 30 down. It is drawn
    // after the board and the clip, because later shapes cover earlier ones.
    p.scale(2, 2);
    p.setPen(QPen(QColor(110, 70, 30), 0.8));
    p.setBrush(QColor(190, 140, 80));
    p.drawRoundedRect(QRectF(2.5, 2.5, 10, 12.5), 1, 1);
    p.setPen(QPen(QColor(90, 90, 90), 0.6));
    p.setBrush(QColor(200, 200, 200));
    p.drawRoundedRect(QRectF(5, 1, 5, 3), 0.8, 0.8);
    p.setPen(QPen(QColor(120, 120, 120), 0.6));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(6.5, 6, 8, 9));
    p.setPen(QPen(QColor(80, 80, 200), 0.7));
    for (double y : {8.5, 10.5, 12.5})
        p.drawLine(QPointF(8, y), QPointF(13, y));
    return QIcon(pixmap);
}

// The size of a picker's preview.
QSize pickerPreviewSize()
{
    // With pictures of 49 x 19 pixels and a scale of 2 this gives 98 x 38.
    return QSize(EmsPictures::Width * PreviewScale, EmsPictures::Height * PreviewScale);
}

QToolButton *pictureButton(QWidget *parent, const char *name, const QIcon &icon)
{
    auto *button = named(new QToolButton(parent), name);
    button->setIcon(icon);
    button->setIconSize(QSize(20, 20));
    button->setAutoRaise(true);
    return button;
}

} // namespace

// --- Making and loading ------------------------------------------------------------

frmSMS::frmSMS(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmSMS"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("SMS"));
    setWindowIcon(DrawnIcons::toolbarImage(10));
    // The handlers are connected only after the controls have their starting state, so the ticks
    // and ranges set while building run no handler. Form_Load comes last and does run them, which
    // needs each control to exist.
    buildControls();
    connectHandlers();
    Form_Load();
}

// Covers a composer that is deleted without a close event: the main window must be enabled again
// and the loop in Open must end. After a normal close this does nothing, since closingDone_ is
// already set.
frmSMS::~frmSMS()
{
    CloseSteps();
}

void frmSMS::buildControls()
{
    // Made in the order the focus moves through them.
    buildNumberFrame();
    buildOptionsFrame();
    buildValidityFrame();
    buildMessageFrame();
    // Must run before the grid is filled, because it also makes labPath, which gets a row of its
    // own below the foot. The returned layout has no owner until addLayout hands it to the
    // window's grid.
    QHBoxLayout *foot = buildFoot();

    auto *window = new QGridLayout(this);
    window->addWidget(Frame1, 0, 0);
    window->addWidget(Frame2, 0, 1, 2, 1);
    window->addWidget(Frame3, 1, 0);
    window->addWidget(Frame4, 2, 0, 1, 2);
    window->addLayout(foot, 3, 0, 1, 2);
    window->addWidget(labPath, 4, 0, 1, 2);
    window->setColumnStretch(0, 3);
    window->setColumnStretch(1, 2);
    // Extra height goes to the message frame alone; the frames above it and the foot keep their
    // natural height.
    window->setRowStretch(2, 1);
}

void frmSMS::buildNumberFrame()
{
    Frame1 = named(new QGroupBox(this), "Frame1");
    optLD[0] = named(new QRadioButton(Frame1), "optLD(0)");
    optLD[1] = named(new QRadioButton(Frame1), "optLD(1)");
    // No handler is connected yet, so this tick does not run optLD_Click. The matching state,
    // number combo visible and list controls hidden, is therefore set by hand below.
    optLD[0]->setChecked(true);
    txtNum = named(new QLineEdit(Frame1), "txtNum");
    cmbRub = named(new QComboBox(Frame1), "cmbRub");
    cmbRub->setMinimumContentsLength(18);
    cmbRub->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cmbListe = named(new QComboBox(Frame1), "cmbListe");
    cmbListe->setMinimumContentsLength(18);
    cmbListe->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cmbListe->hide();
    pEditList = named(new QPushButton(Frame1), "pEditList");
    pEditList->hide();
    auto *numberGrid = new QGridLayout(Frame1);
    numberGrid->addWidget(optLD[0], 0, 0);
    numberGrid->addWidget(optLD[1], 0, 1);
    numberGrid->addWidget(txtNum, 1, 0);
    numberGrid->addWidget(cmbRub, 1, 1);
    // Both combos occupy the same cell, so only one of them may be visible at a time; cmbListe
    // starts hidden.
    numberGrid->addWidget(cmbListe, 1, 1);
    numberGrid->addWidget(pEditList, 2, 1, Qt::AlignRight);
    numberGrid->setColumnStretch(0, 1);
    numberGrid->setColumnStretch(1, 1);
}

void frmSMS::buildOptionsFrame()
{
    Frame2 = named(new QGroupBox(this), "Frame2");
    Label1 = named(new QLabel(Frame2), "Label1");
    txtSMSC = named(new QLineEdit(Frame2), "txtSMSC");
    Label1->setBuddy(txtSMSC);
    Label2 = named(new QLabel(Frame2), "Label2");
    optTipo[0] = named(new QRadioButton(Frame2), "optTipo(0)");
    optTipo[1] = named(new QRadioButton(Frame2), "optTipo(1)");
    // Radio buttons exclude each other within one parent. The optTipo pair belongs to Frame2 and
    // the optLD pair to Frame1, so a choice in one pair does not clear the other.
    optTipo[0]->setChecked(true);
    Label3 = named(new QLabel(Frame2), "Label3");
    chkRicevuta = named(new QCheckBox(Frame2), "chkRicevuta");
    auto *optionsGrid = new QGridLayout(Frame2);
    optionsGrid->addWidget(Label1, 0, 0);
    optionsGrid->addWidget(txtSMSC, 0, 1);
    optionsGrid->addWidget(Label2, 1, 0);
    optionsGrid->addWidget(optTipo[0], 1, 1);
    optionsGrid->addWidget(optTipo[1], 2, 1);
    optionsGrid->addWidget(Label3, 3, 0);
    optionsGrid->addWidget(chkRicevuta, 3, 1);
    optionsGrid->setColumnStretch(1, 1);
    optionsGrid->setRowStretch(4, 1);
}

void frmSMS::buildValidityFrame()
{
    Frame3 = named(new QGroupBox(this), "Frame3");
    Label4 = named(new QLabel(Frame3), "Label4");
    txtTempo = named(new QLineEdit(Frame3), "txtTempo");
    txtTempo->setMaximumWidth(txtTempo->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 16);
    Label4->setBuddy(txtTempo);
    cmbTempo = named(new QComboBox(Frame3), "cmbTempo");
    auto *validityRow = new QHBoxLayout(Frame3);
    validityRow->addWidget(Label4);
    validityRow->addWidget(txtTempo);
    validityRow->addWidget(cmbTempo);
    validityRow->addStretch();
}

void frmSMS::buildMessageFrame()
{
    Frame4 = named(new QGroupBox(this), "Frame4");
    txtMess = named(new MessageTextBox(Frame4), "txtMess");
    QFont fixed(QStringLiteral("Courier New"));
    fixed.setStyleHint(QFont::TypeWriter);
    fixed.setFixedPitch(true);
    fixed.setPointSizeF(9.75);
    txtMess->setFont(fixed);
    txtMess->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtMess->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // The box's limit counts septets, as the phone will carry the text.
    txtMess->setLengthRule(&SmsComposer::Lunghezza);
    // The line that goes out after the text, shown where it will.
    labFirma = named(new QLabel(SmsSignature, Frame4), "labFirma");
    labFirma->setFont(fixed);
    // Shows the line character by character; with automatic detection, text that looks like markup
    // would be rendered instead.
    labFirma->setTextFormat(Qt::PlainText);
    labFirma->setEnabled(false);
    {
        // Room for at least 40 wide characters and 8 lines in the message font; the added pixels
        // leave space for what surrounds the text, such as the scroll bar that is always on.
        const QFontMetrics fm(fixed);
        txtMess->setMinimumSize(fm.horizontalAdvance(QString(40, u'M')) + 30, fm.lineSpacing() * 8 + 12);
    }
    chkLong = named(new QCheckBox(Frame4), "chkLong");
    // Stays disabled until Form_Load has worked out the first counters.
    chkLong->setEnabled(false);
    chkEMS = named(new QCheckBox(QStringLiteral("EMS"), Frame4), "chkEMS");
    // EMS starts ticked although the box is hidden: it is shown only while chkLong is ticked, but
    // messageOptions reads it in either state.
    chkEMS->setChecked(true);
    chkEMS->hide();
    pApriTXT = pictureButton(Frame4, "pApriTXT", DrawnIcons::toolbarImage(3));
    pSalvaTXT = pictureButton(Frame4, "pSalvaTXT", DrawnIcons::toolbarImage(4));
    pGetAppunti = pictureButton(Frame4, "pGetAppunti", clipboardIcon());

    // Both calls must come before the layouts below, which place boxShort, boxLong, labPos and
    // Picture1 and take their spacing from the layout of boxShort.
    buildCounters();
    buildPickers();

    auto *optionsRow = new QHBoxLayout;
    optionsRow->addWidget(chkLong);
    optionsRow->addWidget(chkEMS);
    optionsRow->addStretch();
    optionsRow->addWidget(pApriTXT);
    optionsRow->addWidget(pSalvaTXT);
    optionsRow->addWidget(pGetAppunti);
    auto *countersRow = new QGridLayout;
    // The two counter boxes share one place.
    countersRow->addWidget(boxShort, 0, 0);
    countersRow->addWidget(boxLong, 0, 0);
    countersRow->setColumnStretch(0, 1);
    auto *cursorRow = new QHBoxLayout;
    cursorRow->setSpacing(boxShort->layout()->spacing());
    cursorRow->addWidget(Label11);
    cursorRow->addWidget(labPos);
    countersRow->addLayout(cursorRow, 0, 1);
    auto *messageGrid = new QGridLayout(Frame4);
    messageGrid->addWidget(txtMess, 0, 0);
    messageGrid->addWidget(labFirma, 1, 0);
    messageGrid->addLayout(optionsRow, 2, 0);
    messageGrid->addLayout(countersRow, 3, 0);
    messageGrid->addWidget(Picture1, 0, 1, 4, 1);
    messageGrid->setColumnStretch(0, 1);
    messageGrid->setRowStretch(0, 1);
    messageGrid->setHorizontalSpacing(12);
}

void frmSMS::buildCounters()
{
    boxShort = named(new QWidget(Frame4), "boxShort");
    Label5 = named(new QLabel(boxShort), "Label5");
    labChMax = counter(boxShort, "labChMax");
    // This label is also where the limit is kept: maxChars reads the number back from its text,
    // and labChMaxTag reads the limit for long messages from its Tag property. Changing the text
    // to anything but a plain number would make the limit 0.
    labChMax->setText(QString::number(SmsComposer::ShortMaxChars));
    labChMax->setProperty("Tag", QString::number(SmsComposer::LongEmsMaxChars));
    Label7 = named(new QLabel(boxShort), "Label7");
    labChUsati = counter(boxShort, "labChUsati");
    Label10 = named(new QLabel(boxShort), "Label10");
    labChDisp = counter(boxShort, "labChDisp", Qt::red);
    labChDisp->setText(QString::number(SmsComposer::ShortMaxChars));
    auto *shortRow = new QHBoxLayout(boxShort);
    shortRow->setContentsMargins(0, 0, 0, 0);
    for (QWidget *w : {static_cast<QWidget *>(Label5), static_cast<QWidget *>(labChMax), static_cast<QWidget *>(Label7),
                       static_cast<QWidget *>(labChUsati), static_cast<QWidget *>(Label10), static_cast<QWidget *>(labChDisp)})
        shortRow->addWidget(w);
    shortRow->addStretch();

    boxLong = named(new QWidget(Frame4), "boxLong");
    Label6 = named(new QLabel(boxLong), "Label6");
    labChLong = counter(boxLong, "labChLong", Qt::blue);
    Label8 = named(new QLabel(boxLong), "Label8");
    labChDispLong = counter(boxLong, "labChDispLong", Qt::red);
    Label9 = named(new QLabel(QStringLiteral("SMS:"), boxLong), "Label9");
    labSMSLong = counter(boxLong, "labSMSLong", Qt::blue);
    auto *longRow = new QHBoxLayout(boxLong);
    longRow->setContentsMargins(0, 0, 0, 0);
    for (QWidget *w : {static_cast<QWidget *>(Label6), static_cast<QWidget *>(labChLong), static_cast<QWidget *>(Label8),
                       static_cast<QWidget *>(labChDispLong), static_cast<QWidget *>(Label9), static_cast<QWidget *>(labSMSLong)})
        longRow->addWidget(w);
    longRow->addStretch();
    boxLong->hide();

    // The cursor position belongs to the frame and not to one of the two boxes, so it stays
    // visible when chkLong swaps them.
    Label11 = named(new QLabel(Frame4), "Label11");
    labPos = counter(Frame4, "labPos");
}

void frmSMS::buildPickers()
{
    Picture1 = named(new QWidget(Frame4), "Picture1");
    Label12 = named(new QLabel(Picture1), "Label12");
    QFont bold = Label12->font();
    bold.setBold(true);
    Label12->setFont(bold);
    const QSize preview = pickerPreviewSize();
    buildPickerRow(boxIcoSMS, "boxIcoSMS", 0, picIcoSMS, "picIcoSMS", ScrollIcoSMS, "ScrollIcoSMS",
                   EmsMarkers::PictureCount, pInsertImg, "pInsertImg");
    buildPickerRow(boxIcoEMS, "boxIcoEMS", 1, picIcoEMS, "picIcoEMS", ScrollIcoEMS, "ScrollIcoEMS",
                   EmsMarkers::AnimationCount, pInsertIcoEMS, "pInsertIcoEMS");
    buildPickerRow(boxSoundEMS, "boxSoundEMS", 2, labSoundEMS, "labSoundEMS", ScrollSoundEMS, "ScrollSoundEMS",
                   EmsMarkers::SoundCount, pInsertSoundEMS, "pInsertSoundEMS");
    // Setting the range of a scroll bar has already moved its value from 0 to 1, but no handler
    // was connected to draw the picture. The first previews are therefore set here, and the first
    // sound's name in Form_Load.
    picIcoSMS->setPixmap(QPixmap::fromImage(EmsPictures::picture(1)).scaled(preview));
    picIcoEMS->setPixmap(QPixmap::fromImage(EmsPictures::animation(1)).scaled(preview));
    auto *pickers = new QVBoxLayout(Picture1);
    pickers->setContentsMargins(0, 0, 0, 0);
    pickers->addWidget(Label12);
    pickers->addWidget(boxIcoSMS);
    pickers->addWidget(boxIcoEMS);
    pickers->addWidget(boxSoundEMS);
    pickers->addStretch();
}

// Makes one picker: caption, insert button, preview and scroll bar. The pointers are taken by
// reference because the controls made here are stored in the members the caller names; `info` is
// the row's index in labInfo, 0 to 2.
void frmSMS::buildPickerRow(QWidget *&box, const char *boxName, int info, QLabel *&view, const char *viewName,
                            QScrollBar *&scroll, const char *scrollName, int count, QPushButton *&insert,
                            const char *insertName)
{
    box = named(new QWidget(Picture1), boxName);
    labInfo[size_t(info)] = named(new QLabel(box), QStringLiteral("labInfo(%1)").arg(info).toLatin1().constData());
    insert = named(new QPushButton(QStringLiteral("<--"), box), insertName);
    view = named(new QLabel(box), viewName);
    view->setFrameShape(QFrame::Panel);
    view->setFrameShadow(QFrame::Sunken);
    view->setAlignment(Qt::AlignCenter);
    const QSize preview = pickerPreviewSize();
    // The fixed size includes the frame on both sides, so the frame does not cover the picture: a
    // preview of 98 x 38 with a frame one pixel wide needs 100 x 40.
    view->setFixedSize(preview + QSize(2 * view->frameWidth(), 2 * view->frameWidth()));
    scroll = named(new QScrollBar(Qt::Horizontal, box), scrollName);
    // Elements are numbered from 1, so the value of the bar can be passed unchanged to the marker
    // and picture functions. With a count of 10, for example, the bar runs from 1 to 10.
    scroll->setRange(1, count);
    scroll->setPageStep(1);
    // The row: the button as high as the preview, 50 twips (3 pixels)
    // between the three, the scroll bar at the preview's top and height.
    const int height = view->height();
    insert->setFixedSize(insert->sizeHint().width(), height);
    scroll->setFixedHeight(height);
    scroll->setMinimumWidth(height * 2);
    auto *rows = new QVBoxLayout(box);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(2);
    rows->addWidget(labInfo[size_t(info)]);
    auto *row = new QHBoxLayout;
    row->setSpacing(3);
    row->addWidget(insert);
    row->addWidget(view);
    row->addWidget(scroll, 1);
    rows->addLayout(row);
}

// Called last among the builders, so these buttons come at the end of the focus order. chkSaveArc
// is hidden only until Form_Load shows it; pInviaW and labPath also start hidden.
QHBoxLayout *frmSMS::buildFoot()
{
    chkSaveArc = named(new QCheckBox(this), "chkSaveArc");
    chkSaveArc->hide();
    pInvia = named(new QPushButton(this), "pInvia");
    pSalva = named(new QPushButton(this), "pSalva");
    pAnnulla = named(new QPushButton(this), "pAnnulla");
    pInviaW = named(new QPushButton(QStringLiteral("quorvi"), this), "pInviaW");
    pInviaW->hide();
    labPath = named(new QLabel(this), "labPath");
    labPath->hide();
    auto *foot = new QHBoxLayout;
    foot->addWidget(chkSaveArc);
    foot->addStretch();
    foot->addWidget(pInviaW);
    foot->addWidget(pInvia);
    foot->addWidget(pSalva);
    foot->addWidget(pAnnulla);
    return foot;
}

void frmSMS::connectHandlers()
{
    // Check boxes run their handlers also when code changes their tick.
    connect(chkLong, &QCheckBox::toggled, this, [this] { chkLong_Click(); });
    connect(chkEMS, &QCheckBox::toggled, this, [this] { chkEMS_Click(); });
    connect(txtMess, &QPlainTextEdit::textChanged, this, [this] { txtMess_Change(); });
    // Two objects are watched because a scrolling text box gets its keys and focus itself, while
    // mouse events arrive at its viewport.
    txtMess->installEventFilter(this);
    txtMess->viewport()->installEventFilter(this);
    connect(pInsertImg, &QPushButton::clicked, this, &frmSMS::pInsertImg_Click);
    connect(pInsertIcoEMS, &QPushButton::clicked, this, &frmSMS::pInsertIcoEMS_Click);
    connect(pInsertSoundEMS, &QPushButton::clicked, this, &frmSMS::pInsertSoundEMS_Click);
    connect(ScrollIcoSMS, &QScrollBar::valueChanged, this, [this] { ScrollIcoSMS_Change(); });
    connect(ScrollIcoEMS, &QScrollBar::valueChanged, this, [this] { ScrollIcoEMS_Change(); });
    connect(ScrollSoundEMS, &QScrollBar::valueChanged, this, [this] { ScrollSoundEMS_Change(); });
    connect(pApriTXT, &QToolButton::clicked, this, &frmSMS::pApriTXT_Click);
    connect(pSalvaTXT, &QToolButton::clicked, this, &frmSMS::pSalvaTXT_Click);
    connect(pGetAppunti, &QToolButton::clicked, this, &frmSMS::pGetAppunti_Click);
    connect(txtNum, &QLineEdit::textChanged, this, [this] { txtNum_Change(); });
    // A choice runs the handler, by code (a changed selection) or by the
    // user (also choosing the entry already shown).
    connect(cmbRub, &QComboBox::currentIndexChanged, this, [this] { cmbRub_Click(); });
    // When the user picks a different entry both signals fire and the handler runs twice; the
    // second run only writes the same number again.
    connect(cmbRub, &QComboBox::activated, this, [this] { cmbRub_Click(); });
    // An option clicked, or chosen by code.
    for (int index : {0, 1})
        connect(optLD[size_t(index)], &QRadioButton::toggled, this, [this, index](bool on) {
            // A change of choice toggles both buttons. Choosing optLD[1] sends false from button
            // 0, which is dropped here, and true from button 1, so optLD_Click(1) runs once.
            if (on)
                optLD_Click(index);
        });
    connect(pEditList, &QPushButton::clicked, this, &frmSMS::pEditList_Click);
    connect(pAnnulla, &QPushButton::clicked, this, &frmSMS::pAnnulla_Click);
    WindowKeys::cancelOnEscape(this, pAnnulla);
    connect(pInvia, &QPushButton::clicked, this, &frmSMS::pInvia_Click);
    connect(pSalva, &QPushButton::clicked, this, &frmSMS::pSalva_Click);
    connect(pInviaW, &QPushButton::clicked, this, &frmSMS::pInviaW_Click);
    // Ctrl+Shift+F12, with or without Alt, anywhere in the window.
    for (const QKeyCombination keys : {QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_F12),
                                       QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier,
                                                       Qt::Key_F12)}) {
        // A shortcut matches its modifiers exactly, so the combination with Alt needs an entry of
        // its own. Both report the same shift code 3, and Form_KeyDown cannot tell them apart.
        auto *shortcut = new QShortcut(QKeySequence(keys), this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this] { Form_KeyDown(VirtualKeyF12, 3); });
    }
}

void frmSMS::Form_Load()
{
    // 1. The wait window disables the composer while a phone command runs.
    WaitOwner = ComposerOwnerCode;
    WaitOwnerWindows::Register(ComposerOwnerCode, this);
    // 2 to 5. Captions; the counter boxes share one place and the picker
    // rows are laid out by the window's layout.
    InitLang();
    boxLong->hide();
    // Needs InitLang to have run, since that is what fills SoundNames. Entry 1 matches the
    // starting value of the scroll bar.
    labSoundEMS->setText(SoundNames[1]);
    // 6. The limit and the counters, the appended line included.
    txtMess_Change();
    chkLong->setEnabled(true);
    // 7 to 9.
    if (!PbLoaded[0])
        askForPhonebook();
    // The address is read only when it has not been loaded before; the field then shows whatever
    // SmscNumber holds.
    if (!SmscLoaded)
        Modulo1::ReadSmscAddress();
    txtSMSC->setText(SmscNumber);
    // 10. The recipients only once the SIM phonebook is there.
    if (PbLoaded[0])
        SetCmbRubrica();
    // 11.
    SetCmbListe();
    // 12, 13.
    cmbTempo->setCurrentIndex(SmsComposer::Days);
    cmbListe->setEnabled(false);
    // Comes after the default unit has been set, so that a stored value that is out of range
    // leaves the default in place.
    applyStoredChoices();
    // 14 to 16.
    chkSaveArc->setVisible(true);
    // The preset given to Open runs after this and has the last word. frmMain::InviaSMS enables
    // the button again for a phone message, but it takes that branch only while Connected is true.
    if (!Connected)
        pInvia->setEnabled(false);
    // The size is settled first, so the window is placed with its final dimensions.
    adjustSize();
    Modulo1::CenterForm(this, mainWindow());
}

// Offers to load a phonebook, from the phone when one is connected and otherwise from a file
// through the main window's command. The user may decline or the loading may fail, so nothing is
// returned and Form_Load tests PbLoaded[0] again before it fills the combo.
void frmSMS::askForPhonebook()
{
    const QString question = Txt(387) + QStringLiteral("\r\n") + Txt(388);
    if (Prompts::MsgBox(question, Prompts::Buttons::YesNo, Prompts::Icon::Question, Modulo1::AppNameOf(PhoneModel))
        != Prompts::Yes)
        return;
    if (Connected) {
        OperationStop::Chain reads;
        Modulo1::ReadPhonebookMemories(reads);
        return;
    }
    // No phone: a phonebook file for the main window's node, and the node
    // selected again afterwards.
    frmMain *main = Forms::slot<frmMain>().data();
    if (!main)
        return;
    const QString key = main->selectedKey();
    main->runCommand(Shell::command(Command::ApriRubrica));
    main->Espandi(key);
}

// Puts the saved settings into the controls. Each value is checked against what its control can
// show, and one beyond that range leaves the control as it was.
void frmSMS::applyStoredChoices()
{
    txtTempo->setText(AppSettings.smsVal);
    // -1 is a valid stored value and means that no unit is chosen. The combo has four entries, so
    // 0 to 3 select one, while 4 or more keeps the unit set by Form_Load.
    if (AppSettings.smsValT == -1)
        cmbTempo->setCurrentIndex(-1);
    else if (AppSettings.smsValT >= 0 && AppSettings.smsValT < cmbTempo->count())
        cmbTempo->setCurrentIndex(AppSettings.smsValT);
    // There are two buttons, so only 0 and 1 are applied; a larger value would index past the
    // array.
    if (AppSettings.smsType < optTipo.size())
        optTipo[AppSettings.smsType]->setChecked(true);
    if (AppSettings.smsNot <= 1)
        chkRicevuta->setChecked(AppSettings.smsNot == 1);
    if (AppSettings.AutoSaveSentSMS <= 1)
        chkSaveArc->setChecked(AppSettings.AutoSaveSentSMS == 1);
}

void frmSMS::InitLang()
{
    Frame1->setTitle(Txt(568));
    pEditList->setText(Txt(569));
    optLD[0]->setText(Txt(570));
    optLD[1]->setText(Txt(571));
    Frame3->setTitle(Txt(572));
    Label4->setText(Txt(573));
    // Cleared first, so that a second call does not double the entries. Their order is a contract:
    // the index is stored as smsValT, compared with SmsComposer::Days and passed to
    // CalcolaValidita, so moving an entry changes what stored settings mean. Refilling also resets
    // the selection, which is why Form_Load selects the unit afterwards.
    cmbTempo->clear();
    cmbTempo->addItems({Txt(586), Txt(588), Txt(587), Txt(589)});
    Frame2->setTitle(Txt(574));
    Label1->setText(Txt(575));
    Label2->setText(Txt(576));
    optTipo[0]->setText(Txt(577));
    optTipo[1]->setText(Txt(578));
    Label3->setText(Txt(579));
    Frame4->setTitle(Txt(580));
    Label5->setText(Txt(581));
    Label7->setText(Txt(582));
    Label10->setText(Txt(583));
    pInvia->setText(Txt(584));
    pSalva->setText(Txt(585));
    pAnnulla->setText(Txt(523));
    pApriTXT->setToolTip(Txt(119));
    pSalvaTXT->setToolTip(Txt(121));
    pGetAppunti->setToolTip(Txt(123));
    chkSaveArc->setText(Txt(655));
    Label11->setText(Txt(656));
    Label6->setText(Txt(582));
    // Reuses the caption of the short counter and puts the unit before its colon: a caption
    // "Left:" would become "Left (SMS):".
    Label8->setText(Txt(583).replace(u':', QStringLiteral(" (SMS):")));
    chkLong->setText(Txt(LongSmsText));
    labChDispLong->setToolTip(Txt(LastPartLeftTip));
    labSMSLong->setToolTip(Txt(PartsNeededTip));
    Label12->setText(Txt(PickersTitle));
    for (QPushButton *insert : {pInsertImg, pInsertIcoEMS, pInsertSoundEMS})
        insert->setToolTip(Txt(InsertTip));
    labInfo[0]->setText(Txt(PictureElement).arg(QStringLiteral("SMS")));
    labInfo[1]->setText(Txt(PictureElement).arg(QStringLiteral("EMS")));
    labInfo[2]->setText(Txt(SoundElement).arg(QStringLiteral("EMS")));
    // Filled from index 1, so that the value of the sound scroll bar is the index.
    for (int n = 1; n <= EmsMarkers::SoundCount; ++n)
        SoundNames[size_t(n)] = EmsMarkers::SoundName(n);
}

// --- Opening and closing ------------------------------------------------------------

void frmSMS::Open(const std::function<void(frmSMS &)> &preset, bool giveFocus)
{
    // Only one composer exists at a time. A second request brings the open one to the front and
    // returns at once: its preset is not applied, so a message being written is not overwritten,
    // and the call does not wait.
    if (Forms::isLoaded<frmSMS>()) {
        frmSMS *open = Forms::instance<frmSMS>();
        open->raise();
        open->activateWindow();
        return;
    }
    // Guarded pointers are used here because events run during loading, the preset and the wait,
    // and either window may be deleted meanwhile.
    QPointer<QMainWindow> main = mainWindow();
    // Disabled before the composer is made, because loading can already ask questions and read
    // from the phone. CloseSteps enables it again.
    if (main)
        main->setEnabled(false);
    // Creates the composer, and with it runs the whole of Form_Load. The preset below therefore
    // meets filled combos and stored choices, and overrides them.
    QPointer<frmSMS> form = Forms::instance<frmSMS>();
    if (form && preset)
        preset(*form);
    if (!form)
        return;
    // Forces the native window to exist before the first show; without it windowHandle would still
    // be null and the composer could not be tied to the main window, which keeps it in front.
    form->winId();
    if (main && form->windowHandle() && main->windowHandle())
        form->windowHandle()->setTransientParent(main->windowHandle());
    form->show();
    if (giveFocus) {
        form->raise();
        form->activateWindow();
    }
    DialogClosed = false;
    if (!form)
        return;
    // The call returns only when the composer has closed, yet events go on being handled.
    // Destruction also ends the loop, so a composer deleted in another way cannot leave the caller
    // waiting. The condition is tested again after each exit, because the loop may be left for a
    // different reason.
    QEventLoop wait;
    connect(form.data(), &frmSMS::closed, &wait, &QEventLoop::quit);
    connect(form.data(), &QObject::destroyed, &wait, &QEventLoop::quit);
    while (!DialogClosed && form)
        wait.exec();
}

// Records how the composer was opened. `rowText` counts only in the two edit modes, where it
// becomes the Tag; a new phone message gets "0", a new archive message and a reply both get "1",
// so only Mode tells those two apart.
void frmSMS::setOpening(ComposerMode mode, const QString &rowText)
{
    Mode = mode;
    switch (mode) {
    case ComposerMode::NewPhone:
        Tag = QStringLiteral("0");
        break;
    case ComposerMode::NewArchive:
    case ComposerMode::Reply:
        Tag = QStringLiteral("1");
        break;
    case ComposerMode::EditPhone:
    case ComposerMode::EditArchive:
        Tag = rowText;
        break;
    }
}

// Undoes what Open and Form_Load did to the rest of the program. It is reached from closeEvent and
// from the destructor, and its steps must run once.
void frmSMS::CloseSteps()
{
    if (closingDone_)
        return;
    // Set before the steps and not after them, so that a call arriving while they run returns at
    // once.
    closingDone_ = true;
    // The next use makes a new composer, although this one is deleted later.
    if (Forms::slot<frmSMS>() == this)
        Forms::slot<frmSMS>().clear();
    txtNum->setEnabled(true);
    cmbRub->setEnabled(true);
    // Must be set before closed() is emitted: the signal ends the loop in Open, which then looks
    // at this flag to decide whether to go on waiting.
    DialogClosed = true;
    WaitOwner = 0;
    if (QMainWindow *main = mainWindow()) {
        // Enabled before it is activated, because a disabled window cannot take the focus.
        main->setEnabled(true);
        main->activateWindow();
        main->setFocus();
    }
    emit closed();
}

void frmSMS::pAnnulla_Click()
{
    close();
}

// The steps run while the window still exists; once the event is accepted, WA_DeleteOnClose has it
// deleted.
void frmSMS::closeEvent(QCloseEvent *event)
{
    CloseSteps();
    QWidget::closeEvent(event);
}

// --- Message modes --------------------------------------------------------------------

int frmSMS::maxChars() const
{
    return labChMax->text().toInt();
}

QString frmSMS::labChMaxTag() const
{
    return labChMax->property("Tag").toString();
}

// Collects the limits and switches afresh at each call, so the counting functions work on the
// present state and nothing needs to be kept in step. The limits come from labChMax, its text for
// a short message and its Tag for a long one.
SmsComposer::MessageOptions frmSMS::messageOptions() const
{
    SmsComposer::MessageOptions o;
    o.maxChars = maxChars();
    o.longMaxChars = labChMaxTag().toInt();
    o.longOn = chkLong->isChecked();
    o.emsOn = chkEMS->isChecked();
    // What the outside program is handed goes as it is.
    if (!alternativeSendMode())
        o.appended = SmsSignature;
    return o;
}

// Switches between the short and the long message: limit, visible counters, EMS box and whether
// the message can be stored. pSalva needs a phone that supports long messages only while the box
// is ticked.
void frmSMS::chkLong_Click()
{
    if (chkLong->isChecked()) {
        txtMess->setMaxLength(SmsComposer::MessageLimit(messageText(), messageOptions(), labChMaxTag().toInt()));
        chkEMS->setVisible(true);
        // Ticking a clear box runs the EMS switch.
        chkEMS->setChecked(true);
        pSalva->setEnabled(Modulo1::SupportsLongSms());
        boxShort->hide();
        boxLong->show();
    } else {
        chkEMS->hide();
        boxShort->show();
        boxLong->hide();
        txtMess->setMaxLength(SmsComposer::MessageLimit(messageText(), messageOptions(), maxChars()));
        // The text may have been written under the long limit, so it is cut to what a short
        // message holds. messageOptions already sees the box as clear and thus yields the short
        // rules. The box is written to only when something was really cut.
        const QString text = messageText();
        const QString cut = SmsComposer::CutToLimit(text, messageOptions());
        if (cut != text)
            setMessageText(cut);
        pSalva->setEnabled(true);
    }
    // The counts depend on the switch as well as on the text, so they are renewed even when the
    // text stayed the same and no change signal came.
    txtMess_Change();
}

void frmSMS::chkEMS_Click()
{
    pSalva->setEnabled(chkEMS->isChecked() && Modulo1::SupportsLongSms());
    // A long message without EMS has no length limit in the box, but it cannot be stored either:
    // pSalva has just been disabled because chkEMS is clear.
    if (chkLong->isChecked() && !chkEMS->isChecked())
        txtMess->setMaxLength(SmsComposer::NoLimit);
    else
        txtMess->setMaxLength(SmsComposer::MessageLimit(messageText(), messageOptions(), txtMess->maxLength()));
    txtMess_Change();
}

// --- Text rules --------------------------------------------------------------------------

QString frmSMS::messageText() const
{
    return txtMess->text();
}

void frmSMS::setMessageText(const QString &text)
{
    txtMess->setText(text);
}

// Puts in a text that may be too long for a short message, such as the one passed by
// frmMain::RispondiSMS. The long switch is ticked before the text is set, since the short limit
// would otherwise apply to it. With a limit of 160, a text of 150 septets and an appended line of
// 20 make 170, so the message becomes long.
void frmSMS::presetText(const QString &text)
{
    if (!chkLong->isChecked()
        && SmsComposer::Lunghezza(text) + SmsComposer::AppendedSeptets(text, messageOptions()) > maxChars())
        chkLong->setChecked(true);
    setMessageText(text);
}

// Measures a text in septets, with a side effect: if it equals the text in the box, the limit of
// the box is worked out again as well. Any other text is only measured.
int frmSMS::Lunghezza(const QString &text)
{
    if (text == messageText())
        txtMess->setMaxLength(SmsComposer::MessageLimit(text, messageOptions(), txtMess->maxLength()));
    return SmsComposer::Lunghezza(text);
}

QString frmSMS::TestoSMS(const QString &text) const
{
    return SmsComposer::TestoSMS(text);
}

int frmSMS::TestoValido(const QString &prepared) const
{
    return SmsComposer::TestoValido(prepared);
}

QString frmSMS::CalcolaValidita() const
{
    return SmsComposer::CalcolaValidita(txtTempo->text(), cmbTempo->currentIndex());
}

// Runs on each change of the text, and is called directly after loading and after a change of the
// switches. The counters of both boxes are filled whichever is visible, so the one shown by
// chkLong_Click is already correct.
void frmSMS::txtMess_Change()
{
    const QString text = messageText();
    const SmsComposer::MessageCounts c = SmsComposer::CountMessage(text, messageOptions());
    // Called for its side effect, renewing the limit of the box for the present text; the length
    // itself comes from the counts above.
    Lunghezza(text);
    labChUsati->setText(QString::number(c.used));
    labChDisp->setText(QString::number(c.available));
    labChLong->setText(QString::number(c.used));
    labSMSLong->setText(QString::number(c.parts));
    labChDispLong->setText(QString::number(c.lastPartLeft));
    // The appended line is shown only when it really takes up room in this message.
    labFirma->setVisible(SmsComposer::AppendedSeptets(text, messageOptions()) > 0);
    if (alternativeSendMode())
        pokeOutsideProgram(QStringLiteral("txtMsg"), text);
}

// Brings a text that exceeds the limit back within it when the user enters the box. Writing only
// on a difference avoids a needless change signal.
void frmSMS::txtMess_GotFocus()
{
    const QString text = messageText();
    const QString cut = SmsComposer::CutToLimit(text, messageOptions());
    if (cut != text)
        setMessageText(cut);
}

// Shows the cursor's place as counted by CursorPosition. The event filter calls this before the
// box handles the key, so on a press the label still shows the place before the key takes effect.
void frmSMS::txtMess_KeyDown()
{
    labPos->setText(QString::number(SmsComposer::CursorPosition(messageText(), txtMess->selStart())));
}

// By now the box has handled the key, so this second reading shows where the cursor ended up.
void frmSMS::txtMess_KeyUp()
{
    txtMess_KeyDown();
}

void frmSMS::txtMess_MouseUp()
{
    txtMess_KeyDown();
}

// Selects the character that stands at a place of the prepared text, which can differ from the
// typed text. Positions count from 1 while the box counts from 0: original position 5 selects one
// character from offset 4. A result below 1 means there is no such character, and the selection
// stays.
void frmSMS::selectPreparedCharacter(int preparedPos)
{
    const int position = SmsComposer::OriginalPosition(messageText(), preparedPos);
    if (position < 1)
        return;
    txtMess->setFocus();
    txtMess->select(position - 1, 1);
}

bool frmSMS::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtMess) {
        switch (event->type()) {
        case QEvent::FocusIn: {
            // A window coming back to the front, or a menu closing, is not
            // the box getting the focus.
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                txtMess_GotFocus();
            break;
        }
        case QEvent::KeyPress:
            txtMess_KeyDown();
            break;
        case QEvent::KeyRelease:
            txtMess_KeyUp();
            break;
        default:
            break;
        }
    } else if (watched == txtMess->viewport() && event->type() == QEvent::MouseButtonRelease) {
        // After the box has moved its cursor.
        QMetaObject::invokeMethod(this, [this] { txtMess_MouseUp(); }, Qt::QueuedConnection);
    }
    // The handlers above only watch; the event is passed on unconsumed, so the box still does its
    // own work with each key, click and focus change.
    return QWidget::eventFilter(watched, event);
}

// --- EMS elements and text sources ----------------------------------------------------------

void frmSMS::insertMarker(const QString &marker)
{
    txtMess->setSelText(marker);
    // The click on an insert button may have taken the focus away. This reason is not one of the
    // two that eventFilter ignores, so when the box regains the focus txtMess_GotFocus runs, and a
    // text the marker made too long is cut.
    txtMess->setFocus(Qt::OtherFocusReason);
}

void frmSMS::pInsertImg_Click()
{
    insertMarker(EmsMarkers::PictureMarker(ScrollIcoSMS->value()));
}

void frmSMS::pInsertIcoEMS_Click()
{
    insertMarker(EmsMarkers::AnimationMarker(ScrollIcoEMS->value()));
}

void frmSMS::pInsertSoundEMS_Click()
{
    insertMarker(EmsMarkers::SoundMarker(ScrollSoundEMS->value()));
}

void frmSMS::ScrollIcoSMS_Change()
{
    // The default scaling copies pixels without smoothing, so each dot of the picture becomes a
    // sharp 2 x 2 block.
    const QImage image = EmsPictures::picture(ScrollIcoSMS->value());
    picIcoSMS->setPixmap(QPixmap::fromImage(image).scaled(image.size() * PreviewScale));
}

void frmSMS::ScrollIcoEMS_Change()
{
    const QImage image = EmsPictures::animation(ScrollIcoEMS->value());
    picIcoEMS->setPixmap(QPixmap::fromImage(image).scaled(image.size() * PreviewScale));
}

void frmSMS::ScrollSoundEMS_Change()
{
    const int n = ScrollSoundEMS->value();
    // Keeps the index within the names InitLang filled, which start at 1.
    if (n >= 1 && n <= EmsMarkers::SoundCount)
        labSoundEMS->setText(SoundNames[size_t(n)]);
}

void frmSMS::pApriTXT_Click()
{
    // Opening starts in the folder of the start path only, whereas saving is offered the complete
    // path, its last part included.
    const QString path = Prompts::current().openFileName(SmsComposer::OpenTextFileTitle(),
                                                         QFileInfo(SmsComposer::TextFileStartPath()).path(),
                                                         SmsComposer::OpenTextFileFilter());
    if (path.isEmpty())
        return;
    // A text for a message: anything longer is no such text.
    constexpr qint64 LargestTextFile = 1024 * 1024;
    const Modulo1::FileContent content = Modulo1::ReadFileWhole(path, LargestTextFile);
    if (!content.ok())
        return;
    // The lines of the file are added to the present message, not put in its place. If the dialog
    // was cancelled or the reading failed, the message is unchanged.
    setMessageText(SmsComposer::AppendFileLines(messageText(), content.bytes));
}

void frmSMS::pSalvaTXT_Click()
{
    QString path = Prompts::current().saveFileName(SmsComposer::SaveTextFileTitle(), SmsComposer::TextFileStartPath(),
                                                   SmsComposer::SaveTextFileFilter());
    if (path.isEmpty())
        return;
    // An extension the user typed is kept: "note" becomes "note.txt", while "note.msg" stays as it
    // is.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".txt");
    if (!Modulo1::WriteFileWhole(path, SmsComposer::TextFileBytes(messageText())))
        Prompts::MsgBox(Txt(26), Prompts::Buttons::Ok, Prompts::Icon::Critical, boxTitle());
}

void frmSMS::pGetAppunti_Click()
{
    // The clipboard text goes to the end of the message, wherever the cursor stands. A clipboard
    // without text gives an empty string and changes nothing.
    const QString clip = QGuiApplication::clipboard()->text();
    if (!clip.isEmpty())
        setMessageText(messageText() + clip);
}

// --- Recipients -----------------------------------------------------------------------------

void frmSMS::SetCmbRubrica()
{
    // Clearing and filling change the current entry; without the blocker each such change would
    // run cmbRub_Click and could overwrite the number in txtNum.
    const QSignalBlocker quiet(cmbRub);
    cmbRub->clear();
    Recipients.rebuild();
    // The rows follow the order of entries(), and each row carries the entry's index as its data.
    // That index, not the row, leads to the number, so it stays right when a later insertion
    // shifts the rows.
    for (const SmsComposer::RecipientList::Entry &e : Recipients.entries())
        cmbRub->addItem(e.name, e.index);
    cmbRub->setCurrentIndex(-1);
}

// Adds one recipient without rebuilding the combo. A negative place means the list did not take
// it, and the combo is left alone; otherwise the row goes to the same place as in entries(), which
// keeps the two parallel.
void frmSMS::AggiungiAcmbRub(const QString &name, const QString &number)
{
    const int place = Recipients.add(name, number);
    if (place < 0)
        return;
    const QSignalBlocker quiet(cmbRub);
    const int current = cmbRub->currentIndex();
    const SmsComposer::RecipientList::Entry &e = Recipients.entries().at(place);
    cmbRub->insertItem(place, e.name, e.index);
    // Keeps the same person selected. With row 4 selected, an insertion at 2 moves the selection
    // to 5 and one at 6 leaves it at 4. With nothing selected it stays -1, which also undoes the
    // automatic selection of the first row put into an empty combo.
    cmbRub->setCurrentIndex(current >= place && current >= 0 ? current + 1 : current);
}

// Copies the number of the chosen entry to txtNum. That runs txtNum_Change at once, inside
// setText, so the flag is lowered meanwhile; otherwise the lookup by number could move the combo
// to another entry holding the same number.
void frmSMS::cmbRub_Click()
{
    FollowNumberInCombo = false;
    const int row = cmbRub->currentIndex();
    if (row >= 0) {
        const QVariant index = cmbRub->itemData(row);
        // The list of numbers is one longer than the range of valid indexes: with a size of 5,
        // indexes 0 to 3 are accepted. A row without valid data leaves the field alone.
        if (index.isValid() && index.toInt() + 1 < Recipients.numbers().size())
            txtNum->setText(Recipients.numberOf(index.toInt()));
    }
    FollowNumberInCombo = true;
}

void frmSMS::txtNum_Change()
{
    const QString number = txtNum->text();
    // Numbers of up to three characters are not looked up and get an empty name. "123" therefore
    // differs from its name and goes on to followNumber, while an empty field equals its empty
    // name and clears the selection.
    const QString name = number.size() > 3 ? Modulo1::FindNameByNumber(number, 0) : QString();
    if (number == name) {
        // Nobody holds the number, or the field is empty.
        cmbRub->setCurrentIndex(-1);
    } else if (FollowNumberInCombo) {
        // A negative row leaves the combo as it is. Selecting a new row runs cmbRub_Click, which
        // writes that entry's number to txtNum; the exchange ends there, because the flag is down
        // during that write.
        const int row = Recipients.followNumber(name, number);
        if (row >= 0)
            cmbRub->setCurrentIndex(row);
    }
    if (alternativeSendMode())
        pokeOutsideProgram(QStringLiteral("txtNum"), number);
}
