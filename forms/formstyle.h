#pragma once
// The look every window of the library shares: the font the forms were
// designed with, the kind of border, and the placement on the screen.
//
//   setFont(veska::forms::formFont());
//   veska::forms::applyBorder(this, BorderStyle::Single, {.minimise = false});
//   veska::forms::setClientSize(this, {481, 199}, BorderStyle::Single);
//   // at the first show:
//   veska::forms::centreOnScreen(this);
#include <QColor>
#include <QFont>
#include <QSize>

class QWidget;

namespace veska::forms {

// "MS Sans Serif" at 11 pixels, the forms' design font. Where it is not
// installed the nearest sans-serif with Arial's metrics takes its place, so
// captions keep the widths they were laid out for.
QFont formFont();

// The same font, bold: the toolbar captions.
QFont formFontBold();

// The colour of the toolbar captions.
inline const QColor kCaptionNavy(0x00, 0x00, 0x80);

// Single: the user cannot resize the window. Sizeable: the user can.
enum class BorderStyle { Single, Sizeable };

struct BorderIcons {
    bool systemMenu = true; // the title bar's menu and close button
    bool minimise = false;
    bool maximise = false;
};

void applyBorder(QWidget* window, BorderStyle style, BorderIcons icons);

// Sets the inner size of the window; a Single border also fixes it there.
void setClientSize(QWidget* window, QSize size, BorderStyle style);

// The client area lays its content out top to bottom, edge to edge.
void stackEdgeToEdge(QWidget* clientArea);

// The text colour of the window's own texts (labels, captions of controls).
void setFontColour(QWidget* window, const QColor& colour);

// Moves the window to the middle of the screen's available area.
void centreOnScreen(QWidget* window);

// Centres the window like centreOnScreen, unless another open window of the
// same class was placed there: then it steps down and right by a title bar's
// height until it finds a free place, starting again from the top left of the
// screen's area when the window would leave it. So report windows opened side
// by side (modeless) never land exactly on top of each other.
//
//   // at the first show, instead of centreOnScreen(this):
//   veska::forms::cascadeOnScreen(this);
void cascadeOnScreen(QWidget* window);
// The step between two cascaded windows, in pixels.
int cascadeStep(const QWidget* window);

} // namespace veska::forms
