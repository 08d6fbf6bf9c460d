#pragma once
// The toolbar glyphs of the library's windows, drawn in code so they stay
// crisp at any size and screen scale. Every glyph is laid out on a 16 x 16
// grid with the same outline colour and stroke, so a toolbar reads as one
// set. Each icon has two images, as the toolbar buttons expect: the normal one
// and, for a disabled button, the same drawing in light grey.
//
//   button->setIcon(veska::forms::glyphIcon(veska::forms::Glyph::Imprime));
//
//   QPainter p(&image);                       // or paint one directly
//   veska::forms::paintGlyph(p, QRectF(0, 0, 32, 32), Glyph::Sair);
#include <QIcon>
#include <QRectF>

class QPainter;

namespace veska::forms {

enum class Glyph {
    None,
    Sair,      // close the window: a door with an arrow going out
    Localiza,  // find: a magnifying glass
    Detalhe,   // details: a sheet with lines of text
    Imprime,   // print: a printer with a sheet coming out
    Grafico,   // chart: three bars on axes
    Visualiza, // preview on screen: a monitor showing a page
    Exportar,  // export: a sheet with an arrow leaving it
    Envia,     // send by e-mail: an envelope
};

// An icon that paints the glyph at whatever size it is asked for.
QIcon glyphIcon(Glyph glyph);

// Paints the glyph scaled into the square `rect`; grey when not enabled.
void paintGlyph(QPainter& painter, const QRectF& rect, Glyph glyph, bool enabled = true);

} // namespace veska::forms
