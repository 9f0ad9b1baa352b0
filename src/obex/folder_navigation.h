#pragma once
// Moving through the phone's folders inside an open OBEX session
// (ModuloMMC). OBEX has no paths in its requests: the client moves one
// SETPATH at a time and names objects relative to the current folder, which
// lives in the phone.
//
// A path is text with "/" between folder names, with or without a leading
// "/". Every operation sends nothing without its session, stops at the
// first step not answered Success (the phone stays in the last folder it
// accepted; the next path operation starts again from the root) and is
// true only when every step was answered Success.

#include "obex/obex_state.h"

#include <QString>

namespace FolderNavigation {

// Time-outs of one step (milliseconds of silence).
constexpr int StepTimeoutMs = 500;
constexpr int LuidStepTimeoutMs = 1000;
// The pause after a whole path was walked.
constexpr int AfterPathMs = 100;

// The luid folder of each IrMC store.
QString LuidFolder(LuidStore store);

} // namespace FolderNavigation

namespace ModuloMMC {

// One step: "/" or "\" to the root, ".." to the parent, any other name into
// that child. Needs the folder-browsing session.
bool ChDir(const QString &name);

// From the root down `path` without creating anything; one leading "/" is
// dropped and empty pieces ("/a//b") are skipped. Needs the folder-browsing
// session.
bool ChDirPath(const QString &path);

// From the root down `path`, each folder created when missing. Every piece
// is sent, the empty ones too (a leading or doubled "/" gives a step with an
// empty name, which the phone takes as its root). Needs the folder-browsing
// session.
bool ChDirMake(const QString &path);

// Into the luid folder of an IrMC store ("telecom/pb/luid",
// "telecom/cal/luid", "telecom/nt/luid"): one SETPATH naming the whole
// path, and when the phone refuses that, the path walked step by step
// (which needs the folder-browsing session). Needs the folder-browsing or
// the IrMC session. The store's InLuidFolder flag is set on success.
bool EntraLuidRubrica();
bool EntraLuidCalendario();
bool EntraLuidNote();

} // namespace ModuloMMC
