#pragma once
// The program-wide SMS table: the messages of the phone's SIM memory ("SM")
// and phone memory ("ME") in 150 numbered slots, SIM locations first, and
// its companion globals.

#include "sms/ems.h"
#include "sms/sms_record.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>
#include <vector>

inline constexpr int SmsTableSlots = 150;

// Slots 1..150; element 0 is never used.
inline std::array<SmsRecord, SmsTableSlots + 1> SmsTable;

inline quint8 SimSmsCapacity = 0;      // locations of the SIM memory, as last reported
inline quint8 PhoneSmsCapacity = 0;    // locations of the phone memory, as last reported
inline bool SmsTableLoaded = false;    // both memories are in the table as last read
inline QString SmscNumber;             // the SMS service-centre number
inline bool SmscLoaded = false;        // SmscNumber is known
inline std::array<qint16, 4> SmsStatusCounts{};   // table messages per Stato
// One object per concatenated message; any element may be empty.
inline std::vector<std::optional<EMS>> EmsObjects{std::nullopt};

namespace Modulo1 {

// Empties every slot (RifConc, Parti and Parte stay) and resets EmsObjects.
void ClearSmsTable();
// EmsObjects becomes one empty element, element 0.
void ResetSmsObjects();
// Puts a new object into EmsObjects (the last element when it is empty, else
// a new element at the end) and returns its index.
int AddSmsObject(const EMS &object);
// Registers one object for a long message of a store whose parts are the
// messages at `indexes`: made from the first one's reference and part
// count, each part entered by its part number. Nothing when there are no
// indexes or the first message is not a part; returns the object's index
// in EmsObjects, or -1.
int RegisterSmsObject(int origin, const QList<int> &indexes);
// The other parts of the long message that the slot holds a part of, as
// slots in part order (missing parts and the slot itself left out); empty
// for a slot that is no part or whose object is not found. `object`
// receives the object's index in EmsObjects, or -1.
QList<int> OtherPartSlots(int slot, int *object = nullptr);
// Counts the table's messages (slots in use) per status into SmsStatusCounts.
void CountSmsByStatus();
// Messages of a store (0 table, 1 disk archive, 2 phone archive) with the
// given status (-1 any), each concatenated message counted once, under the
// status of its first part (of its lowest part present when part 1 is
// missing).
int FillSmsSummary(qint16 origin, int status);
// Free slots of a memory (0 SIM, 1 phone); -1 for any other memory. A slot
// in use is never free.
qint16 SmsSlotInfo(int memory);
// The slot holds no message (the rule SmsSlotInfo counts by); false for a
// slot outside the table.
bool SmsSlotIsFree(int slot);
// The text of a message for lists, replies and exports; the joined text for
// a part of a concatenated message (its own text when no long message
// holds it).
QString SmsDisplayText(int index, int origin);

// The record at `index` of a store, or nullptr when there is none (an index
// outside the table or the archive list, or an unknown store).
SmsRecord *SmsRecordAt(int origin, int index);

// The slot rule: slots up to SimSmsCapacity are SIM locations of the same
// number, the others phone locations slot - SimSmsCapacity.
struct SmsLocation { int memory = 0; int location = 0; };
SmsLocation SmsLocationOfSlot(int slot);
// The slot of a location of a memory, or 0 when it lies beyond the table.
int SmsSlotOfLocation(int memory, int location);

// Empties one slot: every field at its empty value, RifConc -1, Memoria the
// memory the slot belongs to (0 SIM, 1 phone). Nothing for a slot outside
// the table.
void EmptySmsSlot(int slot, int memory);

// Start values of the table and every companion global (for tests).
void ResetSmsTableState();

} // namespace Modulo1
