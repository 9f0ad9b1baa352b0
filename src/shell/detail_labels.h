#pragma once
// The contact detail pane's labels: what a click on label element 0 to 8
// does, and which number a number label stands for.
//
// Elements 1 to 4 (home, work, mobile, fax) open the number menu when they
// show at least two characters ("-" marks an empty field); 7 (e-mail)
// starts a mail message and 8 (web) opens the address. The mail and web
// texts come from phone or file data: they are handed to the desktop only
// as a mailto or http(s) link (Modulo1::ShellOpen), never as a path or a
// program.

#include <QString>

namespace Shell {

enum class DetailLabelClick { Nothing, NumberMenu, Mail, Web };

DetailLabelClick detailLabelClick(int element, const QString &text);

// The link a mail or web label asks the desktop to open (before the
// desktop's own check): "mailto:" and the text, or the text.
QString detailLabelLink(DetailLabelClick click, const QString &text);

// The number a number label shows: a second number (the fax label's, after
// "  -  ") is not part of it.
QString detailLabelNumber(const QString &text);

} // namespace Shell
