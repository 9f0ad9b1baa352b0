// The network selection panel of the main window (the networks the phone
// receives now and the SIM's twenty preferred networks), its list commands,
// and the refresh of the network page's rows.
#include "shell/ui/frm_main.h"

#include "calls/network_selection.h"
#include "calls/operator_tables.h"
#include "calls/signal_level.h"
#include "calls/ui/calls_keys.h"
#include "calls/ui/frm_sel_rete.h"
#include "calls/ui/list_helpers.h"
#include "core/model_tables.h"
#include "core/string_table.h"
#include "link/link_state.h"
#include "link/phone_identity.h"
#include "link/status_queries.h"
#include "platform/user_prompts.h"
#include "platform/vb.h"
#include "shell/ui/column_fit.h"
#include "shell/ui/drawn_icons.h"
#include "shell/ui/page_list.h"
#include "shell/view_code.h"
#include "startup/signal_meter.h"
#include "startup/ui/status_pictures.h"
#include "shell/virtual_keys.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QSet>
#include <QTreeWidget>

namespace {

// The fixed texts of the panel, the same in every language.
const QString EmptyPosition = QStringLiteral("<vuoto>");

// Row images of the lists.
constexpr int RegistrationImage = 49; // plus the registration state
constexpr int SignalImage = 55;       // plus the signal level

// The image of a found network by its status (the registration-state
// pictures of the network page); 0 for a status not listed.
int networkImage(quint8 status)
{
    switch (status) {
    case 1: return 49; // available
    case 2: return 50; // current
    case 3: return 52; // forbidden
    default: return 0;
    }
}

void showPreferredPosition(QTreeWidgetItem *row, const OperatorEntry &entry)
{
    const bool empty = entry.Codice == EmptyOperatorCode;
    row->setIcon(0, DrawnIcons::listImage(empty ? CallsUi::EmptyPositionImage : CallsUi::UsedPositionImage));
    row->setText(1, empty ? EmptyPosition : entry.Nome);
    row->setText(2, empty ? QString() : entry.Codice);
}

} // namespace

void frmMain::ShowSelRete(int show)
{
    if (show == 0 || !Connected) {
        CurrentView = ViewRete;
        frameReti->setVisible(false);
        SignalBox->setVisible(true);
        Form_Resize();
        return;
    }
    CurrentView = ViewSelRete;
    SignalBox->setVisible(false);
    PageList::setColumns(ListaRetiDisp, {QStringLiteral("Rete"), QStringLiteral("Codice")}, {1500, 800});
    PageList::setColumns(ListaRetiPref, {QStringLiteral("#"), QStringLiteral("Rete"), QStringLiteral("Codice")},
                         {500, 1500, 800});
    frameReti->setVisible(true);
    Form_Resize();

    // One operation: a read that stopped (Cancel, silence, a lost link)
    // ends it, and what follows is not asked.
    if (!OperatorNamesLoaded && !Modulo1::ReadOperatorNames())
        return;
    if (!Modulo1::ReadPreferredOperators(false))
        return;
    for (int position = 1; position <= PreferredOperatorCount; ++position) {
        auto *row = new QTreeWidgetItem(ListaRetiPref, {vb::Str(position)});
        row->setData(0, RowKeyRole, QStringLiteral("k%1").arg(position));
        showPreferredPosition(row, PreferredOperators[size_t(position - 1)]);
    }
    ColumnFit::fit(ListaRetiPref);

    QList<quint8> statuses;
    if (!Modulo1::ScanOperators(statuses))
        return;
    QSet<QString> keys;
    for (int i = 0; i < AvailableOperators.size() && i < statuses.size(); ++i) {
        const int image = networkImage(statuses.at(i));
        const OperatorEntry &network = AvailableOperators.at(i);
        const QString key = QStringLiteral("k") + network.Codice;
        if (image == 0 || keys.contains(key))
            continue;
        keys.insert(key);
        auto *row = new QTreeWidgetItem(ListaRetiDisp, {network.Nome, network.Codice});
        row->setData(0, RowKeyRole, key);
        row->setIcon(0, StatusPictures::listImage(image));
    }
    ColumnFit::fit(ListaRetiDisp);
}

