#pragma once
// Starting an outside program and waiting until it is ready, as the IrDA
// link needs its bridge program ("pentoirda", in the program folder): the
// connect command starts it, then reaches it on 127.0.0.1, port 39993.

#include <QString>

#include <functional>

namespace GestioneProcesso {

// The started program.
struct ProcessInfo {
    qint64 pid = 0;
};

// How long a started program may take to get ready.
constexpr int ReadyTimeoutMs = 3000;

// Starts `executablePath`, with `argument` split into arguments the way a
// command line is (no shell is involved), detached: it keeps running when
// the program ends. Then waits (AttendiProcesso) until `ready` answers true,
// at most ReadyTimeoutMs; without `ready` it does not wait. True when the
// program was started.
bool AvviaProcesso(const QString &executablePath, const QString &argument = QString(),
                   const std::function<bool()> &ready = {});
// Waits, with the program's events running, until `ready` answers true, the
// process has ended, or ReadyTimeoutMs have passed. True when it got ready.
bool AttendiProcesso(const ProcessInfo &process, const std::function<bool()> &ready);

// The program AvviaProcesso started last (pid 0 before the first start).
ProcessInfo LastStarted();

// True while something listens for TCP connections on 127.0.0.1:`port`
// (read from the system's socket table; nothing connects to it).
bool IsListeningLocally(quint16 port);

// The bridge program's file: "pentoirda" in the program folder, else beside
// the program's own executable; empty when there is none.
QString BridgeProgramPath();

} // namespace GestioneProcesso
