#pragma once
// The automatic copy of the phone's phonebooks, "tmp.rub" in the program
// folder, in the phonebook file format (all phonebooks). It is written
// after a read that leaves all four memories loaded, after every write sent
// to the phone (accepted or not) and at the end of each bulk transfer; the
// adding transfer reads it back; connecting deletes it, so that it never
// outlives the connection it describes.
//
// A transfer of many entries (a copy or a move between the phonebooks and
// the address book) holds the copy back while it writes (HeldBack): a write
// of it does not read the memories the copy lacks, each under a wait window
// of its own that would close the transfer's window and take its Cancel;
// the copy is written once, at the transfer's end. A transfer the user
// cancelled reads no memory for it: the copy is written then only when
// every memory is loaded; else the old one, which no longer describes the
// phone, is removed, so that nothing takes it for the phone's content (the
// adding transfer reads the phone instead). So is it when the copy cannot
// be written at the end (a read of a memory it lacks stopped short, which
// tells nothing: the user never asked for that read).

#include <QString>

// The copy's file name in the program folder.
inline const QString PbReadAllCopy = QStringLiteral("tmp.rub");

namespace Modulo1 {

// The copy's full path.
QString PbReadAllCopyPath();
// Writes the copy with the phonebook file writer, selector 0 (all
// phonebooks). False when it was not written: the file writer is not
// installed yet (PhonebookHooks::SavePhonebookFile), a memory it lacks
// could not be read, or a transfer holds it back (written at its end).
bool WritePbReadAllCopy();

} // namespace Modulo1

namespace AutomaticCopy {

// Holds the copy back for the life of a transfer, as above.
class HeldBack
{
public:
    HeldBack();
    // A transfer that did not say how it ended is taken as cancelled.
    ~HeldBack();
    HeldBack(const HeldBack &) = delete;
    HeldBack &operator=(const HeldBack &) = delete;

    // The transfer's end: when one of its writes was sent, the copy is
    // written (after a Cancel only from memories all loaded), or else the
    // old one removed. Once; later calls do nothing.
    void end(bool cancelled);

private:
    bool ended_ = false;
};

} // namespace AutomaticCopy
