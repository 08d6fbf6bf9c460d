#pragma once
// The pieces of the white toolbar strip at the top of the library's windows:
// flat speed buttons with the glyph above a navy bold caption, the divider
// between groups of buttons, and the rule under the strip.
//
// Form descriptions (.ui) use these classes as promoted widgets; a window
// that adds buttons of its own describes them in a fragment and appends them:
//
//   auto* B_Grava = new veska::forms::SpeedButton(this);
//   B_Grava->setObjectName("B_Grava");
//   B_Grava->setText("&Gravar");
//   B_Grava->setToolTip("Gravar o registro");
//   B_Grava->setGlyph(veska::forms::Glyph::Detalhe);
//   veska::forms::appendToToolBar(ToolBar1, {B_Grava});
#include "forms/glyphs.h"

#include <QFrame>
#include <QToolButton>

#include <initializer_list>

namespace veska::forms {

// Sizes of the strip, in pixels at 96 dpi. A button is 32 high so that a
// 16-pixel glyph and an 11-pixel caption fit without touching; the strip
// (top margin 5, toolbar 34, rule 3) grows with it.
inline constexpr int kToolBarPanelHeight = 42;
inline constexpr int kToolBarTopMargin = 5;
inline constexpr int kToolBarHeight = 34;
inline constexpr int kSpeedButtonWidth = 65;
inline constexpr int kSpeedButtonHeight = 32;
inline constexpr int kDividerWidth = 8;

// A flat toolbar button that never takes the focus (clicking it leaves the
// control being edited where it is), with the glyph above its caption. Hover
// shows a light frame, a press a darker one. The caption's '&' marks the
// Alt shortcut and is shown underlined. When several buttons of a window
// carry the same Alt letter ("&Sair" and "&Salvar"), the key clicks the first
// of them in the window's tab order, as the original platform did; Qt alone
// would treat the key as ambiguous and click none.
class SpeedButton : public QToolButton {
    Q_OBJECT
public:
    explicit SpeedButton(QWidget* parent = nullptr);

    Glyph glyph() const { return glyph_; }
    void setGlyph(Glyph glyph);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // The caption as painted: without the mnemonic marker.
    QString displayCaption() const;
    // Where paintEvent puts the glyph and the caption.
    QRect glyphRect() const;
    QRect captionRect() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    Glyph glyph_ = Glyph::None;
};

// The divider between groups of toolbar buttons: an etched vertical line.
class ToolBarDivider : public QWidget {
    Q_OBJECT
public:
    explicit ToolBarDivider(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {kDividerWidth, kSpeedButtonHeight}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A bevel of shape "bottom line": a lowered rule along its bottom edge.
class BevelLine : public QWidget {
    Q_OBJECT
public:
    explicit BevelLine(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Gives a panel of the strip its white background.
void paintWhite(QWidget* panel);
void paintWhite(std::initializer_list<QWidget*> panels);

// Places `widgets` at the end of the toolbar's row of buttons, before its
// trailing stretch, in the order given. The toolbar must have a horizontal
// layout (the form descriptions give ToolBar1 one).
void appendToToolBar(QWidget* toolBar, std::initializer_list<QWidget*> widgets);
void appendToToolBar(QWidget* toolBar, const QList<QWidget*>& widgets);

// The child widgets of a form-description fragment in the order of their x
// position: how a fragment lays out the buttons it adds to a toolbar.
QList<QWidget*> fragmentWidgetsLeftToRight(QWidget* fragment);

// What appendFragmentToToolBar does once the fragment is built.
void takeFragment(QWidget* fragment, QWidget* window, QWidget* toolBar);

// Builds a descendant's toolbar fragment (the form description `Fragment`,
// whose setupUi fills the window's members) and places its buttons at the end
// of the toolbar, left to right; the fragment's actions go to the window.
//
//   appendFragmentToToolBar<Ui::TF_Consult_Form5>(this, ToolBar1);
template <class Fragment, class Window>
void appendFragmentToToolBar(Window* window, QWidget* toolBar) {
    QWidget fragment;
    static_cast<Fragment*>(window)->setupUi(&fragment);
    takeFragment(&fragment, window, toolBar);
}

} // namespace veska::forms
