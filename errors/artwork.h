#pragma once
// The pictures of the error dialog, painted in code so they stay sharp at any
// screen scale and need no image files:
//
//   ErrorArtwork (Image1): the background of the whole dialog. A blue band
//   down the left side carrying the product's logotype in white, a white panel
//   on the right with the dialog's heading beside the badge, and a thin blue
//   frame round everything.
//
//   ErrorBadge (Image2): a round dark-blue badge with a white exclamation
//   mark, on a transparent background.
//
// The logotype and the badge themselves are drawn by controls/emblems.h.
// Both widgets let mouse events through, so they never stand between the
// user and the message or the button painted over them.
//
//   auto* art = new veska::errors::ErrorArtwork(dialog);
//   art->setGeometry(dialog->rect());
//   art->setHeading("Mensagem");
#include <QColor>
#include <QRectF>
#include <QString>
#include <QWidget>

class QPainter;

namespace veska::errors {

// The colours of the dialog: the band's blue from top to bottom, the frame,
// and the navy of the texts.
inline const QColor kBandTop(0x25, 0x5A, 0xAB);
inline const QColor kBandBottom(0x14, 0x38, 0x78);
inline const QColor kFrameBlue(0x1B, 0x47, 0x8F);
inline const QColor kTextNavy(0x00, 0x00, 0x80);

// The width of the blue band, in pixels: about a third of the dialog, ending
// short of the message so the text never touches it.
inline constexpr int kBandWidth = 148;

class ErrorArtwork : public QWidget {
    Q_OBJECT
public:
    explicit ErrorArtwork(QWidget* parent = nullptr);

    // The title painted on the white panel, to the right of the badge.
    QString heading() const { return heading_; }
    void setHeading(const QString& heading);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString heading_;
};

class ErrorBadge : public QWidget {
    Q_OBJECT
public:
    explicit ErrorBadge(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace veska::errors
