#pragma once
// Networks of the simulated phone: the operator-name table ("AT+COPN"), the
// SIM's preferred-network list ("AT^SPLR", "AT^SPLW") and the network search
// and manual registration ("AT+COPS=?", "AT+COPS=1,...").
//
//   AT+COPN           +COPN: "26201","T-Mobile D" per operator of the
//                     phone's table (operator_names.h); the code bare,
//                     +COPN: 26201,"T-Mobile D", on models with
//                     "unquoted = 1".
//   AT^SPLR=?         ^SPLR: (1-<n>), n the SIM's positions ("splr.size",
//                     default 20)
//   AT^SPLR=a[,b]     ^SPLR: <i>,"<code>" per used position from a to b
//   AT^SPLW=?         ^SPLW: (1-<n>)
//   AT^SPLW=i[,code]  writes (a code of five or six digits, quoted or bare)
//                     or empties position i
//   AT+COPS=?         after searchMs (a search takes seconds), in the
//                     form of the model's generation ("networks.form"):
//                     +COPS: (2,"I TIM",,"22201"),(1,"vodafone IT",,"22210"),
//                     ...,,(0-4),(0,2) -- the short name left empty, as the
//                     older phones of the family answer (the code bare on
//                     models with "unquoted = 1"); with "networks.form =
//                     short" (the x55 and x65 phones) the short names are
//                     there: (2,"I TIM","TIM","22201"),...,,(0,1,3,4),(0,1,2)
//   AT+COPS=1,<f>,<oper>  manual registration on a network the search finds
//                     (by code with format 2, by name with 0 or 1); a
//                     forbidden one is refused (+CME ERROR: 32), an unknown
//                     one too (+CME ERROR: 30); mode 4 falls back to the
//                     automatic choice
//   AT+COPS=0         automatic registration: the home network again
//   AT+COPS?          after a manual registration: +COPS: 1,<format>,<oper>
//                     (the long name, the short one or the code);
//                     otherwise as the basic command set answers
//
// The networks found are the model's "networks" value
// ("2:22201,1:22210,3:22288": status and code), or else the home operator
// ("operator", named "operatorname" and "operatorshort") as current and
// the networks its "operators" value names ("long|short|code" separated by
// ";", a forbidden one marked with "!"), or else, without that value, the
// other networks of its country in the table as available and the last of
// them as forbidden. The preferred list starts
// from "splr" (codes separated by commas, position 1 first).

#include "phonesim/command_sets.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>

namespace PhoneSim {

class Phone;

// The operator formats the model's "AT+COPS=?" lists: (0,2), the long name
// and the code, on the older phones; (0,1,2), the short name too, on the
// x55 and x65 ("networks.form = short"). "AT+COPS=3,<f>" takes exactly
// these.
QByteArray copsFormats(Phone &phone);
bool copsFormatListed(Phone &phone, int format);

class SimNetworks : public QObject
{
    Q_OBJECT
public:
    explicit SimNetworks(Phone &phone);

    struct Network {
        quint8 status = 1; // 0 unknown, 1 available, 2 current, 3 forbidden
        QByteArray code;
        QByteArray name;
        QByteArray shortName{}; // the name when empty
    };
    QList<Network> networks;
    // The network the phone is on, and whether it was chosen by hand.
    QByteArray registered;
    bool manual = false;
    // The SIM's preferred positions (1 to preferredSize) that hold a code.
    QMap<int, QByteArray> preferred;
    int preferredSize = 20;
    // How long a network search takes.
    int searchMs = 3000;

    // Registers on the network with this code; false when none has it.
    bool registerOn(const QByteArray &code);
    const Network *find(const QByteArray &code) const;
};

// The networks of `phone`, set up from its model file on first use.
SimNetworks &networksOf(Phone &phone);

} // namespace PhoneSim
