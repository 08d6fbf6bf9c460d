#pragma once
// The one painter of the library's glyphs: every button picture of every
// window (the form toolbars, the preview and its find bar, the lookup
// dialogs, the export dialog's folder, the date edit's calendar) is drawn
// here in code, so it stays sharp at any size and screen scale. One palette,
// one 16 x 16 design grid, pens measured on that grid and never thinner than
// one device pixel, and for a disabled button the same drawing in light
// greys, its shape kept. A caller only names the glyph it wants:
//
//   button->setIcon(veska::controls::glyphIcon(Glyph::Imprime));
//
//   QPainter p(&image);                        // or paint one directly
//   veska::controls::paintGlyph(p, QRectF(0, 0, 32, 32), Glyph::Sair, false);
//
// The pictures of the error dialog (the logotype and the badge) are drawn by
// emblems.h; the marks of the lookup grids' headers are at the end.
#include <QColor>
#include <QIcon>
#include <QPen>
#include <QRectF>
#include <QString>
#include <functional>

class QPainter;

namespace veska::controls {

enum class Glyph {
    None,
    // The form toolbars.
    Sair,      // close the window: a door with an arrow going out
    Localiza,  // find: a magnifying glass
    Detalhe,   // details: a sheet with lines of text
    Imprime,   // print: a printer with a sheet coming out
    Grafico,   // chart: three bars on axes
    Visualiza, // preview on screen: a monitor showing a page
    Exportar,  // export: a sheet with an arrow leaving it
    Envia,     // send by e-mail: an envelope
    // The preview window and its find bar.
    PreviewSair,  // close: the door, its arrow leaving through the open side
    FirstPage,    // a bar and a triangle pointing left
    PriorPage,    // a triangle pointing left
    NextPage,     // a triangle pointing right
    LastPage,     // a triangle pointing right and a bar
    FindPrevious, // a triangle pointing up
    FindNext,     // a triangle pointing down
    FindClose,    // a red cross
    // The lookup dialogs, shown at 20 pixels with bolder strokes.
    Ok,              // a green tick
    Cancela,         // a red cross
    LookupLocaliza,  // a magnifying glass with a wooden handle
    SelecionarTodos, // two ticked boxes
    DesmarcarTodos,  // two empty boxes
    InverterSelecao, // a ticked and an empty box trading places
    // Single buttons.
    Folder,   // the export dialog's file chooser: an open folder
    Calendar, // the date edit's popup: a calendar sheet with a red day
};

// An icon that paints the glyph at whatever size it is asked for, with its
// grey disabled image. Glyph::None paints nothing.
QIcon glyphIcon(Glyph glyph);

// Paints the glyph scaled into the square `rect`; grey when not enabled.
void paintGlyph(QPainter& painter, const QRectF& rect, Glyph glyph, bool enabled = true);

// One palette for every glyph of the library.
namespace glyphcolour {
inline const QColor kOutline(0x34, 0x49, 0x5e);
inline const QColor kPaper(0xff, 0xff, 0xff);
inline const QColor kBlue(0x2f, 0x74, 0xc0);
inline const QColor kLightBlue(0xcf, 0xe3, 0xf7);
inline const QColor kRed(0xc8, 0x40, 0x2f);
inline const QColor kGreen(0x2e, 0x9b, 0x5a);
inline const QColor kOrange(0xe0, 0x8a, 0x1e);
inline const QColor kWood(0xc9, 0x8b, 0x4a);
inline const QColor kFolder(0xe0, 0xa8, 0x3a);
inline const QColor kFolderFront(0xf6, 0xcd, 0x6a);
inline const QColor kMetal(0x8a, 0x9b, 0xb0);
inline const QColor kEnvelope(0xff, 0xf6, 0xd5);
// The error dialog's badge, lit from the upper left.
inline const QColor kBadgeLight(0x3d, 0x75, 0xc9);
inline const QColor kBadgeMiddle(0x1a, 0x45, 0x8e);
inline const QColor kBadgeDark(0x0c, 0x27, 0x5c);
} // namespace glyphcolour

// The marks the lookup grids paint in their headers, in pixels of the
// header (a header's sizes are fixed, not scaled as a glyph is):
//   the filter button's drop-down triangle, filling `box`, pointing down or up;
void paintDropDownMark(QPainter& painter, const QRectF& box, bool down, const QColor& colour);
//   the sort mark, an arrow with a stem 9 pixels long about `centre`, up for
//   ascending and down for descending, so it does not read as the filter
//   button's triangle beside it;
void paintSortMark(QPainter& painter, const QPointF& centre, bool down);
//   the current row's pointer, a black triangle filling `box`, pointing right.
void paintRowPointer(QPainter& painter, const QRectF& box);

// The icon engine under glyphIcon, for a picture that is not on the grid:
// `paint` draws the enabled image into the square it is given.
using IconPainter = std::function<void(QPainter&, const QRectF&)>;
QIcon paintedIcon(IconPainter paint, const QString& key);

// Paints the disabled image of `paint` into `rect` of `painter`.
void paintDisabled(QPainter& painter, const QRectF& rect, const IconPainter& paint);

} // namespace veska::controls
