#pragma once
// The SMS memories of the simulated phone and the GSM 07.05 commands that
// work on them, in PDU mode (the only mode these phones are driven in; the
// basic set's AT+CMGF refuses text mode): AT+CPMS, AT+CMGR, AT+CMGL,
// AT+CMGW, AT+CMGS, AT+CMSS, AT+CMGD and AT+CSCA.
//
// Two memories, the SIM ("SM") and the phone ("ME", absent on the older
// models: AT+CPMS refuses it). AT+CPMS sets the three storage roles: read
// and delete (CMGR, CMGL, CMGD), write and send (CMGW, CMSS), receive (new
// messages from the network). Messages are kept as their status (0 received
// unread, 1 received read, 2 stored unsent, 3 stored sent) and their PDU
// (upper-case hex, service-centre part first).
//
// What a phone refuses, this one refuses with "+CMS ERROR: <n>": a location
// outside the memory (321), a full memory (322), a memory it does not have
// (302), and for AT+CMGS and AT+CMGW a PDU that is not
// hex, whose TPDU length differs from the length announced, which does not
// hold the fields its own first octet and lengths promise, which is no
// SMS-SUBMIT (AT+CMGS), or whose type does not go with the status given to
// AT+CMGW (304). An empty location reads "+CMGR: 0,,0".
//
// From the model file, [identity] section:
//     sms.sm = 20                      SIM memory, 20 locations
//     sms.me = 50                      phone memory; "refused": none
//     sms.sm.3 = 1,0791...             location 3: status 1, that PDU
// Without "sms.sm" / "sms.me" the phone has 20 and 50 locations, empty.
// The service centre is "smsc" (AT+CSCA).
//
// Tests reach the memories through smsStoreOf(): deliver a message from
// the network (+CMTI follows when AT+CNMI asks for it), see what was sent,
// and make a data line fail.

#include "phonesim/command_sets.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>

#include <optional>

namespace PhoneSim {

class Phone;

struct SimSms
{
    int stat = 0;
    QByteArray pdu;
};

struct SimSmsMemory
{
    bool offered = true;
    int capacity = 0;
    QMap<int, SimSms> messages;   // location -> message

    int used() const { return int(messages.size()); }
    // The first free location, 0 when the memory is full.
    int firstFree() const;
};

class SimSmsStore : public QObject
{
    Q_OBJECT
public:
    explicit SimSmsStore(Phone &phone);

    SimSmsMemory &memory(const QByteArray &code);
    bool offers(const QByteArray &code) const;

    // The storage roles of AT+CPMS.
    QByteArray readMemory = "SM";
    QByteArray writeMemory = "SM";
    QByteArray receiveMemory = "SM";

    // Every PDU the phone sent to the network (AT+CMGS, AT+CMSS), as sent.
    QList<QByteArray> sent;

    // A message from the network: stored in the receive memory and
    // announced with "+CMTI: <memory>,<location>" when AT+CNMI asks for it.
    // Returns the location, 0 when the memory is full.
    int deliver(const QByteArray &pdu);

    // What goes wrong with a data line of AT+CMGS or AT+CMGW.
    enum class Fault {
        Error,          // "+CMS ERROR: 500": nothing stored or sent
        Silence,        // no answer; nothing stored or sent
        Cut,            // the line is cut; nothing stored or sent
        AnswerLost,     // stored or sent, but no answer
        CutAfterDoing   // stored or sent, then the line is cut
    };
    // The `nth` data line from now on (1: the next one) meets `fault`.
    void faultOnData(int nth, Fault fault);
    // Tells the data handlers whether the line now arriving meets a fault.
    std::optional<Fault> takeDataFault();
    // The same for "AT+CMSS" (a stored message sent): the `nth` from now on.
    void faultOnStoredSend(int nth, Fault fault);
    std::optional<Fault> takeStoredSendFault();

    // TP-MR of the next message sent: 1, 2, ... 255, 0, 1, ...
    int nextReference() { return reference++ & 0xff; }

private:
    Phone &owner;
    QMap<QByteArray, SimSmsMemory> memories;
    QMap<int, Fault> faults;   // data line number -> fault
    int dataLines = 0;
    QMap<int, Fault> storedSendFaults; // AT+CMSS number -> fault
    int storedSends = 0;
    int reference = 1;
};

// The SMS memories of `phone`, set up from its model file on first use.
SimSmsStore &smsStoreOf(Phone &phone);

// The octets of a PDU's TPDU (its length less the service-centre part),
// or -1 when it is not hex in pairs or its service-centre part is cut.
int tpduOctets(const QByteArray &pdu);
// The TP-MTI of a PDU (0 deliver, 1 submit, 2 status report), -1 when it
// has none.
int messageType(const QByteArray &pdu);
// True when the TPDU holds exactly what its first octet and lengths say.
bool tpduWellFormed(const QByteArray &pdu);

} // namespace PhoneSim
