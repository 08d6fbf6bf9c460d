#pragma once
// The glyphs of the preview window's buttons, drawn in code on a 16 x 16
// grid so they stay sharp at any size: close and print for the toolbar, and
// the four page arrows of the page navigation group, and the buttons of the
// find bar.
//
//   B_Imprime->setIcon(veska::output::previewIcon(PreviewGlyph::Imprime));
#include <QIcon>
#include <QRectF>

class QPainter;

namespace veska::output {

enum class PreviewGlyph {
    Sair,         // close: a door with an arrow going out
    Imprime,      // print: a printer with a sheet coming out
    FirstPage,    // a bar and a triangle pointing left
    PriorPage,    // a triangle pointing left
    NextPage,     // a triangle pointing right
    LastPage,     // a triangle pointing right and a bar
    FindPrevious, // the find bar: a triangle pointing up
    FindNext,     // a triangle pointing down
    FindClose,    // a red cross
};

// Paints the glyph scaled into the square `rect`; light grey when disabled.
void paintPreviewGlyph(QPainter& painter, const QRectF& rect, PreviewGlyph glyph,
                       bool enabled = true);

// An icon that paints the glyph at whatever size a button asks for.
QIcon previewIcon(PreviewGlyph glyph);

} // namespace veska::output
