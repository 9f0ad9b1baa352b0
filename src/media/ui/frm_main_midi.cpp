// The main window's ring-tone page (node "MEL", shown on the phones without
// a file system): the panel frameMidi with ring tone and volume, the play
// preview on the phone, storing the setting, the alert mode, vibration,
// and the custom melodies button that opens the melody manager.
#include "shell/ui/frm_main.h"

#include "core/model_tables.h"
#include "link/link_state.h"
#include "link/phone_identity.h"
#include "media/melody_slots.h"
#include "media/ring_tones.h"
#include "media/ui/frm_midi.h"
#include "media/ui/preview_buttons.h"
#include "shell/ui/drawn_icons.h"
#include "shell/view_code.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// A click on the vibration box switches between off and on; a box greyed
// by a reading that found no state goes on.
class VibrationBox : public QCheckBox
{
public:
    using QCheckBox::QCheckBox;

protected:
    void nextCheckState() override { setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked); }
};

QLabel *panelLabel(QWidget *parent, const QString &name, const QString &text = QString())
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

QSlider *toneSlider(QWidget *parent, const char *name)
{
    auto *slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(QString::fromLatin1(name));
    slider->setRange(0, 10);
    slider->setPageStep(1);
    slider->setTickPosition(QSlider::TicksBelow);
    return slider;
}

} // namespace

void frmMain::buildMidiPanel()
{
    frameMidi = new QGroupBox(content_);
    frameMidi->setObjectName(QStringLiteral("frameMidi"));
    auto *grid = new QGridLayout(frameMidi);
    grid->setContentsMargins(16, 16, 16, 16);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(10);

    for (int i = 1; i <= 4; ++i)
        labMel[i] = panelLabel(frameMidi, QStringLiteral("labMel(%1)").arg(i));
    QFont heading = labMel[1]->font();
    heading.setBold(true);
    labMel[1]->setFont(heading);
    labMel[2]->setFont(heading);
    labMel[0] = panelLabel(frameMidi, QStringLiteral("labMel(0)"), QStringLiteral("?"));
    labMel[0]->setMinimumWidth(130);
    labVol = panelLabel(frameMidi, QStringLiteral("labVol"), QStringLiteral("?"));

    // The phone's alert mode and vibration; the language loader sets their
    // captions.
    auto *alert = new QHBoxLayout;
    alert->setSpacing(14);
    for (int i = 0; i < 3; ++i) {
        optAlert[i] = new QRadioButton(frameMidi);
        optAlert[i]->setObjectName(QStringLiteral("optAlert(%1)").arg(i));
        alert->addWidget(optAlert[i]);
        onUserCommand(optAlert[i], [this, i] { optAlert_Click(i); });
    }
    alert->addSpacing(24);
    chkVib = new VibrationBox(frameMidi);
    chkVib->setObjectName(QStringLiteral("chkVib"));
    alert->addWidget(chkVib);
    alert->addStretch(1);
    onUserCommand(chkVib, [this] { chkVib_Click(); });

    // Ring tone and volume, the preview on the phone and storing them.
    SliderMelodia = toneSlider(frameMidi, "SliderMelodia");
    SliderVolume = toneSlider(frameMidi, "SliderVolume");
    connect(SliderMelodia, &QSlider::valueChanged, this, &frmMain::SliderMelodia_Change);
    connect(SliderVolume, &QSlider::valueChanged, this, &frmMain::SliderVolume_Change);
    pPlay = new QToolButton(frameMidi);
    pPlay->setObjectName(QStringLiteral("pPlay"));
    pPlay->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    pStop = new QToolButton(frameMidi);
    pStop->setObjectName(QStringLiteral("pStop"));
    pStop->setIcon(style()->standardIcon(QStyle::SP_MediaStop));
    pStop->setEnabled(false);
    pSetMidi = new QPushButton(frameMidi);
    pSetMidi->setObjectName(QStringLiteral("pSetMidi"));
    Command1 = new QPushButton(frameMidi);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setIcon(DrawnIcons::treeImage(10));
    Command1->setIconSize(QSize(22, 22));
    onUserCommand(pPlay, [this] { pPlay_Click(); });
    onUserCommand(pStop, [this] { pStop_Click(); });
    onUserCommand(pSetMidi, [this] { pSetMidi_Click(); });
    onUserCommand(Command1, [this] { Command1_Click(); });

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(pPlay);
    buttons->addWidget(pStop);
    buttons->addSpacing(12);
    buttons->addWidget(pSetMidi);
    buttons->addStretch(1);
    buttons->addWidget(Command1);

    grid->addWidget(labMel[1], 0, 0, 1, 3);
    grid->addLayout(alert, 1, 0, 1, 3);
    grid->addWidget(labMel[2], 2, 0, 1, 3);
    grid->addWidget(labMel[3], 3, 0);
    grid->addWidget(SliderMelodia, 3, 1);
    grid->addWidget(labMel[0], 3, 2);
    grid->addWidget(labMel[4], 4, 0);
    grid->addWidget(SliderVolume, 4, 1);
    grid->addWidget(labVol, 4, 2);
    grid->addLayout(buttons, 5, 1, 1, 2);
    grid->setRowMinimumHeight(2, 36);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(6, 1);
    frameMidi->hide();
}