void frmMain::ListaRetiDisp_DblClick()
{
    QTreeWidgetItem *row = ListaRetiDisp->topLevelItemCount() > 0 ? CallsUi::selectedRow(ListaRetiDisp) : nullptr;
    const QString code = row ? vb::Left(row->text(1), 5) : QString();
    if (NetworkRefreshing) {
        // Sent once the refresh's own exchanges are done.
        PendingOperator = code;
        return;
    }
    PendingOperator.clear();
    if (LinkIdle)
        NetworkSelection::SelectOperator(code);
}

void frmMain::ListaRetiDisp_KeyUp(int keyCode)
{
    if (keyCode == VirtualKeys::Enter)
        ListaRetiDisp_DblClick();
}

void frmMain::ListaRetiPref_DblClick()
{
    if (!CallsUi::selectedRow(ListaRetiPref))
        return;
    frmSelRete dialog(this);
    dialog.exec();
}

void frmMain::ListaRetiPref_KeyUp(int keyCode)
{
    if (keyCode == VirtualKeys::Enter) {
        ListaRetiPref_DblClick();
        return;
    }
    if (keyCode != VirtualKeys::Delete)
        return;
    QTreeWidgetItem *row = CallsUi::selectedRow(ListaRetiPref);
    if (!row)
        return;
    if (!NetworkSelection::WritePreferredOperator(int(vb::ValInt(row->text(0))))) {
        Prompts::MsgBox(Txt(CallsUi::ErrorKey), Prompts::Buttons::Ok, Prompts::Icon::Critical, Modulo1::AppName());
        return;
    }
    // The table keeps its entry; the next showing reads the list again.
    showPreferredPosition(row, OperatorEntry::of(EmptyOperatorCode));
}

void frmMain::AggiornaRete()
{
    QAction *selectNetwork = toolbarButton(ToolbarKey::pSelRete);
    if (CurrentView != ViewSelRete)
        selectNetwork->setEnabled(false);
    NetworkRefreshing = true;
    sbarPanel(5)->setText(RefreshingText);
    if (LinkIdle)
        Modulo1::ReadNetworkStatus(true);

    if (CurrentView == ViewSelRete || CurrentView == ViewRete) {
        // The network page's rows (its layout is the network page's own);
        // the third, the SIM's code, is not read again.
        auto value = [this](int row, const QString &text, int image = -1) {
            QTreeWidgetItem *item = List1->topLevelItem(row - 1);
            if (!item)
                return;
            item->setText(1, text);
            if (image >= 0) {
                item->setIcon(0, StatusPictures::listImage(image));
                item->setData(0, StatusPictures::PictureRole, image);
            }
        };
        value(1, PhoneInfo.RegStateText + QStringLiteral(" \"") + Modulo1::OperatorNameOf(PhoneInfo.OperatorCode) + u'"',
              RegistrationImage + PhoneInfo.RegState);
        value(2, Modulo1::OperatorNameOf(vb::Left(PhoneInfo.Imsi, 5)));
        value(4, PhoneInfo.AreaCode);
        value(5, PhoneInfo.CellId);
        value(6, PhoneInfo.Signal, SignalImage + Modulo1::SignalLevelOf(PhoneInfo.Signal));
        value(7, PhoneInfo.BitErrorRate);
    }
    sbarPanel(5)->clear();
    NetworkRefreshing = false;
    if (!PendingOperator.isEmpty()) {
        const QString code = PendingOperator;
        PendingOperator.clear();
        NetworkSelection::SelectOperator(code);
    }
    if (CurrentView != ViewSelRete) {
        selectNetwork->setEnabled(true);
        if (const std::optional<qint16> reading = SignalMeter::ReadingOf(PhoneInfo.Signal))
            SignalHistory.Add(*reading);
        SignalBox->update();
    }
}
