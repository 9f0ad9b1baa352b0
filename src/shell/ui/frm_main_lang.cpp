// The language loader: every caption and tooltip of the main window from the
// string table, and the navigation tree rebuilt for the model.
#include "shell/ui/frm_main.h"

#include "addressbook/caller_groups.h"
#include "core/app_settings.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/connect_handshake.h"
#include "link/link_state.h"
#include "link/phone_identity.h"
#include "media/ui/preview_buttons.h"
#include "platform/vb.h"
#include "shell/menu_table.h"
#include "shell/toolbar_table.h"
#include "sms/archive/archive_tables.h"
#include "sms/archive/phone_archive_folders.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>

void frmMain::InitLang()
{
    // 1. The "Altro" submenu and the trunk-zero item exist in Italian only.
    const bool italian = LangBase == StringTable::BaseOf(StringTable::Italian);
    menuItem(QStringLiteral("mnuTAltro"))->setVisible(italian);
    menuItem(QStringLiteral("mnuRubNorm"), 1)->setVisible(italian);

    // 2. The disconnected state in the status bar.
    if (!Connected)
        sbarPanel(1)->setText(Txt(78));

    // 3. The tree for the model, with the caller groups and the phone-side
    // archive folders (OBEX listing), its loaded flag and folder.
    NavTreeInputs in;
    in.model = PhoneModel;
    in.connected = Connected;
    in.smsArcDir = AppSettings.SMSArcDir;
    in.flexArchiveLoaded = FlexArchiveLoaded;
    if (PhoneArchiveHooks::SmsArchiveFolder)
        in.smsArchiveFolder = PhoneArchiveHooks::SmsArchiveFolder();
    in.listPhoneFolders = [](const QString &folder) {
        FolderListing rows;
        Modulo1::ListFlexSubfolders(folder, QStringLiteral("D"), rows);
        return rows.rows[FolderListing::Name];
    };
    in.text = Txt;
    for (const CallerGroup &group : CallerGroups)
        in.callerGroups.append({group.Nome, group.ImgNodo, group.ImgNodoSel, group.Codice});
    bool detailPane = false;
    fillTree(Shell::buildNavTree(in, &detailPane));
    // On a live link the phone's node keeps the name of the phone on it.
    if (QTreeWidgetItem *first = D25Tree->topLevelItem(0); first && Connected)
        first->setText(0, ConnectHandshake::PhoneNodeText(PhoneInfo.Manufacturer, PhoneInfo.Model));
    if (detailPane)
        toolbarButton(ToolbarKey::pDetRI)->setChecked(true);

    // 4, 5. Menu and context-menu captions.
    for (const MenuItemDef &item : Shell::menuTable())
        if (item.textKey > 0)
            setCaption(QString::fromLatin1(item.name), item.index, Txt(item.textKey));
    const QString appName = Modulo1::AppNameOf(PhoneModel);
    if (!appName.isEmpty())
        setCaption(QStringLiteral("mnuHInfo"), -1, Txt(772) + appName);
    setCaption(QStringLiteral("popRMove"), 1, Txt(637) + Txt(131));
    setCaption(QStringLiteral("popRMove"), 2, Txt(791) + PbMemoryNames.value(0));
    setCaption(QStringLiteral("popRMove"), 3, Txt(791) + PbMemoryNames.value(2));

    // 6. Calendar, clock and melody panels.
    frameCal->setTitle(Txt(46));
    frameOra->setTitle(Txt(507));
    labPC->setText(Txt(508));
    labCell->setText(Txt(509));
    for (int i = 0; i < 2; ++i) {
        labD[i]->setText(Txt(510));
        labO[i]->setText(Txt(511));
    }
    pSincrOra[0]->setToolTip(Txt(507) + u' ' + Txt(508) + QStringLiteral(" --> ") + Txt(509));
    pSincrOra[1]->setToolTip(Txt(507) + u' ' + Txt(509) + QStringLiteral(" --> ") + Txt(508));
    pImpostaOra->setToolTip(Txt(513) + u' ' + Txt(507));
    frameMidi->setTitle(Txt(53));
    labMel[1]->setText(Txt(65));
    labMel[2]->setText(Txt(515));
    labMel[3]->setText(Txt(516));
    labMel[4]->setText(Txt(517));
    pSetMidi->setText(Txt(205));
    const QString customRingtone = Txt(821);
    Command1->setToolTip(vb::Left(customRingtone, qMax<qsizetype>(0, customRingtone.size() - 3)));
    chkVib->setText(Txt(67));
    PreviewButtons::setTips(pPlay, pStop);
    // The alert modes: 514 "On", 979 "Off", 980 "Beep".
    static const int alertKeys[3] = {514, 979, 980};
    for (int i = 0; i < 3; ++i)
        optAlert[i]->setText(Txt(alertKeys[i]));

    // 7. Toolbar tooltips (the "&" stays in the stored text).
    for (const ToolbarButtonDef &def : Shell::toolbarTable())
        if (def.tooltipKey > 0)
            toolbarButton(def.index)->setToolTip(Txt(def.tooltipKey));

    // 8. Contact-detail captions. The first label shows the whole name,
    // last name and first name: text 6 "Name".
    frameRI->setTitle(Txt(148));
    static const int detailKeys[9] = {6, 134, 135, 136, 137, 142, 149, 143, 144};
    for (int i = 0; i < 9; ++i)
        labRIDet[i]->setText(Txt(detailKeys[i]) + u':');

    // 9. The network lists.
    ListaRetiDisp->setToolTip(Txt(646));
    ListaRetiPref->setToolTip(Txt(647));
}
