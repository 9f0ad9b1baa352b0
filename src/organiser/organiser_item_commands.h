#pragma once
// What the organiser commands of the x55 and x65 phones do with the table
// and the phone (frmMain.AddOrg, InviaOrgX55, and the editors' writes):
// the kind a tree node stands for, the position of a new item, the full
// table, what an editor's Tag names, sending every item of a kind as new
// entries, and the menu-language switch around the appointment and task
// writes.

#include "organiser/organiser_items.h"

#include <QString>

#include <functional>

namespace OrganiserCommands {

// The kind of a tree node's page: "ORG_APP" "VEVENT", "ORG_ATT" "VTODO",
// "ORG_NOT" "VNOTE"; empty for any other node.
QString kindOfNode(const QString &nodeKey);
// The kind of a new item from the list page: "VEVENT" on "ORG_APP",
// "VTODO" on "ORG_ATT", "VNOTE" on any other node.
QString newItemKind(const QString &nodeKey);

// The table takes no new item: it holds 500 elements or more (the
// placeholder counted). A table loaded from a file may hold more.
bool full();
// The smallest position from 1 up that no element uses.
int nextPosition();

// The editors' Tag: an element's index, or NewItemBase plus the position of
// a new item.
constexpr int NewItemBase = 10000;
// The highest position a new item may take.
constexpr int LastPosition = MaxOrganiserItems - 1;
struct EditTarget
{
    bool isNew = false;
    int index = -1;     // the element edited (existing item)
    int position = 0;   // the new item's Pos
    // A new item's position beyond LastPosition: OK stores nothing.
    bool refused() const { return isNew && position > LastPosition; }
};
EditTarget targetOf(int tag);

// Appends a new element at `position` with an empty luid; returns its index.
int appendNew(int position);

// Sends every item of `kind` from element 1 on to the phone as a new entry
// (its luid cleared first), twice when the first write fails; a second
// failure shows text 26 and the next item follows. The items marked
// deleted go first. The OBEX connection stays open from one item to the
// next. Returns the number of items that could not be written.
int sendAll(const QString &kind);

// Runs `write` with the phone's menu language switched to code 1 (not
// remembered) and the status polling held, and switches back to the
// remembered language afterwards, whatever the outcome (the appointment
// and task editors' writes).
bool withMenuLanguageOne(const std::function<bool()> &write);

} // namespace OrganiserCommands
