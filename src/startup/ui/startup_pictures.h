#pragma once
// The pictures of the start-up windows, drawn here in code: the product
// logo of the splash and the about box, and the four flags of the language
// dialog.

#include <QPixmap>
#include <QSize>

namespace StartupPictures {

// The product logo (a phone and the product name) on a transparent
// background, meant for a black window. The splash uses 300 x 139 pixels,
// the about box 100 x 46. Drawn sharp for the given device pixel ratio.
QPixmap ProductLogo(QSize size, qreal devicePixelRatio = 1.0);

// The flag of a language (0 Italy, 1 United Kingdom, 2 France, 3 Germany).
QPixmap LanguageFlag(int language, QSize size, qreal devicePixelRatio = 1.0);

} // namespace StartupPictures