void frmMain::ShowMidi()
{
    List1->setVisible(false);
    CurrentView = ViewMidi;
    Form_Resize();
    HideButtons();
    QAction *refresh = toolbarButton(ToolbarKey::pAggiorna);
    refresh->setEnabled(false);
    refresh->setVisible(true);
    const bool customMelodies = Modulo1::HasCustomMelodies();
    pSetMidi->setVisible(customMelodies);
    Command1->setVisible(customMelodies);
    Espandi(QStringLiteral("MEL"));
    frameMidi->setVisible(true);
    frameMidi->setEnabled(false);

    if (Connected) {
        if (LinkIdle) {
            Modulo1::ReadMelodiesFromPhone();
            showRingToneReading();
        }
        frameMidi->setEnabled(true);
        Modulo1::ReadAlertMode();
        // Filling the buttons sends nothing: they send on a click only.
        if (AlertMode < optAlert.size())
            optAlert[AlertMode]->setChecked(true);
        RingTones::ToneSlider.tag = QString::number(SliderMelodia->value());
        RingTones::VolumeSlider.tag = QString::number(SliderVolume->value());
    }

    const quint8 vibration = Modulo1::ReadVibration();
    chkVib->setCheckState(vibration == 0 ? Qt::Unchecked : vibration == 1 ? Qt::Checked : Qt::PartiallyChecked);
    refresh->setEnabled(true);
}

void frmMain::showRingToneReading()
{
    // The values first: a lower bound would cut the slider's value down.
    const int tone = RingTones::ToneSlider.value;
    const int volume = RingTones::VolumeSlider.value;
    SliderMelodia->setMaximum(RingTones::ToneSlider.max);
    SliderVolume->setMaximum(RingTones::VolumeSlider.max);
    SliderMelodia->setValue(tone);
    SliderVolume->setValue(volume);
    // The labels follow the reading even when a value stayed the same.
    SliderMelodia_Change();
    SliderVolume_Change();
}

void frmMain::optAlert_Click(int index)
{
    // A mode the phone refused is not shown as set.
    if (!Modulo1::SetAlertMode(qint16(index)) && AlertMode < optAlert.size())
        optAlert[AlertMode]->setChecked(true);
}

void frmMain::chkVib_Click()
{
    Modulo1::SetVibration(chkVib->checkState() == Qt::Checked ? 1 : 0);
}

void frmMain::pPlay_Click()
{
    if (PreviewButtons::startPlaying(pPlay, pStop))
        RingTones::Play(SliderMelodia->value(), SliderVolume->value());
}

void frmMain::pStop_Click()
{
    if (PreviewButtons::stopPlaying(pPlay, pStop))
        RingTones::Stop(RingTones::ToneSlider.tag, RingTones::VolumeSlider.tag);
}

void frmMain::pSetMidi_Click()
{
    if (!Connected || !LinkIdle)
        return;
    // The tags name the setting the phone holds: only one it took.
    if (RingTones::Store(SliderMelodia->value(), SliderVolume->value())) {
        RingTones::ToneSlider.tag = QString::number(SliderMelodia->value());
        RingTones::VolumeSlider.tag = QString::number(SliderVolume->value());
    }
}

void frmMain::Command1_Click()
{
    frmMidi::ShowModal(this);
}

void frmMain::SliderMelodia_Change()
{
    RingTones::ToneSlider.value = SliderMelodia->value();
    labMel[0]->setText(RingTones::toneLabel(SliderMelodia->value(), MelodieTotali, MelodieCustom));
}

void frmMain::SliderVolume_Change()
{
    RingTones::VolumeSlider.value = SliderVolume->value();
    labVol->setText(RingTones::volumeLabel(SliderVolume->value()));
}

void frmMain::SalvaMidi()
{
    // The custom melody the tone slider stands on; a built-in tone has no
    // file to save.
    const int builtIn = MelodieTotali - MelodieCustom;
    const int slot = SliderMelodia->value() - builtIn;
    if (slot >= 1 && slot <= MelodieCustom)
        frmMidi::SaveSlotToFile(slot);
}
