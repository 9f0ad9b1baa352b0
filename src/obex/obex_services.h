#pragma once
// What the OBEX subsystem installs at start into the link layer: leaving
// OBEX mode before an AT command and when the link closes
// (ModuloMMC.EsciModoObex), the connect handshake's probe for a phone in
// its binary USB protocol (ModuloMMC.ProvaUsbX65), and the AT engine's
// refusal of a command while an OBEX exchange waits.

namespace ObexServices {
void install();
} // namespace ObexServices
